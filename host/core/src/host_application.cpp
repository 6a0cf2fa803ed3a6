/*
 * Builds the services that a running program shares, such as settings, log, registries, images and
 * documents, and hands them out through plain accessors. The constructor creates them in
 * dependency order and publishes the object through Instance(), which a scene made without a
 * context falls back on. InitializePlugins() then passes this object to the plug-ins and ends by
 * creating the job manager whose type was set. Shutdown() closes the documents before the job
 * manager is deleted, and the destructor runs it first.
 */
#include <hostcore/host_application.h>

#include <hostcore/document.h>
#include <hostcore/documents_manager.h>
#include <hostcore/free_camera.h>
#include <hostcore/host_logger.h>
#include <hostcore/host_mesh.h>
#include <hostcore/host_node.h>
#include <hostcore/host_scene.h>
#include <hostcore/light_node.h>
#include <hostcore/mesh_node.h>
#include <hostcore/object_factory.h>
#include <hostcore/registries.h>
#include <hostcore/settings_store.h>
#include <hostcore/snapshot_manager.h>

#include <images/image_manager.h>
#include <materials/host_material.h>

#include <foundation/CreatableType.h>
#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/IPlugin.h>
#include <vorta/Images.h>
#include <vorta/Jobs.h>
#include <vorta/Materials.h>
#include <vorta/Models.h>
#include <vorta/Render.h>
#include <vorta/Scene.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <memory>

#ifndef CARTANA_VERSION
#define CARTANA_VERSION "1.0.0"
#endif

namespace {

HostApplication* g_instance = nullptr;

// Stands in until the application injects a real importer: reads no model.
class NoModelFactory : public ModelNodeFactory
{
public:
    ModelNode* CreateModelNode(const QByteArray&) override { return nullptr; }
};

} // namespace

void HostApplication::RegisterHostTypes()
{
    // Registration is per process, not per object, so a second application object skips it.
    static bool done = false;
    if (done)
        return;
    done = true;
    // Qt needs these types registered by name before they can travel as arguments of queued
    // signals.
    qRegisterMetaType<eRenderExitCode>("eRenderExitCode");
    qRegisterMetaType<eNodeChangedFlags>("eNodeChangedFlags");
    qRegisterMetaType<eSceneChangedFlags>("eSceneChangedFlags");
    qRegisterMetaType<sSceneModifications>("sSceneModifications");
    qRegisterMetaType<eMaterialSlot>("eMaterialSlot");
    qRegisterMetaType<ColorF>("ColorF");
    qRegisterMetaType<IImage*>("IImage*");

    RegisterCreatableType<HostScene>();
    RegisterCreatableType<GroupNode>();
    RegisterCreatableType<MeshNode>();
    RegisterCreatableType<LightNode>();
    RegisterCreatableType<FreeCamera>();
    RegisterCreatableType<HostMaterial>();
    RegisterCreatableType<SnapshotManager>();
    RegisterCreatableType<Snapshot>();
    RegisterCreatableType<HostMesh>();
}

HostApplication* HostApplication::Instance()
{
    // Null before the first application object is constructed and again after the current one is
    // destroyed.
    return g_instance;
}

