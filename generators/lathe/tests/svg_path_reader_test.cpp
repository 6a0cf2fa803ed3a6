// SVG path data read into cubic segments: the tokenizer, the command grouping, every command in
// both forms, and the errors with their exact texts.
#include "svg/svg_path_reader.h"

#include <vorta/Exceptions.h>

#include <gtest/gtest.h>

namespace {

// One cubic segment as plain points: c0 and c3 are its ends, c1 and c2 its handles. A straight
// segment has c1 equal to c0 and c2 equal to c3.
struct Point4
{
    QPointF c0, c1, c2, c3;
};

// Parses in the runner's constructor, so malformed data leaves this function as an exception. The
// loop relies on segments being a data member, which keeps the temporary runner alive; through an
// accessor returning a reference, the runner could be gone before the first pass.
std::vector<Point4> Read(const char* data)
{
    std::vector<Point4> result;
    for (const BezierSegment& s : CommandRunner(data).segments)
        result.push_back({s.P0(), s.P1(), s.P2(), s.P3()});
    return result;
}

// QPointF's == allows a tiny difference, so rounding in the reader's sums does not matter. EXPECT
// rather than ASSERT reports all the points that differ at once.
void ExpectSegment(const Point4& s, QPointF c0, QPointF c1, QPointF c2, QPointF c3)
{
    EXPECT_EQ(s.c0, c0);
    EXPECT_EQ(s.c1, c1);
    EXPECT_EQ(s.c2, c2);
    EXPECT_EQ(s.c3, c3);
}

// Path data that must be refused, with the function, parameter and message the exception has to
// carry. The function shows which stage refused it: tokenizer, grouping or execution.
struct Failure
{
    const char* data;
    const char* function;
    const char* parameter;
    const char* message;
};

TEST(SvgPathReader, EmptyOrBlankDataGivesNoSegments)
{
    // A move sets the current point without producing a segment, so a path made of a single move
    // is as empty as a blank one.
    for (const char* data : {"", "   ", " \t\r\n", "M10,20", "m 1 1"}) {
        SCOPED_TRACE(data);
        EXPECT_TRUE(Read(data).empty());
    }
}

TEST(SvgPathReader, OneStraightSegmentWhateverTheSeparators)
{
    // Commas are skipped like blanks, even doubled, next to a letter or at the end, and never
    // stand for a missing number. Before the first command a comma is an error, see Errors.
    for (const char* data : {"M10,20L30,40", "M 10 20 L 30 40", "M10 20,,L30,40", "M10,20,L,30,40,"}) {
        SCOPED_TRACE(data);
        const std::vector<Point4> s = Read(data);
        ASSERT_EQ(s.size(), 1u);
        ExpectSegment(s[0], {10, 20}, {10, 20}, {30, 40}, {30, 40});
    }
}

TEST(SvgPathReader, RelativeCommandsFollowTheCurrentPoint)
{
    // A relative move at the start counts from the origin, so m10,20 lands on (10, 20), and l5,5
    // then leads to (15, 25).
    std::vector<Point4> s = Read("m10,20l5,5");
    ASSERT_EQ(s.size(), 1u);
    ExpectSegment(s[0], {10, 20}, {10, 20}, {15, 25}, {15, 25});

    // Around a square with horizontal and vertical lines, absolute and relative.
    s = Read("M0,0h10v10H0V0");
    // These commands change one coordinate and keep the other: h10 leads to (10, 0), v10 to (10,
    // 10), H0 to (0, 10) and V0 to (0, 0).
    ASSERT_EQ(s.size(), 4u);
    ExpectSegment(s[0], {0, 0}, {0, 0}, {10, 0}, {10, 0});
    ExpectSegment(s[1], {10, 0}, {10, 0}, {10, 10}, {10, 10});
    ExpectSegment(s[2], {10, 10}, {10, 10}, {0, 10}, {0, 10});
    ExpectSegment(s[3], {0, 10}, {0, 10}, {0, 0}, {0, 0});

    // All three pairs of c count from the segment's start (1, 1), not from one another: (1 + 1, 1
    // + 2) = (2, 3), then (4, 5) and (6, 7).
    s = Read("M1,1c1,2,3,4,5,6s1,1,2,2");
    ASSERT_EQ(s.size(), 2u);
    ExpectSegment(s[0], {1, 1}, {2, 3}, {4, 5}, {6, 7});
    // The mirror of (4, 5) about (6, 7), then the relative points.
    ExpectSegment(s[1], {6, 7}, {8, 9}, {7, 8}, {8, 9});
}

TEST(SvgPathReader, SmoothCurveMirrorsTheLastHandle)
{
    // S gives no first handle; it is the last one mirrored about the current point: (10, 10) about
    // (10, 0) is 2 x 10 - 10 = 10 and 2 x 0 - 10 = -10.
    std::vector<Point4> s = Read("M0,0C0,10,10,10,10,0S20,-10,20,0");
    ASSERT_EQ(s.size(), 2u);
    ExpectSegment(s[1], {10, 0}, {10, -10}, {20, -10}, {20, 0});

    // After a move or a line the first handle is the current point.
    for (const char* data : {"M3,4S5,6,7,8", "M0,0L3,4S5,6,7,8"}) {
        SCOPED_TRACE(data);
        s = Read(data);
        // The first path yields one segment and the second two, so the curve under test is the
        // last in both.
        EXPECT_EQ(s.back().c1, QPointF(3, 4));
    }
}

TEST(SvgPathReader, RepeatedGroupsAreRepeatedCommands)
{
    // Twelve numbers of C: two curves, the second from the end of the first.
    std::vector<Point4> s = Read("M0,0C1,1,2,2,3,3,4,4,5,5,6,6");
    ASSERT_EQ(s.size(), 2u);
    ExpectSegment(s[1], {3, 3}, {4, 4}, {5, 5}, {6, 6});
    // Relative repeats are relative to the point the previous group left.
    s = Read("M0,0l1,0,0,2");
    // The first pair leads from (0, 0) to (1, 0); the second adds (0, 2) to that, not to the point
    // before the command.
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[1].c3, QPointF(1, 2));
}

