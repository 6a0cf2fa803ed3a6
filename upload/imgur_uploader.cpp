/*
 * Sends one picture as a multipart POST and turns the XML reply into a done or failed signal.
 * Upload keeps the host name in domain_, which readReply later puts into its messages.
 */
#include "imgur_uploader.h"

#include "upload_context.h"

#include <QDomDocument>
#include <QNetworkReply>

void ImgurUploader::Upload(const QByteArray& data, const QString& mime, const QString& message)
{
    // prepareRequest would clear the parts and the request of an upload still running, so this
    // test comes first.
    if (isUploading())
        return;
    const QUrl url(UploadSetting(UploadUrlSetting(), DefaultUploadUrl()).toString());
    prepareRequest(url);
    domain_ = url.host();
    addField("key", UploadSetting(ClientKeySetting(), DefaultClientKey()).toString());
    addField("caption", message);
    addFile("image", "test", mime, data);
    post();
}

void ImgurUploader::readReply(QNetworkReply* reply)
{
    if (reply->error() != QNetworkReply::NoError) {
        emit failed(reply->errorString());
        return;
    }
    const QByteArray body = reply->readAll();
    if (body.isEmpty()) {
        emit failed("Empty reply received from " + domain_);
        return;
    }
    QDomDocument document;
    if (!document.setContent(body, false)) {
        emit failed("Invalid reply from " + domain_);
        return;
    }
    // A reply without the picture's link is no success.
    const QDomElement original =
        document.documentElement().firstChildElement("links").firstChildElement("original");
    // A missing "links" element also ends in a null element here, so it needs no test of its own.
    if (original.isNull() || original.text().trimmed().isEmpty()) {
        emit failed("Invalid reply from " + domain_);
        return;
    }
    emit done(original.text());
    reply->deleteLater();
}
