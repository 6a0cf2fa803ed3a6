// The projxml plug-in as the host loads it: one plug-in object, the four creatable classes,
// and the saver and loader announced to the serialiser registry.
#include <vorta/IApplicationContext.h>
#include <vorta/IPlugin.h>
#include <vorta/Serialization.h>

#include <gtest/gtest.h>

#include <QMetaType>
#include <QPluginLoader>
#include <QPointer>
#include <memory>

namespace {

// The folder comes from the environment, so CARTANA_PLUGIN_DIR must be set before the tests run;
// without it the path becomes /libprojxml.so at the file system root.
QString PluginPath()
{
    return QString::fromLocal8Bit(qgetenv("CARTANA_PLUGIN_DIR")) + QStringLiteral("/libprojxml.so");
}

// Writes each registration as one line of text into a single list, so a test can compare the kind,
// the type id, the format's fields and the order in one step. The queries answer with empty lists
// or null because this class stores no formats to give back.
class RecordingSerializers : public ISerializersRegistry
{
public:
    void RegisterSaver(const QString& typeId, const SerializerFormat& format) override
    {
        // This form of arg fills all four markers in one pass, so a percent sign with a digit
        // inside a name or type id is not taken for a marker.
        calls << QStringLiteral("saver %1: %2|%3|%4").arg(typeId, format.name, format.mime, format.ext);
    }
    void RegisterLoader(const QString& typeId, const SerializerFormat& format) override
    {
        calls << QStringLiteral("loader %1: %2|%3|%4").arg(typeId, format.name, format.mime, format.ext);
    }
    void RegisterExporter(const QString& typeId, const SerializerFormat&) override
    {
        // The id is enough here: an exporter nobody expected adds a line, and the comparison of
        // the whole list fails.
        calls << "exporter " + typeId;
    }
    QList<SerializerFormat> GetSaverFormats() const override { return {}; }
    QList<SerializerFormat> GetExporterFormats() const override { return {}; }
    QList<SerializerFormat> GetLoaderFormats() const override { return {}; }
    QObject* CreateSaver(const QString&) override { return nullptr; }
    QObject* CreateExporter(const QString&) override { return nullptr; }
    QObject* CreateLoader(const QString&) override { return nullptr; }

    QStringList calls;
};

// Only the serialiser registry is there; the plug-in needs nothing else.
class SerializersOnlyContext : public IApplicationContext
{
public:
    ISettings* Settings() override { return nullptr; }
    ILogger* Logger() override { return nullptr; }
    IGeneratorsRegistry* Generators() override { return nullptr; }
    IDisplayDriversRegistry* DisplayDrivers() override { return nullptr; }
    IPropertiesPagesRegistry* PropertiesPages() override { return nullptr; }
    IRenderersRegistry* Renderers() override { return nullptr; }
    ISerializersRegistry* Serializers() override
    {
        ++serializerRequests;
        return &serializers;
    }
    IImageManager* ImageManager() override { return nullptr; }
    ModelNodeFactory* ModelNodes() override { return nullptr; }
    IUploadersRegistry* Uploaders() override { return nullptr; }
    IToolsRegistry* Tools() override { return nullptr; }
    IDocumentsManager* Documents() override { return nullptr; }
    IJobManager* JobManager() override { return nullptr; }
    void SetJobManagerType(const QString&) override {}
    void SetScriptRunnerType(const QString&) override {}
    IDocumentContext* LoadDocument(const QString&) override { return nullptr; }

    RecordingSerializers serializers;
    int serializerRequests = 0;
};

} // namespace

TEST(FormatProjectPlugin, LoadsAsOnePluginObject)
{
    QPluginLoader loader(PluginPath());
    QObject* instance = loader.instance();
    ASSERT_NE(instance, nullptr) << loader.errorString().toStdString();
    // The interface id stands at the top level of the plug-in's metadata, while the plug-in's own
    // JSON lies one level down under "MetaData".
    EXPECT_EQ(loader.metaData().value("IID").toString(), QStringLiteral("com.quorvex.cartana.IPlugin"));
    EXPECT_EQ(loader.metaData().value("MetaData").toObject().value("deliverable").toString(),
              QStringLiteral("projxml"));
    EXPECT_NE(qobject_cast<IPlugin*>(instance), nullptr);
    // Qt keeps one root object for each loaded library, so a second QPluginLoader on the same path
    // must give the same pointer and not a new plug-in.
    EXPECT_EQ(QPluginLoader(PluginPath()).instance(), instance);
}

