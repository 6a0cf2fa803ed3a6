/*
 * Feeds hand-made Radiance files to DecodeRadiance and compares the floats it produces. Header and
 * Bytes build a file from a text part and raw scanline bytes, and Rgba reads a pixel back in the
 * file's channel order, because the decoded buffer is B, G, R, A. Good files cover flat,
 * run-length and old repeat coding and the row and column directions. Damaged ones must leave an
 * empty image and an error text. Some files also go through ImageManager to check the picture, or
 * the null, that a caller gets.
 */
#include "test_images.h"

#include <images/radiance_decoder.h>

#include <gtest/gtest.h>

#include <random>

namespace {

// The empty line ends the header, the resolution line follows, and pixel data starts right after
// its line break.
QByteArray Header(const char* resolution)
{
    return QByteArray("#?RADIANCE\n# made by hand\nFORMAT=32-bit_rle_rgbe\nEXPOSURE=1.0\n\n") + resolution +
           "\n";
}

// Appending byte by byte keeps zeros, at which a string literal would end. The cast through uchar
// keeps the bit pattern of values above 127.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(uchar(v)));
    return out;
}

// One pixel of the decoded float buffer as (R, G, B, A).
std::vector<float> Rgba(const RadianceImage& image, int x, int y)
{
    // Row 0 is the top row. Blue is stored first, so indices 2, 1, 0 bring the colour back to R,
    // G, B.
    const float* p = &image.pixels[(size_t(y) * image.width + x) * 4];
    return {p[2], p[1], p[0], p[3]};
}

// 8x1, run-length encoded: red a run of eight 128s, green eight literals, blue a run of four
// zeros and four 255s, exponent a run of eight 129 (scale 2^-7).
QByteArray RleFile()
{
    // The four start bytes are the marker 2, 2 and the width 0 · 256 + 8. Each channel then
    // follows on its own for the whole row. A count above 128 is a run of count - 128 copies of
    // the next byte, so 136 means eight; a smaller one says how many literal bytes follow.
    return Header("-Y 1 +X 8") + Bytes({2, 2, 0, 8}) + Bytes({136, 128}) +
           Bytes({8, 0, 16, 32, 48, 64, 80, 96, 112}) + Bytes({132, 0, 132, 255}) + Bytes({136, 129});
}

} // namespace

