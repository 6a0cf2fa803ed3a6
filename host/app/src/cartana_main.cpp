#include <hostapp/cartana_main.h>

#include <hostapp/command_line.h>
#include <hostapp/plugin_listing.h>
#include <hostapp/plugin_manager.h>
#include <hostapp/render_command.h>

#include <hostui/window_layer.h>

#include <hostcore/document.h>
#include <hostcore/documents_manager.h>
#include <hostcore/host_application.h>
#include <hostcore/registries.h>

#include <vorta/Exceptions.h>
#include <vorta/Logging.h>
#include <vorta/Scripting.h>
#include <vorta/UserInterface.h>

#if defined(CARTANA_HAVE_ASSIMP_MODELS)
#include <hostmodels/assimp_model_factory.h>
#include <hostmodels/model_exporters.h>
#endif

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>
#include <cstdio>
#include <exception>
#include <memory>

namespace {

QString Text(const std::exception& e)
{
    if (const auto* host = dynamic_cast<const Exception*>(&e)) {
        return host->GetMessage();
    }
    return QString::fromUtf8(e.what());
}

// Windowless runs need no display; Qt would refuse to start without one.
void ChoosePlatform(const CommandLine& line)
{
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION")) {
        // GLEW finds its entry points through GLX.
        qputenv("QT_XCB_GL_INTEGRATION", "xcb_glx");
    }
    const bool windowless = line.mode != CommandLine::WindowMode;
    if (windowless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

// The log file: CARTANA_LOG_FILE when it is set (empty: none); else, for a session with windows,
// cartana.log in the application's data folder (a run from the command line logs to the
// terminal). A log grown past 1 MiB is kept as cartana.log.1 and begun anew.
QString LogFile(const CommandLine& line)
{
    if (qEnvironmentVariableIsSet("CARTANA_LOG_FILE")) {
        return qEnvironmentVariable("CARTANA_LOG_FILE");
    }
    if (line.mode != CommandLine::WindowMode) {
        return QString();
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        return QString();
    }
    const QString path = QDir(folder).filePath(QStringLiteral("cartana.log"));
    if (QFileInfo(path).size() > (qint64(1) << 20)) {
        QFile::remove(path + QStringLiteral(".1"));
        QFile::rename(path, path + QStringLiteral(".1"));
    }
    return path;
}

int RunHeadless(HostApplication& host, const CommandLine& line, QTextStream& out, QTextStream& err)
{
    int result = 0;
    for (const QString& file : line.files) {
        const QString path = QFileInfo(file).absoluteFilePath();
        try {
            IDocumentContext* document = host.LoadDocument(path);
            out << "Opened " << QDir::toNativeSeparators(path) << '\n';
            document->Release();
        } catch (const std::exception& e) {
            err << "cartana: cannot open \"" << QDir::toNativeSeparators(path) << "\": " << Text(e) << '\n';
            result = 1;
        }
    }
    return result;
}

// A script run's output, on standard output beside the log lines (the same stream, so that the
// two keep their order).
class StandardOutputScriptOutput : public IScriptRunnerOutput
{
public:
    void Print(const QString& text) override { Write(text); }
    void PrintError(const QString& text) override { Write(text); }

private:
    static void Write(const QString& text)
    {
        QByteArray bytes = text.toLocal8Bit();
        if (!bytes.endsWith('\n')) {
            bytes.append('\n');
        }
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    }
};

const char kScriptDocumentLoader[] = "loader.cartanajs";

// Opens the script document without a window: its script runs while the document is set up.
int RunScript(HostApplication& host, const CommandLine& line, IScriptRunnerOutput* output, QTextStream& err)
{
    const QString path = QFileInfo(line.script).absoluteFilePath();
    const QString shown = QDir::toNativeSeparators(path);
    if (host.ScriptRunnerType().isEmpty()) {
        err << "cartana: no script runner is available to run \"" << shown << "\"\n";
        return 1;
    }
    const SerializersRegistry::Entry* loader =
        host.SerializersList()->FindLoaderBySuffix(QFileInfo(path).suffix());
    if (loader && loader->typeId.compare(QLatin1String(kScriptDocumentLoader), Qt::CaseInsensitive) != 0) {
        err << "cartana: \"" << shown << "\" is not a script document\n";
        return 1;
    }
    DocumentsManager* documents = host.DocumentsList();
    documents->SetScriptOutput(output);
    Document* document = nullptr;
    try {
        document = documents->OpenFile(path, false);
    } catch (const std::exception& e) {
        err << "cartana: cannot run \"" << shown << "\": " << Text(e) << '\n';
    }
    documents->SetScriptOutput(nullptr);
    if (!document) {
        return 1;
    }
    const int result = document->StartupScriptError().isEmpty() ? 0 : 1;
    document->Release();
    return result;
}

int RunWindows(HostApplication& host, const CommandLine& line, QApplication& app)
{
    DocumentsManager* documents = host.DocumentsList();
    WindowLayer layer(&host, documents);
    documents->SetWindowLayer(&layer);
    bool opened = false;
    for (const QString& file : line.files) {
        opened = documents->OpenDocument(QFileInfo(file).absoluteFilePath(), false) != nullptr || opened;
    }
    // Files that could not be opened were reported; the user still gets a window.
    if (!opened && documents->Documents().isEmpty()) {
        documents->OpenDocument(QString(), false);
    }
    int result = 0;
    if (!documents->Documents().isEmpty() || !layer.Windows().isEmpty()) {
        result = app.exec();
    }
    // The windows go with their documents, while the layer is still there.
    host.Shutdown();
    documents->SetWindowLayer(nullptr);
    return result;
}

} // namespace

int RunCartana(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    const CommandLine line = CommandLine::Parse(arguments);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!line.error.isEmpty()) {
        // The usage is for --help; after a mistake one line says what it was.
        err << "cartana: " << line.error << "\nRun 'cartana --help' for usage.\n";
        err.flush();
        return 2;
    }
    if (line.mode == CommandLine::HelpMode) {
        out << CommandLine::Usage();
        out.flush();
        return 0;
    }