TEST(FormatProjectPlugin, RegistersItsFourClassesWhenCreated)
{
    QPluginLoader loader(PluginPath());
    // Asking for the instance loads the library and creates the plug-in object. The look-ups below
    // come after it because they read what that step registers.
    ASSERT_NE(loader.instance(), nullptr);
    struct Case
    {
        const char* id;
        bool serializable;
    };
    // The two containers can be written as records, so they count as serialisable; the loader and
    // the saver are created by id like them but are not part of a saved graph.
    for (const Case& c : {Case{"system.list", true}, Case{"system.map", true}, Case{"loader.cartana", false},
                          Case{"saver.cartana", false}}) {
        SCOPED_TRACE(c.id);
        const CreatableClass* entry = FindCreatableClass(QString::fromLatin1(c.id));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->registryName, QByteArray(c.id));
        EXPECT_EQ(entry->serializable, c.serializable);
    }
    // Qt numbers meta-types in the order they were registered: list, map, loader, saver.
    const int listType = QMetaType::type("system.list");
    const int mapType = QMetaType::type("system.map");
    const int loaderType = QMetaType::type("loader.cartana");
    const int saverType = QMetaType::type("saver.cartana");
    // QMetaType::type gives 0, which is UnknownType, for a name that is not registered. The first
    // check rules that out for the list, and each later one must be greater than the one before,
    // so a missing map, loader or saver fails as well.
    EXPECT_NE(listType, int(QMetaType::UnknownType));
    EXPECT_LT(listType, mapType);
    EXPECT_LT(mapType, loaderType);
    EXPECT_LT(loaderType, saverType);
    // The caller owns what CreateObjectById returns, so each object goes straight into a
    // unique_ptr.
    std::unique_ptr<QObject> saver(CreateObjectById("saver.cartana"));
    std::unique_ptr<QObject> loaderObject(CreateObjectById("loader.cartana"));
    EXPECT_NE(qobject_cast<ISceneSaver*>(saver.get()), nullptr);
    EXPECT_NE(qobject_cast<ISceneLoader*>(loaderObject.get()), nullptr);
    std::unique_ptr<QObject> list(CreateObjectById("system.list"));
    ISerializable* serializable = qobject_cast<ISerializable*>(list.get());
    ASSERT_NE(serializable, nullptr);
    EXPECT_STREQ(serializable->ClassName(), "system.list");
}

TEST(FormatProjectPlugin, AnnouncesTheSaverAndTheLoader)
{
    QPluginLoader loader(PluginPath());
    IPlugin* plugin = qobject_cast<IPlugin*>(loader.instance());
    ASSERT_NE(plugin, nullptr);
    // The plug-in is handed a bare pointer to this context, which therefore has to outlive the
    // calls below.
    SerializersOnlyContext context;
    plugin->Initialize(&context);
    // Comparing the whole list also fixes the order, the saver before the loader, and shows that
    // nothing else was registered.
    EXPECT_EQ(context.serializers.calls,
              (QStringList{"saver saver.cartana: Cartana Project|document/cartana|cartana",
                           "loader loader.cartana: Cartana Project|document/cartana|cartana"}));
    // Opening a document must not announce the formats again, so the count stays at 2; the null
    // document shows that this step does not need one.
    plugin->InitializeDocument(nullptr);
    EXPECT_EQ(context.serializers.calls.size(), 2);
}

TEST(FormatProjectPlugin, SaverAndLoaderMadeByIdWorkTogether)
{
    QPluginLoader loader(PluginPath());
    ASSERT_NE(loader.instance(), nullptr);
    std::unique_ptr<QObject> saverObject(CreateObjectById("saver.cartana"));
    std::unique_ptr<QObject> loaderObject(CreateObjectById("loader.cartana"));
    auto* saver = qobject_cast<ISceneSaver*>(saverObject.get());
    auto* sceneLoader = qobject_cast<ISceneLoader*>(loaderObject.get());
    ASSERT_TRUE(saver && sceneLoader);
    // A list adapter is the one serialisable class the plug-in itself offers.
    std::unique_ptr<QObject> item(CreateObjectById("system.map"));
    // The map is empty but still an object in the list, so the saved list has one item.
    const QByteArray bytes = saver->SaveList({item.get()}, {});
    // Sends class ids to the same table the plug-in filled, so the loader can create its
    // containers without a host.
    struct TableFactory : IObjectFactory
    {
        QObject* Create(const QString& classId) override { return CreateObjectById(classId); }
    } factory;
    // Containers are never handed over, so the map comes back as a null item.
    const QObjectList loaded = sceneLoader->LoadList(bytes, &factory, {});
    // The list keeps its length: one item went in and one null item comes out, which is not the
    // same as an empty list.
    EXPECT_EQ(loaded, QObjectList{nullptr});
}
