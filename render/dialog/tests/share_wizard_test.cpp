// The share wizard with a scripted uploader: choosing a service, the upload and its progress,
// the link, a failed upload, an authorisation by PIN, and the failures that must reach the user
// instead of leaving the wizard stuck.
#include "forwarding_context.h"
#include "panel_done.h"
#include "panel_holder.h"
#include "panel_share.h"
#include "rendersteps_fixture.h"
#include "share_steps.h"
#include "url_recorder.h"

#include <vortatest/fake_uploader.h>

#include <vorta/Images.h>
#include <vorta/Upload.h>
#include <vortaui/Widgets.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

namespace {

// Drives a PanelShare against the fake uploader. The usual path is Open, ChooseService and Upload,
// after which a test emits the uploader's signals and looks at the page that follows.
class ShareWizardTest : public RenderStepsTest
{
protected:
    void SetUp() override
    {
        RenderStepsTest::SetUp();
        // The fake uploader keeps its list, PIN error and scripts in static state that outlives a
        // test, so they are reset both before and after each one.
        FakeUploader::ResetCreated();
        FakeUploader::pinError.clear();
        // The tests emit the uploaders' answers themselves.
        savedUploadScript = FakeUploader::NextUploadScript();
        FakeUploader::NextUploadScript().clear();
        FakeUploader::NextPinScript().clear();
        // One pixel differs from the rest and sits in the corner (2, 1), so a picture that was
        // flipped or shifted on its way would be noticed.
        const QImage picture = [] {
            QImage p(3, 2, QImage::Format_ARGB32);
            p.fill(0xFF204060u);
            p.setPixel(2, 1, 0xFFFFFFFFu);
            return p;
        }();
        // The rows are handed over without a stride. This fits because a row of this format has no
        // padding: 3 pixels take 3 * 4 = 12 bytes. The reference received here is released in
        // TearDown.
        image = host->Context()->ImageManager()->CreateImage(picture.size(), picture.constBits(),
                                                             IMAGE_FORMAT_OPAQUE, 72, 72);
    }
    // The order matters: the panel uses the image and the host, so it goes first, then what it
    // left for deferred deletion, then the image, and the base class takes down the host last.
    void TearDown() override
    {
        panel.reset();
        FlushDeletes();
        if (image)
            image->Release();
        FakeUploader::ResetCreated();
        FakeUploader::pinError.clear();
        FakeUploader::NextUploadScript() = savedUploadScript;
        RenderStepsTest::TearDown();
    }

