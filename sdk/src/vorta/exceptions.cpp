/*
 * Carries an error text, and for some types extra data, from a throw to its handler. Derived types
 * hand their message to Exception, so a handler for that base can show the text of each of them.
 */
#include <vorta/Exceptions.h>

Exception::Exception(const QString& message) : m_message(message), m_utf8(message.toUtf8()) {}

Exception::~Exception() = default;

QString Exception::GetMessage() const
{
    return m_message;
}

// The UTF-8 copy is made in the constructor because the returned pointer must outlive this call;
// it is valid as long as the exception object. Converting here would return a pointer into a
// temporary.
const char* Exception::what() const noexcept
{
    return m_utf8.constData();
}

// Function and parameter are stored beside the message and not added to it, so what() does not
// mention them by itself.
InvalidParameterException::InvalidParameterException(const QString& function, const QString& parameter,
                                                     const QString& message)
    : Exception(message), m_function(function), m_parameter(parameter)
{
}

InvalidParameterException::~InvalidParameterException() = default;

QString InvalidParameterException::GetFunction() const
{
    return m_function;
}

QString InvalidParameterException::GetParameter() const
{
    return m_parameter;
}

LoadingException::LoadingException(const QString& message) : Exception(message) {}
LoadingException::~LoadingException() = default;

LogicException::LogicException(const QString& message) : Exception(message) {}
LogicException::~LogicException() = default;

CastException::CastException(const QString& message) : Exception(message) {}
CastException::~CastException() = default;

OutOfMemoryException::OutOfMemoryException(const QString& message, size_t bytes)
    : Exception(message), m_bytes(bytes)
{
}

OutOfMemoryException::~OutOfMemoryException() = default;

size_t OutOfMemoryException::GetSize() const
{
    return m_bytes;
}

FileException::FileException(const QString& message) : Exception(message) {}
FileException::~FileException() = default;

FactoryException::FactoryException(const QString& message) : Exception(message) {}
FactoryException::~FactoryException() = default;

ExporterException::ExporterException(const QString& message) : Exception(message) {}
ExporterException::~ExporterException() = default;
