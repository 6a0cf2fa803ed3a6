// "cartana render": a project to a picture, and every way it can fail.
#include "test_plugins.h"

#include <QColor>
#include <QImage>

namespace {

// GoogleTest builds a new fixture for each test, so each one has its own folders and can't see
// pictures left by another.
class CartanaRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CopyPlugin(RenderkitPlugin(), plugins);
        // Four projects for the different paths: one without a size, one with 40x20, one the
        // loader refuses, and one whose extension no loader takes.
        WriteScene(QStringLiteral("plain.rkscene"), "");
        WriteScene(QStringLiteral("sized.rkscene"), "render.width=40\nrender.height=20\n");
        WriteScene(QStringLiteral("damaged.rkscene"), "render.width=40\ndamaged\n");
        WriteScene(QStringLiteral("notes.unknown"), "render.width=40\n");
    }

    void WriteScene(const QString& name, const QByteArray& content)
    {
        // ASSERT_TRUE needs a function returning void, and it leaves only this helper, not the
        // test. The file is closed on return, before the program reads it.
        QFile file(work.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // cartana render <project> <arguments...> with the test plug-ins.
    RunResult Render(const QString& project, QStringList arguments)
    {
        // The project name is resolved in the work folder, while the other arguments are passed on
        // as given; tests that read the picture use Output() for its full path.
        QStringList all{QStringLiteral("render"), work.filePath(project)};
        all << arguments << QStringLiteral("--plugins") << plugins.path();
        return RunCartana(all, work);
    }

    // A full path, so the result doesn't depend on the program's current folder.
    QString Output(const QString& name) const { return work.filePath(name); }

    QTemporaryDir plugins;
    QTemporaryDir work;
};

// Runs through the stages at which the command can stop, from the command line to the renderer's
// own result.
TEST_F(CartanaRender, FailuresExitNonZeroWithAClearMessage)
{
    struct Case
    {
        const char* name;
        const char* project;
        QStringList arguments;
        // Exit code of the process: 2 when the command line itself is refused, 1 when the render
        // command fails. The "code 2" in the last case's message is the renderer's result, and the
        // process still ends with 1.
        int exitCode;
        // A part of the expected error text, not the whole of it. The bad sizes are quoted as
        // typed, unlike in the render command's own size message, so they are refused before that
        // command checks them.
        const char* message;
    };
    const Case cases[] = {
        {"missing project",
         "nowhere.rkscene",
         {"-o", "x.png", "--renderer", "renderer.test.solid"},
         1,
         "Project file not found"},
        {"damaged project",
         "damaged.rkscene",
         {"-o", "x.png", "--renderer", "renderer.test.solid"},
         1,
         "damaged scene"},
        {"project nobody reads",
         "notes.unknown",
         {"-o", "x.png", "--renderer", "renderer.test.solid"},
         1,
         "Cannot open project"},
        {"unknown renderer",
         "plain.rkscene",
         {"-o", "x.png", "--renderer", "renderer.none"},
         1,
         "Unknown renderer \"renderer.none\""},
        {"default renderer absent",
         "plain.rkscene",
         {"-o", "x.png"},
         1,
         "Unknown renderer \"renderer.builtin.raytracer\""},
        {"size with a zero side",
         "plain.rkscene",
         {"-o", "x.png", "--size", "0x100"},
         2,
         "Bad size \"0x100\""},
        {"size too large",
         "plain.rkscene",
         {"-o", "x.png", "--size", "9000x600"},
         2,
         "Bad size \"9000x600\""},
        {"size that is no size", "plain.rkscene", {"-o", "x.png", "--size", "big"}, 2, "Bad size \"big\""},
        {"no output", "plain.rkscene", {"--renderer", "renderer.test.solid"}, 2, "needs an output picture"},
        {"picture format unknown",
         "plain.rkscene",
         {"-o", "x.xyz", "--renderer", "renderer.test.solid"},
         1,
         "No picture format"},
        {"renderer refuses the parameters",
         "plain.rkscene",
         {"-o", "x.png", "--renderer", "renderer.test.refusing"},
         1,
         "The 'width' property is missed"},
        {"renderer ends with an error",
         "plain.rkscene",
         {"-o", "x.png", "--renderer", "renderer.test.failing"},
         1,
         "code 2 (error)"},
    };
    for (const Case& c : cases) {
        // Adds the case's name to each failure in this pass, since the checks below are shared by
        // them all.
        SCOPED_TRACE(c.name);
        const RunResult run = Render(QLatin1String(c.project), c.arguments);
        ASSERT_FALSE(run.crashed) << run.err.toStdString();
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        // A failed run must leave no picture behind, at whichever stage it stopped; the command
        // writes the file as its last step.
        EXPECT_FALSE(QFile::exists(work.filePath(QStringLiteral("x.png"))));
    }
}

TEST_F(CartanaRender, AnUnknownRendererIsToldWithTheAvailableOnes)
{
    // The message lists the registered ids, so the test plug-in's renderer has to appear in it as
    // a choice.
    const RunResult run =
        Render(QStringLiteral("plain.rkscene"), {"-o", "x.png", "--renderer", "renderer.none"});
    EXPECT_TRUE(run.err.contains(QStringLiteral("renderer.test.solid"))) << run.err.toStdString();
}

// The OpenGL renderer registers nothing where OpenGL cannot run: without a display the user is
// told that, not only that the id is unknown.
TEST_F(CartanaRender, TheOpenGLRendererWithoutADisplayIsToldSo)
{
    // Spelled out here because Render() has no way to pass the variable names that RunCartana
    // takes as its third argument.
    QStringList all{QStringLiteral("render"),
                    work.filePath(QStringLiteral("plain.rkscene")),
                    "-o",
                    Output(QStringLiteral("gl.png")),
                    "--renderer",
                    "renderer.gl.advanced",
                    "--plugins",
                    plugins.path()};
    const RunResult run =
        RunCartana(all, work, {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY")});
    ASSERT_FALSE(run.crashed) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Renderer \"renderer.gl.advanced\" is not available")))
        << run.err.toStdString();
    // This text comes from the branch where no OpenGL context could be created, not from the one
    // for a renderer that isn't loaded.
    EXPECT_TRUE(run.err.contains(QStringLiteral("needs a display"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("renderer.test.solid"))) << run.err.toStdString();
    // The id's "renderer.gl." prefix must lead to the special message in place of the general one.
    EXPECT_FALSE(run.err.contains(QStringLiteral("Unknown renderer"))) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(Output(QStringLiteral("gl.png"))));
}

