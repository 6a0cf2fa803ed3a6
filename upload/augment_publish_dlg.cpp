/*
 * Drives the publish wizard as a small state machine: step_ holds the step that nextStep() will
 * show next, and a page is built afresh whenever its step is shown. Pages call the public slots,
 * which hand the work to the uploader; its signals come back to the private slots, which move on
 * through nextStep() or return through stepBack(). The model's texts are kept in the dialog
 * because a page does not outlive its step. The progress page has to be in place before the export
 * starts, and modelId_ has to be set before the result page is built.
 */
#include "augment_publish_dlg.h"

#include "augment_publish_pages.h"
#include "augment_uploader.h"
#include "credential_store.h"
#include "upload_context.h"

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Serialization.h>
#include <vorta/UserInterface.h>
#include <vortaui/Widgets.h>

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace {

// Invalid text or a JSON array clears ok and yields an empty object, so callers can tell "not an
// object" from an object without the wanted key.
QJsonObject JsonObject(const QString& text, bool* ok)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    *ok = document.isObject();
    return document.object();
}

// Numbers are converted as well, since QJsonValue::toString() alone gives an empty string for
// them: 42 becomes "42". A missing or null value becomes empty.
QString Text(const QJsonValue& value)
{
    return value.isString() ? value.toString() : value.toVariant().toString();
}

// "error_type: reason" as users read it: the kind capitalised, the reason in lower case.
QString ServiceMessage(const QJsonObject& object)
{
    const QString type = Text(object.value("error_type"));
    const QString reason = Text(object.value("reason"));
    // Without both parts the result is empty, and the callers then use their "Invalid reply"
    // message.
    if (type.isEmpty() || reason.isEmpty())
        return QString();
    // "login" and "Wrong Password" become "Login: wrong password".
    return type.left(1).toUpper() + type.mid(1) + ": " + reason.toLower();
}

} // namespace

AugmentPublishDlg::AugmentPublishDlg(IDocumentContext* document, IApplicationContext* application)
    : document_(document), application_(application), uploader_(new AugmentUploader)
{
    // Deleted with the dialog; an upload still in flight goes with it.
    uploader_->setParent(this);
    // Login and upload failures share this signal, so onError() leaves it to step_ to decide which
    // page comes back.
    connect(uploader_, &AugmentUploader::error, this, &AugmentPublishDlg::onError);
    connect(uploader_, &AugmentUploader::apikey, this, &AugmentPublishDlg::onApiKey);
    connect(uploader_, &AugmentUploader::uploadReply, this, &AugmentPublishDlg::onPublishReply);
    connect(uploader_, &AugmentUploader::aborted, this, &AugmentPublishDlg::onUploadAborted);

    setStyleSheet(QString::fromUtf8(ReadAllFile(":/httpuploader/styles.css")));

    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Label* logo = new Label(this);
    logo->setObjectName("logo");
    logo->setAlignment(Qt::AlignCenter);
    const QPixmap picture(":/httpuploader/logo-augment.png");
    // With width_ at 600 the logo is scaled to 500 pixels; if the picture can't be loaded the
    // label stays empty.
    if (!picture.isNull())
        logo->setPixmap(picture.scaledToWidth(width_ - 100, Qt::SmoothTransformation));
    layout->addWidget(logo);
    layout->addSpacing(20);
    title_ = new Label("Title", this);
    title_->setObjectName("title");
    title_->setAlignment(Qt::AlignHCenter);
    layout->addWidget(title_);
    stepArea_ = new QVBoxLayout;
    stepArea_->setContentsMargins(30, 30, 30, 30);
    layout->addLayout(stepArea_);

    setWindowTitle("Publish to Augment");
    setFixedSize(width_, height_);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // Comes last because setPage() needs stepArea_ and title_.
    nextStep();
}

AugmentPublishDlg::~AugmentPublishDlg()
{
    // Nothing may reach the half-destroyed dialog from an upload cut short.
    uploader_->disconnect(this);
    uploader_->abort();
}

