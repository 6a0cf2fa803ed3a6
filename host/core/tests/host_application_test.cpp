// The application context: plug-in start-up, the order in which documents are set up,
// windowless documents and the renderer registry.
#include <vortatest/capturing_logger.h>
#include <vortatest/fake_renderers.h>
#include <vortatest/test_host.h>
#include <vortatest/test_registration.h>

#include <hostcore/document.h>
#include <hostcore/documents_manager.h>
#include <hostcore/host_logger.h>
#include <hostcore/host_scene.h>
#include <hostcore/registries.h>

#include <vorta/Exceptions.h>
#include <vorta/IPlugin.h>
#include <vorta/Jobs.h>
#include <vorta/Scripting.h>
#include <vorta/Tools.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Everything the host calls on plug-ins, tools and runners, in order.
QStringList g_calls;

// Each call appends the plug-in's name and the method to g_calls, so a test can compare the
// complete call order with one list. The failing variant throws from Initialize after its entry
// has been written.
class RecordingPlugin : public QObject, public IPlugin
{
public:
    RecordingPlugin(const QString& name, bool failInitialize) : name_(name), fail_(failInitialize) {}
    void Initialize(IApplicationContext* context) override
    {
        // Recorded before the possible throw, so a failed attempt still leaves an entry and can be
        // told from a plug-in that was not called.
        g_calls << name_ + QStringLiteral(".Initialize");
        if (fail_)
            throw LogicException(QStringLiteral("broken on purpose"));
        context_ = context;
    }
    void InitializeDocument(IDocumentContext* document) override
    {
        // A null UserInterface() marks a windowless document. Plug-in "A" then gives
        // "A.InitializeDocument(windowless)", the exact text the tests compare with.
        g_calls << name_ + QStringLiteral(".InitializeDocument") +
                       (document->UserInterface() ? QStringLiteral("(window)")
                                                  : QStringLiteral("(windowless)"));
    }

private:
    QString name_;
    bool fail_;
    IApplicationContext* context_ = nullptr;
};

// Only Register leaves a trace, because the moment a tool is registered is what the order test
// checks. The other overrides return fixed values or do nothing.
class RecordingTool : public ITool
{
public:
    QString GetName() const override { return QStringLiteral("Tool"); }
    QKeySequence GetShortcut() const override { return QKeySequence(); }
    int GetOrder() const override { return 1; }
    bool IsEnabled(const IDocumentContext*) const override { return true; }
    void Execute(IDocumentContext*) override {}
    void Register(IDocumentContext*) override { g_calls << QStringLiteral("Tool.Register"); }
};

class RecordingRunner : public QObject, public IScriptRunner
{
    Q_OBJECT
    Q_INTERFACES(IScriptRunner)
public:
    // The set-up order test hands this same text to SetScriptRunnerType. Change one and the other
    // has to follow, or the host is asked for an id that this class does not carry.
    static const char* staticClassName() { return "test.scriptrunner"; }
    // Q_INVOKABLE on a constructor lets Qt make the object through its meta-object, without
    // knowing the C++ type.
    Q_INVOKABLE RecordingRunner() = default;
    void Initialize(QObject* document) override
    {
        // The cast gives null for a null object and for one that is not an IDocumentContext. The
        // suffix then appears in g_calls and breaks the comparison, so the expected plain
        // "Runner.Initialize" also proves that a document was passed.
        g_calls << QStringLiteral("Runner.Initialize") + (qobject_cast<IDocumentContext*>(document)
                                                              ? QString()
                                                              : QStringLiteral("(no document)"));
    }
    void RunStartupScripts() override
    {
        // Recorded first, since the next statement leaves the method by an exception.
        g_calls << QStringLiteral("Runner.RunStartupScripts");
        throw LoadingException(QStringLiteral("startup script failed"));
    }
    void RegisterTool(const char*, QScriptEngine::FunctionSignature) override {}
    bool ParseNodes(const QScriptValue&, std::vector<INode*>&) override { return false; }
    bool ParseDictionary(const QScriptValue&, QVariantMap&) override { return false; }
    void AddOutput(IScriptRunnerOutput*) override {}
    void RemoveOutput(IScriptRunnerOutput*) override {}
    int Evaluate(const QString&) override { return 0; }
};

