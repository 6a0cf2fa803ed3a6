// A scene of every kind of shape, built by a script in the application and saved there, gives
// the same bytes in two runs under different hash seeds: neither the file format nor any
// object's saving depends on Qt's per-process hash order.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each entry is the path of a plug-in file, supplied by the build. SetUp copies them into one
// folder by file name, and QFile::copy doesn't overwrite, so two entries with the same file name
// would fail there.
const char* const kPlugins[] = {PROJXML_PLUGIN,   SCRIPTDECK_PLUGIN, CARTONRY_PLUGIN, MEDIPACK_PLUGIN,
                                LEAFBOUND_PLUGIN, TURNFORM_PLUGIN,   RINGFILE_PLUGIN, FLATPRINT_PLUGIN,
                                PANTRYPAK_PLUGIN, MUGWORKS_PLUGIN,   GADGETRY_PLUGIN};

// Used twice: to write the script that adds one mesh per id, and afterwards to check that each id
// is in the saved file. A generator added here also needs its plug-in in the list above.
const char* const kGenerators[] = {
    "generator.Boxes.Box",
    "generator.Boxes.RoundedBox",
    "generator.Boxes.SlidingBox",
    "generator.Boxes.TaggedBox",
    "generator.pharma.Bottle",
    "generator.pharma.Cap",
    "generator.pharma.CremeJar",
    "generator.pharma.Pills",
    "generator.pharma.Tube",
    "generator.Book.HardCover",
    "generator.Book.HardCoverSpread",
    "generator.Book.Magazine",
    "generator.Book.MagazineSpread",
    "generator.Book.Paperback",
    "generator.Book.PaperbackRoundCorners",
    "generator.Book.PaperbackSpread",
    "generator.Book.Stepback",
    "generator.lathe",
    "generator.Binders.AngleD",
    "generator.Binders.Coil",
    "generator.Binders.Comb",
    "generator.Binders.Wire",
    "generator.Images.Fan",
    "generator.Images.Image",
    "generator.Images.Stack",
    "generator.Images.StackPlus1",
    "generator.cans.BeverageCanSlim250ml",
    "generator.cans.BeverageCanStandard330ml",
    "generator.Dairy.YogurtPack",
    "generator.mugs.CoffeeCup",
    "generator.mugs.TeaMug",
    "generator.Devices.Monitor",
    "generator.Devices.iPad",
    "generator.Devices.iPhone4",
    "generator.Devices.iPhone5",
};

class HostSavedBytes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("plugins")));
        // Only these plug-ins, so nobody else's plug-in changes the run.
        for (const char* plugin : kPlugins) {
            const QString source = QString::fromUtf8(plugin);
            const QString target = work.filePath(QStringLiteral("plugins/") + QFileInfo(source).fileName());
            ASSERT_TRUE(QFile::copy(source, target)) << source.toStdString();
        }
    }

    // Runs a script that builds the scene and saves it to saved-<seed>.cartana; the file's bytes.
    QByteArray SaveUnderSeed(const char* seed)
    {
        // The seed is part of the project and script names, so the second run can't overwrite or
        // reread the files of the first.
        const QString project = work.filePath(QStringLiteral("saved-%1.cartana").arg(QLatin1String(seed)));
        QString text;
        // A single arg() call replaces both %1 marks, so the id becomes the node's name and its
        // generator class alike.
        for (const char* id : kGenerators)
            text += QStringLiteral("scene.root.addMesh('%1', '%1');\n").arg(QLatin1String(id));
        // Twelve keys give a hash plenty of room to come out in another order under another seed,
        // so metadata written in hash order would very likely show up as a difference.
        for (int i = 0; i < 12; ++i)
            text += QStringLiteral("scene.setMetadata('note.%1', 'value %1');\n").arg(i);
        text += QStringLiteral("scene.save('%1');\n").arg(project);
        const QString script = work.filePath(QStringLiteral("save-%1.cartanajs").arg(QLatin1String(seed)));
        QFile file(script);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        // Closed before the application starts, so the script is complete on disk when it is read.
        file.close();

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Qt takes the seed from the environment of the process that uses it, so each run has to
        // be a new process with its own value.
        environment.insert(QStringLiteral("QT_HASH_SEED"), QString::fromLatin1(seed));
        // The offscreen platform lets the application run on a machine without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("CARTANA_PLUGIN_PATH"));
        environment.insert(QStringLiteral("CARTANA_LOG_FILE"), work.filePath(QStringLiteral("cartana.log")));
        // The test doesn't create this folder, so start-up scripts of the user's own are kept out
        // of the run.
        environment.insert(QStringLiteral("CARTANA_STARTUP_SCRIPTS"),
                           work.filePath(QStringLiteral("no-scripts")));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(work.path());
        process.start(QStringLiteral(CARTANA_EXE),
                      {QStringLiteral("--run"), script, QStringLiteral("--plugins"),
                       work.filePath(QStringLiteral("plugins")), QStringLiteral("--settings"),
                       work.filePath(QStringLiteral("settings.ini"))});
        // Waits up to two minutes. A failed start or a timeout gives false, and the exit status is
        // then not asked for; a crash fails the second half.
        const bool finished = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit;
        if (!finished) {
            // After a timeout the child is still running. It is ended and waited for here, before
            // its output is read and the QProcess is destroyed.
            process.kill();
            process.waitForFinished();
        }
        const QByteArray output = process.readAll();
        // The exit code counts only for a run that ended normally. Both output channels were
        // merged, so the message includes what the application wrote as errors.
        EXPECT_TRUE(finished && process.exitCode() == 0) << output.toStdString();
        QFile saved(project);
        EXPECT_TRUE(saved.open(QIODevice::ReadOnly)) << output.toStdString();
        return saved.readAll();
    }

    QTemporaryDir work;
};

} // namespace

TEST_F(HostSavedBytes, SameSceneSavesToTheSameBytesUnderTwoHashSeeds)
{
    const QByteArray first = SaveUnderSeed("1");
    const QByteArray second = SaveUnderSeed("2");
    // Two failed runs would both give empty bytes and compare as equal, so an empty result has to
    // end the test first.
    ASSERT_FALSE(first.isEmpty());
    // Every shape made it into the file.
    for (const char* id : kGenerators)
        EXPECT_TRUE(first.contains(QByteArray("class=\"") + id + '"')) << id;
    // Compared inside EXPECT_TRUE so that a difference prints this short text; EXPECT_EQ would
    // print both files.
    EXPECT_TRUE(first == second) << "the two saves differ";
}