TEST(SvgPathReader, PairsAfterAMoveAreLines)
{
    // As SVG defines them: implicit L after M and l after m.
    std::vector<Point4> s = Read("M0,0 10,0 10,10");
    ASSERT_EQ(s.size(), 2u);
    ExpectSegment(s[0], {0, 0}, {0, 0}, {10, 0}, {10, 0});
    ExpectSegment(s[1], {10, 0}, {10, 0}, {10, 10}, {10, 10});
    s = Read("m5,5 1,0 0,1");
    ASSERT_EQ(s.size(), 2u);
    // From (5, 5) the pair 1,0 leads to (6, 5) and 0,1 to (6, 6), so the implied lines keep the
    // relative form of the m.
    EXPECT_EQ(s[1].c3, QPointF(6, 6));
}

TEST(SvgPathReader, CloseChangesNothingAndDropsItsNumbers)
{
    const std::vector<Point4> s = Read("M0,0L10,0Z 5 5 L10,10z");
    ASSERT_EQ(s.size(), 2u);
    // The next command starts from the end of the last segment, not from the sub-path's start.
    ExpectSegment(s[1], {10, 0}, {10, 0}, {10, 10}, {10, 10});
    // Without numbers there is no group to run, so even a command that is refused with arguments
    // passes silently.
    EXPECT_TRUE(Read("Q").empty());
}

TEST(SvgPathReader, NumberForms)
{
    struct Case
    {
        const char* text;
        std::vector<double> numbers;
    };
    // A number ends where the next character cannot continue it: a sign outside the exponent's
    // start (10-5, 2e3-1) or a second point (1.5.5) begins a new one without a separator.
    const Case cases[] = {
        {"1e-05", {1e-05}},
        {"1E5", {1e5}},
        {"-.5", {-0.5}},
        {"1.5e+06", {1.5e6}},
        {"10-5", {10, -5}},
        {"1.5.5", {1.5, 0.5}},
        {"+3", {3}},
        {"2e3-1", {2000, -1}},
        {"44", {44}},
        {"7,,8", {7, 8}},
        {" 1\t2\r\n3 ", {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The leading M is needed because the first token must be a command. Its argument count is
        // not checked at this stage, so a single number or three of them are fine.
        const std::vector<PathCommand> commands = ParseCommands(TokenizePathData(QString("M") + c.text));
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].letter, 'M');
        EXPECT_EQ(commands[0].args, c.numbers);
    }
}

TEST(SvgPathReader, CommandLettersNeedNoSeparator)
{
    const std::vector<PathCommand> commands = ParseCommands(TokenizePathData("M10L20-3h4"));
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].args, std::vector<double>{10});
    EXPECT_EQ(commands[1].letter, 'L');
    EXPECT_EQ(commands[1].args, (std::vector<double>{20, -3}));
    EXPECT_EQ(commands[2].letter, 'h');
}

