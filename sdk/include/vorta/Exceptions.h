// The host's exception family. Thrown by value, caught by const reference; the message is
// English text for users.
#pragma once

#include <vorta/Export.h>

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <exception>

class VORTA_EXPORT Exception : public std::exception
{
public:
    explicit Exception(const QString& message);
    ~Exception() override;

    virtual QString GetMessage() const;
    // UTF-8 of the message, so test frameworks and loggers print it.
    const char* what() const noexcept override;

private:
    QString m_message;
    QByteArray m_utf8;
};

class VORTA_EXPORT InvalidParameterException : public Exception
{
public:
    // GetMessage() returns the message alone; the function and parameter are kept aside.
    InvalidParameterException(const QString& function, const QString& parameter, const QString& message);
    ~InvalidParameterException() override;

    QString GetFunction() const;
    QString GetParameter() const;

private:
    QString m_function;
    QString m_parameter;
};

// A file or record cannot be loaded.
class VORTA_EXPORT LoadingException : public Exception
{
public:
    explicit LoadingException(const QString& message);
    ~LoadingException() override;
};

// A call made in a state that does not allow it.
class VORTA_EXPORT LogicException : public Exception
{
public:
    explicit LogicException(const QString& message);
    ~LogicException() override;
};

// An object does not offer the expected interface.
class VORTA_EXPORT CastException : public Exception
{
public:
    explicit CastException(const QString& message);
    ~CastException() override;
};

class VORTA_EXPORT OutOfMemoryException : public Exception
{
public:
    OutOfMemoryException(const QString& message, size_t bytes);
    ~OutOfMemoryException() override;

    size_t GetSize() const;

private:
    size_t m_bytes;
};

// A file cannot be read or written.
class VORTA_EXPORT FileException : public Exception
{
public:
    explicit FileException(const QString& message);
    ~FileException() override;
};

// Creating a registered type failed.
class VORTA_EXPORT FactoryException : public Exception
{
public:
    explicit FactoryException(const QString& message);
    ~FactoryException() override;
};

// A save or export could not be done.
class VORTA_EXPORT ExporterException : public Exception
{
public:
    explicit ExporterException(const QString& message);
    ~ExporterException() override;
};
