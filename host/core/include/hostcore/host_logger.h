// The application log: time-stamped lines to standard error, a file and memory.
#pragma once

#include <vorta/Logging.h>

#include <QFile>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QTime>
#include <memory>

enum class LogLevel
{
    Info = 0,
    Warning = 1,
    Error = 2
};

struct LogLine
{
    QTime time;
    LogLevel level;
    QString text;
    // "hh:mm:ss: text", with "Warning: " or "Error: " before warnings and errors; a text that
    // starts with its sender's "hh:mm:ss: " keeps that time instead of getting a second one.
    QString Format() const;
};

class HostLogger : public QObject, public ILogger
{
    Q_OBJECT
public:
    explicit HostLogger(QObject* parent = nullptr);
    ~HostLogger() override;

    void Info(const QString& line) override;
    void Warning(const QString& line) override;
    void Error(const QString& line) override;

    void SetEchoToStandardError(bool echo);
    // Echoes to standard output instead (runs whose output is the log, such as a script run).
    void SetEchoToStandardOutput(bool echo);
    // Appends every line to this file from now on; empty stops writing.
    void SetLogFile(const QString& path);

    // Lines kept in memory (the newest kMaxKeptLines), oldest first.
    QList<LogLine> Lines() const;
    QStringList FormattedLines() const;
    void ClearLines();

    static constexpr int kMaxKeptLines = 10000;

signals:
    // Emitted on the logging thread; receivers on the GUI thread get it queued.
    void lineLogged(const QString& formattedLine, int level);

private:
    void Write(LogLevel level, const QString& text);

    mutable QMutex mutex_;
    QList<LogLine> lines_;
    bool echo_ = true;
    bool echoToOutput_ = false;
    std::unique_ptr<QFile> file_;
};

// A document's logger: every line goes to the application log prefixed with the document name.
class DocumentLogger : public ILogger
{
public:
    DocumentLogger(ILogger* target, const QString& documentName);

    void Info(const QString& line) override;
    void Warning(const QString& line) override;
    void Error(const QString& line) override;

    void SetDocumentName(const QString& name);
    QString DocumentName() const;

private:
    QString Prefixed(const QString& line) const;

    ILogger* target_;
    mutable QMutex mutex_;
    QString name_;
};