// Job manager that matters only by the moment it is created. Its methods do nothing or return
// null, which is enough as long as no test starts a job.
class RecordingJobManager : public QObject, public IJobManager
{
    Q_OBJECT
    Q_INTERFACES(IJobManager)
public:
    static const char* staticClassName() { return "test.jobmanager"; }
    // The entry comes from the constructor, so it marks the creation itself and not some later
    // first use.
    Q_INVOKABLE RecordingJobManager() { g_calls << QStringLiteral("JobManager.created"); }
    void StartRunnerWindow(QObject*) override {}
    void ShowManagerWindow(QWidget*, const QString&) override {}
    QObject* CreateRunnerWindow(QWidget*, const QString&) override { return nullptr; }
    QSharedPointer<IJobBuilder> CreateJobBuilder() override { return QSharedPointer<IJobBuilder>(); }
    void Enqueue(QObject*, IJobBuilder*) override {}
};

// Reads any bytes as a scene carrying a script and one more metadata key.
class TestSceneLoader : public ISceneLoader
{
    Q_OBJECT
public:
    // The tests that register a loader name it by this id and tie it to the file suffix "cartana".
    static const char* staticClassName() { return "loader.test"; }
    Q_INVOKABLE TestSceneLoader() = default;
    QObject* Load(const QByteArray& data, IObjectFactory* factory, const QString& context) override
    {
        // Content starting with "damaged" plays the part of an unreadable file. The failure test
        // looks for this message text in the window's errors, so the two have to stay equal.
        if (data.startsWith("damaged"))
            throw LoadingException(QStringLiteral("Can't parse the XML data"));
        HostScene* scene = qobject_cast<HostScene*>(factory->Create(QStringLiteral("scene")));
        // The file's bytes become the script: a file holding "print(1)" gives a scene with that
        // text under kScriptToRunKey. Whether the key is still there after LoadDocument shows what
        // the host did with it.
        scene->SetMetadata(QString::fromLatin1(HostScene::kScriptToRunKey), QString::fromUtf8(data));
        // Kept as metadata so that a test can read back which context the host passed to the
        // loader.
        scene->SetMetadata(QStringLiteral("context"), context);
        return scene;
    }
    QObjectList LoadList(const QByteArray&, IObjectFactory*, const QMap<QString, QObject*>&) override
    {
        return QObjectList();
    }
};

// The same reader, registered under the script documents' loader id.
class TestScriptLoader : public TestSceneLoader
{
    Q_OBJECT
public:
    // Load is inherited, so both loaders build the same scene from the same bytes. When the host
    // treats the results differently, the reason has to be the registration and not the scene.
    static const char* staticClassName() { return "loader.cartanajs"; }
    Q_INVOKABLE TestScriptLoader() = default;
};

// Registers the recording classes and offers a temporary folder for input files. Each test makes
// its own TestHost, so registries, documents and log lines start afresh.
class HostApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // g_calls is a global and outlives the fixture, so entries of an earlier test in the same
        // process would otherwise show up here.
        g_calls.clear();
        RegisterTestClass<RecordingRunner>();
        RegisterTestClass<RecordingJobManager>();
        RegisterTestClass<TestSceneLoader>();
        RegisterTestClass<TestScriptLoader>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to
        // write files without a folder.
        ASSERT_TRUE(dir.isValid());
    }

    // Writes the bytes into the temporary folder and returns the full path. The QFile closes in
    // its destructor on return, so the content is flushed before the caller passes the path to the
    // host.
    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    // GoogleTest makes a new fixture object for each test, and QTemporaryDir removes its folder
    // when destroyed, so files of one test are not seen by another.
    QTemporaryDir dir;
};

TEST_F(HostApplicationTest, PluginThatThrowsInInitializeIsLoggedAndStaysInert)
{
    TestHost host;
    RecordingPlugin good(QStringLiteral("A"), false), bad(QStringLiteral("B"), true),
        late(QStringLiteral("C"), false);
    // The failing plug-in stands between two good ones: "C" becoming active shows that the
    // exception ends neither the loop nor the start-up.
    host.App().InitializePlugins({&good, &bad, &late});
    EXPECT_EQ(host.App().ActivePlugins(), (QList<IPlugin*>{&good, &late}));
    EXPECT_TRUE(host.LogContains(QStringLiteral("broken on purpose")));

    // Drops the Initialize entries, so the list below holds document calls alone. "B" must be
    // missing from it, since a plug-in that failed to start gets no documents.
    g_calls.clear();
    host.NewDocument(false);
    EXPECT_EQ(g_calls, (QStringList{"A.InitializeDocument(windowless)", "C.InitializeDocument(windowless)"}));
}