    // Replaces a panel left from an earlier call, so a loop starts each pass at the first page.
    // The new panel is built before the old one is destroyed.
    PanelShare* Open()
    {
        panel.reset(new PanelShare(ui, image, &shareButton));
        panel->show();
        return panel.get();
    }
    // Gives null when another kind of page is shown, so the same call serves as the check of where
    // the wizard stands and as access to that page.
    template <typename Step> Step* Current() const { return qobject_cast<Step*>(panel->CurrentStep()); }
    // Header texts of the page shown: title, instruction, counter.
    QStringList Header() const
    {
        QStringList texts;
        for (const char* name : {"title", "info", "step"})
            texts << panel->CurrentStep()->findChild<Label*>(QString::fromLatin1(name))->text();
        return texts;
    }
    // The pages the panel holds once deferred deletions have run.
    int PageCount() const
    {
        // A page that was replaced may still wait for its deletion, so this has to run before
        // counting. After it a result above 1 means that an old page was left behind.
        FlushDeletes();
        int pages = 0;
        for (QObject* child : panel->children())
            pages += child->inherits("StepOne") || child->inherits("StepTwo") ||
                     child->inherits("StepThree") || child->inherits("StepFour") ||
                     child->inherits("StepFive");
        return pages;
    }
    static QPushButton* ButtonNamed(QWidget* page, const char* name)
    {
        return page->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // The check returns only from this helper, not from the test, when there are too few services.
    // It keeps the index below within the list.
    void ChooseService(int index = 0)
    {
        QList<ElidedButton*> services =
            Current<StepOne>()->findChildren<ElidedButton*>(QStringLiteral("prov"));
        ASSERT_GT(services.size(), index);
        services[index]->click();
    }
    // Expects the message page to be shown. The upload starts inside the click, so its effects can
    // be checked as soon as this returns.
    void Upload(const QString& message)
    {
        StepTwo* step = Current<StepTwo>();
        ASSERT_TRUE(step);
        step->MessageEdit()->setPlainText(message);
        ButtonNamed(step, "upload")->click();
    }
    // Null both when no uploader was made and when the newest one has already been deleted,
    // because the list holds guarded pointers.
    FakeUploader* LastUploader() const
    {
        const auto created = FakeUploader::Created();
        return created.isEmpty() ? nullptr : created.last().data();
    }

    IImage* image = nullptr;
    QList<FakeUploadEvent> savedUploadScript;
    // Declared before the panel that keeps its address, so it is destroyed after it.
    QPushButton shareButton;
    std::unique_ptr<PanelShare> panel;
    UrlRecorder browser;
};

TEST_F(ShareWizardTest, WithoutServicesTheFirstPageHasOnlyItsHeader)
{
    Open();
    ASSERT_TRUE(Current<StepOne>());
    EXPECT_EQ(Header(), (QStringList{"Share Image", "Select service", "1 / 4"}));
    EXPECT_TRUE(Current<StepOne>()->findChildren<ElidedButton*>().isEmpty());
}

TEST_F(ShareWizardTest, ServiceButtonsShowElidedNamesAndCarryTheFullOne)
{
    RegisterFakeUploader(host->Context()->Uploaders(), QStringLiteral("Up"));
    const QString longName = QStringLiteral("A picture service with a very long name indeed");
    RegisterFakeUploader(host->Context()->Uploaders(), longName);
    Open();
    // The buttons come in the order of registration, so index 0 is the short name and index 1 the
    // long one.
    const QList<ElidedButton*> services =
        Current<StepOne>()->findChildren<ElidedButton*>(QStringLiteral("prov"));
    ASSERT_EQ(services.size(), 2);
    EXPECT_EQ(services[0]->ShownName(), "Up");
    EXPECT_NE(services[1]->ShownName(), longName);
    // U+2026 is the single ellipsis character that Qt puts at the end of a shortened text.
    EXPECT_TRUE(services[1]->ShownName().endsWith(QChar(0x2026)));
    // The width is measured in the button's own font, so the limit of 50 pixels holds whatever
    // font the test machine uses.
    EXPECT_LE(services[1]->fontMetrics().horizontalAdvance(services[1]->ShownName()), 50);
    EXPECT_EQ(services[1]->property("prov").toString(), longName);
    EXPECT_TRUE(services[1]->text().isEmpty());

    QSignalSpy chosen(Current<StepOne>(), &StepOne::targetProvider);
    services[1]->click();
    ASSERT_EQ(chosen.count(), 1);
    // The signal carries the full name, since the shortened one could not be looked up among the
    // services.
    EXPECT_EQ(chosen.at(0).at(0).toString(), longName);
}

TEST_F(ShareWizardTest, AnUploadRunsToItsLink)
{
    RegisterFakeUploader(host->Context()->Uploaders(), QStringLiteral("Fake service"));
    Open();
    ChooseService();
    ASSERT_TRUE(Current<StepTwo>());
    EXPECT_EQ(Header(), (QStringList{"Share", "Enter your message", "2 / 4"}));
    EXPECT_TRUE(Current<StepTwo>()->MessageEdit()->toPlainText().isEmpty());
    // The service page has been removed, not just hidden, once the message page has taken its
    // place.
    EXPECT_EQ(PageCount(), 1);
    FakeUploader* uploader = LastUploader();
    ASSERT_TRUE(uploader);
    // The panel keeps the uploader it made.
    EXPECT_EQ(uploader->parent(), panel.get());

    Upload(QStringLiteral("Our new box"));
    ASSERT_TRUE(Current<StepThree>());
    EXPECT_EQ(Header(), (QStringList{"Share", "Upload image", "3 / 4"}));
    EXPECT_EQ(Current<StepThree>()->UploadLabel()->text(), "Uploading... 0%");
    EXPECT_EQ(PageCount(), 1);
    ASSERT_EQ(uploader->uploads.size(), 1u);
    EXPECT_EQ(uploader->uploads[0].mime, "image/png");
    EXPECT_EQ(uploader->uploads[0].message, "Our new box");
    // The bytes are decoded again and compared by pixel. PNG loses nothing, so both the fill
    // colour and the single white pixel must survive.
    const QImage sent = QImage::fromData(uploader->uploads[0].data, "PNG");
    ASSERT_EQ(sent.size(), QSize(3, 2));
    EXPECT_EQ(sent.pixel(0, 0), 0xFF204060u);
    EXPECT_EQ(sent.pixel(2, 1), 0xFFFFFFFFu);

    // The signal is emitted in the panel's own thread, so the connected code has run when emit
    // returns and the label can be read at once.
    emit uploader->progress(40);
    EXPECT_EQ(Current<StepThree>()->UploadLabel()->text(), "Uploading... 40%");
    EXPECT_EQ(Current<StepThree>()->UploadBar()->value(), 40);

    emit uploader->done(QStringLiteral("https://i.example.com/abc.png"));
    StepFive* last = Current<StepFive>();
    ASSERT_TRUE(last);
    EXPECT_EQ(Header(), (QStringList{"Share", "Upload completed", "4 / 4"}));
    EXPECT_EQ(last->UrlButton()->text(), "https://i.example.com/abc.png");
    EXPECT_EQ(PageCount(), 1);

    ButtonNamed(last, "copy")->click();
    EXPECT_EQ(QApplication::clipboard()->text(QClipboard::Clipboard), "https://i.example.com/abc.png");
    last->UrlButton()->click();
    EXPECT_EQ(browser.opened, QStringList{"https://i.example.com/abc.png"});

    // Done reaches the share button once the click has been handled.
    QSignalSpy shareClicked(&shareButton, &QPushButton::clicked);
    last->DoneButton()->click();
    EXPECT_EQ(shareClicked.count(), 0);
    // The click on the share button is delivered by the event loop, so it arrives only after the
    // click on Done has ended. The share button can then remove the panel without deleting a page
    // whose button is still being handled.
    QCoreApplication::processEvents();
    EXPECT_EQ(shareClicked.count(), 1);
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST_F(ShareWizardTest, AnswersThatArriveFromTheEventLoopAreFollowed)
{
    RegisterFakeUploader(host->Context()->Uploaders(), QStringLiteral("Fake service"));
    // Has to be set before the upload that plays it. These answers come later through the event
    // loop, unlike those in the other tests, which are emitted by hand.
    FakeUploader::NextUploadScript() = {
        FakeUploadEvent::Progress(30), FakeUploadEvent::Progress(90),
        FakeUploadEvent::Done(QStringLiteral("https://i.example.com/late.png"))};
    Open();
    ChooseService();
    Upload(QStringLiteral("Async"));
    ASSERT_TRUE(Current<StepThree>());
    QStringList seen;
    // The condition is asked again and again while events are handled, and it notes the label each
    // time. The same text may be noted more than once, so the checks below look for entries and
    // not for an exact list.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (StepThree* upload = Current<StepThree>())
                seen << upload->UploadLabel()->text();
            return Current<StepFive>() != nullptr;
        },
        5000));
    EXPECT_TRUE(seen.contains("Uploading... 30%"));
    EXPECT_TRUE(seen.contains("Uploading... 90%"));
    EXPECT_EQ(Current<StepFive>()->UrlButton()->text(), "https://i.example.com/late.png");
    EXPECT_EQ(PageCount(), 1);
}

