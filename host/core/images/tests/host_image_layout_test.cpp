/*
 * Checks the memory layout that HostImage promises to users of its raw pointers: packed BGRA rows,
 * top first, as bytes or as floats. Most cases go in through ImageManager::CreateImage and compare
 * the buffer that comes back; the float cases build a HostImage directly, as the manager's
 * creation call takes only bytes. The rest covers copying, resolution, refused arguments and
 * conversion between the two kinds.
 */
#include "test_images.h"

#include <vorta/Exceptions.h>

#include <gtest/gtest.h>

#include <QImage>

// Pixels handed to CreateImage come back from GetBytes as B, G, R, A, rows packed top first,
// and read as the same colours through QImage's ARGB32 words.
TEST(HostImageLayout, CreateImageKeepsBgraBytesAndAlpha)
{
    ImageManager manager;
    // Sixteen different values, so a swapped channel, pixel or row shows up in the comparison.
    std::vector<uchar> pixels = Bgra({10, 20, 30, 40, 50, 60, 70, 80, //
                                      90, 100, 110, 120, 130, 140, 150, 160});
    ImagePtr image(manager.CreateImage(QSize(2, 2), pixels.data(), IMAGE_FORMAT_ALPHA, 72, 72));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 2);
    EXPECT_EQ(image->GetHeight(), 2);
    EXPECT_EQ(image->GetSize(), QSizeF(2, 2));
    EXPECT_FALSE(image->IsFloat());
    EXPECT_TRUE(image->HasAlpha());
    // A picture offers one kind of buffer: the pointer for the other kind is null.
    EXPECT_EQ(image->GetFloats(), nullptr);
    ASSERT_NE(image->GetBytes(), nullptr);
    EXPECT_EQ(std::vector<uchar>(image->GetBytes(), image->GetBytes() + 16), pixels);

    QImage q = static_cast<HostImage*>(image.get())->ToQImage();
    // qRgba takes red first, so the stored bytes 10, 20, 30, 40 read as red 30, green 20, blue 10,
    // alpha 40.
    EXPECT_EQ(q.pixel(0, 0), qRgba(30, 20, 10, 40));
    EXPECT_EQ(q.pixel(1, 0), qRgba(70, 60, 50, 80));
    EXPECT_EQ(q.pixel(0, 1), qRgba(110, 100, 90, 120));
    EXPECT_EQ(q.pixel(1, 1), qRgba(150, 140, 130, 160));
}

// The alpha values 0, 77 and 200 all become 255, while the colours stay as given: they are not
// multiplied by the alpha that is dropped.
TEST(HostImageLayout, OpaqueFormatForcesAlpha255)
{
    ImageManager manager;
    std::vector<uchar> pixels = Bgra({1, 2, 3, 0, 4, 5, 6, 77, 7, 8, 9, 200});
    ImagePtr image(manager.CreateImage(QSize(3, 1), pixels.data(), IMAGE_FORMAT_OPAQUE, 72, 72));
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->HasAlpha());
    std::vector<uchar> expected = Bgra({1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255});
    EXPECT_EQ(std::vector<uchar>(image->GetBytes(), image->GetBytes() + 12), expected);
}

