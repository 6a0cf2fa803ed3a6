// The application's services. Every getter returns the same object for the process's life and
// is never null, except JobManager().
#pragma once

#include <vorta/Export.h>

#include <QString>

class ISettings;
class ILogger;
class IGeneratorsRegistry;
class IDisplayDriversRegistry;
class IPropertiesPagesRegistry;
class IRenderersRegistry;
class ISerializersRegistry;
class IImageManager;
class ModelNodeFactory;
class IUploadersRegistry;
class IToolsRegistry;
class IDocumentsManager;
class IJobManager;
class IDocumentContext;

class VORTA_EXPORT IApplicationContext
{
public:
    virtual ~IApplicationContext() = default;

    virtual ISettings* Settings() = 0;
    virtual ILogger* Logger() = 0;
    virtual IGeneratorsRegistry* Generators() = 0;
    virtual IDisplayDriversRegistry* DisplayDrivers() = 0;
    virtual IPropertiesPagesRegistry* PropertiesPages() = 0;
    virtual IRenderersRegistry* Renderers() = 0;
    virtual ISerializersRegistry* Serializers() = 0;
    virtual IImageManager* ImageManager() = 0;
    virtual ModelNodeFactory* ModelNodes() = 0;
    virtual IUploadersRegistry* Uploaders() = 0;
    virtual IToolsRegistry* Tools() = 0;
    virtual IDocumentsManager* Documents() = 0;
    // Null when no plug-in announced a job manager type.
    virtual IJobManager* JobManager() = 0;
    // Announces the creatable id of the job manager; the host creates it after every Initialize.
    virtual void SetJobManagerType(const QString& typeId) = 0;
    // Announces the creatable id of the per-document script runner.
    virtual void SetScriptRunnerType(const QString& typeId) = 0;
    // Opens a project file as a windowless document; throws LoadingException or Exception for a
    // missing or damaged file. The caller ends it with IDocumentContext::Release.
    virtual IDocumentContext* LoadDocument(const QString& absolutePath) = 0;
};
