// A script document run by "cartana --run" with the built plug-ins: it adds a box, changes its
// width through the box's script object, renders it with the kd-tree ray tracer and writes the
// picture.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The real program is started as a child process in a temporary folder and judged from outside: by
// its exit code, its output and the picture it leaves. The fixture copies the plug-ins into that
// folder, WriteScript() puts a script beside them, and Run() starts the program on it and collects
// a RunResult. CoveredColumns() then measures the rendered box, so that two renders can be
// compared with each other and no stored reference picture is needed.
struct RunResult
{
    // Means something only when finished is true, so tests assert finished first.
    int exitCode = -1;
    // False after a time-out, a failed start or a crash; a normal end with a non-zero code still
    // counts as finished.
    bool finished = false;
    QString out;
    QString err;
};

class ScriptDocumentRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("plugins")));
        // Only the plug-ins the script needs, so nobody else's plug-in changes the run.
        for (const char* plugin : {CARTONRY_PLUGIN, KDCASTER_PLUGIN, SCRIPTDECK_PLUGIN}) {
            const QString source = QString::fromUtf8(plugin);
            const QString target = work.filePath(QStringLiteral("plugins/") + QFileInfo(source).fileName());
            // QFile::copy() does not overwrite an existing file; the plugins folder was only just
            // created, so a failure here usually means a plug-in that is missing or unreadable.
            ASSERT_TRUE(QFile::copy(source, target)) << source.toStdString();
        }
    }

    QString WriteScript(const QString& name, const QByteArray& text)
    {
        const QString path = work.filePath(name);
        QFile file(path);
        // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        // The file is flushed and closed when it goes out of scope here, before a caller can start
        // the program that reads it.
        return path;
    }

    RunResult Run(const QString& script)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Lets the program run on a machine without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // A value inherited from the caller's environment must not add to the plug-ins copied in
        // SetUp().
        environment.remove(QStringLiteral("CARTANA_PLUGIN_PATH"));
        environment.insert(QStringLiteral("CARTANA_LOG_FILE"), work.filePath(QStringLiteral("cartana.log")));
        // No start-up scripts of the build folder take part.
        environment.insert(QStringLiteral("CARTANA_STARTUP_SCRIPTS"),
                           work.filePath(QStringLiteral("no-scripts")));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(work.path());
        // Arguments go as a list and not through a shell, so paths with spaces need no quoting.
        process.start(QStringLiteral(CARTANA_EXE),
                      {QStringLiteral("--run"), script, QStringLiteral("--plugins"),
                       work.filePath(QStringLiteral("plugins")), QStringLiteral("--settings"),
                       work.filePath(QStringLiteral("settings.ini"))});
        RunResult result;
        // Waits up to two minutes. waitForFinished() also succeeds for a crashed process, which is
        // why the exit status is tested too.
        result.finished = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit;
        if (!result.finished) {
            // The second wait lets the killed process end before the QProcess object is destroyed.
            process.kill();
            process.waitForFinished();
        }
        result.exitCode = process.exitCode();
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    // The script of a document that renders one box of the width given to a picture file.
    QByteArray BoxScript(const char* width, const QString& picture) const
    {
        // The opaque white background and the hidden floor leave the box as the only thing that is
        // not white, which CoveredColumns() depends on. Both values go in with one arg() call, so
        // a percent sign in the picture's path is not taken for a placeholder.
        return QStringLiteral(
                   "var box = scene.root.addMesh('Box', 'generator.Boxes.Box');\n"
                   "print('default width %1', box.generator.width);\n"
                   "box.generator.width = %1;\n"
                   "print('width %1', box.generator.width);\n"
                   "box.putToTheFloor();\n"
                   "scene.transparentBackground = false;\n"
                   "scene.backgroundColor = color(1, 1, 1);\n"
                   "scene.showFloor = false;\n"
                   "scene.render('renderer.builtin.raytracer', '%2', {width: 96, height: 72, dpi: 150});\n"
                   "print('rendered');\n")
            .arg(QLatin1String(width), picture)
            .toUtf8();
    }

    // The columns of the middle row that are not the white background.
    static int CoveredColumns(const QImage& picture)
    {
        int covered = 0;
        // Row 36 for a picture 72 pixels high.
        const int row = picture.height() / 2;
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, row);
            // One channel below 230 is enough: (255, 255, 229) counts as covered, (230, 230, 230)
            // still as background. The margin below 255 leaves out pixels that are nearly white.
            if (c.red() < 230 || c.green() < 230 || c.blue() < 230)
                ++covered;
        }
        return covered;
    }

    // Belongs to the fixture, so each test gets its own folder, removed with its contents when the
    // test ends.
    QTemporaryDir work;
};

