/*
 * Checks GetTransformed, which cuts a crop out of a picture and then turns or mirrors it.
 * LetterImage writes a letter into each pixel and Letters reads the result back as rows of text,
 * so the expected pictures can be written as strings in the tables. The tables are run through
 * byte pictures, and the uncropped one through float pictures too. Further tests cover resolution
 * and alpha, and the last one compares the result with the matrix that maps the turned picture
 * back onto the original.
 */
#include "test_images.h"

#include <foundation/Matrix2.h>
#include <vorta/Functions.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// A picture whose pixels carry letters in their blue byte (green = letter + 1, red = letter + 2,
// alpha 255), laid out as the rows of `rows`.
IImage* LetterImage(const std::vector<std::string>& rows)
{
    // The width comes from the first row, so there must be at least one row and all rows must be
    // equally long.
    int w = int(rows[0].size()), h = int(rows.size());
    std::vector<uchar> pixels;
    for (const std::string& row : rows) {
        for (char c : row) {
            pixels.push_back(uchar(c));
            pixels.push_back(uchar(c + 1));
            pixels.push_back(uchar(c + 2));
            pixels.push_back(255);
        }
    }
    // The manager ends with this function while the picture lives on, so a picture must not depend
    // on the manager that made it. The caller takes over the reference.
    ImageManager manager;
    return manager.CreateImage(QSize(w, h), pixels.data(), IMAGE_FORMAT_OPAQUE, 72, 72);
}

// The letters of a picture row by row; checks the other channels came along with each pixel.
std::vector<std::string> Letters(const IImage* image)
{
    std::vector<std::string> rows;
    // One pointer walks through the whole picture, which relies on rows being packed without
    // padding.
    const uchar* p = image->GetBytes();
    for (int y = 0; y < image->GetHeight(); ++y) {
        std::string row;
        for (int x = 0; x < image->GetWidth(); ++x, p += 4) {
            EXPECT_EQ(p[1], p[0] + 1);
            EXPECT_EQ(p[2], p[0] + 2);
            EXPECT_EQ(p[3], 255);
            row.push_back(char(p[0]));
        }
        rows.push_back(row);
    }
    return rows;
}

// The sides differ so that a quarter turn has to swap width and height; a square picture would
// hide a mistake there.
const std::vector<std::string> kPicture = {"ab", "cd", "ef"}; // 2 wide, 3 high

// The expected rows also give the expected size: their number is the height and their length the
// width.
struct TransformCase
{
    int code;
    const char* name;
    std::vector<std::string> expected;
};

// Worked out by hand on paper: a clockwise quarter turn puts the left column (a, c, e) on the
// top row read right to left, and so on.
const TransformCase kTransforms[] = {
    {0, "none", {"ab", "cd", "ef"}},
    {1, "rotate 90 clockwise", {"eca", "fdb"}},
    {2, "rotate 180", {"fe", "dc", "ba"}},
    {3, "rotate 270 clockwise", {"bdf", "ace"}},
    {4, "mirror u", {"ba", "dc", "fe"}},
    {5, "mirror v", {"ef", "cd", "ab"}},
    {6, "unknown code is none", {"ab", "cd", "ef"}},
    {-1, "negative code is none", {"ab", "cd", "ef"}},
};

} // namespace

// Code 3 is the counterpart of code 1: the right column b, d, f becomes the top row, read from top
// to bottom, and the left column a, c, e becomes the row below.
TEST(ImageTransform, EachCodeOnATwoByThreePicture)
{
    ImagePtr source(LetterImage(kPicture));
    for (const TransformCase& c : kTransforms) {
        SCOPED_TRACE(c.name);
        ImagePtr turned(source->GetTransformed(c.code, QRectF(0, 0, 1, 1)));
        ASSERT_TRUE(turned);
        EXPECT_EQ(turned->GetWidth(), int(c.expected[0].size()));
        EXPECT_EQ(turned->GetHeight(), int(c.expected.size()));
        EXPECT_EQ(Letters(turned.get()), c.expected);
    }
}

