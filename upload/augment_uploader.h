// The client of the Augment web service: authenticates an account (the reply carries its API
// key) and uploads one 3D model with its fields (the reply carries the model's identifier).
// Replies are handed on as text; the publish wizard reads them.
#pragma once

#include "post_uploader.h"

class AugmentUploader : public PostUploader
{
    Q_OBJECT
public:
    // Settings: the service's base address (scheme and host, no trailing slash).
    static const char* BaseUrlSetting() { return "augment/baseUrl"; }
    static const char* DefaultBaseUrl() { return "https://api.augment.com"; }
    // The product identification sent as "from".
    static const char* ProductName() { return "Cartana"; }
    // Redirects followed for one authentication at most.
    static constexpr int MaxRedirects = 5;

    AugmentUploader();

    void authenticate(const QString& login, const QString& password);

    void SetApiKey(const QString& key) { apiKey_ = key; }
    QString GetApiKey() const { return apiKey_; }
    void SetDescription(const QString& text) { description_ = text; }
    QString GetDescription() const { return description_; }
    void SetWebsite(const QString& text) { website_ = text; }
    QString GetWebsite() const { return website_; }
    void SetTags(const QString& text) { tags_ = text; }
    QString GetTags() const { return tags_; }
    void SetAuthor(const QString& text) { author_ = text; }
    QString GetAuthor() const { return author_; }
    void SetPublic(bool value) { public_ = value; }
    bool GetPublic() const { return public_; }

    // data is the model file, second the model's name, third the file name.
    void Upload(const QByteArray& data, const QString& modelName, const QString& fileName) override;
    bool Query() override { return false; }

    // The base address from the settings.
    static QUrl BaseUrl();

signals:
    void error(const QString& message);
    void apikey(const QString& replyText);
    void uploadReply(const QString& replyText);
    void aborted();

protected slots:
    void readReply(QNetworkReply* reply) override;

private slots:
    void replyFinished(QNetworkReply* reply);

private:
    void SendAuthentication(const QUrl& url);

    QNetworkAccessManager* authManager_;
    QUrl lastRedirect_;
    int redirects_ = 0;
    QString apiKey_;
    QString description_;
    QString website_;
    QString tags_;
    QString author_;
    bool public_ = false;
    QString domain_;
};
