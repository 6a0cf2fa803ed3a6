// The crop window's arithmetic, checked against values worked out by hand.
#include "crop_geometry.h"

#include <gtest/gtest.h>

#include <vector>

TEST(CropGeometry, TheZoomLadderRoundsAfterEveryStep)
{
    // Neighbouring steps differ by a factor of 1.25, and the rounded value is carried on: 125
    // gives 156.25, so 156, and then 195. Rounding only at the end would give 931 at step 10, not
    // 930.
    const std::vector<int> expected = {3,  4,  5,   6,   7,   9,   11,  14,  17,  21,  26,  33,  41, 51,
                                       64, 80, 100, 125, 156, 195, 244, 305, 381, 476, 595, 744, 930};
    for (int step = -16; step <= 10; ++step) {
        SCOPED_TRACE(step);
        // Step -16 is entry 0, so step 0 is entry 16, which is 100.
        EXPECT_EQ(crop::ZoomForStep(step), expected[step + 16]);
    }
}

TEST(CropGeometry, StepsStopAtTheBoundsWithoutMovingTheStep)
{
    struct Case
    {
        int step;
        bool in;
        crop::ZoomState expected;
    };
    // Zooming in from step 10 would give 930 * 1.25 = 1162.5; the zoom is capped at 1000 and the
    // step stays 10, so zooming out again leads to step 9 and 744. At the lower end step -16 stays
    // at 3.
    const Case cases[] = {
        {0, true, {1, 125}},   {0, false, {-1, 80}},   {9, true, {10, 930}},  {10, true, {10, 1000}},
        {10, false, {9, 744}}, {-16, false, {-16, 3}}, {-16, true, {-15, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << (c.in ? " in" : " out"));
        const crop::ZoomState got = crop::StepZoom(c.step, c.in);
        EXPECT_EQ(got.step, c.expected.step);
        EXPECT_EQ(got.zoom, c.expected.zoom);
    }
}

TEST(CropGeometry, APictureOpensAtTheLargestLadderZoomThatFits)
{
    struct Case
    {
        QSize picture;
        int zoom;
    };
    // The values follow from a space of 810 by 550, with only the longer side compared: 800 x 700
    // opens at 100 although 700 is more than 550. A width of 1620 fits at 50 %, and the largest
    // ladder zoom not above that is 41. A width of 30000 would need 2.7 %, below the ladder, and
    // gets its lowest zoom, 3.
    const Case cases[] = {
        {{800, 700}, 100}, {{810, 100}, 100}, {{811, 100}, 80},     {{1620, 500}, 41},  {{500, 1100}, 41},
        {{550, 551}, 80},  {{30000, 10}, 3},  {{810 * 40, 810}, 3}, {{1000, 1000}, 80}, // square: compared by
                                                                                        // the width, fit 81
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height());
        const crop::ZoomState got = crop::FitZoom(c.picture);
        EXPECT_EQ(got.zoom, c.zoom);
        // Ties the two results together: the step must be the one that belongs to the zoom.
        EXPECT_EQ(crop::ZoomForStep(got.step), got.zoom);
    }
}