TEST_F(ScriptDocumentRun, ABoxMadeWiderByItsScriptObjectIsRenderedAndSaved)
{
    const QString narrowPicture = work.filePath(QStringLiteral("narrow.png"));
    const QString widePicture = work.filePath(QStringLiteral("wide.png"));
    const RunResult narrow =
        Run(WriteScript(QStringLiteral("narrow.cartanajs"), BoxScript("6", narrowPicture)));
    ASSERT_TRUE(narrow.finished) << narrow.err.toStdString();
    EXPECT_EQ(narrow.exitCode, 0) << narrow.out.toStdString() << narrow.err.toStdString();
    EXPECT_TRUE(narrow.out.contains(QStringLiteral("width 6\n"))) << narrow.out.toStdString();
    EXPECT_TRUE(narrow.out.contains(QStringLiteral("rendered\n")));

    const RunResult wide = Run(WriteScript(QStringLiteral("wide.cartanajs"), BoxScript("24", widePicture)));
    ASSERT_TRUE(wide.finished) << wide.err.toStdString();
    EXPECT_EQ(wide.exitCode, 0) << wide.out.toStdString() << wide.err.toStdString();
    EXPECT_TRUE(wide.out.contains(QStringLiteral("width 24\n"))) << wide.out.toStdString();

    QImage narrowImage(narrowPicture);
    QImage wideImage(widePicture);
    // An image is null when its file is missing or cannot be read, so this also shows that the
    // picture was written.
    ASSERT_FALSE(narrowImage.isNull());
    ASSERT_FALSE(wideImage.isNull());
    EXPECT_EQ(narrowImage.size(), QSize(96, 72));
    EXPECT_EQ(wideImage.size(), QSize(96, 72));
    // The dpi asked for is written into the picture (150 dots an inch in dots a metre).
    EXPECT_NEAR(wideImage.dotsPerMeterX(), 150 / 0.0254, 2);
    // The box shows, and the wider box covers more of the picture.
    const int narrowColumns = CoveredColumns(narrowImage);
    const int wideColumns = CoveredColumns(wideImage);
    EXPECT_GT(narrowColumns, 0);
    // The margin of 4 columns keeps a few edge pixels from deciding the result: 30 narrow columns
    // would need at least 35 wide ones.
    EXPECT_GT(wideColumns, narrowColumns + 4) << narrowColumns << " " << wideColumns;
    // A narrow box filling all 96 columns would leave the wider one no room to cover more.
    EXPECT_LT(narrowColumns, 96);
}

TEST_F(ScriptDocumentRun, AScriptErrorEndsTheRunWithOneAndWritesNoPicture)
{
    const QString picture = work.filePath(QStringLiteral("never.png"));
    const QByteArray text = QStringLiteral("var box = scene.root.addMesh('Box', 'generator.Boxes.Box');\n"
                                           "box.generator.width = 'wide';\n"
                                           "scene.render('renderer.builtin.raytracer', '%1', {});\n")
                                .arg(picture)
                                .toUtf8();
    const RunResult run = Run(WriteScript(QStringLiteral("broken.cartanajs"), text));
    ASSERT_TRUE(run.finished) << run.err.toStdString();
    // The process ends normally with code 1; a crash would already have failed the assertion
    // above.
    EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
    // The message may arrive on either stream; script lines are counted from 1.
    EXPECT_TRUE(run.out.contains(QStringLiteral("Exception at line 2:")) ||
                run.err.contains(QStringLiteral("Exception at line 2:")))
        << run.out.toStdString() << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(picture));
}

} // namespace
