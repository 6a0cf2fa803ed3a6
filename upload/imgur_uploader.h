// The Imgur picture uploader ("uploaders.imgur"): posts a picture with a caption and reports
// the link of the uploaded picture.
#pragma once

#include "post_uploader.h"

class ImgurUploader : public PostUploader
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "uploaders.imgur"; }

    // Settings: the client key that identifies this application, and the upload address.
    static const char* ClientKeySetting() { return "Imgur/ClientKey"; }
    static const char* DefaultClientKey() { return "7cb3e9f0a6d2b8e1c4f7a0d3e6b9c2f5"; }
    static const char* UploadUrlSetting() { return "Imgur/UploadUrl"; }
    static const char* DefaultUploadUrl() { return "https://api.imgur.com/2/upload"; }

    ImgurUploader() = default;

    // mime is the picture's content type, message its caption.
    void Upload(const QByteArray& data, const QString& mime, const QString& message) override;
    bool Query() override { return false; }

protected slots:
    void readReply(QNetworkReply* reply) override;

private:
    QString domain_;
};