TEST(SvgPathReader, ScanNumberStopsWhereTheRulesSay)
{
    struct Case
    {
        const char* text;
        int start;
        const char* run;
        int end;
    };
    // The position moves to the first character not taken. In "a.5.5" from 1, the run ".5" covers
    // 1 and 2 and stops at the second point, at 3. When nothing fits, the run is empty and the
    // position stays.
    const Case cases[] = {{"12.5x", 0, "12.5", 4}, {"1e2e3", 0, "1e2", 3}, {"-3-4", 0, "-3", 2},
                          {"1e-3", 0, "1e-3", 4},  {"x", 0, "", 0},        {"a.5.5", 1, ".5", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int pos = c.start;
        EXPECT_EQ(ScanNumber(c.text, pos), QString(c.run));
        EXPECT_EQ(pos, c.end);
    }
    EXPECT_TRUE(IsPathWhitespace(' ') && IsPathWhitespace('\t') && IsPathWhitespace('\r') &&
                IsPathWhitespace('\n'));
    // Form feed and vertical tab are not separators, which is why Errors expects a form feed to be
    // refused.
    EXPECT_FALSE(IsPathWhitespace('\f') || IsPathWhitespace('\v'));
    EXPECT_EQ(QString("MmZzLlHhVvCcSsQqTtAa").size(), 20);
    for (QChar c : QString("MmZzLlHhVvCcSsQqTtAa"))
        EXPECT_TRUE(IsPathCommand(c));
    // E and e must not be command letters, because they belong to numbers such as 1E5.
    for (QChar c : QString("BbEeXx,.0"))
        EXPECT_FALSE(IsPathCommand(c));
}

TEST(SvgPathReader, Errors)
{
    const Failure cases[] = {
        {"M1e2e3", "GetNextToken", "str", "Can't parse number in SVG path"},
        {"M-", "GetNextToken", "str", "Can't parse number in SVG path"},
        {"M.", "GetNextToken", "str", "Can't parse number in SVG path"},
        {",M0,0", "ParseCommands", "all", "Element at position 0 must be a command. Got ',' instead"},
        {"5M0,0", "ParseCommands", "all", "Element at position 0 must be a command. Got '5' instead"},
        {"M0,0C1,2,3,4,5", "CommandRunner::ParseCommand", "cmd",
         "Command 'C' has 5 arguments, should be multiple of 6"},
        {"M0,0s1,2,3", "CommandRunner::ParseCommand", "cmd",
         "Command 's' has 3 arguments, should be multiple of 4"},
        {"M0,0Q1,2,3,4", "CommandRunner::ParseCommand", "cmd", "Command 'Q' is not yet supported"},
        {"M0,0t1,2", "CommandRunner::ParseCommand", "cmd", "Command 't' is not yet supported"},
        {"M0,0A1,1,0,0,1,5,5", "CommandRunner::ParseCommand", "cmd", "Command 'A' is not yet supported"},
        // A character that starts no token is refused rather than cutting the path short.
        {"M0,0L10,10#L20,20", "TokenizePathData", "str",
         "Unexpected character '#' at position 10 in SVG path"},
        {"M0,0\fL1,1", "TokenizePathData", "str", "Unexpected character '\f' at position 4 in SVG path"},
        {"M0,0 L1,1 \xa0", "TokenizePathData", "str",
         "Unexpected character '\xa0' at position 10 in SVG path"},
    };
    for (const Failure& c : cases) {
        SCOPED_TRACE(c.data);
        try {
            // Tokenizing, grouping and running all happen in the constructor, so every stage's
            // error arises on this line. An exception of another type is not caught below and
            // fails the test through the framework.
            CommandRunner runner(c.data);
            ADD_FAILURE() << "no exception";
        } catch (const InvalidParameterException& e) {
            EXPECT_EQ(e.GetFunction(), c.function);
            EXPECT_EQ(e.GetParameter(), c.parameter);
            // The expected text must be decoded as Latin-1: the single byte \xa0 is not valid
            // UTF-8, so the usual conversion from const char* would not yield that character.
            EXPECT_EQ(e.GetMessage(), QString::fromLatin1(c.message));
        }
    }
}

TEST(SvgPathReader, UnknownLetterOfACommand)
{
    // IsPathCommand does not accept B, so the command is built by hand and given to a runner that
    // has parsed nothing.
    CommandRunner runner;
    try {
        runner.ParseCommand({'B', {1, 2}});
        ADD_FAILURE() << "no exception";
    } catch (const InvalidParameterException& e) {
        EXPECT_EQ(e.GetFunction(), "CommandRunner::ParseCommand");
        EXPECT_EQ(e.GetMessage(), "Unknown command 'B'");
    }
}

TEST(SvgPathReader, ParseNumbers)
{
    EXPECT_TRUE(ParseNumbers({}).empty());
    EXPECT_EQ(ParseNumbers({"1", "-2.5", "3e2"}), (std::vector<double>{1, -2.5, 300}));
    try {
        // One unreadable entry fails the whole call, although valid numbers stand before and after
        // it.
        ParseNumbers({"1", "x", "3"});
        ADD_FAILURE() << "no exception";
    } catch (const InvalidParameterException& e) {
        EXPECT_EQ(e.GetFunction(), "ParseNumbers");
        EXPECT_EQ(e.GetParameter(), "p");
        EXPECT_EQ(e.GetMessage(), "Can't convert 1 parameter (x) to double");
    }
}

} // namespace