TEST(ImageTransform, FloatPicturesTurnTheSameWay)
{
    // Pixel value = letter index, in all four channels.
    std::vector<float> floats;
    // The letters a to f become 0 to 5, mostly above 1, so the test also shows that turning a
    // float picture does not clamp its values.
    for (const std::string& row : kPicture)
        for (char c : row)
            for (int k = 0; k < 4; ++k)
                floats.push_back(float(c - 'a'));
    ImagePtr source(HostImage::FromFloats(2, 3, floats, false));
    for (const TransformCase& c : kTransforms) {
        SCOPED_TRACE(c.name);
        ImagePtr turned(source->GetTransformed(c.code, QRectF(0, 0, 1, 1)));
        // An ASSERT, since the loop below reads the float buffer.
        ASSERT_TRUE(turned->IsFloat());
        std::vector<std::string> rows;
        const float* p = turned->GetFloats();
        for (int y = 0; y < turned->GetHeight(); ++y) {
            std::string row;
            for (int x = 0; x < turned->GetWidth(); ++x, p += 4)
                row.push_back(char('a' + int(p[0])));
            rows.push_back(row);
        }
        EXPECT_EQ(rows, c.expected);
    }
}

namespace {

// Four pixels a side make each quarter of the crop range one pixel, and no letter occurs twice, so
// a wrong cell cannot pass for the right one.
const std::vector<std::string> kGrid = {"abcd", "efgh", "ijkl", "mnop"};

struct CropCase
{
    const char* name;
    // In fractions of the source picture, with y counted from the top row.
    QRectF crop;
    int code;
    std::vector<std::string> expected;
};

// Edges are scaled to pixels and rounded. In the last case x runs from 0.3 · 4 = 1.2 to 0.6 · 4 =
// 2.4, that is 1 to 2, leaving column 1; y runs from 1.2 to 3, leaving rows 1 and 2: "f" and "j".
// In the case outside the picture both x edges are held at the right border, and one column is
// still kept.
const CropCase kCrops[] = {
    {"whole", QRectF(0, 0, 1, 1), 0, {"abcd", "efgh", "ijkl", "mnop"}},
    {"top right quarter", QRectF(0.5, 0, 0.5, 0.5), 0, {"cd", "gh"}},
    {"inner two columns, lower three rows", QRectF(0.25, 0.25, 0.5, 0.75), 0, {"fg", "jk", "no"}},
    // The crop is cut out first (columns a..m, b..n), then turned clockwise.
    {"left half turned", QRectF(0, 0, 0.5, 1), 1, {"miea", "njfb"}},
    {"bottom row mirrored", QRectF(0, 0.75, 1, 0.25), 4, {"ponm"}},
    {"negative width flips to the other side", QRectF(0.5, 0, -0.5, 0.25), 0, {"ab"}},
    {"zero width at the right edge keeps one column", QRectF(1, 0, 0, 1), 0, {"d", "h", "l", "p"}},
    {"outside the picture collapses onto the edge", QRectF(2, 0.5, 1, 0.5), 0, {"l", "p"}},
    {"not a number stands for the whole", QRectF(qQNaN(), 0, 1, 1), 0, {"abcd", "efgh", "ijkl", "mnop"}},
    {"edges rounded to whole pixels", QRectF(0.3, 0.3, 0.3, 0.45), 0, {"f", "j"}},
};

} // namespace

// The order matters: turning the whole grid first and then taking its left half would give "mi",
// "nj", "ok", "pl" and not "miea", "njfb".
TEST(ImageTransform, CropIsCutOutBeforeTheTransformation)
{
    ImagePtr source(LetterImage(kGrid));
    for (const CropCase& c : kCrops) {
        SCOPED_TRACE(c.name);
        ImagePtr cropped(source->GetTransformed(c.code, c.crop));
        ASSERT_TRUE(cropped);
        EXPECT_EQ(Letters(cropped.get()), c.expected);
    }
}

