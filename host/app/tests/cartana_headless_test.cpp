// "cartana --headless": projects opened without windows.
#include "test_plugins.h"

namespace {

TEST(CartanaHeadless, OpensEachProjectAndTellsWhichFailed)
{
    QTemporaryDir plugins;
    QTemporaryDir work;
    CopyPlugin(RenderkitPlugin(), plugins);
    const QString good = work.filePath(QStringLiteral("good.rkscene"));
    const QString bad = work.filePath(QStringLiteral("bad.rkscene"));
    for (const auto& file :
         {qMakePair(good, QByteArray("render.width=10\n")), qMakePair(bad, QByteArray("damaged\n"))}) {
        // The file object closes at the end of each pass, so the contents are on disk before the
        // program starts. The second file's text is what the test plug-in refuses to load.
        QFile f(file.first);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file.second);
    }
    const RunResult ok =
        RunCartana({QStringLiteral("--headless"), good, QStringLiteral("--plugins"), plugins.path()}, work);
    ASSERT_FALSE(ok.crashed);
    EXPECT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    EXPECT_TRUE(ok.out.contains(QStringLiteral("Opened"))) << ok.out.toStdString();

    // The readable project comes first, so exit code 1 shows that one success doesn't hide a later
    // failure.
    const RunResult failed = RunCartana(
        {QStringLiteral("--headless"), good, bad, QStringLiteral("--plugins"), plugins.path()}, work);
    ASSERT_FALSE(failed.crashed);
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.err.contains(QStringLiteral("damaged scene"))) << failed.err.toStdString();
    // The reason alone would not tell which of the two projects failed, so the file name is
    // required too.
    EXPECT_TRUE(failed.err.contains(QStringLiteral("bad.rkscene")));
}

} // namespace