// Keeps one page at a time in stepArea_, which is why currentPage() may return the first widget it
// finds. A page must have set its window title before it is passed here, as the heading is copied
// once.
void AugmentPublishDlg::setPage(QWidget* page)
{
    if (QWidget* old = currentPage()) {
        stepArea_->removeWidget(old);
        old->hide();
        old->setParent(nullptr);
        // Deletion waits for the event loop because a slot of the old page may still be running:
        // its Publish button leads here through onPublish() and nextStep().
        old->deleteLater();
    }
    stepArea_->addWidget(page);
    title_->setText(page->windowTitle());
}

QWidget* AugmentPublishDlg::currentPage() const
{
    for (int i = 0; i < stepArea_->count(); ++i)
        if (QWidget* widget = stepArea_->itemAt(i)->widget())
            return widget;
    return nullptr;
}

QString AugmentPublishDlg::apiKey() const
{
    const QString stored = AugmentCredentials()->Read();
    if (!stored.isEmpty())
        return stored;
    return UploadSetting("augment/apikey", QString()).toString();
}

// Shows the page for step_, then advances it. Without a stored key the login page leaves 1, the
// form 2 and the progress page 3; the result page leaves it at 3.
void AugmentPublishDlg::nextStep()
{
    switch (step_) {
    case 0:
        if (apiKey().isEmpty()) {
            AugmentStepOneDlg* page = new AugmentStepOneDlg(this);
            // The string form of connect() reaches a slot that is private in the page, which a
            // member pointer could not name from here.
            connect(this, SIGNAL(error()), page, SLOT(onError()));
            setPage(page);
            step_ = 1;
            break;
        }
        [[fallthrough]];
    case 1:
        setPage(new AugmentStepTwoDlg(UploadSetting("augment/author", QString()).toString(), name_,
                                      description_, website_, tags_, public_, this));
        step_ = 2;
        break;
    case 2: {
        AugmentStepThreeDlg* page = new AugmentStepThreeDlg(this);
        connect(uploader_, &AugmentUploader::progress, page, &AugmentStepThreeDlg::onProgress);
        setPage(page);
        // Painted before the export blocks.
        QApplication::processEvents(QEventLoop::AllEvents);
        step_ = 3;
        break;
    }
    default:
        setPage(new AugmentStepFourDlg(modelId_, this));
        break;
    }
}

// step_ is one past the page on show. From the form (2) or the progress page (3) it becomes 1, and
// the form is rebuilt from the kept texts; from the login page (1) it becomes 0, which gives an
// empty login page while no key is stored.
void AugmentPublishDlg::stepBack()
{
    if (step_ == 2 || step_ == 3)
        step_ = 1;
    else if (step_ == 1)
        step_ = 0;
    nextStep();
}

void AugmentPublishDlg::ShowError(const QString& message)
{
    if (IDocumentsManager* documents = application_ ? application_->Documents() : nullptr)
        documents->ShowError(message, this);
}

void AugmentPublishDlg::onLogin(const QString& login, const QString& password)
{
    uploader_->authenticate(login, password);
}

void AugmentPublishDlg::onApiKey(const QString& text)
{
    bool ok = false;
    const QJsonObject object = JsonObject(text, &ok);
    if (ok && object.contains("api_key")) {
        // The key is not kept in a member; onPublish() reads it back through apiKey().
        AugmentCredentials()->Write(Text(object.value("api_key")));
        nextStep();
        return;
    }
    // An answer that is neither a key nor a refusal must not leave the login page locked.
    QString message = ok ? ServiceMessage(object) : QString();
    if (message.isEmpty())
        message = "Invalid reply from " + AugmentUploader::BaseUrl().host();
    ShowError(message);
    // Unlocks the login page on show with its typed text intact, whereas onError() replaces the
    // page.
    emit error();
}

