// scene.render and scene.save: the size, resolution and parameters a renderer is given, the
// picture written, the choice among scene savers and exporters, and the errors of each.
#include "script_fixture.h"

#include <vortatest/test_registration.h>

#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>
#include <vorta/Render.h>
#include <vorta/Scene.h>
#include <vorta/Serialization.h>
#include <vorta/Settings.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

namespace {

// What the last rendering was given; the renderers themselves are gone after the call.
struct RenderRecord
{
    // The options as the renderer gets them, with width and height filled in.
    QVariantMap parameters;
    // Stays -1 until a picture is asked for, which no real resolution can be mistaken for.
    int dpi = -1;
    // Starts as true, so that finding false proves Start was called for a final rendering.
    bool preview = true;
    // Compared with deleted to show that each renderer made is also freed.
    int made = 0;
    int deleted = 0;
    // Cleared by a test to make GetResult return null, as a renderer without a picture would.
    bool giveImage = true;
};
// Global because scene.render makes the renderer from its id, so a test never holds the object;
// the fixture resets it.
RenderRecord g_render;

// A renderer that draws nothing: it notes what it is given in g_render and returns a plain picture
// of the requested size, so tests can check both the parameters and the file written.
class RecordingRenderer : public IRender, public IRenderInit
{
    Q_OBJECT
    Q_INTERFACES(IRenderInit)
public:
    static const char* staticClassName() { return "renderer.test.recording"; }
    Q_INVOKABLE RecordingRenderer() { ++g_render.made; }
    ~RecordingRenderer() override { ++g_render.deleted; }

    void Init(IApplicationContext* context, IScene*, ILogger*, const QVariantMap& parameters) override
    {
        context_ = context;
        g_render.parameters = parameters;
    }
    void Start(bool preview) override { g_render.preview = preview; }
    void Stop() override {}
    IImage* GetResult(int dpi) override
    {
        // Noted before the early return, so the resolution is known even if no picture is given.
        g_render.dpi = dpi;
        if (!g_render.giveImage)
            return nullptr;
        const int w = g_render.parameters.value("width").toInt();
        const int h = g_render.parameters.value("height").toInt();
        // Four bytes for each pixel, all 0x80: a 40 x 30 picture takes 4800 bytes.
        const QByteArray pixels(w * h * 4, char(0x80));
        return context_->ImageManager()->CreateImage(
            QSize(w, h), reinterpret_cast<const uchar*>(pixels.constData()), IMAGE_FORMAT_OPAQUE, dpi, dpi);
    }

private:
    IApplicationContext* context_ = nullptr;
};

// What the savers and exporters were asked to do.
QStringList g_calls;

// Returns fixed bytes in place of a serialized scene and logs the call, so a test can tell from
// the file and from g_calls that this saver was chosen.
class TestSceneSaver : public ISceneSaver
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "saver.test.scene"; }
    Q_INVOKABLE TestSceneSaver() = default;
    QByteArray Save(QObject*, const QString& context) override
    {
        // Only the file name is logged, since the temporary folder differs from run to run; the
        // word "absolute" records that a full path was passed.
        g_calls.append("scene saver " + QFileInfo(context).fileName() +
                       (QFileInfo(context).isAbsolute() ? " absolute" : ""));
        return "scene bytes";
    }
    QByteArray SaveList(const QObjectList&, const QSet<QObject*>&) override { return {}; }
};

// A saver that is found but yields nothing, to reach the error for an empty data block.
class EmptySceneSaver : public TestSceneSaver
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "saver.test.empty"; }
    Q_INVOKABLE EmptySceneSaver() = default;
    QByteArray Save(QObject*, const QString&) override { return {}; }
};

// An exporter that writes the file itself, unlike DataExporter, which hands bytes back to be
// written.
class FileExporter : public QObject, public IExporterToFile
{
    Q_OBJECT
    Q_INTERFACES(IExporterToFile)
public:
    static const char* staticClassName() { return "exporter.test.file"; }
    Q_INVOKABLE FileExporter() = default;
    bool Export(const QString& path, IScene*, const QVariantMap& options) override
    {
        // Options that aren't given add empty text, so a call without them is logged with a
        // trailing space: "file exporter named.fmod ".
        g_calls.append("file exporter " + QFileInfo(path).fileName() + " " +
                       options.value("mime").toString() + options.value("quality").toString());
        QFile file(path);
        // False if the file can't be opened or nothing is written; the file is closed when the
        // object goes out of scope.
        return file.open(QIODevice::WriteOnly) && file.write("exported") > 0;
    }
};

