/*
 * Leads the user from choosing a service through typing a message to the upload and its link.
 * Pages emit a signal when they are complete, and the slot behind it does the work and swaps in
 * the next page. An uploader lives until it fails, another one replaces it or the panel goes, and
 * its signals decide whether the link, the PIN page or an error comes next. Message and service
 * name are kept here because a page is deleted when it is replaced, so a retry can use them again.
 */
#include "panel_share.h"

#include "render_steps_context.h"
#include "share_steps.h"

#include <vorta/Exceptions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>
#include <vorta/Upload.h>
#include <vorta/UserInterface.h>
#include <vortaui/Widgets.h>

#include <QTextEdit>
#include <QVBoxLayout>

#include <memory>

namespace {

const char* const kPngMime = "image/png";

IUploadersRegistry* Uploaders()
{
    IApplicationContext* context = RenderStepsContext();
    return context ? context->Uploaders() : nullptr;
}

} // namespace

PanelShare::PanelShare(IUserInterface* userInterface, IImage* image, QObject* shareButton)
    : QFrame(nullptr), resultImage_(image), userInterface_(userInterface), shareButton_(shareButton)
{
    auto* first = new StepOne(Uploaders(), this);
    connect(first, &StepOne::targetProvider, this, &PanelShare::stepOneComplete);
    currentStep_ = first;
    pageLayout_ = new QVBoxLayout(this);
    pageLayout_->setContentsMargins(0, 0, 0, 0);
    pageLayout_->addWidget(first);
}

void PanelShare::ChangePage(QWidget* page)
{
    if (currentStep_) {
        pageLayout_->removeWidget(currentStep_);
        currentStep_->hide();
        // The old page may be the sender of the signal being handled, so it is hidden at once but
        // deleted only when the event loop runs again.
        currentStep_->deleteLater();
    }
    page->setParent(this);
    currentStep_ = page;
    pageLayout_->addWidget(page);
    // Getting a visible parent does not show a widget at once; while the panel is still hidden,
    // its own show() brings the page up with it.
    if (isVisible())
        page->show();
}

void PanelShare::ShowFailure(const QString& text)
{
    if (userInterface_)
        userInterface_->ShowMessage(text, this);
}

void PanelShare::BackToServices()
{
    // A failed choice leaves the service page in place instead of building the same page anew.
    if (qobject_cast<StepOne*>(currentStep_))
        return;
    auto* page = new StepOne(Uploaders(), this);
    connect(page, &StepOne::targetProvider, this, &PanelShare::stepOneComplete);
    ChangePage(page);
}

void PanelShare::BackToMessage()
{
    auto* page = new StepTwo(this);
    // Empty on the first visit, the user's own text after a failed upload.
    page->MessageEdit()->setPlainText(messageText_);
    connect(page, &StepTwo::message, this, &PanelShare::stepTwoComplete);
    ChangePage(page);
}

void PanelShare::DropUploader()
{
    if (!uploader_)
        return;
    IUploader* old = uploader_;
    // Cleared first, so that nothing here reaches the old uploader while it waits for deletion.
    uploader_ = nullptr;
    // It may be the sender of the signal being handled, so it goes once that is over.
    QObject::disconnect(old, nullptr, nullptr, nullptr);
    old->deleteLater();
}

