// The log: one line a call. Implementations are thread-safe.
#pragma once

#include <vorta/Export.h>

#include <QString>

class VORTA_EXPORT ILogger
{
public:
    virtual ~ILogger() = default;
    virtual void Info(const QString& line) = 0;
    virtual void Warning(const QString& line) = 0;
    virtual void Error(const QString& line) = 0;
};
