/*
 * Carries the two context pointers given at construction and returns them unchecked, so either is
 * null if null was passed in.
 */
#include <vorta/UserInterface.h>

PropertyWidgetHelper::PropertyWidgetHelper(IApplicationContext* application, IDocumentContext* document)
    : m_application(application), m_document(document)
{
}

PropertyWidgetHelper::~PropertyWidgetHelper() = default;

IApplicationContext* PropertyWidgetHelper::GetApplicationContext() const
{
    return m_application;
}

IDocumentContext* PropertyWidgetHelper::GetDocumentContext() const
{
    return m_document;
}