void AugmentPublishDlg::onLogout()
{
    AugmentCredentials()->Remove();
    // Both places are emptied because apiKey() falls back to this setting, and a key left here
    // would make nextStep() skip the login page.
    SetUploadSetting("augment/apikey", QString());
    step_ = 0;
    nextStep();
}

void AugmentPublishDlg::onPublish(const QString& name, const QString& description, const QString& website,
                                  const QString& tags, const QString& author, bool isPublic)
{
    // The author is remembered in the settings and the other fields in members; nextStep() fills a
    // rebuilt form from both.
    SetUploadSetting("augment/author", author);
    name_ = name;
    description_ = description;
    website_ = website;
    tags_ = tags;
    public_ = isPublic;
    // Moves step_ from 2 to 3, so that stepBack() in the failure branches below lands on the form.
    nextStep();

    QByteArray data;
    try {
        ISerializersRegistry* serializers = application_ ? application_->Serializers() : nullptr;
        // The pointer frees the exporter on each way out, exceptions included. A missing registry,
        // exporter or data interface all end in the same exception below.
        std::unique_ptr<QObject> exporter(serializers ? serializers->CreateExporter("model/zae") : nullptr);
        IExporterToData* toData = qobject_cast<IExporterToData*>(exporter.get());
        if (!toData)
            throw LogicException("Can't export to compressed Collada format");
        QVariantMap options;
        options["MaxTextureResolution"] = 1024;
        data = toData->Export(document_ ? document_->Scene() : nullptr, options);
    } catch (const Exception& e) {
        ShowError(e.GetMessage());
        stepBack();
        return;
    }
    if (data.isEmpty()) {
        // Nothing to upload: say so rather than wait on a bar that cannot move.
        ShowError("Can't export to compressed Collada format");
        stepBack();
        return;
    }
    if (AugmentStepThreeDlg* page = qobject_cast<AugmentStepThreeDlg*>(currentPage()))
        page->setProgressValue(5);

    // Forgets the identifier of an earlier upload.
    modelId_.clear();
    uploader_->SetApiKey(apiKey());
    uploader_->SetDescription(description);
    uploader_->SetWebsite(website);
    uploader_->SetTags(tags);
    uploader_->SetAuthor(author);
    uploader_->SetPublic(isPublic);
    // Thrown exceptions are handled here; failures the uploader signals go through onError()
    // instead.
    try {
        uploader_->Upload(data, name, "file.zae");
    } catch (const Exception& e) {
        ShowError(e.GetMessage());
        stepBack();
    }
}

// Only asks for the stop; the step back is made by onUploadAborted() once the uploader emits
// aborted().
void AugmentPublishDlg::onCancel()
{
    uploader_->abort();
}

void AugmentPublishDlg::onPublishReply(const QString& text)
{
    bool ok = false;
    const QJsonObject object = JsonObject(text, &ok);
    if (!ok || !object.contains("uuid") || Text(object.value("uuid")).isEmpty()) {
        // A refusal comes with a success status; show it instead of waiting for ever.
        QString message = ok ? ServiceMessage(object) : QString();
        if (message.isEmpty())
            message = "Invalid reply from " + AugmentUploader::BaseUrl().host();
        ShowError(message);
        stepBack();
        return;
    }
    modelId_ = Text(object.value("uuid"));
    if (AugmentStepThreeDlg* page = qobject_cast<AugmentStepThreeDlg*>(currentPage())) {
        page->setCancelEnabled(false);
        page->setProgressValue(110);
    }
    // The short delay lets the full bar be seen before the result page replaces it. step_ is 3 by
    // now, so nextStep() takes its default branch.
    QTimer::singleShot(100, this, &AugmentPublishDlg::nextStep);
}

void AugmentPublishDlg::onError(const QString& message)
{
    ShowError(message);
    stepBack();
}

void AugmentPublishDlg::onUploadAborted()
{
    stepBack();
}