// Mantissas times 2^(e - 136): (128, 64, 32, 129) is (1, 0.5, 0.25); exponent 0 is black;
// (255, 128, 1, 128) is (255/256, 0.5, 1/256); (128, 128, 128, 136) is 128.
TEST(RadianceDecoder, FlatScanlines)
{
    QByteArray file = Header("-Y 2 +X 2") + Bytes({128, 64, 32, 129, 9, 9, 9, 0}) +
                      Bytes({255, 128, 1, 128, 128, 128, 128, 136});
    RadianceImage image;
    QString error;
    ASSERT_TRUE(DecodeRadiance(file, image, &error)) << error.toStdString();
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    // Exact comparison works because each value is a small integer divided or multiplied by a
    // power of two, which a float holds without rounding.
    EXPECT_EQ(Rgba(image, 0, 0), (std::vector<float>{1.0f, 0.5f, 0.25f, 1.0f}));
    EXPECT_EQ(Rgba(image, 1, 0), (std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(Rgba(image, 0, 1), (std::vector<float>{0.99609375f, 0.5f, 0.00390625f, 1.0f}));
    EXPECT_EQ(Rgba(image, 1, 1), (std::vector<float>{128.0f, 128.0f, 128.0f, 1.0f}));
}

TEST(RadianceDecoder, RunLengthScanline)
{
    RadianceImage image;
    QString error;
    ASSERT_TRUE(DecodeRadiance(RleFile(), image, &error)) << error.toStdString();
    ASSERT_EQ(image.width, 8);
    ASSERT_EQ(image.height, 1);
    for (int x = 0; x < 8; ++x) {
        SCOPED_TRACE(x);
        // Pixel 5, for example, has green 80 / 128 = 0.625 and blue 255 / 128 = 1.9921875.
        float blue = x < 4 ? 0.0f : 255.0f / 128.0f;
        EXPECT_EQ(Rgba(image, x, 0), (std::vector<float>{1.0f, x * 16 / 128.0f, blue, 1.0f}));
    }
}

// Two rows run-length encoded, stored bottom row first ("+Y"): memory gets the top row first.
TEST(RadianceDecoder, BottomUpRowsAreFlipped)
{
    QByteArray row0 = Bytes({2, 2, 0, 8, 136, 128, 136, 0, 136, 0, 136, 129}); // red 1.0
    QByteArray row1 = Bytes({2, 2, 0, 8, 136, 0, 136, 0, 136, 128, 136, 129}); // blue 1.0
    RadianceImage image;
    ASSERT_TRUE(DecodeRadiance(Header("+Y 2 +X 8") + row0 + row1, image));
    // The row stored second, the blue one, is the top of the picture, and the red one stored first
    // ends up at y = 1. Both rows are uniform, so column 3 stands for any column.
    EXPECT_EQ(Rgba(image, 3, 0), (std::vector<float>{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(Rgba(image, 3, 1), (std::vector<float>{1.0f, 0.0f, 0.0f, 1.0f}));
}

TEST(RadianceDecoder, RightToLeftColumnsAreMirrored)
{
    QByteArray file = Header("-Y 1 +X 2") + Bytes({128, 0, 0, 129, 0, 0, 128, 129});
    // With "-X" the first stored pixel is the rightmost, so red, stored first, is expected at x =
    // 1.
    file.replace("+X 2", "-X 2");
    RadianceImage image;
    ASSERT_TRUE(DecodeRadiance(file, image));
    EXPECT_EQ(Rgba(image, 0, 0), (std::vector<float>{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(Rgba(image, 1, 0), (std::vector<float>{1.0f, 0.0f, 0.0f, 1.0f}));
}

// The old repeat record (1, 1, 1, n) repeats the previous pixel n times; a second record in a
// row multiplies by 256.
TEST(RadianceDecoder, OldRepeatRecords)
{
    // One red pixel, three repeats of it and one green pixel fill the row exactly: 1 + 3 + 1 = 5.
    QByteArray file = Header("-Y 1 +X 5") + Bytes({128, 0, 0, 129, 1, 1, 1, 3, 0, 128, 0, 129});
    RadianceImage image;
    ASSERT_TRUE(DecodeRadiance(file, image));
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(Rgba(image, x, 0), (std::vector<float>{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(Rgba(image, 4, 0), (std::vector<float>{0.0f, 1.0f, 0.0f, 1.0f}));
}

TEST(RadianceDecoder, ManagerGivesFloatPictureInBgra)
{
    ImageManager manager;
    ImagePtr image(manager.LoadImageFromData(RleFile()));
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->IsFloat());
    EXPECT_FALSE(image->HasAlpha());
    EXPECT_EQ(image->GetWidth(), 8);
    // Pixel 5 lies in the second half of the row, where blue is 255, and its green byte is 5 · 16
    // = 80. Blue and red differ here, so a swapped order would be seen.
    const float* p = image->GetFloats() + 4 * 5; // pixel 5: B, G, R, A
    EXPECT_FLOAT_EQ(p[0], 255.0f / 128.0f);
    EXPECT_FLOAT_EQ(p[1], 80.0f / 128.0f);
    EXPECT_FLOAT_EQ(p[2], 1.0f);
    EXPECT_FLOAT_EQ(p[3], 1.0f);
}

namespace {

// A file that must be refused, with a name for the failure message.
struct DamagedCase
{
    const char* name;
    QByteArray data;
};

// Each case breaks one rule. Where scanline bytes follow a large size, they repeat the width,
// 0xea60 = 60000 and 0x0fa0 = 4000, so the marker itself agrees with the header. 30000 rows of
// 4000 pixels would need 1.92 GB as four floats each, for a file of a few bytes. The run code 137
// means nine pixels in a row of eight, and a repeat record at the very start has no previous pixel
// to copy.
std::vector<DamagedCase> DamagedFiles()
{
    QByteArray rle = RleFile();
    return {
        {"empty", QByteArray()},
        {"not radiance", QByteArray("P6\n2 2\n255\n")},
        {"header without end", QByteArray("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n")},
        {"no resolution line", QByteArray("#?RADIANCE\n\n")},
        {"xyze pixels",
         QByteArray("#?RADIANCE\nFORMAT=32-bit_rle_xyze\n\n-Y 1 +X 1\n") + Bytes({1, 1, 1, 1})},
        {"column order", Header("+X 1 -Y 1") + Bytes({1, 1, 1, 128})},
        {"zero width", Header("-Y 1 +X 0")},
        {"negative height", Header("-Y -3 +X 2")},
        {"not a number", Header("-Y two +X 2")},
        {"side too long", Header("-Y 1 +X 70000")},
        {"too many pixels", Header("-Y 60000 +X 60000") + Bytes({2, 2, 0xea, 0x60})},
        {"claims far more rows than it has", Header("-Y 30000 +X 4000") + Bytes({2, 2, 0x0f, 0xa0, 255, 1})},
        {"flat data ends early", Header("-Y 2 +X 2") + Bytes({128, 0, 0, 129, 128, 0, 0})},
        {"scanline width differs", Header("-Y 1 +X 8") + Bytes({2, 2, 0, 9, 137, 1})},
        {"run longer than the row", Header("-Y 1 +X 8") + Bytes({2, 2, 0, 8, 137, 1})},
        {"literal block longer than the row",
         Header("-Y 1 +X 8") + Bytes({2, 2, 0, 8, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9})},
        {"literal block of zero", Header("-Y 1 +X 8") + Bytes({2, 2, 0, 8, 0})},
        {"run-length data ends early", rle.left(rle.size() - 1)},
        {"repeat record first", Header("-Y 1 +X 2") + Bytes({1, 1, 1, 1, 128, 0, 0, 129})},
        {"repeat past the row", Header("-Y 1 +X 2") + Bytes({128, 0, 0, 129, 1, 1, 1, 5})},
    };
}

} // namespace

TEST(RadianceDecoder, DamagedFilesAreRefused)
{
    ImageManager manager;
    for (const DamagedCase& c : DamagedFiles()) {
        SCOPED_TRACE(c.name);
        // A fresh image and error text for each case, so nothing is carried over from the one
        // before.
        RadianceImage image;
        QString error;
        EXPECT_FALSE(DecodeRadiance(c.data, image, &error));
        EXPECT_FALSE(error.isEmpty());
        // A refused file must not leave a size or half-filled pixels behind, even if some rows
        // were decoded before the damage was met.
        EXPECT_EQ(image.width, 0);
        EXPECT_TRUE(image.pixels.empty());
        EXPECT_EQ(manager.LoadImageFromData(c.data), nullptr);
    }
}

// Every prefix of a good file is refused, and random damage never crashes the decoder.
TEST(RadianceDecoder, TruncatedAndScrambledFiles)
{
    QByteArray good = RleFile();
    // The longest prefix lacks one byte, the value of the exponent run, and must still be refused.
    for (int length = 0; length < good.size(); ++length) {
        RadianceImage image;
        EXPECT_FALSE(DecodeRadiance(good.left(length), image)) << "prefix of " << length << " bytes";
    }
    // Skipping the header of the one-row file leaves its scanline, which is put twice under a
    // header for two rows.
    QByteArray twoRows =
        Header("-Y 2 +X 8") + good.mid(Header("-Y 1 +X 8").size()) + good.mid(Header("-Y 1 +X 8").size());
    // The fixed seed gives the same damage in each run, so a failure can be repeated.
    std::mt19937 random(7);
    // Only bytes after the header are changed, so the size stays 8x2 and a file that still decodes
    // must give 8 · 2 · 4 = 64 floats.
    int headerSize = Header("-Y 2 +X 8").size();
    for (int round = 0; round < 2000; ++round) {
        QByteArray damaged = twoRows;
        for (int k = 0; k < 3; ++k)
            damaged[headerSize + int(random() % (damaged.size() - headerSize))] = char(random() % 256);
        RadianceImage image;
        // Either result is accepted, because a changed byte may be just another colour value,
        // while a changed count or marker breaks the row.
        if (DecodeRadiance(damaged, image)) {
            EXPECT_EQ(image.width, 8);
            EXPECT_EQ(image.pixels.size(), size_t(8 * 2 * 4));
        }
    }
}
