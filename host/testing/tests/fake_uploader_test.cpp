// The scripted uploader: created through the host's registry, records uploads and PIN codes,
// throws the scripted PIN error, and plays its scripted signals from the event loop.
#include <vortatest/fake_uploader.h>
#include <vortatest/test_host.h>

#include <vorta/Exceptions.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>
#include <memory>

namespace {

// Follows one uploader from registration through creation and use to deletion, checking that the
// registry hands out the same object that the fake lists as created.
TEST(FakeUploader, IsCreatedThroughTheRegistryAndRecords)
{
    TestHost host;
    // The list of created uploaders is static and shared by all tests, so it is emptied before
    // counting and again at the end.
    FakeUploader::ResetCreated();
    RegisterFakeUploader(host.Context()->Uploaders(), QStringLiteral("Fake service"));
    IUploadersRegistry* registry = host.Context()->Uploaders();
    ASSERT_EQ(registry->Count(), 1);
    EXPECT_EQ(registry->Name(0), "Fake service");
    EXPECT_FALSE(registry->Icon(0).isNull());

    // The caller owns the new uploader, so the unique_ptr deletes it.
    std::unique_ptr<IUploader> uploader(registry->CreateUploader(0));
    ASSERT_TRUE(uploader);
    // Checked with ASSERT because element 0 is read next.
    ASSERT_EQ(FakeUploader::Created().size(), 1);
    FakeUploader* fake = FakeUploader::Created().at(0);
    EXPECT_EQ(fake, uploader.get());
    uploader->Upload("bytes", QStringLiteral("image/png"), QStringLiteral("hello"));
    ASSERT_EQ(fake->uploads.size(), 1u);
    EXPECT_EQ(fake->uploads[0].data, QByteArray("bytes"));
    EXPECT_EQ(fake->uploads[0].mime, "image/png");
    EXPECT_EQ(fake->uploads[0].message, "hello");

    uploader.reset();
    // The entry stays in the list after deletion but reads as null, so a test can tell that an
    // uploader was destroyed.
    EXPECT_TRUE(FakeUploader::Created().at(0).isNull());
    FakeUploader::ResetCreated();
}

// The PIN is recorded even when the call throws, so both codes are expected in the list.
TEST(FakeUploader, SetPinThrowsOnlyWhenTold)
{
    FakeUploader uploader;
    uploader.SetPin(QStringLiteral("1234"));
    // The error text is static and affects every uploader, so it is cleared again right after the
    // one call that should throw.
    FakeUploader::pinError = QStringLiteral("Not implement");
    EXPECT_THROW(uploader.SetPin(QStringLiteral("5678")), Exception);
    FakeUploader::pinError.clear();
    EXPECT_EQ(uploader.pins, (QStringList{"1234", "5678"}));
    FakeUploader::ResetCreated();
}

// Every signal of an uploader as a line, in order. Outlives the uploaders it watches.
struct SignalLog
{
    void Watch(IUploader* uploader)
    {
        // The handlers hold a pointer to lines and have no context object, so they stay connected
        // for as long as the uploader lives. The log must therefore not be moved after Watch.
        QStringList* out = &lines;
        QObject::connect(uploader, &IUploader::progress,
                         [out](int p) { out->append(QStringLiteral("progress %1").arg(p)); });
        QObject::connect(uploader, &IUploader::done, [out](const QString& u) { out->append("done " + u); });
        QObject::connect(uploader, &IUploader::failed,
                         [out](const QString& m) { out->append("failed " + m); });
        QObject::connect(uploader, &IUploader::failedAuth, [out] { out->append("failedAuth"); });
        QObject::connect(uploader, &IUploader::requestSettings, [out] { out->append("requestSettings"); });
        QObject::connect(uploader, &IUploader::urlForPin,
                         [out](const QString& u) { out->append("urlForPin " + u); });
    }
    QStringList lines;
};

// Makes a fixed number of passes over the event loop, so events posted while one pass runs can be
// delivered in a later one. It does not wait for events that are not yet due.
void Settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Puts the default scripts back after a test that changed them.
class ScriptedUploads : public ::testing::Test
{
protected:
    // GoogleTest also runs this after a failed assertion, so a failing test cannot leave its
    // static scripts to the next one.
    void TearDown() override
    {
        FakeUploader::NextUploadScript() = {
            FakeUploadEvent::Done(QStringLiteral("https://example.invalid/fake"))};
        FakeUploader::NextPinScript().clear();
        FakeUploader::ResetCreated();
    }
};

TEST_F(ScriptedUploads, UploadReturnsAtOnceAndTheScriptArrivesInOrder)
{
    // Scripts are static, so this one is set before the upload that should play it.
    FakeUploader::NextUploadScript() = {FakeUploadEvent::Progress(10), FakeUploadEvent::Progress(60),
                                        FakeUploadEvent::Done(QStringLiteral("https://i.example/abc"))};
    // Declared before the uploader and so destroyed after it, which keeps the log valid for any
    // signal sent until then.
    SignalLog log;
    FakeUploader uploader;
    log.Watch(&uploader);
    uploader.Upload("PNG bytes", QStringLiteral("image/png"), QStringLiteral("My box"));
    // Nothing before the event loop runs.
    EXPECT_TRUE(log.lines.isEmpty());
    // One pending entry per scripted event: three now, and none once the loop has delivered them.
    EXPECT_EQ(uploader.Pending(), 3);
    Settle();
    EXPECT_EQ(log.lines, (QStringList{"progress 10", "progress 60", "done https://i.example/abc"}));
    EXPECT_EQ(uploader.Pending(), 0);
}

// Upload and SetPin play separate scripts. The first two lines of the log come from the upload and
// the last two from the PIN.
TEST_F(ScriptedUploads, EveryKindOfOutcomeCanBeScripted)
{
    FakeUploader::NextUploadScript() = {
        FakeUploadEvent::FailedAuth(),
        FakeUploadEvent::UrlForPin(QStringLiteral("https://auth.example/pin"))};
    FakeUploader::NextPinScript() = {FakeUploadEvent::RequestSettings(),
                                     FakeUploadEvent::Failed(QStringLiteral("Quota exceeded"))};
    SignalLog log;
    FakeUploader uploader;
    log.Watch(&uploader);
    uploader.Upload("x", QStringLiteral("image/png"), QString());
    // Lets the upload script finish before the PIN script starts, so the expected order is fixed.
    Settle();
    uploader.SetPin(QStringLiteral("1234"));
    Settle();
    EXPECT_EQ(uploader.pins, QStringList{"1234"});
    EXPECT_EQ(log.lines, (QStringList{"failedAuth", "urlForPin https://auth.example/pin", "requestSettings",
                                      "failed Quota exceeded"}));
}

// The handler deletes the uploader during the first of two events. The second must then be
// dropped, so done is never counted.
TEST_F(ScriptedUploads, AReceiverMayDeleteTheUploaderOnASignal)
{
    FakeUploader::NextUploadScript() = {FakeUploadEvent::Failed(QStringLiteral("No network")),
                                        FakeUploadEvent::Done(QStringLiteral("never"))};
    auto* uploader = new FakeUploader;
    int failures = 0;
    int dones = 0;
    QObject::connect(uploader, &IUploader::failed, [&failures, uploader](const QString&) {
        // Counted before the delete, so the handler uses nothing it captured once the sender is
        // gone.
        ++failures;
        delete uploader;
    });
    QObject::connect(uploader, &IUploader::done, [&dones](const QString&) { ++dones; });
    uploader->Upload("x", QStringLiteral("image/png"), QString());
    // Passes keep running after the deletion, which gives a wrongly kept second event the chance
    // to show up.
    Settle();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(dones, 0);
    ASSERT_EQ(FakeUploader::Created().size(), 1);
    EXPECT_TRUE(FakeUploader::Created().at(0).isNull());
}

} // namespace
