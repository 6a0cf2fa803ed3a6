#include "test_images.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <zlib.h>

namespace {

double DpiX(const IImage* image)
{
    return static_cast<const HostImage*>(image)->GetDpiX();
}

std::vector<uchar> Pixels(const IImage* image)
{
    return std::vector<uchar>(image->GetBytes(),
                              image->GetBytes() + image->GetWidth() * image->GetHeight() * 4);
}

} // namespace

// The resource holds red, green / blue, white at alpha 128 and states 11811 pixels a metre.
TEST(ImageLoading, PngResourceWithAlphaAndResolution)
{
    ImageManager manager;
    ImagePtr image(manager.LoadImage(":/imagetest/rgba_2x2_300dpi.png"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 2);
    EXPECT_EQ(image->GetHeight(), 2);
    EXPECT_TRUE(image->HasAlpha());
    EXPECT_EQ(Pixels(image.get()),
              Bgra({0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 128}));
    EXPECT_NEAR(DpiX(image.get()), 11811 * 0.0254, 1e-9);
}

// A file stating no resolution counts as 72 dpi, whatever default Qt would fill in.
TEST(ImageLoading, PngWithoutResolutionIs72Dpi)
{
    ImageManager manager;
    ImagePtr image(manager.LoadImage(":/imagetest/rgb_3x1.png"));
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->HasAlpha());
    EXPECT_EQ(Pixels(image.get()), Bgra({30, 20, 10, 255, 60, 50, 40, 255, 90, 80, 70, 255}));
    EXPECT_DOUBLE_EQ(DpiX(image.get()), 72.0);
    EXPECT_DOUBLE_EQ(static_cast<HostImage*>(image.get())->GetDpiY(), 72.0);
}

TEST(ImageLoading, RadianceResourceByContent)
{
    ImageManager manager;
    ImagePtr image(manager.LoadImage(":/imagetest/flat_2x1.hdr"));
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->IsFloat());
    const float* p = image->GetFloats();
    EXPECT_EQ(std::vector<float>(p, p + 8), (std::vector<float>{0.25f, 0.5f, 1.0f, 1.0f, 0, 0, 0, 1.0f}));
}

// The format comes from the bytes, not the name: a PNG saved as ".jpg" still loads.
TEST(ImageLoading, FormatFromContentAndFilesOnDisk)
{
    QTemporaryDir dir;
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    QString path = dir.filePath("misnamed.jpg");
    ASSERT_TRUE(picture.save(path, "PNG"));
    ImageManager manager;
    ImagePtr image(manager.LoadImage(path));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 4);
    EXPECT_EQ(Pixels(image.get())[0], 3);
}

TEST(ImageLoading, FailuresGiveNull)
{
    QTemporaryDir dir;
    ImageManager manager;
    EXPECT_EQ(manager.LoadImage(dir.filePath("missing.png")), nullptr);
    EXPECT_EQ(manager.LoadImage(dir.path()), nullptr); // a folder
    EXPECT_EQ(manager.LoadImage(":/imagetest/none.png"), nullptr);
    EXPECT_EQ(manager.LoadImageFromData(QByteArray()), nullptr);
    EXPECT_EQ(manager.LoadImageFromData(QByteArray("this is not a picture")), nullptr);

    // A PNG cut in the middle of its pixel data.
    QFile good(":/imagetest/rgba_2x2_300dpi.png");
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    QByteArray bytes = good.readAll();
    EXPECT_EQ(manager.LoadImageFromData(bytes.left(bytes.size() / 2)), nullptr);
}

// A well-formed PNG header that claims 20000 x 20000 pixels over a few bytes of data is refused.
TEST(ImageLoading, HugeClaimedSizeIsRefused)
{
    QFile good(":/imagetest/rgb_3x1.png");
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    QByteArray bytes = good.readAll();
    // IHDR data starts at offset 16: width, height as big-endian 32-bit numbers.
    auto put32 = [&bytes](int offset, quint32 v) {
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = char(v >> (24 - 8 * i));
    };
    put32(16, 20000);
    put32(20, 20000);
    // CRC over the type and data of IHDR.
    put32(29, quint32(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()) + 12, 17)));
    ImageManager manager;
    EXPECT_EQ(manager.LoadImageFromData(bytes), nullptr);
}

TEST(ImageLoading, LoadingSuffixesIncludeRadiance)
{
    ImageManager manager;
    QStringList suffixes = manager.GetLoadingSuffixes();
    EXPECT_TRUE(suffixes.contains("png"));
    EXPECT_TRUE(suffixes.contains("jpg"));
    EXPECT_TRUE(suffixes.contains("hdr"));
}

// The environment pictures libvorta carries decode as float pictures: brighter sky above the
// horizon than floor below it, and one bright key light in the upper half.
TEST(ImageLoading, TheHostsEnvironmentPicturesDecodeAsFloatPictures)
{
    struct Case
    {
        const char* path;
        int width;
        int height;
    } cases[] = {{":/textures/env1 med.hdr", 64, 32}, {":/textures/env1 high.hdr", 128, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ImageManager manager;
        ImagePtr image(manager.LoadImage(QString::fromLatin1(c.path)));
        ASSERT_TRUE(image);
        ASSERT_TRUE(image->IsFloat());
        EXPECT_EQ(image->GetWidth(), c.width);
        EXPECT_EQ(image->GetHeight(), c.height);
        const float* f = image->GetFloats();
        auto green = [&](int x, int y) { return f[(size_t(y) * c.width + x) * 4 + 1]; };
        EXPECT_GT(green(0, c.height / 4), green(0, c.height * 3 / 4));
        int brightestRow = 0;
        float brightest = 0.0f;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (green(x, y) > brightest) {
                    brightest = green(x, y);
                    brightestRow = y;
                }
        EXPECT_GT(brightest, 2.0f);
        EXPECT_LT(brightestRow, c.height / 2);
    }
}