void PanelShare::createProvider(const QString& name)
{
    IUploadersRegistry* registry = Uploaders();
    // The first exact match wins; a missing registry counts as empty and ends in the same
    // exception as an unknown name.
    int index = -1;
    const int count = registry ? registry->Count() : 0;
    for (int i = 0; i < count; ++i) {
        if (registry->Name(i) == name) {
            index = i;
            break;
        }
    }
    if (index < 0)
        throw InvalidParameterException(QStringLiteral("PanelShare::createProvider()"), name,
                                        QStringLiteral("Can't create uploader with such name"));
    IUploader* created = registry->CreateUploader(index);
    if (!created)
        throw Exception(QStringLiteral("Can't create uploader '%1'").arg(name));
    // The old uploader goes only after the new one exists, so a failed creation leaves it in
    // place.
    DropUploader();
    // The registry hands over a parentless uploader; this panel keeps it while it lives.
    created->setParent(this);
    uploader_ = created;
    connect(created, &IUploader::done, this, &PanelShare::stepThreeComplete);
    connect(created, &IUploader::failed, this, &PanelShare::onFailed);
    connect(created, &IUploader::failedAuth, this, &PanelShare::stepThreePin);
    connect(created, &IUploader::requestSettings, this, &PanelShare::stepThreePin);
    connect(created, &IUploader::urlForPin, this, &PanelShare::onUrlForPin);
    IApplicationContext* context = RenderStepsContext();
    // A null manager is not an error yet; stepTwoComplete checks it before the upload.
    imageManager_ = context ? context->ImageManager() : nullptr;
}

void PanelShare::stepOneComplete(const QString& name)
{
    providerName_ = name;
    try {
        createProvider(providerName_);
    } catch (const Exception& e) {
        ShowFailure(e.GetMessage());
        BackToServices();
        return;
    }
    BackToMessage();
}

void PanelShare::stepTwoComplete(const QString& message)
{
    messageText_ = message;
    auto* page = new StepThree(this);
    // The progress page must exist before the upload starts, as the uploader's progress signal is
    // connected to it below.
    ChangePage(page);
    if (!uploader_ || !imageManager_) {
        ShowFailure(QStringLiteral("Can't upload: no service is chosen"));
        BackToServices();
        return;
    }
    connect(uploader_.data(), &IUploader::progress, page, &StepThree::setProgress);
    try {
        std::unique_ptr<IImageSaver> saver(imageManager_->CreateSaver(QString::fromLatin1(kPngMime)));
        if (!saver)
            throw Exception(
                QStringLiteral(
                    "Can't create image saving plugin instance for mime type '%1' and extension '%2'")
                    .arg(QString::fromLatin1(kPngMime), QStringLiteral("png")));
        const QByteArray data = saver->Save(resultImage_);
        // An empty result is turned into an exception, so it takes the same way back to the
        // message page as the other failures.
        if (data.isEmpty())
            throw Exception(
                QStringLiteral("Can't encode the image as '%1'").arg(QString::fromLatin1(kPngMime)));
        uploader_->Upload(data, QString::fromLatin1(kPngMime), messageText_);
    } catch (const Exception& e) {
        // Back to the message, kept, instead of an upload page that never moves.
        ShowFailure(e.GetMessage());
        BackToMessage();
    }
}

void PanelShare::stepThreePin()
{
    auto* page = new StepFour(this);
    // Uses the address last received by onUrlForPin, so the uploader has to emit urlForPin before
    // the signal that leads here.
    page->browserUrl = pinUrl_;
    connect(page, &StepFour::pin, this, &PanelShare::stepThreeRepeat);
    ChangePage(page);
}

void PanelShare::stepThreeRepeat(const QString& code)
{
    pinCode_ = code;
    if (!uploader_) {
        BackToServices();
        return;
    }
    try {
        uploader_->SetPin(code);
    } catch (const Exception& e) {
        // The PIN page stays for another code.
        ShowFailure(e.GetMessage());
        return;
    }
    // Runs the whole upload step again with the kept message, encoding the picture anew.
    stepTwoComplete(messageText_);
}

void PanelShare::stepThreeComplete(const QString& link)
{
    auto* page = new StepFive(this, shareButton_);
    page->UrlButton()->setText(link);
    ChangePage(page);
}

void PanelShare::onUrlForPin(const QString& url)
{
    pinUrl_ = url;
}

void PanelShare::onFailed(const QString& message)
{
    ShowFailure(message);
    // A failed uploader is not reused: the same service gets a new one, and the user lands on the
    // message page with the text kept.
    DropUploader();
    stepOneComplete(providerName_);
}
