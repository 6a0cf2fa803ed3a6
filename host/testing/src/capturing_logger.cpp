/*
 * Collects log entries in memory under one mutex, so that a test can read them back by level or
 * search their text.
 */
#include <vortatest/capturing_logger.h>

#include <QMutexLocker>

void CapturingLogger::Add(Level level, const QString& text)
{
    QMutexLocker lock(&mutex_);
    lines_.append(Line{level, text});
}

QList<CapturingLogger::Line> CapturingLogger::Lines() const
{
    QMutexLocker lock(&mutex_);
    return lines_;
}

QStringList CapturingLogger::Texts(Level level) const
{
    QStringList result;
    // Lines() hands back a copy made under the lock, so this loop runs unlocked while entries may
    // still be added.
    for (const Line& line : Lines()) {
        if (line.level == level)
            result << line.text;
    }
    return result;
}

bool CapturingLogger::Contains(const QString& text) const
{
    for (const Line& line : Lines()) {
        if (line.text.contains(text))
            return true;
    }
    return false;
}

void CapturingLogger::Clear()
{
    QMutexLocker lock(&mutex_);
    lines_.clear();
}
