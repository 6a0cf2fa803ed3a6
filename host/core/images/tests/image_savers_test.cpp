/*
 * Saves small pictures through the savers that an ImageManager hands out and checks the bytes or
 * the picture read back from them. Most tests follow one path: CreateImage, SaveWith,
 * LoadImageFromData, then a comparison through Pixels and Dpi. TIFF output is instead taken apart
 * by TiffTags, so the encoder is judged by the tags and strip bytes it wrote, without a decoder in
 * between. The PNG, BMP and TIFF tests share kPixels, whose colours differ from pixel to pixel, so
 * a swapped channel or row shows up.
 */
#include "test_images.h"

#include <gtest/gtest.h>

#include <QImageReader>
#include <QtEndian>
#include <map>
#include <memory>

namespace {

// The density getters are reached through HostImage, and the static_cast does no check, so the
// argument must be a non-null HostImage. The tests assert that loading worked before they call
// this.
double Dpi(const IImage* image, bool y = false)
{
    auto* host = static_cast<const HostImage*>(image);
    return y ? host->GetDpiY() : host->GetDpiX();
}

// Reads width * height * 4 bytes in one go, which relies on rows lying end to end without padding.
// The result is a copy, so it stays valid after the picture is released.
std::vector<uchar> Pixels(const IImage* image)
{
    return std::vector<uchar>(image->GetBytes(),
                              image->GetBytes() + image->GetWidth() * image->GetHeight() * 4);
}

// A missing saver is recorded with EXPECT because gtest's ASSERT macros work only in functions
// returning void. The test then goes on with an empty array, and the caller's own checks on the
// file fail next.
QByteArray SaveWith(ImageManager& manager, const QString& mime, IImage* image)
{
    std::unique_ptr<IImageSaver> saver(manager.CreateSaver(mime));
    EXPECT_TRUE(saver) << mime.toStdString();
    return saver ? saver->Save(image) : QByteArray();
}

// 3x2 picture with distinct colours and alpha values.
const std::vector<uchar> kPixels = Bgra({10, 20, 30, 255, 40,  50,  60,  200, 70, 80, 90, 100, //
                                         1,  2,  3,  4,   250, 251, 252, 253, 0,  0,  0,  0});

} // namespace

TEST(ImageSavers, FormatsInTheHostsOrder)
{
    ImageManager manager;
    QList<ImageSavingFormat> formats = manager.GetSavingFormats();
    // Stops the test on a wrong count, since the loop below indexes both lists up to 3.
    ASSERT_EQ(formats.size(), 4);
    const char* expected[4][3] = {{"image/png", "PNG Image", "png"},
                                  {"image/jpeg", "JPEG Image", "jpg"},
                                  {"image/tiff", "TIFF Image", "tif"},
                                  {"image/bmp", "BMP Image", "bmp"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(formats[i].mime, expected[i][0]);
        EXPECT_EQ(formats[i].name, expected[i][1]);
        EXPECT_EQ(formats[i].ext, expected[i][2]);
        std::unique_ptr<IImageSaver> saver(manager.CreateSaver(formats[i]));
        EXPECT_TRUE(saver);
    }
}

TEST(ImageSavers, SaverByMimeIgnoresCase)
{
    ImageManager manager;
    std::unique_ptr<IImageSaver> upper(manager.CreateSaver("IMAGE/PNG"));
    EXPECT_TRUE(upper);
    // An unknown or empty type gives a null pointer, so there is nothing to own or delete here.
    EXPECT_EQ(manager.CreateSaver("image/gif"), nullptr);
    EXPECT_EQ(manager.CreateSaver(""), nullptr);
    std::unique_ptr<IImageSaver> saver(manager.CreateSaver("image/png"));
    // Saving a null picture must give an empty array.
    EXPECT_TRUE(saver->Save(nullptr).isEmpty());
}

TEST(ImageSavers, PngRoundTripKeepsPixelsAlphaAndResolution)
{
    ImageManager manager;
    // The two densities differ on purpose: if the saver or the loader mixed up the axes, the
    // checks at the end would fail.
    ImagePtr image(manager.CreateImage(QSize(3, 2), kPixels.data(), IMAGE_FORMAT_ALPHA, 300, 150));
    QByteArray file = SaveWith(manager, "image/png", image.get());
    ASSERT_TRUE(file.startsWith("\x89PNG"));
    ImagePtr back(manager.LoadImageFromData(file));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->HasAlpha());
    EXPECT_EQ(Pixels(back.get()), kPixels);
    // PNG keeps whole pixels per metre: 300 dpi is 11811 /m, 11811 · 0.0254 = 299.9994 dpi;
    // 150 dpi is 5905.5 /m, stored as 5906, 150.0124 dpi.
    EXPECT_NEAR(Dpi(back.get()), 299.9994, 1e-4);
    EXPECT_NEAR(Dpi(back.get(), true), 150.0124, 1e-4);
}