TEST_F(ShareWizardTest, AFailedUploadKeepsTheMessageAndTriesAFreshUploader)
{
    RegisterFakeUploader(host->Context()->Uploaders(), QStringLiteral("Fake service"));
    Open();
    ChooseService();
    Upload(QStringLiteral("Try this"));
    // A guarded pointer, because the test still has to ask about this uploader after the panel has
    // dropped it.
    QPointer<FakeUploader> first = LastUploader();
    emit first->failed(QStringLiteral("Network unreachable"));

    EXPECT_EQ(ui->messages, QStringList{"Network unreachable"});
    ASSERT_TRUE(Current<StepTwo>());
    EXPECT_EQ(Current<StepTwo>()->MessageEdit()->toPlainText(), "Try this");
    // The replacement is made as part of handling the failure, before the user presses upload
    // again.
    ASSERT_EQ(FakeUploader::Created().size(), 2);
    FakeUploader* second = LastUploader();
    EXPECT_NE(second, first.data());
    // The old one no longer reaches the panel, and goes.
    emit first->done(QStringLiteral("https://late.example.com"));
    EXPECT_TRUE(Current<StepTwo>());
    FlushDeletes();
    EXPECT_TRUE(first.isNull());

    Upload(QStringLiteral("Try this"));
    // The second attempt goes to the new uploader, whose list holds just this one upload.
    ASSERT_EQ(second->uploads.size(), 1u);
    EXPECT_EQ(second->uploads[0].message, "Try this");
    EXPECT_EQ(PageCount(), 1);
}