TEST_F(HostApplicationTest, JobManagerIsMadeAfterEveryInitialize)
{
    TestHost host;
    // Before InitializePlugins no type has been announced, so there is no job manager yet.
    EXPECT_EQ(host.App().JobManager(), nullptr);
    struct Announcer : public RecordingPlugin
    {
        Announcer() : RecordingPlugin(QStringLiteral("J"), false) {}
        void Initialize(IApplicationContext* context) override
        {
            RecordingPlugin::Initialize(context);
            // This only names the type. The id is written in another case than "test.jobmanager"
            // on the class, so the test also needs the lookup to ignore case.
            context->SetJobManagerType(QStringLiteral("Test.JobManager"));
        }
    } announcer;
    RecordingPlugin after(QStringLiteral("K"), false);
    host.App().InitializePlugins({&announcer, &after});
    // "K" is initialised after the plug-in that announced the type, yet still before the creation.
    // Creating the manager inside SetJobManagerType would put "JobManager.created" between the two
    // and fail here.
    EXPECT_EQ(g_calls, (QStringList{"J.Initialize", "K.Initialize", "JobManager.created"}));
    EXPECT_NE(host.App().JobManager(), nullptr);
}

TEST_F(HostApplicationTest, DocumentsAreSetUpInTheHostsOrder)
{
    TestHost host;
    RecordingTool tool;
    // The tool and the runner type are set before any document exists, as each document picks them
    // up while it is being set up.
    host.App().Tools()->AddTool(&tool);
    host.App().SetScriptRunnerType(QStringLiteral("test.scriptrunner"));
    RecordingPlugin plugin(QStringLiteral("P"), false);
    host.App().InitializePlugins({&plugin});
    // Both kinds of document must follow the same order; only the plug-in entry's suffix and the
    // place where the script failure is reported differ.
    for (bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "windowed" : "windowless");
        g_calls.clear();
        Document* document = host.NewDocument(windowed);
        const QString kind = windowed ? QStringLiteral("(window)") : QStringLiteral("(windowless)");
        // Start-up scripts come last, so by then the runner is initialised, the tools are
        // registered and the plug-ins have seen the document. The comparison covers the whole
        // list, so an extra or repeated call fails too.
        EXPECT_EQ(g_calls, (QStringList{"Runner.Initialize", "Tool.Register", "P.InitializeDocument" + kind,
                                        "Runner.RunStartupScripts"}));
        // The runner has just thrown from RunStartupScripts. The document must keep it all the
        // same, as a failed script does not undo the set-up.
        EXPECT_NE(document->ScriptRunner(), nullptr);
        EXPECT_EQ(document->UserInterface() != nullptr, windowed);
        if (windowed) {
            // A start-up script failure is shown in the window, and the window is shown.
            EXPECT_TRUE(host.Windows().errors.contains(QStringLiteral("startup script failed")));
            EXPECT_TRUE(host.Windows().shown.contains(document));
        } else {
            EXPECT_TRUE(host.LogContains(QStringLiteral("startup script failed")));
        }
    }
}

TEST_F(HostApplicationTest, LoadDocumentDropsTheScriptUnlessAScriptLoaderReadIt)
{
    TestHost host;
    // The suffix in the format decides which loader reads a file. Both loaders are registered, so
    // each case below can reach the right one.
    host.App().Serializers()->RegisterLoader(
        QStringLiteral("loader.test"),
        SerializerFormat{QStringLiteral("Test"), QStringLiteral("x/test"), QStringLiteral("cartana")});
    host.App().Serializers()->RegisterLoader(QStringLiteral("loader.cartanajs"),
                                             SerializerFormat{QStringLiteral("Script"),
                                                              QStringLiteral("application/javascript"),
                                                              QStringLiteral("cartanajs")});
    // The upper-case suffix must find the same loader as the lower-case one. All three files hold
    // the same bytes, so the differing result comes from the loader chosen by the suffix.
    struct Case
    {
        const char* file;
        bool keepsScript;
    } cases[] = {{"scene.cartana", false}, {"scene.CARTANA", false}, {"run.cartanajs", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = WriteFile(QString::fromLatin1(c.file), "print(1)");
        IDocumentContext* document = host.App().LoadDocument(path);
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->UserInterface(), nullptr);
        // A missing key reads as an invalid QVariant, so isValid() tells a removed script from a
        // present one, even an empty one.
        EXPECT_EQ(document->Scene()->GetMetadata(QString::fromLatin1(HostScene::kScriptToRunKey)).isValid(),
                  c.keepsScript);
        // The loader is told the file's folder, with native separators.
        EXPECT_EQ(document->Scene()->GetMetadata(QStringLiteral("context")).toString(),
                  QDir::toNativeSeparators(dir.path()));
        // Not modified by the removal.
        EXPECT_FALSE(static_cast<Document*>(document)->IsModified());
        // The document is windowless, so Release ends it. It is not used after this line.
        document->Release();
    }
    // No event loop runs in the test, so pending deferred deletions are carried out by hand; a
    // null receiver means those of all objects. Without this the released documents could still be
    // in the list checked next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(host.App().DocumentsList()->Documents().isEmpty());
}

