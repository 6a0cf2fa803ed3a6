/*
 * Collects log lines from any thread, keeps a bounded number of the newest in memory and copies
 * each one to a console stream, a file and a signal. Every level ends in HostLogger::Write(),
 * where one mutex guards the kept lines and the output settings. DocumentLogger sits in front of
 * another logger and puts the document's name before each line.
 */
#include <hostcore/host_logger.h>

#include <QMutexLocker>
#include <QTextStream>
#include <cstdio>

namespace {

// Windows without a log view of their own send lines that already start with their time.
bool StartsWithTime(const QString& text)
{
    // The length is tested first so that the fixed positions exist. "12:34:56: ready" passes; only
    // digits are checked, so "99:99:99: x" passes too.
    if (text.size() < 10 || text[2] != QLatin1Char(':') || text[5] != QLatin1Char(':') ||
        text[8] != QLatin1Char(':') || text[9] != QLatin1Char(' '))
        return false;
    for (int i : {0, 1, 3, 4, 6, 7})
        if (!text[i].isDigit())
            return false;
    return true;
}

} // namespace

QString LogLine::Format() const
{
    // A time already in the text is kept and the level goes behind it: "12:34:56: low memory" as a
    // warning becomes "12:34:56: Warning: low memory".
    const bool stamped = StartsWithTime(text);
    QString prefix =
        stamped ? text.left(10) : time.toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(": ");
    if (level == LogLevel::Warning)
        prefix += QStringLiteral("Warning: ");
    else if (level == LogLevel::Error)
        prefix += QStringLiteral("Error: ");
    return prefix + (stamped ? text.mid(10) : text);
}

HostLogger::HostLogger(QObject* parent) : QObject(parent) {}

HostLogger::~HostLogger() = default;

void HostLogger::Info(const QString& line)
{
    Write(LogLevel::Info, line);
}

void HostLogger::Warning(const QString& line)
{
    Write(LogLevel::Warning, line);
}

void HostLogger::Error(const QString& line)
{
    Write(LogLevel::Error, line);
}

void HostLogger::SetEchoToStandardError(bool echo)
{
    QMutexLocker lock(&mutex_);
    echo_ = echo;
}

void HostLogger::SetEchoToStandardOutput(bool echo)
{
    QMutexLocker lock(&mutex_);
    echoToOutput_ = echo;
}

void HostLogger::SetLogFile(const QString& path)
{
    QMutexLocker lock(&mutex_);
    // The old file is closed first, so an empty path or one that can't be opened turns file
    // logging off.
    file_.reset();
    if (path.isEmpty())
        return;
    std::unique_ptr<QFile> file(new QFile(path));
    if (file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        file_ = std::move(file);
}

QList<LogLine> HostLogger::Lines() const
{
    QMutexLocker lock(&mutex_);
    return lines_;
}

QStringList HostLogger::FormattedLines() const
{
    QStringList result;
    // Lines() returns a copy made under the lock, so the formatting runs without holding it.
    for (const LogLine& line : Lines())
        result << line.Format();
    return result;
}

void HostLogger::ClearLines()
{
    QMutexLocker lock(&mutex_);
    lines_.clear();
}

void HostLogger::Write(LogLevel level, const QString& text)
{
    const LogLine line{QTime::currentTime(), level, text};
    const QString formatted = line.Format();
    {
        QMutexLocker lock(&mutex_);
        lines_.append(line);
        // Each call adds one line, so dropping one keeps the limit.
        if (lines_.size() > kMaxKeptLines)
            lines_.removeFirst();
        if (echo_ || echoToOutput_) {
            const QByteArray bytes = formatted.toLocal8Bit();
            // With both echoes on, the line goes to standard output only, not twice.
            std::FILE* stream = echoToOutput_ ? stdout : stderr;
            std::fprintf(stream, "%s\n", bytes.constData());
            std::fflush(stream);
        }
        if (file_) {
            file_->write(formatted.toUtf8());
            file_->write("\n");
            file_->flush();
        }
    }
    // Emitted after the lock is released, so a directly connected slot may read Lines() or log
    // again.
    emit lineLogged(formatted, static_cast<int>(level));
}

// The target is used without a null check and must outlive this logger.
DocumentLogger::DocumentLogger(ILogger* target, const QString& documentName)
    : target_(target), name_(documentName)
{
}

void DocumentLogger::Info(const QString& line)
{
    target_->Info(Prefixed(line));
}

void DocumentLogger::Warning(const QString& line)
{
    target_->Warning(Prefixed(line));
}

void DocumentLogger::Error(const QString& line)
{
    target_->Error(Prefixed(line));
}

void DocumentLogger::SetDocumentName(const QString& name)
{
    QMutexLocker lock(&mutex_);
    name_ = name;
}

QString DocumentLogger::DocumentName() const
{
    QMutexLocker lock(&mutex_);
    return name_;
}

QString DocumentLogger::Prefixed(const QString& line) const
{
    // The lock covers only the reading of the name; the target is called after it is released.
    QMutexLocker lock(&mutex_);
    return name_ + QStringLiteral(": ") + line;
}
