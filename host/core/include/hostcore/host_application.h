// The stand-in host's application context: settings, log, object factory, registries, images,
// model loading, documents, job manager and script runner types, and the plug-ins' start-up.
#pragma once

#include <vorta/IApplicationContext.h>

#include <QList>
#include <QString>
#include <memory>

class IPlugin;
class ISettings;
class QObject;
class HostLogger;
class ObjectFactory;
class SerializableObjectFactory;
class GeneratorsRegistry;
class DisplayDriversRegistry;
class PropertiesPagesRegistry;
class RenderersRegistry;
class SerializersRegistry;
class UploadersRegistry;
class ToolsRegistry;
class ImageManager;
class DocumentsManager;

struct HostApplicationOptions
{
    // Read by the plug-in manager: whether it looks for plug-in libraries at all.
    bool scanPlugins = true;
    // The settings file; empty: CARTANA_SETTINGS, else the user location.
    QString settingsFile;
    // Keep settings in memory only (tests, throw-away runs).
    bool memorySettings = false;
    // Copy log lines to standard error.
    bool logToStandardError = true;
    // Copy them to standard output instead.
    bool logToStandardOutput = false;
    // Append log lines to this file; empty: no log file.
    QString logFile;
    // The model importer (not owned); null leaves a factory that reads no model.
    ModelNodeFactory* modelFactory = nullptr;
};

class HostApplication : public IApplicationContext
{
public:
    explicit HostApplication(const HostApplicationOptions& options = HostApplicationOptions());
    ~HostApplication() override;

    // The application of this process, or null (scene objects created by id find it here).
    static HostApplication* Instance();

    // IApplicationContext
    ISettings* Settings() override;
    ILogger* Logger() override;
    IGeneratorsRegistry* Generators() override;
    IDisplayDriversRegistry* DisplayDrivers() override;
    IPropertiesPagesRegistry* PropertiesPages() override;
    IRenderersRegistry* Renderers() override;
    ISerializersRegistry* Serializers() override;
    IImageManager* ImageManager() override;
    ModelNodeFactory* ModelNodes() override;
    IUploadersRegistry* Uploaders() override;
    IToolsRegistry* Tools() override;
    IDocumentsManager* Documents() override;
    IJobManager* JobManager() override;
    void SetJobManagerType(const QString& typeId) override;
    void SetScriptRunnerType(const QString& typeId) override;
    IDocumentContext* LoadDocument(const QString& absolutePath) override;

    const HostApplicationOptions& Options() const { return options_; }

    // Calls Initialize on each plug-in in order; one that throws is logged and left inert (it
    // gets no InitializeDocument). Then creates the job manager when a type was announced.
    void InitializePlugins(const QList<IPlugin*>& plugins);
    // Plug-ins whose Initialize succeeded, in load order.
    QList<IPlugin*> ActivePlugins() const { return plugins_; }

    // The model importer the application uses (not owned); null restores the inert one.
    void SetModelNodeFactory(ModelNodeFactory* factory);

    QString JobManagerType() const { return jobManagerType_; }
    QString ScriptRunnerType() const { return scriptRunnerType_; }

    HostLogger* HostLog() const { return logger_.get(); }
    ObjectFactory* Factory() const { return factory_.get(); }
    SerializableObjectFactory* SerializableFactory() const { return serializableFactory_.get(); }
    GeneratorsRegistry* GeneratorsList() const { return generators_.get(); }
    DisplayDriversRegistry* DisplayDriversList() const { return displayDrivers_.get(); }
    PropertiesPagesRegistry* PagesList() const { return pages_.get(); }
    RenderersRegistry* RenderersList() const { return renderers_.get(); }
    SerializersRegistry* SerializersList() const { return serializers_.get(); }
    UploadersRegistry* UploadersList() const { return uploaders_.get(); }
    ToolsRegistry* ToolsList() const { return tools_.get(); }
    ::ImageManager* Images() const { return images_.get(); }
    DocumentsManager* DocumentsList() const { return documents_.get(); }

    // Closes every document and deletes the job manager (the plug-ins go after this, then the
    // rest); the destructor does it when nobody did.
    void Shutdown();

    // The host's own creatable classes ("scene", "node.group", ...) and meta-types; done by the
    // constructor, idempotent.
    static void RegisterHostTypes();

private:
    HostApplicationOptions options_;
    std::unique_ptr<ISettings> settings_;
    std::unique_ptr<HostLogger> logger_;
    std::unique_ptr<ObjectFactory> factory_;
    std::unique_ptr<SerializableObjectFactory> serializableFactory_;
    std::unique_ptr<GeneratorsRegistry> generators_;
    std::unique_ptr<DisplayDriversRegistry> displayDrivers_;
    std::unique_ptr<PropertiesPagesRegistry> pages_;
    std::unique_ptr<RenderersRegistry> renderers_;
    std::unique_ptr<SerializersRegistry> serializers_;
    std::unique_ptr<UploadersRegistry> uploaders_;
    std::unique_ptr<ToolsRegistry> tools_;
    std::unique_ptr<::ImageManager> images_;
    std::unique_ptr<ModelNodeFactory> inertModels_;
    ModelNodeFactory* models_ = nullptr;
    std::unique_ptr<DocumentsManager> documents_;
    QList<IPlugin*> plugins_;
    QString jobManagerType_;
    QString scriptRunnerType_;
    QObject* jobManagerObject_ = nullptr;
    IJobManager* jobManager_ = nullptr;
    bool shutDown_ = false;
};
