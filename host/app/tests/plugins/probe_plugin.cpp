// A plug-in that registers one of everything a plug-in can register, for the listing.
#include "plugin_log.h"

#include <foundation/CreatableType.h>

#include <vorta/Display.h>
#include <vorta/Generators.h>
#include <vorta/IApplicationContext.h>
#include <vorta/IPlugin.h>
#include <vorta/Jobs.h>
#include <vorta/Render.h>
#include <vorta/Scripting.h>
#include <vorta/Serialization.h>
#include <vorta/Tools.h>
#include <vorta/Upload.h>
#include <vorta/UserInterface.h>

#include <QPixmap>
#include <QSharedPointer>
#include <QWidget>

// Registers one harmless stub of each kind with the host, so that the listing test can look for
// every id. Four of the stubs are classes made known by type, and each returns from
// staticClassName the same id that ProbePlugin::Initialize then hands to the context, so the two
// strings have to be changed together. The tool is different: it is one ready object inside the
// plug-in, passed by pointer. The methods do next to nothing, and the plug-in's destructor notes
// its deletion for the test of the deletion order.
class ProbeView : public QWidget, public IDisplayDriver
{
    Q_OBJECT
    Q_INTERFACES(IDisplayDriver)
public:
    static const char* staticClassName() { return "drivers.display.test.probe"; }
    // Q_INVOKABLE lets Qt call the constructor through the meta-object; without it
    // QMetaObject::newInstance could not make the view.
    Q_INVOKABLE ProbeView() = default;
    void Attach(IScene*, IDisplayEvents*, ILogger*) override {}
    IImage* GrabImage() override { return nullptr; }
};

// QWidget must stay first among the bases, because moc expects the QObject side there.
// Q_INTERFACES is what lets qobject_cast reach IPropertiesPane.
class ProbePage : public QWidget, public IPropertiesPane
{
    Q_OBJECT
    Q_INTERFACES(IPropertiesPane)
public:
    static const char* staticClassName() { return "properties.page.Probe"; }
    Q_INVOKABLE ProbePage() { setWindowTitle(QStringLiteral("Probe")); }
    int GetOrder() const override { return 900; }
    void Load(ISettings*) override {}
};

// The listing test expects the host to have a job manager after initialisation, so this class must
// really be constructible even though its methods do nothing.
class ProbeJobManager : public QObject, public IJobManager
{
    Q_OBJECT
    Q_INTERFACES(IJobManager)
public:
    static const char* staticClassName() { return "job-manager.test.probe"; }
    Q_INVOKABLE ProbeJobManager() = default;
    void StartRunnerWindow(QObject*) override {}
    void ShowManagerWindow(QWidget*, const QString&) override {}
    QObject* CreateRunnerWindow(QWidget*, const QString&) override { return nullptr; }
    // An empty pointer: there is no builder behind it to call.
    QSharedPointer<IJobBuilder> CreateJobBuilder() override { return {}; }
    void Enqueue(QObject*, IJobBuilder*) override {}
};

class ProbeScriptRunner : public QObject, public IScriptRunner
{
    Q_OBJECT
    Q_INTERFACES(IScriptRunner)
public:
    static const char* staticClassName() { return "scripting.test.probe"; }
    Q_INVOKABLE ProbeScriptRunner() = default;
    void Initialize(QObject*) override {}
    void RunStartupScripts() override {}
    void RegisterTool(const char*, QScriptEngine::FunctionSignature) override {}
    // Returns false and leaves the vector as it was, so a caller gets no nodes from it.
    bool ParseNodes(const QScriptValue&, std::vector<INode*>&) override { return false; }
    bool ParseDictionary(const QScriptValue&, QVariantMap&) override { return false; }
    void AddOutput(IScriptRunnerOutput*) override {}
    void RemoveOutput(IScriptRunnerOutput*) override {}
    int Evaluate(const QString&) override { return 0; }
};

// Neither a QObject nor registered as a creatable type, since the host is given an existing
// instance.
class ProbeTool : public ITool
{
public:
    // The listing test looks for this exact text in quotation marks, so a new name has to be
    // changed there too.
    QString GetName() const override { return QStringLiteral("Probe Tool"); }
    QKeySequence GetShortcut() const override { return QKeySequence(); }
    int GetOrder() const override { return 1; }
    bool IsEnabled(const IDocumentContext*) const override { return true; }
    void Execute(IDocumentContext*) override {}
    void Register(IDocumentContext*) override {}
};

// The interface id in the metadata is how the host tells its own plug-ins from others; a library
// with a different id ends up among the skipped files.
class ProbePlugin : public QObject, public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.quorvex.cartana.IPlugin" FILE "probe.json")
    Q_INTERFACES(IPlugin)
public:
    // Writes its line only while CARTANA_TEST_PLUGIN_LOG names a file and is silent in the other
    // tests.
    ~ProbePlugin() override { NotePluginEvent(QStringLiteral("probe deleted")); }

    void Initialize(IApplicationContext* context) override
    {
        // The types go in before the ids below, so no id is announced ahead of the class that
        // carries it.
        RegisterCreatableType<ProbeView>();
        RegisterCreatableType<ProbePage>();
        RegisterCreatableType<ProbeJobManager>();
        RegisterCreatableType<ProbeScriptRunner>();
        // Nothing in this plug-in stands behind the generator, renderer, saver, loader and
        // uploader ids. They are there to be listed, not used.
        context->Generators()->RegisterGenerator(QStringLiteral("generator.test.Probe"),
                                                 QStringLiteral("Probe Box"), QPixmap());
        context->DisplayDrivers()->RegisterDisplayDriver(QStringLiteral("drivers.display.test.probe"),
                                                         QStringLiteral("Probe View"), 900);
        context->PropertiesPages()->RegisterPage(QStringLiteral("properties.page.Probe"));
        context->Renderers()->RegisterRenderer(QStringLiteral("renderer.test.probe"),
                                               QStringLiteral("Probe Renderer"), 0);
        context->Serializers()->RegisterSaver(QStringLiteral("saver.test.probe"),
                                              SerializerFormat{QStringLiteral("Probe Project"),
                                                               QStringLiteral("application/x-cartana-probe"),
                                                               QStringLiteral("probe")});
        // The loader describes the same format as the saver but has an id of its own, so the two
        // are listed as separate entries.
        context->Serializers()->RegisterLoader(QStringLiteral("loader.test.probe"),
                                               SerializerFormat{QStringLiteral("Probe Project"),
                                                                QStringLiteral("application/x-cartana-probe"),
                                                                QStringLiteral("probe")});
        context->Uploaders()->RegisterUploader(QStringLiteral("uploaders.test.probe"),
                                               QStringLiteral("Probe Upload"), QPixmap());
        // The plug-in keeps ownership of the tool, and the pointer is good only as long as the
        // plug-in itself exists.
        context->Tools()->AddTool(&tool_);
        context->SetJobManagerType(QStringLiteral("job-manager.test.probe"));
        context->SetScriptRunnerType(QStringLiteral("scripting.test.probe"));
    }
    void InitializeDocument(IDocumentContext*) override {}

private:
    ProbeTool tool_;
};

#include "probe_plugin.moc"
