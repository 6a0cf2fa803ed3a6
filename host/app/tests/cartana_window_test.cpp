// "cartana" with no arguments: a document window with the host's menus, its panel areas and the
// view, set up by the plug-ins before it shows; the session's log goes to the data folder.
#include "test_plugins.h"

#include <QDir>

namespace {

TEST(CartanaWindow, OpensADocumentWindowWithMenusAndPanelAreas)
{
    QTemporaryDir plugins;
    QTemporaryDir work;
    QTemporaryDir data;
    CopyPlugin(WindowProbePlugin(), plugins);
    const QString report = work.filePath(QStringLiteral("window.txt"));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A real display when there is one (xvfb-run), else the off-screen platform.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    environment.insert(QStringLiteral("CARTANA_TEST_WINDOW_REPORT"), report);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    environment.remove(QStringLiteral("CARTANA_LOG_FILE"));
    environment.remove(QStringLiteral("CARTANA_PLUGIN_PATH"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(CARTANA_EXE),
                  {QStringLiteral("--plugins"), plugins.path(), QStringLiteral("--settings"),
                   work.filePath(QStringLiteral("settings.ini"))});
    ASSERT_TRUE(process.waitForFinished(60000)) << "the window session did not end";
    const QString err = QString::fromUtf8(process.readAllStandardError());
    ASSERT_EQ(process.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << err.toStdString();

    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << err.toStdString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(QStringLiteral("window: Untitled[*] - Cartana")))
        << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("menus: File|Edit|View|Tools|Help")))
        << lines.join("\n").toStdString();
    // The left area holds the plug-in's pane; the right one, empty, stays hidden.
    EXPECT_TRUE(lines.contains(QStringLiteral("docks: Left panels (shown)|Right panels (hidden)")))
        << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("pane: shown")));
    // No display driver was registered: the host's placeholder takes the view's place.
    EXPECT_TRUE(lines.contains(QStringLiteral("view: ViewPlaceholder"))) << lines.join("\n").toStdString();

    // A session with windows keeps its log in the application's data folder.
    QFile log(QDir(data.path()).filePath(QStringLiteral("Quorvex/Cartana/cartana.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << log.fileName().toStdString();
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("Loaded plug-in windowprobe")));
}

} // namespace