TEST_F(ShareWizardTest, AnAuthorisationRequestAsksForAPinAndUploadsAgain)
{
    RegisterFakeUploader(host->Context()->Uploaders(), QStringLiteral("Fake service"));
    // Both signals, failedAuth and requestSettings, must lead to the same PIN page.
    for (const bool settingsRequest : {false, true}) {
        SCOPED_TRACE(settingsRequest);
        browser.opened.clear();
        Open();
        ChooseService();
        Upload(QStringLiteral("Hello"));
        FakeUploader* uploader = LastUploader();
        // The address arrives while the upload page is still shown, so the panel has to keep it
        // for the PIN page that opens afterwards.
        emit uploader->urlForPin(QStringLiteral("https://auth.example.com/pin"));
        if (settingsRequest)
            emit uploader->requestSettings();
        else
            emit uploader->failedAuth();
        StepFour* pin = Current<StepFour>();
        ASSERT_TRUE(pin);
        EXPECT_EQ(Header(), (QStringList{"Share", "Enter PIN code", "3 / 4"}));
        ButtonNamed(pin, "browser")->click();
        EXPECT_EQ(browser.opened, QStringList{"https://auth.example.com/pin"});

        pin->PinEdit()->setText(QStringLiteral("8127"));
        ButtonNamed(pin, "next")->click();
        EXPECT_EQ(uploader->pins, QStringList{"8127"});
        ASSERT_TRUE(Current<StepThree>());
        EXPECT_EQ(Current<StepThree>()->UploadLabel()->text(), "Uploading... 0%");
        // The same uploader is used again after the PIN: the first entry is the refused attempt
        // and the second repeats its message without asking for it again.
        ASSERT_EQ(uploader->uploads.size(), 2u);
        EXPECT_EQ(uploader->uploads[1].message, "Hello");
        EXPECT_EQ(PageCount(), 1);
    }
}

TEST_F(ShareWizardTest, APinTheServiceRefusesIsShownAndThePinPageStays)
{
    RegisterFakeUploader(host->Context()->Uploaders(), QStringLiteral("Fake service"));
    // Makes the fake service refuse any PIN with this text. TearDown clears it for the tests that
    // follow.
    FakeUploader::pinError = QStringLiteral("Not implement");
    Open();
    ChooseService();
    Upload(QStringLiteral("Hello"));
    FakeUploader* uploader = LastUploader();
    emit uploader->failedAuth();
    StepFour* pin = Current<StepFour>();
    ASSERT_TRUE(pin);
    // No address yet: the browser is not asked.
    ButtonNamed(pin, "browser")->click();
    EXPECT_TRUE(browser.opened.isEmpty());
    pin->PinEdit()->setText(QStringLiteral("1"));
    ButtonNamed(pin, "next")->click();
    EXPECT_EQ(ui->messages, QStringList{"Not implement"});
    EXPECT_EQ(Current<StepFour>(), pin);
    // Only the first attempt is on record, so a refused PIN does not start the upload again.
    EXPECT_EQ(uploader->uploads.size(), 1u);
}

TEST_F(ShareWizardTest, AServiceWithoutAnUploaderIsReportedAndNothingIsUploaded)
{
    // Listed by the registry, but nothing can be made of its type.
    host->Context()->Uploaders()->RegisterUploader(QStringLiteral("uploaders.test.missing"),
                                                   QStringLiteral("Broken service"), QPixmap());
    Open();
    ChooseService();
    EXPECT_EQ(ui->messages, QStringList{"Can't create uploader 'Broken service'"});
    EXPECT_TRUE(Current<StepOne>());
    // A failed choice leaves no uploader behind, so the user can pick another service from the
    // page that is still open.
    EXPECT_EQ(panel->Uploader(), nullptr);

    // A name the registry does not list.
    ui->messages.clear();
    // No button carries an unlisted name, so the page's own signal is emitted directly to reach
    // this case.
    emit Current<StepOne>()->targetProvider(QStringLiteral("Nobody"));
    EXPECT_EQ(ui->messages, QStringList{"Can't create uploader with such name"});
    EXPECT_TRUE(Current<StepOne>());
    EXPECT_EQ(PageCount(), 1);
}

