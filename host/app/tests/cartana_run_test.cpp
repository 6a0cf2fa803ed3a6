// "cartana --run": a script document run without windows, its output and the log on standard
// output, and the exit code telling whether the script failed.
#include "test_plugins.h"

namespace {

QString WriteScript(const QTemporaryDir& folder, const QString& name, const QByteArray& text)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    // EXPECT_TRUE rather than ASSERT_TRUE, which can't be used in a function that returns a value.
    // The file closes on return, so the text is complete when the program opens it.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

TEST(CartanaRun, TheScriptsOutputAndTheLogGoToStandardOutput)
{
    QTemporaryDir plugins;
    QTemporaryDir work;
    CopyPlugin(ScriptkitPlugin(), plugins);
    // Each line is one command for the test plug-in's script runner: plain output, a warning, a
    // log entry and output again, to mix the kinds in a known order.
    const QString script =
        WriteScript(work, QStringLiteral("tool.cartanajs"),
                    "print first line\nwarn careful\nlog noted by the script\nprint last line\n");
    const RunResult run =
        RunCartana({QStringLiteral("--run"), script, QStringLiteral("--plugins"), plugins.path()}, work);
    ASSERT_FALSE(run.crashed) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    // indexOf gives -1 for text that isn't found. As the first position must be at least 0 and
    // each later one greater than the one before, the chain also proves that all four texts are
    // there.
    const int first = run.out.indexOf(QStringLiteral("first line\n"));
    const int careful = run.out.indexOf(QStringLiteral("careful\n"));
    // A line logged by the script carries the script's file name in front, unlike its printed
    // lines.
    const int noted = run.out.indexOf(QStringLiteral("tool.cartanajs: noted by the script"));
    const int last = run.out.indexOf(QStringLiteral("last line\n"));
    EXPECT_GE(first, 0) << run.out.toStdString();
    EXPECT_LT(first, careful);
    EXPECT_LT(careful, noted);
    EXPECT_LT(noted, last);
    // The host's own log lines are on standard output too, not on standard error.
    EXPECT_TRUE(run.out.contains(QStringLiteral("Loaded plug-in scriptkit"))) << run.out.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("Loaded plug-in")));
}

// The script fails on its second line: what was printed before stays in the output, the third line
// must not run, and the failure text goes to standard output with the rest.
TEST(CartanaRun, AFailingScriptEndsWithOne)
{
    QTemporaryDir plugins;
    QTemporaryDir work;
    CopyPlugin(ScriptkitPlugin(), plugins);
    const QString script = WriteScript(work, QStringLiteral("broken.cartanajs"),
                                       "print before\nfail Exception at line 2: oops\nprint after\n");
    const RunResult run =
        RunCartana({QStringLiteral("--run"), script, QStringLiteral("--plugins"), plugins.path()}, work);
    ASSERT_FALSE(run.crashed) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.contains(QStringLiteral("before\n")));
    EXPECT_FALSE(run.out.contains(QStringLiteral("after\n")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("Exception at line 2: oops"))) << run.out.toStdString();
}

TEST(CartanaRun, WhatCannotBeRunIsRefusedWithOne)
{
    QTemporaryDir plugins;
    QTemporaryDir work;
    // Prints a word that the loop then looks for in the output; its absence shows that the script
    // wasn't run.
    const QString script = WriteScript(work, QStringLiteral("tool.cartanajs"), "print hello\n");
    struct Case
    {
        const char* what;
        QStringList arguments;
        // When false, the plug-in folder stays empty, so a valid script is refused because nothing
        // can run it.
        bool withScriptkit;
        // Part of the error text. For the two bad files it is the file's name, so the user can see
        // which one was refused.
        const char* says;
    } cases[] = {
        {"no script runner", {QStringLiteral("--run"), script}, false, "no script runner"},
        {"missing file",
         {QStringLiteral("--run"), work.filePath(QStringLiteral("none.cartanajs"))},
         true,
         "none.cartanajs"},
        {"not a script document",
         {QStringLiteral("--run"), work.filePath(QStringLiteral("box.cartana"))},
         true,
         "box.cartana"},
    };
    // The table above holds just the path, so it is enough that the file exists before the loop.
    // It is there but holds no script, while none.cartanajs is never created.
    WriteScript(work, QStringLiteral("box.cartana"), "<cartana/>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that a plug-in copied for one can't be loaded by another.
        QTemporaryDir folder;
        if (c.withScriptkit) {
            CopyPlugin(ScriptkitPlugin(), folder);
        }
        QStringList arguments = c.arguments;
        arguments << QStringLiteral("--plugins") << folder.path();
        const RunResult run = RunCartana(arguments, work);
        ASSERT_FALSE(run.crashed) << run.err.toStdString();
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.says))) << run.err.toStdString();
        EXPECT_FALSE(run.out.contains(QStringLiteral("hello")));
    }
}

} // namespace
