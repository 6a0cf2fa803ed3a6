// "cartana --list" on a folder of plug-ins.
#include "test_plugins.h"

#include <QDir>

namespace {

TEST(CartanaList, ListsEachPluginWithItsIdsAndReportsBrokenFiles)
{
    QTemporaryDir folder;
    QTemporaryDir settings;
    // One working plug-in and two files that can't be loaded, which is where the counts "Plug-ins
    // (1)" and "Skipped files (2)" below come from. The exit code stays 0 in spite of the skipped
    // files.
    CopyPlugin(ProbePlugin(), folder);
    WriteBrokenLibrary(folder, QStringLiteral("libbroken.so"));
    CopyPlugin(ThrowerPlugin(), folder);
    const RunResult run =
        RunCartana({QStringLiteral("--list"), QStringLiteral("--plugins"), folder.path()}, settings);
    ASSERT_FALSE(run.crashed) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The ids that the probe plug-in registers, across the different kinds of extension. The
    // listing must name each one, and the failing id is printed in front of the output.
    for (const char* id :
         {"probe", "generator.test.Probe", "drivers.display.test.probe", "properties.page.Probe",
          "renderer.test.probe", "saver.test.probe", "loader.test.probe", "uploaders.test.probe",
          "Probe Tool", "job-manager.test.probe", "scripting.test.probe"}) {
        EXPECT_TRUE(run.out.contains(QLatin1String(id))) << id << "\n" << run.out.toStdString();
    }
    // Reported on the listing and in the log, and skipped.
    EXPECT_TRUE(run.out.contains(QStringLiteral("Skipped files (2)"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("libbroken.so")));
    EXPECT_TRUE(run.err.contains(QStringLiteral("libbroken.so")));
    // A library whose plug-in object throws as it is made is skipped the same way.
    EXPECT_TRUE(run.out.contains(QStringLiteral("the thrower cannot start"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Plug-ins (1)")));
    // The log is also written to the log file.
    QFile log(settings.filePath(QStringLiteral("cartana.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logged.contains(QStringLiteral("Skipped plug-in file"))) << logged.toStdString();
    EXPECT_TRUE(logged.contains(QStringLiteral("libbroken.so")));
}

// With no plug-ins to load, whatever is listed comes from the host itself, so these entries have
// to stay available without any plug-in.
TEST(CartanaList, AnEmptyFolderListsOnlyTheHost)
{
    QTemporaryDir folder;
    QTemporaryDir settings;
    const RunResult run =
        RunCartana({QStringLiteral("--list"), QStringLiteral("--plugins"), folder.path()}, settings);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains(QStringLiteral("Plug-ins (0)")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("generator.external.model")));
    // The host's exporters.
    for (const char* id : {"\"Collada\" (model/vnd.collada+xml, .dae)", "\"Wavefront OBJ\" (model/obj, .obj)",
                           "\"Compressed Collada\" (model/zae, .zae)"}) {
        EXPECT_TRUE(run.out.contains(QLatin1String(id))) << id << "\n" << run.out.toStdString();
    }
}

// Starts the program directly rather than through RunCartana, to control the environment that
// decides on the log file.
TEST(CartanaLog, ACommandLineRunLogsToTheTerminalOnly)
{
    QTemporaryDir folder;
    QTemporaryDir data;
    // Gives the run something certain to log, so that a missing file can't be explained by an
    // empty log.
    WriteBrokenLibrary(folder, QStringLiteral("libbroken.so"));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Points the application's data folder at an empty temporary one, where the last check of this
    // test looks for a log.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    // A value inherited from the tester's shell must not influence where this run logs.
    environment.remove(QStringLiteral("CARTANA_LOG_FILE"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(CARTANA_EXE),
                  {QStringLiteral("--list"), QStringLiteral("--plugins"), folder.path(),
                   QStringLiteral("--settings"), folder.filePath(QStringLiteral("settings.ini"))});
    // Waits up to a minute; a run that hangs fails here, before its exit code is read.
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(
        QString::fromUtf8(process.readAllStandardError()).contains(QStringLiteral("Skipped plug-in file")));
    EXPECT_FALSE(QFile::exists(QDir(data.path()).filePath(QStringLiteral("Quorvex/Cartana/cartana.log"))));
}

// A mistake on the command line ends with 2, which sets it apart from the 1 of a command that was
// understood but failed.
TEST(CartanaCommandLine, UsageErrorsExitWithTwo)
{
    QTemporaryDir settings;
    const RunResult run = RunCartana({QStringLiteral("--no-such-option")}, settings);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Unknown option \"--no-such-option\"")));
    // One line for the mistake, one pointing at the usage; the usage itself is for --help.
    EXPECT_EQ(
        run.err.trimmed().split(QLatin1Char('\n')),
        (QStringList{"cartana: Unknown option \"--no-such-option\"", "Run 'cartana --help' for usage."}))
        << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());

    // Help that was asked for is a result, not an error: it goes to standard output with exit code
    // 0, and standard error stays empty.
    const RunResult help = RunCartana({QStringLiteral("--help")}, settings);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("Usage:")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("cartana render <project>")));
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
}

} // namespace