TEST(ImageSavers, BmpRoundTripOfAnOpaquePicture)
{
    ImageManager manager;
    ImagePtr image(manager.CreateImage(QSize(3, 2), kPixels.data(), IMAGE_FORMAT_OPAQUE, 96, 96));
    QByteArray file = SaveWith(manager, "image/bmp", image.get());
    ASSERT_TRUE(file.startsWith("BM"));
    ImagePtr back(manager.LoadImageFromData(file));
    ASSERT_TRUE(back);
    // The picture is created as opaque although kPixels has alpha bytes below 255, so the
    // comparison is with what the created picture holds and not with the input.
    EXPECT_EQ(Pixels(back.get()), Pixels(image.get()));
    // 96 / 0.0254 = 3779.53, stored as 3780, which reads back as 96.012 dpi.
    EXPECT_NEAR(Dpi(back.get()), 3780 * 0.0254, 1e-9); // 96 dpi in whole pixels per metre
}

// JPEG is lossy: a flat colour comes back within a few levels, the density in dots per inch
// exactly.
TEST(ImageSavers, JpegKeepsSizeColourAndResolution)
{
    ImageManager manager;
    std::vector<uchar> flat;
    for (int i = 0; i < 16 * 16; ++i)
        flat.insert(flat.end(), {40, 120, 200, 255});
    ImagePtr image(manager.CreateImage(QSize(16, 16), flat.data(), IMAGE_FORMAT_OPAQUE, 150, 150));
    QByteArray file = SaveWith(manager, "image/jpeg", image.get());
    ImagePtr back(manager.LoadImageFromData(file));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetWidth(), 16);
    EXPECT_EQ(back->GetHeight(), 16);
    std::vector<uchar> pixels = Pixels(back.get());
    // Pixel 100 of a 16 wide picture is column 4 of row 6, since 100 = 6 * 16 + 4. The three bytes
    // are blue, green and red.
    EXPECT_NEAR(pixels[4 * 100 + 0], 40, 3);
    EXPECT_NEAR(pixels[4 * 100 + 1], 120, 3);
    EXPECT_NEAR(pixels[4 * 100 + 2], 200, 3);
    EXPECT_DOUBLE_EQ(Dpi(back.get()), 150);
}

namespace {

// Just enough of a TIFF reader to check what the encoder wrote: tags of the first IFD.
struct TiffTags
{
    // Looking up an absent tag with [] gives an empty list, so a comparison fails without an
    // exception. It also inserts the tag, which is why absence is tested with count().
    std::map<int, std::vector<quint32>> values;
    QByteArray data;

    // Offsets count from the start of the file, as those stored in a TIFF do. The data must be a
    // complete little-endian file.
    quint16 U16(int offset) const { return qFromLittleEndian<quint16>(data.constData() + offset); }
    quint32 U32(int offset) const { return qFromLittleEndian<quint32>(data.constData() + offset); }

    // Bytes 4 to 7 hold the position of the directory. It starts with a 2-byte entry count,
    // followed by 12-byte entries: tag, type, number of values, and a last field that is either
    // the value or its position.
    explicit TiffTags(const QByteArray& bytes) : data(bytes)
    {
        int ifd = int(U32(4));
        int count = U16(ifd);
        for (int i = 0; i < count; ++i) {
            int entry = ifd + 2 + 12 * i;
            int tag = U16(entry), type = U16(entry + 2);
            quint32 n = U32(entry + 4);
            int size = type == 3 ? 2 : type == 5 ? 8 : 4; // SHORT, RATIONAL, LONG
            // Values that fit in four bytes sit in the entry itself. One SHORT takes 2 bytes and
            // is read at entry + 8; four SHORTs take 8 bytes, so the field holds the offset where
            // they start.
            int at = n * size <= 4 ? entry + 8 : int(U32(entry + 8));
            std::vector<quint32> v;
            if (type == 5) {
                // Just the first fraction is kept, as numerator and denominator, which Rational
                // divides.
                v = {U32(at), U32(at + 4)};
            } else {
                for (quint32 k = 0; k < n; ++k)
                    v.push_back(size == 2 ? U16(at + 2 * k) : U32(at + 4 * k));
            }
            values[tag] = v;
        }
    }
    double Rational(int tag) const { return double(values.at(tag)[0]) / values.at(tag)[1]; }
};

} // namespace