TEST_F(HostApplicationTest, LoadDocumentFailures)
{
    TestHost host;
    host.App().Serializers()->RegisterLoader(
        QStringLiteral("loader.test"),
        SerializerFormat{QStringLiteral("Test"), QStringLiteral("x/test"), QStringLiteral("cartana")});
    // The file is never written, so the failure comes from reading it. Only the base Exception is
    // required here, while the two cases below must give a LoadingException.
    EXPECT_THROW(host.App().LoadDocument(dir.filePath(QStringLiteral("missing.cartana"))), Exception);
    // TestSceneLoader would accept the content "x", so the failure is due to the suffix alone, for
    // which no loader is registered.
    EXPECT_THROW(host.App().LoadDocument(WriteFile(QStringLiteral("a.unknown"), "x")), LoadingException);
    // Here a loader is found and throws by itself; its exception has to reach the caller. The file
    // stays in the folder and is opened again below.
    EXPECT_THROW(host.App().LoadDocument(WriteFile(QStringLiteral("b.cartana"), "damaged")),
                 LoadingException);
    // A failed load must not leave a half-made document in the list.
    EXPECT_TRUE(host.App().DocumentsList()->Documents().isEmpty());
    // The window form reports the failure and gives null.
    EXPECT_EQ(host.App().Documents()->OpenDocument(dir.filePath(QStringLiteral("b.cartana")), false),
              nullptr);
    // Fatal on purpose, because the next line reads element 0. Exactly one error also shows that
    // the failure is not reported twice.
    ASSERT_EQ(host.Windows().errors.size(), 1);
    EXPECT_TRUE(host.Windows().errors[0].contains(QStringLiteral("Can't parse the XML data")));
}

TEST_F(HostApplicationTest, ReleaseEndsOnlyWindowlessDocuments)
{
    TestHost host;
    // Release is called on both documents alike; the windowed one must stay in the list, as its
    // life does not hang on Release.
    Document* windowed = host.NewDocument(true);
    Document* windowless = host.NewDocument(false);
    windowed->Release();
    windowless->Release();
    // Sends the deferred deletions now, so that the list is checked after the windowless document
    // has really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(host.App().DocumentsList()->Documents(), QList<Document*>{windowed});
}

