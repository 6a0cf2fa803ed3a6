/*
 * Collects the parts of a form, joins them into one body and sends it, with at most one reply in
 * flight. The order is prepareRequest, then addField and addFile, then post; the parts wait in a
 * list because a boundary can be chosen only when all their bytes are known. The reply arrives in
 * replyFinished, which frees the uploader for the next post and then calls the subclass's
 * readReply.
 */
#include "post_uploader.h"

#include <vorta/Exceptions.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <cmath>

namespace {

// A name inside a quoted header parameter: quotes and line breaks would end the parameter or
// the header, so they travel percent-encoded as browsers send them.
QByteArray QuotedName(const QString& name)
{
    QByteArray bytes = name.toUtf8();
    bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + bytes + '"';
}

// A header value on a line of its own: line breaks would start new header lines.
QByteArray HeaderValue(const QString& value)
{
    QByteArray bytes = value.toUtf8();
    bytes.replace('\r', "").replace('\n', "");
    return bytes;
}

} // namespace

PostUploader::PostUploader() : manager_(new QNetworkAccessManager(this)), boundary_(DefaultBoundary())
{
    connect(manager_, &QNetworkAccessManager::finished, this, &PostUploader::replyFinished);
}

PostUploader::~PostUploader() = default;

void PostUploader::SetPin(const QString&)
{
    throw Exception("Not implement");
}

void PostUploader::prepareRequest(const QUrl& url)
{
    if (!url.isValid())
        throw InvalidParameterException("prepareRequest", "url",
                                        QString("Invalid url: %1").arg(url.toString()));
    request_ = QNetworkRequest(url);
    // Qt writes the Host header itself, with the port the address names.
    request_.setRawHeader("Connection", "keep-alive");
    request_.setRawHeader("Keep-Alive", "115");
    request_.setRawHeader("User-Agent", "Cartana");
    request_.setRawHeader("Content-Type", "multipart/form-data; boundary=" + QByteArray(DefaultBoundary()));
    // Without this the parts of the previous upload would be sent again.
    parts_.clear();
}

void PostUploader::addField(const QString& name, const QString& value)
{
    parts_.append(Part{"Content-Disposition: form-data; name=" + QuotedName(name) + "\r\n\r\n",
                       value.toUtf8() + "\r\n", false});
}

void PostUploader::addFile(const QString& name, const QString& fileName, const QString& contentType,
                           const QByteArray& data)
{
    // Unlike a field's value, the data gets no line break of its own; the one before the closing
    // boundary in post serves it. A part added after a file would run straight on from its data.
    parts_.append(Part{"Content-Disposition: form-data; name=" + QuotedName(name) +
                           "; filename=" + QuotedName(fileName) +
                           "\r\nContent-Type: " + HeaderValue(contentType) + "\r\n\r\n",
                       data, true});
}

// Tries the default first, then draws random boundaries until no part contains the candidate,
// since a boundary inside a part would cut that part short.
QString PostUploader::ChooseBoundary() const
{
    auto clashes = [this](const QByteArray& boundary) {
        for (const Part& part : parts_)
            if (part.header.contains(boundary) || part.data.contains(boundary))
                return true;
        return false;
    };
    QString boundary = DefaultBoundary();
    while (clashes(boundary.toLatin1())) {
        const quint64 a = QRandomGenerator::system()->generate64();
        const quint64 b = QRandomGenerator::system()->generate64();
        boundary = QString("----CartanaBoundary%1%2").arg(a, 16, 16, QChar('0')).arg(b, 16, 16, QChar('0'));
    }
    return boundary;
}

void PostUploader::post()
{
    if (inFlight_)
        return;
    aborted_ = false;

    boundary_ = ChooseBoundary();
    const QByteArray boundary = boundary_.toLatin1();
    // Replaces the header from prepareRequest, which named the default boundary.
    request_.setRawHeader("Content-Type", "multipart/form-data; boundary=" + boundary);
    body_.clear();
    for (const Part& part : parts_)
        body_ += "--" + boundary + "\r\n" + part.header + part.data;
    body_ += "\r\n--" + boundary + "--\r\n";

    inFlight_ = manager_->post(request_, body_);
    if (inFlight_)
        connect(inFlight_, &QNetworkReply::uploadProgress, this, &PostUploader::uploadingProgress);
}

void PostUploader::abort()
{
    if (!inFlight_)
        return;
    // Set before the abort so that readReply, which runs inside it, can tell by isAborted().
    aborted_ = true;
    QNetworkReply* reply = inFlight_;
    // Aborting reports the reply finished at once, inside abort().
    inFlight_ = nullptr;
    reply->abort();
    reply->deleteLater();
}

void PostUploader::uploadingProgress(qint64 sent, qint64 total)
{
    // An unknown total gives no percentage.
    if (total <= 0)
        return;
    // 1 of 3 bytes is reported as 33, 2 of 3 as 67.
    emit progress(static_cast<int>(std::lround(double(sent) * 100.0 / double(total))));
}

void PostUploader::replyFinished(QNetworkReply* reply)
{
    // Cleared before readReply, so that isUploading() is already false there and a new post can
    // start. A reply that is not the current one leaves the pointer alone.
    if (reply == inFlight_)
        inFlight_ = nullptr;
    readReply(reply);
}