TEST(CropGeometry, CropsAreNormalisedAndConvertedToPicturePixels)
{
    struct Case
    {
        const char* name;
        QRectF crop;
        QRectF normalised;
        crop::Edges edges; // of a 200 x 100 picture
    };
    // A zero width becomes the full width, and the right edge, 1.25 * 200 = 250, is capped at 200.
    // Negative sizes lose their sign, negative positions become 0. Edges are cut, not rounded:
    // 0.1234 * 200 = 24.68 gives 24, and the right edge, 0.6234 * 200 = 124.68, gives 124.
    const Case cases[] = {
        {"whole", {0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 200, 100}},
        {"zero width", {0.25, 0, 0, 0.5}, {0.25, 0, 1, 0.5}, {50, 0, 200, 50}},
        {"negative sizes", {0.5, 0.5, -0.25, -0.5}, {0.5, 0.5, 0.25, 0.5}, {100, 50, 150, 100}},
        {"negative position", {-0.5, -1, 0.5, 0.5}, {0, 0, 0.5, 0.5}, {0, 0, 100, 50}},
        {"truncated", {0.1234, 0.5555, 0.5, 0.2}, {0.1234, 0.5555, 0.5, 0.2}, {24, 55, 124, 75}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRectF normalised = crop::NormalisedCrop(c.crop);
        // The fractions come from floating-point arithmetic, so they are compared with a small
        // tolerance; the pixel edges below are whole numbers and must match exactly.
        EXPECT_FLOAT_EQ(normalised.x(), c.normalised.x());
        EXPECT_FLOAT_EQ(normalised.y(), c.normalised.y());
        EXPECT_FLOAT_EQ(normalised.width(), c.normalised.width());
        EXPECT_FLOAT_EQ(normalised.height(), c.normalised.height());
        const crop::Edges edges = crop::EdgesFromCrop(normalised, QSize(200, 100));
        EXPECT_EQ(edges.left, c.edges.left);
        EXPECT_EQ(edges.top, c.edges.top);
        EXPECT_EQ(edges.right, c.edges.right);
        EXPECT_EQ(edges.bottom, c.edges.bottom);
    }
}

TEST(CropGeometry, CommitGivesTheSpinBoxesRelativeToThePicture)
{
    struct Case
    {
        crop::Edges edges;
        QRectF expected;
    };
    // The second case works out as 50 / 200 and 25 / 100 for the position, then (150 - 50) / 200
    // and (75 - 25) / 100 for the size. Edges that are all zero give an empty crop, not the whole
    // picture.
    const Case cases[] = {
        {{0, 0, 200, 100}, {0, 0, 1, 1}},
        {{50, 25, 150, 75}, {0.25, 0.25, 0.5, 0.5}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const QRectF got = crop::CommittedCrop(c.edges, QSize(200, 100));
        EXPECT_FLOAT_EQ(got.x(), c.expected.x());
        EXPECT_FLOAT_EQ(got.y(), c.expected.y());
        EXPECT_FLOAT_EQ(got.width(), c.expected.width());
        EXPECT_FLOAT_EQ(got.height(), c.expected.height());
    }
}

// In the first conversion the right edge is x plus width, 10 + 30 = 40, and 40 / 0.41 gives the
// 97.6 that is capped. In the second, the rounded edges 1, 3, 12 and 8 give a size of 11 by 5, and
// the picture's offset (7, 3) moves the corner to (8, 6). In the last, 90 * 1.25 = 112.5 is cut to
// the displayed 100.
TEST(CropGeometry, FramesAndSpinBoxesConvertBothWays)
{
    // Displayed pixels at 41 % back to picture pixels, right and bottom capped.
    const crop::Edges fromFrame = crop::EdgesFromFrame(QRect(10, 5, 30, 20), 41, QSize(80, 50));
    EXPECT_EQ(fromFrame.left, 24);   // 10 / 0.41 = 24.39
    EXPECT_EQ(fromFrame.top, 12);    // 5 / 0.41 = 12.2
    EXPECT_EQ(fromFrame.right, 80);  // 97.6, capped
    EXPECT_EQ(fromFrame.bottom, 50); // 61, capped

    // Picture pixels to a frame at 125 % with the picture drawn at (7, 3).
    const QRect frame = crop::FrameFromEdges({1, 2, 9, 6}, 125, QRect(7, 3, 100, 100));
    // l = 1.25 -> 1, t = 2.5 -> 3, r = 11.25 -> 11 (+1, it was rounded down), b = 7.5 -> 8.
    EXPECT_EQ(frame, QRect(8, 6, 11, 5));
    // The size never exceeds the displayed picture.
    EXPECT_EQ(crop::FrameFromEdges({0, 0, 90, 90}, 125, QRect(0, 0, 100, 100)).size(), QSize(100, 100));
}