TEST(ImageTransform, QuarterTurnsSwapTheResolution)
{
    ImageManager manager;
    // The pixels stay zero because only the resolution is looked at.
    std::vector<uchar> pixels(2 * 4 * 4);
    ImagePtr source(manager.CreateImage(QSize(2, 4), pixels.data(), IMAGE_FORMAT_OPAQUE, 300, 100));
    ImagePtr turned(source->GetTransformed(1, QRectF(0, 0, 1, 1)));
    // After a quarter turn the old vertical axis lies horizontally, so its 100 dpi must move to x.
    // A mirrored picture keeps its axes and therefore its 300.
    EXPECT_DOUBLE_EQ(static_cast<HostImage*>(turned.get())->GetDpiX(), 100);
    EXPECT_DOUBLE_EQ(static_cast<HostImage*>(turned.get())->GetDpiY(), 300);
    ImagePtr mirrored(source->GetTransformed(4, QRectF(0, 0, 1, 1)));
    EXPECT_DOUBLE_EQ(static_cast<HostImage*>(mirrored.get())->GetDpiX(), 300);
}

TEST(ImageTransform, TransformKeepsAlphaFlag)
{
    ImageManager manager;
    // A single pixel has nowhere to move, so any difference would come from its channels or the
    // alpha flag.
    std::vector<uchar> pixels = Bgra({1, 2, 3, 4});
    ImagePtr source(manager.CreateImage(QSize(1, 1), pixels.data(), IMAGE_FORMAT_ALPHA, 72, 72));
    ImagePtr turned(source->GetTransformed(3, QRectF(0, 0, 1, 1)));
    EXPECT_TRUE(turned->HasAlpha());
    EXPECT_EQ(std::vector<uchar>(turned->GetBytes(), turned->GetBytes() + 4), pixels);
}

// The ray tracers sample the original picture through BuildTextureTransformationMatrix, the GL
// view samples GetTransformed: both must show the same texel at every surface point.
TEST(ImageTransform, AgreesWithTheTextureMatrixOfTheTracers)
{
    const int w = 4, h = 4;
    ImagePtr source(LetterImage(kGrid));
    // The edges are multiples of a quarter and so fall on pixel borders of the 4x4 grid; rounding
    // of the crop cannot make the two ways differ.
    const QRectF crops[] = {QRectF(0, 0, 1, 1), QRectF(0.25, 0, 0.75, 0.5), QRectF(0, 0.25, 0.5, 0.75)};
    for (const QRectF& crop : crops) {
        for (int code = 0; code <= 5; ++code) {
            SCOPED_TRACE(testing::Message() << "code " << code << " crop " << crop.x() << "," << crop.y()
                                            << "," << crop.width() << "," << crop.height());
            ImagePtr turned(source->GetTransformed(code, crop));
            Matrix2 m = BuildTextureTransformationMatrix(code, crop);
            std::vector<std::string> letters = Letters(turned.get());
            for (int y = 0; y < turned->GetHeight(); ++y) {
                for (int x = 0; x < turned->GetWidth(); ++x) {
                    // Samples at pixel centres, away from the borders where a tiny float error
                    // would make floor pick the neighbour. With code 0 and the second crop the
                    // result is 3 wide: pixel 0 has u = 0.1667, which maps to 0.25 + 0.75 · 0.1667
                    // = 0.375, and 0.375 · 4 = 1.5 is column 1, the letter b.
                    TVec2<float> uv{(x + 0.5f) / turned->GetWidth(), (y + 0.5f) / turned->GetHeight()};
                    TVec2<float> original = Matrix2::TransformPoint(uv, m);
                    int sx = int(std::floor(original.x * w));
                    int sy = int(std::floor(original.y * h));
                    // Must stop the test, because sx and sy index the grid next.
                    ASSERT_TRUE(sx >= 0 && sx < w && sy >= 0 && sy < h);
                    EXPECT_EQ(letters[y][x], kGrid[sy][sx]) << "at " << x << "," << y;
                }
            }
        }
    }
}
