// An ILogger that keeps every line for tests to read.
#pragma once

#include <vorta/Logging.h>

#include <QMutex>
#include <QStringList>

class CapturingLogger : public ILogger
{
public:
    enum Level
    {
        INFO = 0,
        WARNING = 1,
        ERROR = 2
    };
    struct Line
    {
        Level level;
        QString text;
    };

    void Info(const QString& line) override { Add(INFO, line); }
    void Warning(const QString& line) override { Add(WARNING, line); }
    void Error(const QString& line) override { Add(ERROR, line); }

    QList<Line> Lines() const;
    QStringList Texts(Level level) const;
    QStringList Infos() const { return Texts(INFO); }
    QStringList Warnings() const { return Texts(WARNING); }
    QStringList Errors() const { return Texts(ERROR); }
    // Whether any line (of any level) contains the text.
    bool Contains(const QString& text) const;
    void Clear();

private:
    void Add(Level level, const QString& text);

    mutable QMutex mutex_;
    QList<Line> lines_;
};
