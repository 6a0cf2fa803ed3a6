// Path data written compactly: moves, relative and absolute lines, curves and smooth curves.
#include "svg/svg_path_reader.h"
#include "svg/svg_path_writer.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// A straight segment with its handles on its ends, the same form the path reader produces for line
// commands.
BezierSegment Line(QPointF a, QPointF b)
{
    return BezierSegment(a, a, b, b);
}

BezierSegment Cubic(QPointF a, QPointF b, QPointF c, QPointF d)
{
    return BezierSegment(a, b, c, d);
}

TEST(SvgPathWriter, Examples)
{
    struct Case
    {
        const char* label;
        std::vector<BezierSegment> segments;
        const char* data;
    };
    // Numbers keep six significant digits: 141.73228 is printed as 141.732 and 2500000 as 2.5e+06.
    // In "mirrored" the handle (10, 10) about (10, 0) gives (10, -10), exactly the next curve's
    // first handle, so it is left out; with (10, -12) it must be written. Gaps are judged by size:
    // 0.05 is dropped and the path runs on, 0.2 costs a new move. Handles of 1e-13 count as none,
    // while 1e-11 keeps the curve.
    const Case cases[] = {
        {"empty", {}, ""},
        // On equal length the relative form wins.
        {"h and v", {Line({0, 0}, {10, 0}), Line({10, 0}, {10, 5})}, "M0,0h10v5"},
        // The second joint is mirrored, so s is written; ",-" has become "-".
        {"mirrored",
         {Cubic({0, 0}, {0, 10}, {10, 10}, {10, 0}), Cubic({10, 0}, {10, -10}, {20, -10}, {20, 0})},
         "M0,0c0,10,10,10,10,0s10-10,10,0"},
        {"not mirrored",
         {Cubic({0, 0}, {0, 10}, {10, 10}, {10, 0}), Cubic({10, 0}, {10, -12}, {20, -10}, {20, 0})},
         "M0,0c0,10,10,10,10,0c0-12,10-10,10,0"},
        // A curve after a straight segment is always written with c.
        {"after a line", {Line({0, 0}, {5, 0}), Cubic({5, 0}, {5, 0}, {8, 3}, {9, 9})}, "M0,0h5c0,0,3,3,4,9"},
        {"absolute shorter", {Line({500.5, 700.25}, {1, 2})}, "M500.5,700.25L1,2"},
        {"relative shorter", {Line({100, 100}, {101, 50})}, "M100,100l1-50"},
        {"small gap dropped", {Line({0, 0}, {10, 0}), Line({10.05, 0}, {10.05, 5})}, "M0,0h10v5"},
        {"large gap moves", {Line({0, 0}, {10, 0}), Line({10.2, 0}, {10.2, 5})}, "M0,0h10M10.2,0v5"},
        {"exponents", {Line({2500000, 0.00001}, {2500000, 3})}, "M2.5e+06,1e-05V3"},
        {"tiny handles are a line", {Cubic({0, 0}, {1e-13, 0}, {5, 5 + 1e-13}, {5, 5})}, "M0,0l5,5"},
        {"handles just long enough", {Cubic({0, 0}, {1e-11, 0}, {5, 5}, {5, 5})}, "M0,0c1e-11,0,5,5,5,5"},
        {"negative zero", {Line({0, 1}, {-0.0, 1})}, "M0,1h-0"},
        {"the sample's data",
         {Cubic({141.73228346456693, 426}, {141.7862959647, 357.0903}, {141.71148136, 195.384},
                {141.73228346456693, 142.535433})},
         "M141.732,426c0.0540125-68.9097-0.0208021-230.616,0-283.465"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(WritePathData(c.segments), QString(c.data));
    }
    // A null and an empty QString compare equal, so the "empty" case above could not tell them
    // apart.
    EXPECT_TRUE(WritePathData({}).isNull());
}

TEST(SvgPathWriter, ReadsBackThroughThePathReader)
{
    // The two curves meeting at (60, 170) are smooth: 2 x 60 - 40.5 = 79.5 and 2 x 170 - 170.25 =
    // 169.75, the second one's first handle. The last curve adds a negative fraction and an end at
    // the origin.
    const std::vector<BezierSegment> segments{
        Line({10, 20}, {10, 120}),
        Cubic({10, 120}, {10, 150}, {40.5, 170.25}, {60, 170}),
        Cubic({60, 170}, {79.5, 169.75}, {100, 140}, {120, 140}),
        Line({120, 140}, {80, 60}),
        Cubic({80, 60}, {60, 40}, {-3.125, 7}, {0, 0}),
    };
    const QString data = WritePathData(segments);
    const CommandRunner runner(data.toLatin1().constData());
    ASSERT_EQ(runner.segments.size(), segments.size());
    for (size_t i = 0; i < segments.size(); ++i) {
        SCOPED_TRACE(i);
        const BezierSegment& a = segments[i];
        const BezierSegment& b = runner.segments[i];
        // The first handle is left out of this strict comparison and gets its own looser one
        // below. The tolerance covers what printing with six digits loses.
        for (auto [p, q] : {std::make_pair(a.P0(), b.P0()), std::make_pair(a.P2(), b.P2()),
                            std::make_pair(a.P3(), b.P3())}) {
            EXPECT_NEAR(p.x(), q.x(), 1e-3);
            EXPECT_NEAR(p.y(), q.y(), 1e-3);
        }
        // A smooth curve's first handle comes back as the mirror, within 1 of its own.
        EXPECT_LT(std::hypot(a.P1().x() - b.P1().x(), a.P1().y() - b.P1().y()), 1.0);
    }
    // Makes sure the data really went through the smooth form; without an s the mirrored handle
    // would not have been tested.
    EXPECT_TRUE(data.contains('s')) << data.toStdString();
}

} // namespace