TEST_F(CartanaRender, ASynchronousRendererWritesThePicture)
{
    const RunResult run = Render(QStringLiteral("plain.rkscene"), {"-o", Output("box.png"), "--renderer",
                                                                   "renderer.test.solid", "--size", "64x32"});
    // Stops here on failure, as the picture read below would not exist.
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage picture(Output(QStringLiteral("box.png")));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(64, 32));
    // Print quality is blue.
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(0, 0, 255));
    // The last pixel of a 64x32 picture; together with the first one it shows that the fill
    // reaches both corners.
    EXPECT_EQ(picture.pixelColor(63, 31), QColor(0, 0, 255));
    // Progress and the renderer's log reach the terminal.
    EXPECT_TRUE(run.out.contains(QStringLiteral("100%"))) << run.out.toStdString();
    // The renderer's own log line repeats the size, which shows that the requested width and
    // height reached it as parameters.
    EXPECT_TRUE(run.out.contains(QStringLiteral("solid render 64x32")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("Saved")));
}

TEST_F(CartanaRender, DraftIsPassedToTheRenderer)
{
    const RunResult run =
        Render(QStringLiteral("plain.rkscene"),
               {"-o", Output("draft.png"), "--renderer", "renderer.test.solid", "--size", "8x8", "--draft"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Green where the run without --draft gives blue, so the colour tells whether the flag
    // arrived. The pixel lies near the middle of the 8x8 picture.
    EXPECT_EQ(QImage(Output(QStringLiteral("draft.png"))).pixelColor(4, 4), QColor(0, 255, 0));
}

TEST_F(CartanaRender, TheSizeComesFromTheProjectElseTheDefault)
{
    struct Case
    {
        const char* project;
        QSize size;
    };
    // The first project stores 40x20. The second stores no size and gets the command's default of
    // 800x600.
    const Case cases[] = {{"sized.rkscene", {40, 20}}, {"plain.rkscene", {800, 600}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.project);
        const QString output = Output(QStringLiteral("sized.bmp"));
        // Both cases write to the same name. Without the removal, a run that wrote nothing could
        // be judged by the picture of the case before it.
        QFile::remove(output);
        const RunResult run =
            Render(QLatin1String(c.project), {"-o", output, "--renderer", "renderer.test.solid"});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(QImage(output).size(), c.size);
    }
}

// This renderer reports its result after Start has returned, so the command has to stay in its
// event loop until then; asking for the picture at once would be too early.
TEST_F(CartanaRender, ARendererThatFinishesFromTheEventLoopIsWaitedFor)
{
    const RunResult run = Render(QStringLiteral("plain.rkscene"), {"-o", Output("timed.png"), "--renderer",
                                                                   "renderer.test.timed", "--size", "16x16"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(QImage(Output(QStringLiteral("timed.png"))).size(), QSize(16, 16));
}

} // namespace