class DataExporter : public QObject, public IExporterToData
{
    Q_OBJECT
    Q_INTERFACES(IExporterToData)
public:
    static const char* staticClassName() { return "exporter.test.data"; }
    Q_INVOKABLE DataExporter() = default;
    QByteArray Export(IScene*, const QVariantMap& options) override
    {
        g_calls.append("data exporter");
        // The script option {empty: true} turns this into an exporter without a result.
        return options.value("empty").toBool() ? QByteArray() : QByteArray("data bytes");
    }
};

// Can be created by its id but has neither export interface, which leads to the "can't save both
// to data or to file" error.
class NoExporter : public QObject
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "exporter.test.none"; }
    Q_INVOKABLE NoExporter() = default;
};

// Registers the test renderer, savers and exporters with the host, and gives each test its own
// temporary folder to write to.
class SceneRenderSave : public ScriptTest
{
protected:
    SceneRenderSave()
    {
        // The registries are given only class names, so each class is registered under its name as
        // well.
        RegisterTestClass<RecordingRenderer>();
        host.Context()->Renderers()->RegisterRenderer(RecordingRenderer::staticClassName(), "Recording", 0);
        RegisterTestClass<TestSceneSaver>();
        RegisterTestClass<EmptySceneSaver>();
        RegisterTestClass<FileExporter>();
        RegisterTestClass<DataExporter>();
        RegisterTestClass<NoExporter>();
        ISerializersRegistry* serializers = host.Context()->Serializers();
        serializers->RegisterSaver(TestSceneSaver::staticClassName(), {"Test Scene", "scene/test", "tscn"});
        serializers->RegisterSaver(EmptySceneSaver::staticClassName(),
                                   {"Empty Scene", "scene/empty", "empty"});
        // "both" is a saver and an exporter format: the saver wins.
        serializers->RegisterSaver(TestSceneSaver::staticClassName(), {"Both Saver", "model/both", "both"});
        serializers->RegisterExporter(DataExporter::staticClassName(), {"Both Export", "model/both", "both"});
        serializers->RegisterExporter(FileExporter::staticClassName(), {"File Model", "model/file", "fmod"});
        serializers->RegisterExporter(DataExporter::staticClassName(), {"Data Model", "model/data", "dmod"});
        // The first match is the only one tried.
        serializers->RegisterExporter(NoExporter::staticClassName(),
                                      {"Opaque Model", "model/opaque", "omod"});
        serializers->RegisterExporter(DataExporter::staticClassName(),
                                      {"Shadowed Model", "model/opaque", "omod"});
        // The records are globals and would otherwise carry over from the test before.
        g_render = RenderRecord();
        g_calls.clear();
        // An ASSERT can't be used in a constructor, because it returns from the function.
        EXPECT_TRUE(folder.isValid());
    }

    QString Path(const QString& name) const { return folder.filePath(name); }
    // Gives the error text of one scene.render call, or "<no error>". The options are pasted in as
    // script source, so a test can also pass something that isn't a map, such as 5 or 'big'.
    QString Render(const QString& file, const QString& options)
    {
        return Error(QStringLiteral("scene.render('renderer.test.recording', '%1', %2)").arg(file, options));
    }

    // Deleted with its contents when the fixture goes, so the tests leave no files behind.
    QTemporaryDir folder;
};