// Rows of an odd width are packed: row 1 starts right after the 3 pixels of row 0.
TEST(HostImageLayout, RowsArePackedForOddWidths)
{
    ImageManager manager;
    // 36 bytes holding 0 to 35, so row 1 must start with the value 12 and any padding between rows
    // would shift the rest.
    std::vector<uchar> pixels(3 * 3 * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uchar(i);
    ImagePtr image(manager.CreateImage(QSize(3, 3), pixels.data(), IMAGE_FORMAT_ALPHA, 72, 72));
    ASSERT_TRUE(image);
    EXPECT_EQ(std::vector<uchar>(image->GetBytes(), image->GetBytes() + pixels.size()), pixels);
}

// The caller may change or free its buffer once CreateImage has returned.
TEST(HostImageLayout, CreateImageCopiesThePixels)
{
    ImageManager manager;
    std::vector<uchar> pixels = Bgra({1, 2, 3, 4});
    ImagePtr image(manager.CreateImage(QSize(1, 1), pixels.data(), IMAGE_FORMAT_ALPHA, 72, 72));
    // Changes the source only after creation; a picture that merely pointed at the buffer would
    // now show 99.
    pixels[0] = 99;
    EXPECT_EQ(image->GetBytes()[0], 1);
}

// Different values for the two axes reveal a swap. Zero and negative resolutions are not refused
// but replaced by 72.
TEST(HostImageLayout, CreateImageStoresTheResolution)
{
    ImageManager manager;
    std::vector<uchar> pixels = Bgra({1, 2, 3, 4});
    ImagePtr image(manager.CreateImage(QSize(1, 1), pixels.data(), IMAGE_FORMAT_ALPHA, 300, 150));
    auto* host = static_cast<HostImage*>(image.get());
    EXPECT_DOUBLE_EQ(host->GetDpiX(), 300);
    EXPECT_DOUBLE_EQ(host->GetDpiY(), 150);
    ImagePtr fallback(manager.CreateImage(QSize(1, 1), pixels.data(), IMAGE_FORMAT_ALPHA, 0, -5));
    EXPECT_DOUBLE_EQ(static_cast<HostImage*>(fallback.get())->GetDpiX(), 72);
    EXPECT_DOUBLE_EQ(static_cast<HostImage*>(fallback.get())->GetDpiY(), 72);
}

// Formats 1 and 4 lie just outside the accepted 2 and 3. The sizes cover an empty side, a negative
// side and sides above the limit of 65535.
TEST(HostImageLayout, CreateImageRefusesBadArguments)
{
    ImageManager manager;
    std::vector<uchar> pixels(16);
    EXPECT_THROW(manager.CreateImage(QSize(2, 2), pixels.data(), 1, 72, 72), InvalidParameterException);
    EXPECT_THROW(manager.CreateImage(QSize(2, 2), pixels.data(), 4, 72, 72), InvalidParameterException);
    EXPECT_THROW(manager.CreateImage(QSize(0, 2), pixels.data(), IMAGE_FORMAT_ALPHA, 72, 72),
                 InvalidParameterException);
    EXPECT_THROW(manager.CreateImage(QSize(2, -1), pixels.data(), IMAGE_FORMAT_ALPHA, 72, 72),
                 InvalidParameterException);
    // Null pixels are allowed in themselves, so here it is the size that causes the exception.
    EXPECT_THROW(manager.CreateImage(QSize(100000, 100000), nullptr, IMAGE_FORMAT_ALPHA, 72, 72),
                 InvalidParameterException);
}

// Without source pixels the buffer is zeroed, and the opaque format then still forces alpha to
// 255.
TEST(HostImageLayout, NullPixelsGiveBlack)
{
    ImageManager manager;
    ImagePtr alpha(manager.CreateImage(QSize(1, 1), nullptr, IMAGE_FORMAT_ALPHA, 72, 72));
    EXPECT_EQ(std::vector<uchar>(alpha->GetBytes(), alpha->GetBytes() + 4), Bgra({0, 0, 0, 0}));
    ImagePtr opaque(manager.CreateImage(QSize(1, 1), nullptr, IMAGE_FORMAT_OPAQUE, 72, 72));
    EXPECT_EQ(std::vector<uchar>(opaque->GetBytes(), opaque->GetBytes() + 4), Bgra({0, 0, 0, 255}));
}

// Values outside 0..1 come back unclamped. The alpha of 0.5 is kept as well, although the picture
// is created as opaque.
TEST(HostImageLayout, FloatImageKeepsFloatsInBgraOrder)
{
    std::vector<float> floats = {0.25f, 0.5f, 1.5f, 1.0f, -1.0f, 2.0f, 0.0f, 0.5f};
    ImagePtr image(HostImage::FromFloats(2, 1, floats, false));
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->IsFloat());
    EXPECT_EQ(image->GetBytes(), nullptr);
    EXPECT_EQ(std::vector<float>(image->GetFloats(), image->GetFloats() + 8), floats);
    // A 2 x 2 picture needs 2 * 2 * 4 = 16 floats and only 8 are given.
    EXPECT_EQ(HostImage::FromFloats(2, 2, floats, false), nullptr); // buffer too short
}

// GetConverted(false) and Convert(0) give 8-bit pixels with the float values clamped to 0..1;
// GetConverted(true) keeps a float picture float.
TEST(HostImageLayout, ConversionsOfAFloatImage)
{
    std::vector<float> floats = {0.25f, 0.5f, 1.5f, 1.0f, -1.0f, 2.0f, 0.0f, 0.5f};
    ImagePtr image(HostImage::FromFloats(2, 1, floats, true));

    ImagePtr keep(image->GetConverted(true));
    ASSERT_TRUE(keep);
    // Even when nothing has to change, the result is a separate object, so both pointers can own
    // their picture.
    EXPECT_NE(keep.get(), image.get());
    EXPECT_TRUE(keep->IsFloat());
    EXPECT_TRUE(keep->HasAlpha());
    EXPECT_EQ(std::vector<float>(keep->GetFloats(), keep->GetFloats() + 8), floats);

    // 0.25 -> 64 (63.75 rounded), 0.5 -> 128, above 1 -> 255, below 0 -> 0.
    std::vector<uchar> expected = Bgra({64, 128, 255, 255, 0, 255, 0, 128});
    // Both calls must agree on the same bytes. Alpha is scaled like the colours, so 0.5 becomes
    // 128 there too.
    for (IImage* converted : {image->GetConverted(false), image->Convert(0)}) {
        ImagePtr owned(converted);
        ASSERT_TRUE(owned);
        EXPECT_FALSE(owned->IsFloat());
        EXPECT_TRUE(owned->HasAlpha());
        EXPECT_EQ(std::vector<uchar>(owned->GetBytes(), owned->GetBytes() + 8), expected);
    }
    // The argument 1 gives null here, so callers of Convert have to check the result.
    EXPECT_EQ(image->Convert(1), nullptr);
}

// Asking to keep floats does not turn bytes into floats: with either argument the result is an
// 8-bit picture with equal bytes, alpha included.
TEST(HostImageLayout, ConvertingAnEightBitImageKeepsItsBytes)
{
    ImageManager manager;
    std::vector<uchar> pixels = Bgra({1, 2, 3, 4, 5, 6, 7, 8});
    ImagePtr image(manager.CreateImage(QSize(2, 1), pixels.data(), IMAGE_FORMAT_ALPHA, 72, 72));
    for (bool keepFloat : {false, true}) {
        ImagePtr converted(image->GetConverted(keepFloat));
        EXPECT_FALSE(converted->IsFloat());
        EXPECT_EQ(std::vector<uchar>(converted->GetBytes(), converted->GetBytes() + 8), pixels);
    }
}
