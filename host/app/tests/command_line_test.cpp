// What the cartana command line means.
#include <hostapp/command_line.h>

#include <gtest/gtest.h>

#include "../../ui/tests/qt_printers.h"

namespace {

// Feeds made-up argument lists to CommandLine::Parse and checks the fields it fills in, or the
// text it leaves in error. Args turns string literals into the QStringList that Parse takes; the
// lists hold no program name, so the first entry is already a real argument. Parse reports trouble
// through the error field of the value it returns, so the tests read that field before or along
// with the rest. ParseSize, which turns a text such as 640x480 into a QSize, is also called
// directly to pin its limits.
QStringList Args(std::initializer_list<const char*> list)
{
    QStringList result;
    for (const char* a : list) {
        result.append(QString::fromUtf8(a));
    }
    return result;
}

TEST(CommandLine, Modes)
{
    struct Case
    {
        // An initializer_list only refers to its elements. They live as long as the
        // brace-initialised cases array below, so a copied Case must not outlive that array.
        std::initializer_list<const char*> args;
        CommandLine::Mode mode;
        int files;
    };
    // The rows also fix which option wins: help beats list, and list beats headless, whatever
    // comes first. After a bare "--" everything is a file, so "--list" there counts as one file
    // and the mode stays WindowMode. The document named by --run is not counted in files.
    const Case cases[] = {
        {{}, CommandLine::WindowMode, 0},
        {{"box.cartana"}, CommandLine::WindowMode, 1},
        {{"a.cartana", "b.cartana"}, CommandLine::WindowMode, 2},
        {{"--list"}, CommandLine::ListMode, 0},
        {{"--help"}, CommandLine::HelpMode, 0},
        {{"-h", "--list"}, CommandLine::HelpMode, 0},
        {{"--version"}, CommandLine::VersionMode, 0},
        {{"--headless", "box.cartana"}, CommandLine::HeadlessMode, 1},
        {{"--headless", "--list"}, CommandLine::ListMode, 0},
        {{"--", "--list"}, CommandLine::WindowMode, 1},
        {{"--run", "tool.cartanajs"}, CommandLine::ScriptMode, 0},
        {{"--run=tool.cartanajs", "--headless"}, CommandLine::ScriptMode, 0},
    };
    for (const Case& c : cases) {
        const QStringList args = Args(c.args);
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const CommandLine line = CommandLine::Parse(args);
        // EXPECT rather than ASSERT, so that one failing row does not hide the results of the rows
        // after it.
        EXPECT_TRUE(line.error.isEmpty()) << line.error.toStdString();
        EXPECT_EQ(line.mode, c.mode);
        EXPECT_EQ(line.files.size(), c.files);
    }
}

TEST(CommandLine, OptionsWithValues)
{
    const CommandLine line =
        CommandLine::Parse(Args({"--plugins", "/a", "--plugins=/b", "--settings=/s.ini", "x"}));
    EXPECT_TRUE(line.error.isEmpty());
    // A repeated --plugins adds a folder instead of replacing the earlier one, and the order is
    // kept. Both spellings, a separate value and one after "=", end up in the same list.
    EXPECT_EQ(line.pluginFolders, (QStringList{"/a", "/b"}));
    EXPECT_EQ(line.settingsFile, QStringLiteral("/s.ini"));
    EXPECT_EQ(line.files, (QStringList{"x"}));
}

TEST(CommandLine, RenderArguments)
{
    const CommandLine line =
        CommandLine::Parse(Args({"render", "box.cartana", "-o", "out.png", "--size", "640x480", "--renderer",
                                 "renderer.gl.advanced", "--draft", "--plugins", "/p"}));
    EXPECT_TRUE(line.error.isEmpty()) << line.error.toStdString();
    EXPECT_EQ(line.mode, CommandLine::RenderMode);
    EXPECT_EQ(line.project, QStringLiteral("box.cartana"));
    EXPECT_EQ(line.output, QStringLiteral("out.png"));
    EXPECT_EQ(line.size, QSize(640, 480));
    EXPECT_EQ(line.renderer, QStringLiteral("renderer.gl.advanced"));
    EXPECT_TRUE(line.draft);
    // No --headless was given: render turns it on by itself.
    EXPECT_TRUE(line.headless);
    EXPECT_EQ(line.pluginFolders, (QStringList{"/p"}));

    // Options may come first, the output in its long form; without a size the scene decides.
    const CommandLine other = CommandLine::Parse(Args({"render", "--output=o.jpg", "p.cartana"}));
    EXPECT_TRUE(other.error.isEmpty());
    EXPECT_EQ(other.output, QStringLiteral("o.jpg"));
    EXPECT_EQ(other.project, QStringLiteral("p.cartana"));
    // A default QSize is -1 by -1 and therefore not valid, which is how a caller tells a missing
    // size from a given one.
    EXPECT_FALSE(other.size.isValid());
    EXPECT_FALSE(other.draft);
    EXPECT_TRUE(other.renderer.isEmpty());
}

TEST(CommandLine, RunNamesTheScriptDocument)
{
    const CommandLine line = CommandLine::Parse(Args({"--plugins", "/p", "--run", "/work/tool.cartanajs"}));
    EXPECT_TRUE(line.error.isEmpty()) << line.error.toStdString();
    EXPECT_EQ(line.mode, CommandLine::ScriptMode);
    EXPECT_EQ(line.script, QStringLiteral("/work/tool.cartanajs"));
    // As with render, --run implies headless.
    EXPECT_TRUE(line.headless);
    EXPECT_TRUE(line.files.isEmpty());
}

TEST(CommandLine, GeneralOptionsMayComeBeforeRender)
{
    // The value "/s.ini" is used up by --settings, so it does not count as a file, and "render" is
    // still the first plain word when it is reached.
    const CommandLine line = CommandLine::Parse(
        Args({"--settings", "/s.ini", "--plugins=/p", "--headless", "render", "p.cartana", "-o", "p.png"}));
    EXPECT_TRUE(line.error.isEmpty()) << line.error.toStdString();
    EXPECT_EQ(line.mode, CommandLine::RenderMode);
    EXPECT_EQ(line.settingsFile, QStringLiteral("/s.ini"));
    EXPECT_EQ(line.pluginFolders, (QStringList{"/p"}));
    EXPECT_EQ(line.project, QStringLiteral("p.cartana"));
    EXPECT_EQ(line.output, QStringLiteral("p.png"));

    // A file called "render" after something that is not a general option stays a file.
    const CommandLine files = CommandLine::Parse(Args({"a.cartana", "render"}));
    EXPECT_EQ(files.mode, CommandLine::WindowMode);
    EXPECT_EQ(files.files, (QStringList{"a.cartana", "render"}));
}

TEST(CommandLine, UnusableArgumentsSayWhy)
{
    struct Case
    {
        std::initializer_list<const char*> args;
        const char* says;
    };
    // Each mode has its own set of options: --draft is unknown outside render, while --list and
    // --run are unknown inside it. An empty value, as in "--settings=", is refused just like a
    // missing one.
    const Case cases[] = {
        {{"--frobnicate"}, "Unknown option \"--frobnicate\""},
        {{"--plugins"}, "--plugins needs a value"},
        {{"--settings="}, "--settings needs a value"},
        {{"--draft"}, "Unknown option \"--draft\""},
        {{"render"}, "needs a project"},
        {{"render", "p.cartana"}, "needs an output picture"},
        {{"render", "p.cartana", "-o"}, "-o needs a value"},
        {{"render", "a.cartana", "b.cartana", "-o", "x.png"}, "one project"},
        {{"render", "p.cartana", "-o", "x.png", "--size", "0x100"}, "Bad size \"0x100\""},
        {{"render", "p.cartana", "-o", "x.png", "--size", "8193x10"}, "Bad size"},
        {{"render", "p.cartana", "-o", "x.png", "--size", "wide"}, "Bad size \"wide\""},
        {{"render", "p.cartana", "-o", "x.png", "--list"}, "Unknown option \"--list\""},
        {{"--run"}, "--run needs a value"},
        {{"--run", "a.cartanajs", "--run", "b.cartanajs"}, "--run takes one script document"},
        {{"--run", "a.cartanajs", "b.cartana"}, "not also \"b.cartana\""},
        {{"--run", "a.cartanajs", "--list"}, "--run and --list cannot be used together"},
        {{"render", "p.cartana", "-o", "x.png", "--run", "a.cartanajs"}, "Unknown option \"--run\""},
    };
    for (const Case& c : cases) {
        const QStringList args = Args(c.args);
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const CommandLine line = CommandLine::Parse(args);
        // Only a fragment has to match, so the wording around it may change. An empty error fails
        // the row, because no fragment is empty.
        EXPECT_TRUE(line.error.contains(QString::fromUtf8(c.says))) << line.error.toStdString();
    }
}

TEST(CommandLine, Sizes)
{
    struct Case
    {
        const char* text;
        // Refused texts expect {}, which is the default QSize of -1 by -1; a result of 0 by 0
        // would not compare equal.
        QSize size;
    };
    // Each side may run from 1 to 8192, both included. The separator may be a capital X and spaces
    // around the numbers are ignored. 99999999999 does not fit in a 32-bit int and must be refused
    // like any other bad number.
    const Case cases[] = {
        {"800x600", {800, 600}},
        {"1X1", {1, 1}},
        {"8192x8192", {8192, 8192}},
        {" 64 x 32 ", {64, 32}},
        {"0x600", {}},
        {"800x0", {}},
        {"8193x1", {}},
        {"1x8193", {}},
        {"-5x10", {}},
        {"800", {}},
        {"800x600x2", {}},
        {"", {}},
        {"99999999999x1", {}},
        {"1.5x2", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CommandLine::ParseSize(QString::fromUtf8(c.text)), c.size);
    }
}

} // namespace