TEST_F(SceneRenderSave, ResolutionIsClampedAndAGivenDpiWinsOverTheStoredOne)
{
    // Used only by the last row, which gives no dpi; in the others the script's own value wins.
    Scene()->SetMetadata("render.dpi", 300);
    // The range is 72 to 600, ends included: 50 becomes 72, and 601 becomes 600. A dpi of 0 counts
    // as given and is raised to 72; it doesn't fall back on the stored 300.
    struct
    {
        const char* options;
        int dpi;
    } cases[] = {
        {"{width: 40, height: 30, dpi: 50}", 72},   {"{width: 40, height: 30, dpi: 1000}", 600},
        {"{width: 40, height: 30, dpi: 72}", 72},   {"{width: 40, height: 30, dpi: 600}", 600},
        {"{width: 40, height: 30, dpi: 601}", 600}, {"{width: 40, height: 30, dpi: 0}", 72},
        {"{width: 40, height: 30, dpi: 150}", 150}, {"{width: 40, height: 30}", 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        // Reset so that a rendering that never asks for a picture can't pass with the value of the
        // row before.
        g_render.dpi = -1;
        EXPECT_EQ(Render(Path("out.png"), c.options), "<no error>");
        EXPECT_EQ(g_render.dpi, c.dpi);
    }
}

TEST_F(SceneRenderSave, WithoutAnyDpiTheSettingDecidesThen72)
{
    // Neither the options, the scene nor the settings have a resolution yet, so this has to run
    // before the setting is written.
    EXPECT_EQ(Render(Path("out.png"), "{width: 40, height: 30}"), "<no error>");
    EXPECT_EQ(g_render.dpi, 72);
    host.Context()->Settings()->SetValue("Render/DPI", 200);
    EXPECT_EQ(Render(Path("out.png"), "{width: 40, height: 30}"), "<no error>");
    EXPECT_EQ(g_render.dpi, 200);
}

TEST_F(SceneRenderSave, SizeFallsBackPerSideOnTheStoredSizeAndExtraOptionsPassThrough)
{
    // With an aspect of 2 a missing side follows from the other: width 100 gives height 50, and
    // height 60 gives width 120.
    ASSERT_EQ(Value("scene.camera.aspect = 2; scene.camera.aspect"), "2");
    // Each side is looked up by itself: the option first, then the stored size, then the other
    // side and the camera's aspect. With 320 x 200 stored, {width: 100} gives 100 x 200, so the
    // aspect isn't applied there. A height of 0 counts as not given.
    struct
    {
        const char* options;
        QVariant storedWidth;
        QVariant storedHeight;
        int width;
        int height;
    } cases[] = {
        {"{}", 320, 200, 320, 200},
        {"{width: 100}", 320, 200, 100, 200},
        {"{height: 50}", 320, 200, 320, 50},
        {"{width: 100, height: 0}", QVariant(), QVariant(), 100, 50},
        {"{height: 60}", QVariant(), QVariant(), 120, 60},
        {"{width: 64, height: 48, draft: true, quality: 'high'}", QVariant(), QVariant(), 64, 48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        // An invalid QVariant stands for no stored size, and also clears what the row before has
        // stored.
        Scene()->SetMetadata("render.width", c.storedWidth);
        Scene()->SetMetadata("render.height", c.storedHeight);
        EXPECT_EQ(Render(Path("sized.png"), c.options), "<no error>");
        EXPECT_EQ(g_render.parameters.value("width").toInt(), c.width);
        EXPECT_EQ(g_render.parameters.value("height").toInt(), c.height);
        EXPECT_FALSE(g_render.preview);
        // Read back from disk, so the size is checked in the written file and not only in the
        // parameters.
        const QImage picture(Path("sized.png"));
        EXPECT_EQ(picture.size(), QSize(c.width, c.height));
    }
    // These are the options of the last row; the renderer gets them although scene.render has no
    // use of its own for them here.
    EXPECT_EQ(g_render.parameters.value("draft"), QVariant(true));
    EXPECT_EQ(g_render.parameters.value("quality"), QVariant("high"));
    EXPECT_EQ(g_render.made, g_render.deleted);
    // Rendering changes nothing stored in the scene.
    EXPECT_FALSE(Scene()->GetMetadata("render.width", QVariant()).isValid());
}

TEST_F(SceneRenderSave, RefusedRenderingsRaiseAScriptErrorAndFreeTheRenderer)
{
    // An ordinary file used below as if it were a folder, so that "blocker/out.png" can't be
    // created.
    QFile blocker(Path("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString unwritable = Path("blocker/out.png");
    // In the first row both the name and the options are wrong, which pins that the name is
    // checked first.
    struct
    {
        const char* what;
        QString file;
        QString options;
        bool giveImage;
        QString error;
    } cases[] = {
        {"empty name first", "", "5", true, "The file name parameter can't be empty"},
        {"a number", Path("a.png"), "5", true, "The third parameter should be a map."},
        {"a string", Path("a.png"), "'big'", true, "The third parameter should be a map."},
        {"an array", Path("a.png"), "[1, 2]", true, "The third parameter should be a map."},
        {"no format", Path("a.unknownformat"), "{}", true,
         "Can't find saving plugin for format 'unknownformat'"},
        {"no picture", Path("a.png"), "{}", false, "The renderer 'renderer.test.recording' gave no picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_render.giveImage = c.giveImage;
        EXPECT_EQ(Render(c.file, c.options), c.error);
        // Checked after each row: a refused rendering must not leave an empty or partial file.
        EXPECT_FALSE(QFileInfo::exists(Path("a.png")));
    }
    g_render.giveImage = true;
    // A failed write reaches the script, and the renderer is still deleted.
    const QString error = Render(unwritable, "{width: 8, height: 8}");
    // The exact text isn't compared, only that there is an error and that it says something.
    EXPECT_NE(error, "<no error>");
    EXPECT_FALSE(error.isEmpty());
    // Only the row without a picture and the unwritable file get as far as a renderer. Wrong
    // options and an unknown format are refused before one is made, or the count would be higher.
    EXPECT_EQ(g_render.made, 2);
    EXPECT_EQ(g_render.deleted, 2);
    EXPECT_EQ(Error("scene.render('renderer.none', '" + Path("a.png") + "', {})"),
              "Unknown renderer id: renderer.none");
}

TEST_F(SceneRenderSave, SavingPicksTheFormatByMimeOrSuffix)
{
    // A MIME type given in the options comes before the suffix: "mime-beats-suffix.tscn" with
    // model/file goes to the file exporter. Both are matched without regard to case, as
    // "upper.TSCN" and 'MODEL/DATA' show. Null options stand for a call without a second argument.
    struct
    {
        const char* file;
        const char* options;
        const char* call;
        const char* bytes;
    } cases[] = {
        {"one.tscn", nullptr, "scene saver one.tscn absolute", "scene bytes"},
        {"two.tscn", "{}", "scene saver two.tscn absolute", "scene bytes"},
        {"upper.TSCN", "{}", "scene saver upper.TSCN absolute", "scene bytes"},
        {"named.fmod", "{}", "file exporter named.fmod ", "exported"},
        {"quality.fmod", "{quality: 'q9'}", "file exporter quality.fmod q9", "exported"},
        {"data.dmod", "{}", "data exporter", "data bytes"},
        {"by-mime.xyz", "{mime: 'MODEL/DATA'}", "data exporter", "data bytes"},
        {"mime-beats-suffix.tscn", "{mime: 'model/file'}", "file exporter mime-beats-suffix.tscn model/file",
         "exported"},
        {"noext", "{mime: 'scene/test'}", "scene saver noext absolute", "scene bytes"},
        {"twice.both", "{}", "scene saver twice.both absolute", "scene bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Emptied for each row, so the comparison below also proves that exactly one saver or
        // exporter ran.
        g_calls.clear();
        const QString path = Path(c.file);
        // Passing both values to one arg() call replaces them together, so a percent sign in the
        // path isn't taken for a placeholder.
        const QString script = c.options ? QStringLiteral("scene.save('%1', %2)").arg(path, c.options)
                                         : QStringLiteral("scene.save('%1')").arg(path);
        EXPECT_EQ(Error(script), "<no error>");
        EXPECT_EQ(g_calls, QStringList{c.call});
        // The file exporter wrote this file itself; for the others scene.save has to write the
        // bytes they returned.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray(c.bytes));
    }
}

TEST_F(SceneRenderSave, SavingFailuresNameTheFile)
{
    // An unknown MIME type isn't rescued by a known suffix: "file.tscn" with 'nobody/has-this'
    // fails. "file.omod" fails at NoExporter, although a working exporter is registered for the
    // same format after it.
    struct
    {
        const char* file;
        const char* options;
        const char* reason;
    } cases[] = {
        {"noext", "{}", "Both file extension and MIME type are empty, can't figure out the saving format"},
        {"file.unknown", "{}", "Can't find plugin to save to that format"},
        {"file.tscn", "{mime: 'nobody/has-this'}", "Can't find plugin to save to that format"},
        {"file.empty", "{}", "Saving plugin for format 'Empty Scene' returned empty data block"},
        {"file.dmod", "{empty: true}", "Export plugin for format 'Data Model' returned empty data block"},
        {"file.omod", "{}", "Export plugin for format 'Opaque Model' can't save both to data or to file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = Path(c.file);
        // The message has the full path on its first line and the reason on the second.
        EXPECT_EQ(Error(QStringLiteral("scene.save('%1', %2)").arg(path, c.options)),
                  QStringLiteral("Can't export file %1\n%2").arg(path, c.reason));
        // No file may appear when saving fails, not even an empty one.
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    // An array, a string and a number are all refused as options, although the file name alone
    // would be enough to save.
    for (const char* options : {"[1]", "'text'", "4"}) {
        SCOPED_TRACE(options);
        EXPECT_EQ(Error(QStringLiteral("scene.save('%1', %2)").arg(Path("x.tscn"), options)),
                  "The second parameter should be a map.");
    }
    EXPECT_FALSE(QFileInfo::exists(Path("x.tscn")));
}

} // namespace

#include "scene_render_save_test.moc"
