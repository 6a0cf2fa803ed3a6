// The publish-to-Augment wizard: log in (skipped while an API key is stored), enter the
// model's information, export and upload the scene, show the model's short link.
#pragma once

#include <QDialog>
#include <QString>

class AugmentUploader;
class IApplicationContext;
class IDocumentContext;
class Label;
class QVBoxLayout;

class AugmentPublishDlg : public QDialog
{
    Q_OBJECT
public:
    // Settings: the Augment account pages and the short-link service (the identifier follows).
    static const char* AccountUrlSetting() { return "augment/accountUrl"; }
    static const char* DefaultAccountUrl() { return "https://manager.augment.com/"; }
    static const char* ShortLinkSetting() { return "augment/shortLinkUrl"; }
    static const char* DefaultShortLink() { return "https://augment.link/"; }

    AugmentPublishDlg(IDocumentContext* document, IApplicationContext* application);
    ~AugmentPublishDlg() override;

    void setPage(QWidget* page);
    QWidget* currentPage() const;
    // The stored API key: the credential store first, then the setting of earlier versions.
    QString apiKey() const;
    void stepBack();

    int step() const { return step_; }
    AugmentUploader* uploader() const { return uploader_; }

signals:
    void error();

public slots:
    void nextStep();
    void onLogin(const QString& login, const QString& password);
    void onLogout();
    void onPublish(const QString& name, const QString& description, const QString& website,
                   const QString& tags, const QString& author, bool isPublic);
    void onCancel();

private slots:
    void onPublishReply(const QString& text);
    void onApiKey(const QString& text);
    void onError(const QString& message);
    void onUploadAborted();

private:
    void ShowError(const QString& message);

    IDocumentContext* document_;
    IApplicationContext* application_;
    AugmentUploader* uploader_;
    QVBoxLayout* stepArea_;
    Label* title_;
    int width_ = 600;
    int height_ = 535;
    int step_ = 0;
    QString modelId_;
    QString name_;
    QString description_;
    QString website_;
    QString tags_;
    bool public_ = true;
};