TEST(ImageSavers, TiffHoldsRgbaStripAndResolution)
{
    ImageManager manager;
    ImagePtr image(manager.CreateImage(QSize(3, 2), kPixels.data(), IMAGE_FORMAT_ALPHA, 300, 72));
    QByteArray file = SaveWith(manager, "image/tiff", image.get());
    // The length is passed because the signature ends in a zero byte, which a plain C string would
    // drop.
    ASSERT_TRUE(file.startsWith(QByteArray("II*\0", 4)));
    TiffTags tiff(file);
    // In tag order: width, height, bits per sample, compression (1 is none), colour model (2 is
    // RGB), samples per pixel, resolution unit (2 is inch) and the kind of extra sample (2 is
    // alpha not multiplied into the colours).
    EXPECT_EQ(tiff.values[256], std::vector<quint32>{3});
    EXPECT_EQ(tiff.values[257], std::vector<quint32>{2});
    EXPECT_EQ(tiff.values[258], (std::vector<quint32>{8, 8, 8, 8}));
    EXPECT_EQ(tiff.values[259], std::vector<quint32>{1});
    EXPECT_EQ(tiff.values[262], std::vector<quint32>{2});
    EXPECT_EQ(tiff.values[277], std::vector<quint32>{4});
    EXPECT_EQ(tiff.values[296], std::vector<quint32>{2});
    EXPECT_EQ(tiff.values[338], std::vector<quint32>{2});
    EXPECT_DOUBLE_EQ(tiff.Rational(282), 300.0);
    EXPECT_DOUBLE_EQ(tiff.Rational(283), 72.0);
    // An ASSERT, because the copy below takes exactly these 24 bytes.
    ASSERT_EQ(tiff.values[279], std::vector<quint32>{3 * 2 * 4});
    // The strip holds R, G, B, A per pixel.
    int strip = int(tiff.values[273][0]);
    std::vector<uchar> rgba(file.constData() + strip, file.constData() + strip + 24);
    // The source is B, G, R, A, so bytes 0 and 2 of each pixel change places: 10, 20, 30, 255 is
    // expected as 30, 20, 10, 255.
    std::vector<uchar> expected;
    for (size_t i = 0; i < kPixels.size(); i += 4)
        expected.insert(expected.end(), {kPixels[i + 2], kPixels[i + 1], kPixels[i], kPixels[i + 3]});
    EXPECT_EQ(rgba, expected);
}

TEST(ImageSavers, TiffOfAnOpaquePictureHasThreeSamples)
{
    ImageManager manager;
    ImagePtr image(manager.CreateImage(QSize(3, 2), kPixels.data(), IMAGE_FORMAT_OPAQUE, 72, 72));
    TiffTags tiff(SaveWith(manager, "image/tiff", image.get()));
    EXPECT_EQ(tiff.values[277], std::vector<quint32>{3});
    EXPECT_EQ(tiff.values[258], (std::vector<quint32>{8, 8, 8}));
    EXPECT_EQ(tiff.values.count(338), 0u);
    // Without alpha a pixel takes 3 bytes, so the strip shrinks from 24 to 18 bytes and pixel 1
    // starts at byte 3.
    EXPECT_EQ(tiff.values[279], std::vector<quint32>{3 * 2 * 3});
    int strip = int(tiff.values[273][0]);
    EXPECT_EQ(uchar(tiff.data[strip]), 30);     // red of pixel 0
    EXPECT_EQ(uchar(tiff.data[strip + 3]), 60); // red of pixel 1
}

// A float picture is saved with its values clamped to 0..1.
TEST(ImageSavers, FloatPictureIsClampedWhenSaved)
{
    ImageManager manager;
    ImagePtr image(
        HostImage::FromFloats(2, 1, {0.5f, 1.5f, -0.25f, 1.0f, 0.0f, 0.25f, 1.0f, 1.0f}, false, 200, 200));
    ImagePtr back(manager.LoadImageFromData(SaveWith(manager, "image/png", image.get())));
    ASSERT_TRUE(back);
    // 0.5 · 255 = 127.5 is stored as 128 and 0.25 · 255 = 63.75 as 64, while 1.5 ends at 255 and
    // -0.25 at 0.
    EXPECT_EQ(Pixels(back.get()), Bgra({128, 255, 0, 255, 0, 64, 255, 255}));
    // 200 dpi is 7874.02 pixels per metre, stored as 7874.
    EXPECT_NEAR(Dpi(back.get()), 7874 * 0.0254, 1e-9);
}
