// The scripted uploader: created through the host's registry, records uploads and PIN codes,
// throws the scripted PIN error.
#include <vortatest/fake_uploader.h>
#include <vortatest/test_host.h>

#include <vorta/Exceptions.h>

#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(FakeUploader, IsCreatedThroughTheRegistryAndRecords)
{
    TestHost host;
    FakeUploader::ResetCreated();
    RegisterFakeUploader(host.Context()->Uploaders(), QStringLiteral("Fake service"));
    IUploadersRegistry* registry = host.Context()->Uploaders();
    ASSERT_EQ(registry->Count(), 1);
    EXPECT_EQ(registry->Name(0), "Fake service");
    EXPECT_FALSE(registry->Icon(0).isNull());

    std::unique_ptr<IUploader> uploader(registry->CreateUploader(0));
    ASSERT_TRUE(uploader);
    ASSERT_EQ(FakeUploader::Created().size(), 1);
    FakeUploader* fake = FakeUploader::Created().at(0);
    EXPECT_EQ(fake, uploader.get());
    uploader->Upload("bytes", QStringLiteral("image/png"), QStringLiteral("hello"));
    ASSERT_EQ(fake->uploads.size(), 1u);
    EXPECT_EQ(fake->uploads[0].data, QByteArray("bytes"));
    EXPECT_EQ(fake->uploads[0].mime, "image/png");
    EXPECT_EQ(fake->uploads[0].message, "hello");

    uploader.reset();
    EXPECT_TRUE(FakeUploader::Created().at(0).isNull());
    FakeUploader::ResetCreated();
}

TEST(FakeUploader, SetPinThrowsOnlyWhenTold)
{
    FakeUploader uploader;
    uploader.SetPin(QStringLiteral("1234"));
    FakeUploader::pinError = QStringLiteral("Not implement");
    EXPECT_THROW(uploader.SetPin(QStringLiteral("5678")), Exception);
    FakeUploader::pinError.clear();
    EXPECT_EQ(uploader.pins, (QStringList{"1234", "5678"}));
    FakeUploader::ResetCreated();
}

} // namespace