TEST_F(ShareWizardTest, WithoutAPngSaverTheMessageIsShownAndTheMessagePageReturns)
{
    RegisterFakeUploader(host->Context()->Uploaders(), QStringLiteral("Fake service"));
    ScriptedImageManager images(host->Context()->ImageManager());
    // Only JPEG is offered and works, while the upload asks for PNG, so encoding fails even though
    // the host has a saver.
    images.formats = {{"image/jpeg", "JPEG Image", "jpg"}};
    images.working = QStringList{"image/jpeg"};
    ForwardingContext context(host->Context(), &images);
    SetRenderStepsContext(&context);
    Open();
    ChooseService();
    Upload(QStringLiteral("Kept"));
    EXPECT_EQ(ui->messages,
              QStringList{
                  "Can't create image saving plugin instance for mime type 'image/png' and extension 'png'"});
    ASSERT_TRUE(Current<StepTwo>());
    EXPECT_EQ(Current<StepTwo>()->MessageEdit()->toPlainText(), "Kept");
    // The picture is encoded before the uploader is called, so a failure there means that nothing
    // was sent.
    EXPECT_TRUE(LastUploader()->uploads.empty());
    EXPECT_EQ(PageCount(), 1);
    // The panel has to go while the local context and image manager still exist. TearDown would
    // remove it only after both are destroyed.
    panel.reset();
    SetRenderStepsContext(host->Context());
}

TEST_F(ShareWizardTest, LinksThatAreNotWebPagesAreNotOpened)
{
    RegisterFakeUploader(host->Context()->Uploaders(), QStringLiteral("Fake service"));
    for (const char* link : {"file:///etc/passwd", "x-custom://open/everything", ""}) {
        SCOPED_TRACE(link);
        Open();
        ChooseService();
        Upload(QStringLiteral("x"));
        FakeUploader* uploader = LastUploader();
        // The same text is used first as the PIN address and further down as the finished link, so
        // both places that can open a browser are covered.
        emit uploader->urlForPin(QString::fromLatin1(link));
        emit uploader->failedAuth();
        ButtonNamed(Current<StepFour>(), "browser")->click();
        Current<StepFour>()->PinEdit()->setText(QStringLiteral("1"));
        ButtonNamed(Current<StepFour>(), "next")->click();
        emit uploader->done(QString::fromLatin1(link));
        ASSERT_TRUE(Current<StepFive>());
        // A known text on the clipboard shows whether copying wrote anything: an empty link has to
        // leave "before" in place.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        Current<StepFive>()->UrlButton()->click();
        ButtonNamed(Current<StepFive>(), "copy")->click();
        EXPECT_TRUE(browser.opened.isEmpty());
        // Links that are not opened can still be copied as plain text. *link is zero only for the
        // empty string, which picks the other expected value.
        EXPECT_EQ(QApplication::clipboard()->text(),
                  *link ? QString::fromLatin1(link) : QStringLiteral("before"));
    }
}

// The least a result panel needs to show its content: a parent that takes the panel over and shows
// it. Tests then find the share panel among its children.
class Holder : public QWidget, public IPanelHolder
{
public:
    void InstallPanel(QWidget* panel) override
    {
        panel->setParent(this);
        panel->show();
    }
};

TEST_F(ShareWizardTest, DoneClosesTheSharePanelThroughTheResultPanel)
{
    RegisterFakeUploader(host->Context()->Uploaders(), QStringLiteral("Fake service"));
    Holder holder;
    const QStringList lines;
    // Both objects live on the stack and the holder is the parent, so the holder must be declared
    // first. This panel is then destroyed earlier and takes itself off the holder's list; in the
    // other order the holder would delete a stack object.
    PanelDone done(ui, image, &holder, &lines, false);
    done.setParent(&holder);
    holder.show();
    done.ShareButton()->click();
    auto* share = holder.findChild<PanelShare*>();
    ASSERT_TRUE(share);
    EXPECT_EQ(done.ShareButton()->text(), "Close");

    share->findChild<ElidedButton*>(QStringLiteral("prov"))->click();
    // Removes the page that was just replaced, so that the lookup below sees only the current one.
    FlushDeletes();
    auto* message = share->findChild<StepTwo*>();
    ASSERT_TRUE(message);
    message->findChild<QPushButton*>(QStringLiteral("upload"))->click();
    emit LastUploader()->done(QStringLiteral("https://i.example.com/x.png"));
    FlushDeletes();
    auto* last = share->findChild<StepFive*>();
    ASSERT_TRUE(last);
    last->DoneButton()->click();
    // First the queued click reaches the share button, which closes the panel. Deletions scheduled
    // by that are not run by processEvents, hence the separate flush after it.
    QCoreApplication::processEvents();
    FlushDeletes();
    EXPECT_EQ(holder.findChild<PanelShare*>(), nullptr);
    EXPECT_EQ(done.ShareButton()->text(), "Share");
    EXPECT_FALSE(done.ShareButton()->isChecked());
    EXPECT_TRUE(done.ShareCallout()->isHidden());
    // The uploader went with the panel.
    EXPECT_TRUE(FakeUploader::Created().last().isNull());
}

} // namespace
