#include "test_images.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

IImage* MakeImage(ImageManager& manager)
{
    std::vector<uchar> pixels = Bgra({1, 2, 3, 4, 5, 6, 7, 8});
    return manager.CreateImage(QSize(2, 1), pixels.data(), IMAGE_FORMAT_ALPHA, 72, 72);
}

} // namespace

TEST(ImageReferenceCount, NewImageHasOneReferenceAndLastReleaseDeletes)
{
    ImageManager manager;
    int before = HostImage::LiveCount();
    IImage* image = MakeImage(manager);
    auto* host = static_cast<HostImage*>(image);
    EXPECT_EQ(host->RefCount(), 1);
    EXPECT_EQ(HostImage::LiveCount(), before + 1);
    image->AddRef();
    image->AddRef();
    EXPECT_EQ(host->RefCount(), 3);
    image->Release();
    image->Release();
    EXPECT_EQ(HostImage::LiveCount(), before + 1);
    image->Release();
    EXPECT_EQ(HostImage::LiveCount(), before);
}

// Each derived picture is a new image with its own single reference; releasing the source
// does not take it away.
TEST(ImageReferenceCount, DerivedImagesAreIndependent)
{
    ImageManager manager;
    int before = HostImage::LiveCount();
    IImage* source = MakeImage(manager);
    IImage* derived[] = {source->GetConverted(false), source->GetConverted(true), source->GetNormalMap(0.25f),
                         source->GetTransformed(1, QRectF(0, 0, 1, 1)), source->Convert(0)};
    EXPECT_EQ(HostImage::LiveCount(), before + 6);
    source->Release();
    EXPECT_EQ(HostImage::LiveCount(), before + 5);
    // A 2x1 picture turned clockwise is a 1x2 column with the same pixels in the same order.
    EXPECT_EQ(std::vector<uchar>(derived[3]->GetBytes(), derived[3]->GetBytes() + 8),
              Bgra({1, 2, 3, 4, 5, 6, 7, 8}));
    for (IImage* image : derived) {
        ASSERT_NE(image, nullptr);
        EXPECT_NE(image, source);
        EXPECT_EQ(static_cast<HostImage*>(image)->RefCount(), 1);
        image->Release();
    }
    EXPECT_EQ(HostImage::LiveCount(), before);
}

// The count is shared by renderer threads and the GUI thread: concurrent pairs of AddRef and
// Release must leave it where it was.
TEST(ImageReferenceCount, ConcurrentAddRefAndReleaseKeepTheCount)
{
    ImageManager manager;
    IImage* image = MakeImage(manager);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([image] {
            for (int i = 0; i < 20000; ++i) {
                image->AddRef();
                image->Release();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(static_cast<HostImage*>(image)->RefCount(), 1);
    image->Release();
}

// Derived pictures are made on worker threads too (normal maps during the tree build).
TEST(ImageReferenceCount, DerivedImagesFromManyThreads)
{
    ImageManager manager;
    int before = HostImage::LiveCount();
    IImage* image = MakeImage(manager);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([image] {
            for (int i = 0; i < 200; ++i) {
                IImage* normal = image->GetNormalMap(0.25f);
                IImage* turned = image->GetTransformed(2, QRectF(0, 0, 1, 1));
                normal->Release();
                turned->Release();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    image->Release();
    EXPECT_EQ(HostImage::LiveCount(), before);
}