TEST_F(HostApplicationTest, CreateRenderingInitialisesOrThrowsAndNeverLeaks)
{
    TestHost host;
    RegisterFakeRenderers(host.App().Renderers());
    HostScene* scene = host.NewScene();
    // The baseline for the leak check at the end: every renderer made from here on has to be
    // destroyed again, including one whose Init throws.
    const int live = FakeRendererBase::LiveCount();

    // The id is partly upper case while the registry lists "renderer.test.sync", so the lookup
    // must ignore case. The caller owns the returned object, hence the unique_ptr.
    std::unique_ptr<IRender> render(host.App().Renderers()->CreateRendering(
        QStringLiteral("RENDERER.test.sync"), scene, nullptr,
        QVariantMap{{QStringLiteral("width"), 32}, {QStringLiteral("height"), 16}}));
    ASSERT_NE(render, nullptr);
    SyncFakeRenderer* sync = qobject_cast<SyncFakeRenderer*>(render.get());
    ASSERT_NE(sync, nullptr);
    EXPECT_EQ(sync->scene, scene);
    EXPECT_EQ(sync->logger, host.App().Logger()); // no logger given: the application's
    EXPECT_EQ(sync->width, 32);
    // Destroyed before the failing calls, so that it does not count in the final comparison with
    // the baseline.
    render.reset();

    // Caught by hand instead of with EXPECT_THROW because the message is compared as well. An
    // exception of another type passes the handler and fails the test.
    try {
        host.App().Renderers()->CreateRendering(QStringLiteral("renderer.none"), scene, nullptr,
                                                QVariantMap());
        FAIL() << "an unknown id must throw";
    } catch (const FactoryException& e) {
        EXPECT_EQ(e.GetMessage(), QStringLiteral("Unknown renderer id: renderer.none"));
    }
    try {
        // Unlike the unknown id, this one is registered, so the exception comes from Init, after
        // the renderer object has been made.
        host.App().Renderers()->CreateRendering(QStringLiteral("renderer.test.throwing"), scene, nullptr,
                                                QVariantMap());
        FAIL() << "Init's exception must pass through";
    } catch (const InvalidParameterException& e) {
        EXPECT_EQ(e.GetMessage(), QStringLiteral("The 'width' property is missed"));
    }
    // If CreateRendering let the exception pass without destroying the renderer it had made, the
    // count would be one above the baseline.
    EXPECT_EQ(FakeRendererBase::LiveCount(), live);
    EXPECT_EQ(host.App().Renderers()->RendererIds(),
              (QStringList{"renderer.test.sync", "renderer.test.async", "renderer.test.throwing"}));
}

TEST_F(HostApplicationTest, RegistriesKeepTheirOrder)
{
    TestHost host;
    // The host's own palette row comes first; plug-in rows follow in registration order.
    host.App().Generators()->RegisterGenerator(QStringLiteral("generator.B"), QStringLiteral("B"), QPixmap());
    // "B" is registered before "A", so a registry that sorted by id or title would give the wrong
    // order below.
    host.App().Generators()->RegisterGenerator(QStringLiteral("generator.A"), QStringLiteral("A"), QPixmap());
    const QList<GeneratorInfo> rows = host.App().Generators()->Generators();
    // Two rows from this test and one of the host's own.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].id, QStringLiteral("generator.external.model"));
    EXPECT_EQ(rows[1].id, QStringLiteral("generator.B"));
    EXPECT_EQ(rows[2].id, QStringLiteral("generator.A"));

    // The last argument is the sort key, lowest first: 400, 100, 100 come back as gl, tie, late.
    // The two equal keys keep their registration order, so the sort must be stable.
    host.App().DisplayDrivers()->RegisterDisplayDriver(QStringLiteral("late"), QStringLiteral("L"), 400);
    host.App().DisplayDrivers()->RegisterDisplayDriver(QStringLiteral("gl"), QStringLiteral("G"), 100);
    host.App().DisplayDrivers()->RegisterDisplayDriver(QStringLiteral("tie"), QStringLiteral("T"), 100);
    const auto drivers = host.App().DisplayDrivers()->Drivers();
    ASSERT_EQ(drivers.size(), 3);
    EXPECT_EQ(drivers[0].first, QStringLiteral("gl"));
    EXPECT_EQ(drivers[1].first, QStringLiteral("tie"));
    EXPECT_EQ(drivers[2].first, QStringLiteral("late"));
}

TEST_F(HostApplicationTest, LogLinesCarryTheTimeAndTheDocumentName)
{
    TestHost host;
    Document* document = host.NewDocument(false);
    document->Logger()->Warning(QStringLiteral("look"));
    // LogLines is read after the warning, and only its last line is checked, so earlier messages
    // from the host's start do not matter.
    const QStringList lines = host.LogLines();
    ASSERT_FALSE(lines.isEmpty());
    // A document without a file path is logged as "Untitled". The anchors make the pattern cover
    // the whole line, so nothing may precede the time or follow the message.
    const QRegularExpression form(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d: Warning: Untitled: look$"));
    EXPECT_TRUE(form.match(lines.last()).hasMatch()) << lines.last().toStdString();
    // From here on the log uses the file name without its folder: "/projects/shelf.cartana" gives
    // "shelf.cartana". The logger must therefore ask for the name per line and not keep the one it
    // started with.
    document->SetFilePath(QStringLiteral("/projects/shelf.cartana"));
    document->Logger()->Info(QStringLiteral("saved"));
    EXPECT_TRUE(host.LogLines().last().endsWith(QStringLiteral(": shelf.cartana: saved")));
}

} // namespace

#include "host_application_test.moc"