    ChoosePlatform(line);
    QApplication app(argc, argv);
    if (line.mode == CommandLine::VersionMode) {
        HostApplicationOptions quiet;
        quiet.memorySettings = true;
        quiet.logToStandardError = false;
        HostApplication host(quiet);
        out << "cartana " << QCoreApplication::applicationVersion() << '\n';
        out.flush();
        return 0;
    }

    // The names the data folder is found by (the host sets the same ones).
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Cartana"));
    HostApplicationOptions options;
    options.settingsFile = line.settingsFile;
    options.logFile = LogFile(line);
    // A script run's output is its log and its script's output, both on standard output.
    StandardOutputScriptOutput scriptOutput;
    if (line.mode == CommandLine::ScriptMode) {
        options.logToStandardError = false;
        options.logToStandardOutput = true;
    }
#if defined(CARTANA_HAVE_ASSIMP_MODELS)
    // Outlives the host, which keeps a pointer to it.
    static AssimpModelFactory models;
    options.modelFactory = &models;
#endif
    int result = 0;
    try {
        HostApplication host(options);
#if defined(CARTANA_HAVE_ASSIMP_MODELS)
        // The host's own exporters come before the plug-ins' registrations.
        RegisterModelExporters(host.Serializers());
#endif
        PluginManager plugins(host.Logger());
        plugins.LoadFolders(line.pluginFolders.isEmpty() ? PluginManager::DefaultFolders()
                                                         : line.pluginFolders);

        if (line.mode == CommandLine::ListMode) {
            PluginListing listing;
            listing.Initialize(host, plugins);
            listing.Print(plugins, out);
        } else {
            host.InitializePlugins(plugins.PluginObjects());
            if (line.mode == CommandLine::RenderMode) {
                RenderRequest request;
                request.project = line.project;
                request.output = line.output;
                request.renderer = line.renderer;
                request.size = line.size;
                request.draft = line.draft;
                RenderCommand command(host, out, err);
                result = command.Run(request);
            } else if (line.mode == CommandLine::HeadlessMode) {
                result = RunHeadless(host, line, out, err);
            } else if (line.mode == CommandLine::ScriptMode) {
                result = RunScript(host, line, &scriptOutput, err);
            } else {
                result = RunWindows(host, line, app);
            }
        }
        host.Shutdown();
        plugins.DeletePlugins();
    } catch (const std::exception& e) {
        err << "cartana: " << Text(e) << '\n';
        err.flush();
        return 1;
    }
    out.flush();
    err.flush();
    return result;
}
