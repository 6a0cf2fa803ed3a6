// Creation of objects by creatable id over libvorta's process-wide table.
#pragma once

#include <vorta/Serialization.h>

// Creates any registered class (renderers, views, pages, generators, scene objects).
class ObjectFactory : public IObjectFactory
{
public:
    QObject* Create(const QString& classId) override;
};

// The view handed to scene loaders: classes that are not serialisable are refused (null)
// before they are constructed, so a project file cannot make the host build views,
// renderers or uploaders.
class SerializableObjectFactory : public IObjectFactory
{
public:
    QObject* Create(const QString& classId) override;
};
