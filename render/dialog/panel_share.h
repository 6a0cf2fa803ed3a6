// The share wizard: the secondary panel that the result panel opens with its Share button. It
// shows one page at a time, encodes the picture as PNG through the host and hands it to an
// uploader of the chosen service, created through the host's uploader registry.
#pragma once

#include <QFrame>
#include <QPointer>

#include <QString>
#include <vorta/Upload.h>

class IImage;
class IImageManager;
class IUserInterface;
class QVBoxLayout;

class PanelShare : public QFrame
{
    Q_OBJECT
public:
    // image is not referenced here: the result panel holds it while this panel can exist.
    // shareButton's clicked() is emitted by Done on the last page.
    PanelShare(IUserInterface* userInterface, IImage* image, QObject* shareButton);

    // The page shown.
    QWidget* CurrentStep() const { return currentStep_; }
    // The uploader of the chosen service, or null; it belongs to this panel.
    IUploader* Uploader() const { return uploader_; }

private slots:
    void stepOneComplete(const QString& name);
    void stepTwoComplete(const QString& message);
    void stepThreePin();
    void stepThreeRepeat(const QString& code);
    void stepThreeComplete(const QString& link);
    void onUrlForPin(const QString& url);
    void onFailed(const QString& message);

private:
    // Makes the uploader of the service named exactly so; throws when there is none.
    void createProvider(const QString& name);
    void ChangePage(QWidget* page);
    void ShowFailure(const QString& text);
    void BackToServices();
    void BackToMessage();
    void DropUploader();

    QWidget* currentStep_;
    QVBoxLayout* pageLayout_;
    IImage* resultImage_;
    QPointer<IUploader> uploader_;
    IUserInterface* userInterface_;
    IImageManager* imageManager_ = nullptr;
    QString providerName_;
    QString messageText_;
    QString pinCode_;
    QString pinUrl_;
    QObject* shareButton_;
};