HostApplication::HostApplication(const HostApplicationOptions& options) : options_(options)
{
    QCoreApplication::setApplicationName(QStringLiteral("Cartana"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvex"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CARTANA_VERSION));
    RegisterHostTypes();
    g_instance = this;

    // In-memory settings win over a file name; an empty file name means the default file.
    if (options_.memorySettings)
        settings_.reset(SettingsStore::CreateInMemory());
    else
        settings_.reset(new SettingsStore(options_.settingsFile.isEmpty() ? SettingsStore::DefaultFileName()
                                                                          : options_.settingsFile));
    // The logger comes before the registries because the renderers registry is given its raw
    // pointer.
    logger_.reset(new HostLogger);
    logger_->SetEchoToStandardError(options_.logToStandardError);
    logger_->SetEchoToStandardOutput(options_.logToStandardOutput);
    logger_->SetLogFile(options_.logFile);

    factory_.reset(new ObjectFactory);
    serializableFactory_.reset(new SerializableObjectFactory);
    generators_.reset(new GeneratorsRegistry);
    displayDrivers_.reset(new DisplayDriversRegistry);
    pages_.reset(new PropertiesPagesRegistry);
    renderers_.reset(new RenderersRegistry(this, logger_.get()));
    serializers_.reset(new SerializersRegistry);
    uploaders_.reset(new UploadersRegistry);
    tools_.reset(new ToolsRegistry);
    images_.reset(new ::ImageManager);
    inertModels_.reset(new NoModelFactory);
    // ModelNodes() never returns null: with no injected factory, the inert one answers and every
    // import is refused. An injected factory is held by plain pointer and is not deleted here, so
    // it must outlive its use.
    models_ = options_.modelFactory ? options_.modelFactory : inertModels_.get();
    // Made last, so that the registries already exist when the manager receives this object.
    documents_.reset(new DocumentsManager(this));

    // The host's own palette entry: an imported model.
    // Pictures need a GUI application; a program without one lists the entry without its icon.
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    generators_->RegisterGenerator(QStringLiteral("generator.external.model"),
                                   QStringLiteral("Import Model\u2026"),
                                   gui ? QPixmap(QStringLiteral(":/host/import-model.png")) : QPixmap());

    // The callback captures this object, which is why the destructor replaces it with an empty
    // one.
    SetExternalModelImporter([this](IScene* scene) {
        HostScene* target = qobject_cast<HostScene*>(scene);
        if (!target)
            throw LogicException(QStringLiteral("Models can only be imported into a host scene"));
        std::unique_ptr<IOpenDialog> dialog(documents_->CreateOpenDialog(1, nullptr));
        if (!dialog)
            throw LogicException(QStringLiteral("Importing a model needs a window to choose the file in"));
        dialog->AddType(QStringLiteral("Models"), QStringLiteral("gltf"));
        dialog->AddType(QStringLiteral("Models"), QStringLiteral("glb"));
        dialog->AddType(QStringLiteral("Models"), QStringLiteral("fbx"));
        dialog->AddType(QStringLiteral("Models"), QStringLiteral("obj"));
        const QString path = dialog->Show(QStringLiteral("Import Model"), QString(), QString());
        // A cancelled dialog leaves before the modification starts, so it adds nothing to the undo
        // history.
        if (path.isEmpty())
            return;
        // As every new shape: standing on the floor, one undo removes it.
        target->BeginModification();
        // ImportModel() pushes its own command and PutToTheFloor() may change the node again; the
        // group joins both. If either throws, the group is cancelled before the error travels on,
        // so the scene isn't left with a modification open.
        try {
            target->ImportModel(path)->PutToTheFloor();
        } catch (...) {
            target->CancelModification();
            throw;
        }
        target->EndModification();
    });
}

HostApplication::~HostApplication()
{
    // Documents are closed while every registry still exists. They are then destroyed explicitly,
    // ahead of the other members, rather than in the order in which the members were declared.
    Shutdown();
    SetExternalModelImporter(ExternalModelImporter());
    documents_.reset();
    // A newer application object may have replaced this one as the instance; its pointer must
    // survive.
    if (g_instance == this)
        g_instance = nullptr;
}

void HostApplication::Shutdown()
{
    // The destructor calls this again after an explicit shutdown; the second call must do nothing.
    if (shutDown_)
        return;
    shutDown_ = true;
    documents_->CloseAll();
    // Both members point at the same object, one as QObject for ownership and one as interface, so
    // they are cleared together. Deleting a null pointer is harmless when no job manager was made.
    delete jobManagerObject_;
    jobManagerObject_ = nullptr;
    jobManager_ = nullptr;
}

ISettings* HostApplication::Settings()
{
    return settings_.get();
}

ILogger* HostApplication::Logger()
{
    return logger_.get();
}

IGeneratorsRegistry* HostApplication::Generators()
{
    return generators_.get();
}

IDisplayDriversRegistry* HostApplication::DisplayDrivers()
{
    return displayDrivers_.get();
}

IPropertiesPagesRegistry* HostApplication::PropertiesPages()
{
    return pages_.get();
}

IRenderersRegistry* HostApplication::Renderers()
{
    return renderers_.get();
}

ISerializersRegistry* HostApplication::Serializers()
{
    return serializers_.get();
}

IImageManager* HostApplication::ImageManager()
{
    return images_.get();
}

ModelNodeFactory* HostApplication::ModelNodes()
{
    return models_;
}

void HostApplication::SetModelNodeFactory(ModelNodeFactory* factory)
{
    // Null puts the inert factory back instead of leaving no factory.
    models_ = factory ? factory : inertModels_.get();
}

IUploadersRegistry* HostApplication::Uploaders()
{
    return uploaders_.get();
}

IToolsRegistry* HostApplication::Tools()
{
    return tools_.get();
}

IDocumentsManager* HostApplication::Documents()
{
    return documents_.get();
}

IJobManager* HostApplication::JobManager()
{
    // Null until InitializePlugins() has created one, and again after Shutdown().
    return jobManager_;
}

void HostApplication::SetJobManagerType(const QString& typeId)
{
    // Only remembered here. InitializePlugins() reads it at its end, and a later change has no
    // effect while a job manager exists.
    jobManagerType_ = typeId;
}

void HostApplication::SetScriptRunnerType(const QString& typeId)
{
    scriptRunnerType_ = typeId;
}

IDocumentContext* HostApplication::LoadDocument(const QString& absolutePath)
{
    return documents_->OpenFile(absolutePath, false);
}

// May be called several times: a plug-in that is already active is skipped, while one that failed
// is tried again. Given A, null, A, the first A is initialised and the other two entries are
// passed over.
void HostApplication::InitializePlugins(const QList<IPlugin*>& plugins)
{
    for (IPlugin* plugin : plugins) {
        if (!plugin || plugins_.contains(plugin))
            continue;
        try {
            plugin->Initialize(this);
            // Appended only after Initialize() has returned, so plugins_ holds just those that
            // succeeded.
            plugins_.append(plugin);
        } catch (const Exception& e) {
            // A plug-in need not be a QObject; then the class name in the message stays empty.
            QObject* object = dynamic_cast<QObject*>(plugin);
            const QString name = object ? QString::fromLatin1(object->metaObject()->className()) : QString();
            logger_->Error(QStringLiteral("Plug-in %1 failed to initialise and stays inactive: %2")
                               .arg(name, e.GetMessage()));
        }
    }
    // The job manager is made once every plug-in has had its say.
    if (!jobManagerObject_ && !jobManagerType_.isEmpty()) {
        // A failure is logged and leaves JobManager() null; the next call of InitializePlugins()
        // tries again.
        try {
            // The unique_ptr deletes an object that turns out not to be a job manager; release()
            // hands over only an accepted one.
            std::unique_ptr<QObject> object(CreateObjectById(jobManagerType_));
            if (IJobManager* manager = qobject_cast<IJobManager*>(object.get())) {
                jobManager_ = manager;
                jobManagerObject_ = object.release();
            } else {
                logger_->Error(QStringLiteral("\"%1\" is not a job manager").arg(jobManagerType_));
            }
        } catch (const Exception& e) {
            logger_->Error(QStringLiteral("The job manager could not be created: %1").arg(e.GetMessage()));
        }
    }
}
