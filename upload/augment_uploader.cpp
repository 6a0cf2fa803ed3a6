/*
 * Talks to the service in two separate ways: a login request that brings back an API key, and a
 * form upload that sends the model with that key. The login goes through authManager_ to
 * replyFinished(), which follows redirects itself and checks each target before the password is
 * sent on. The upload is filled field by field and posted, and readReply() sorts its outcome into
 * aborted, failed or answered. Both take their address from BaseUrl() and report through signals,
 * passing on the answer's text without interpreting it.
 */
#include "augment_uploader.h"

#include "upload_context.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

QByteArray QueryValue(const QString& value)
{
    // Every reserved character is encoded, "+" included, so the service reads the text as typed.
    return QUrl::toPercentEncoding(value);
}

// Cuts the answer at the first zero byte, so "abc", a zero byte and "def" give "abc". indexOf()
// returns -1 when there is none, and the whole text is used.
QString TextUpToNul(const QByteArray& bytes)
{
    const int nul = bytes.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
}

// Passwords travel in the query, so they go only over an encrypted connection, or to this
// machine.
bool MayCarryPassword(const QUrl& url)
{
    if (url.scheme().compare("https", Qt::CaseInsensitive) == 0)
        return true;
    // Other schemes, and an address with none, are refused.
    if (url.scheme().compare("http", Qt::CaseInsensitive) != 0)
        return false;
    if (url.host().compare("localhost", Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

// The reply's error text without the query of its address, which holds the password.
QString ErrorWithoutQuery(QNetworkReply* reply)
{
    QString text = reply->errorString();
    const QUrl url = reply->url();
    const QString bare = url.toString(QUrl::RemoveQuery);
    // The error text may quote the address in one of several encodings, so each form is replaced.
    // Whole addresses go first, leaving the bare address readable; the query on its own is removed
    // afterwards. Empty forms are skipped because an empty search text would match everywhere.
    for (const QString& form : {url.toString(), url.toDisplayString(), url.toString(QUrl::FullyEncoded),
                                url.toString(QUrl::FullyDecoded)})
        if (!form.isEmpty())
            text.replace(form, bare);
    if (!url.query().isEmpty()) {
        for (const QString& query :
             {url.query(), url.query(QUrl::FullyEncoded), url.query(QUrl::FullyDecoded)})
            if (!query.isEmpty())
                text.replace(query, QString());
    }
    return text;
}

} // namespace

AugmentUploader::AugmentUploader() : authManager_(new QNetworkAccessManager(this))
{
    connect(authManager_, &QNetworkAccessManager::finished, this, &AugmentUploader::replyFinished);
}

// Trailing slashes are dropped because callers append paths that begin with one; a setting that
// ends in two loses both.
QUrl AugmentUploader::BaseUrl()
{
    QString base = UploadSetting(BaseUrlSetting(), DefaultBaseUrl()).toString();
    while (base.endsWith('/'))
        base.chop(1);
    return QUrl(base);
}

// Checks the address before anything is sent and reports a refusal through error() before
// returning. The answer arrives later, in replyFinished().
void AugmentUploader::authenticate(const QString& login, const QString& password)
{
    const QUrl base = BaseUrl();
    QUrl url(base.toString() + "/v2/users/authenticate");
    url.setQuery("login=" + QueryValue(login) + "&password=" + QueryValue(password) +
                     "&from=" + QueryValue(ProductName()) + "&from_version=" +
                     QueryValue(QCoreApplication::applicationVersion()) + "&suppress_response_code=true",
                 QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        emit error("Invalid service address: " + base.toString());
        return;
    }
    if (!MayCarryPassword(url)) {
        emit error("Refusing to send the password over an unencrypted connection to " + url.host());
        return;
    }
    // Each login starts with a fresh redirect count, untouched by an earlier attempt.
    lastRedirect_ = QUrl();
    redirects_ = 0;
    SendAuthentication(url);
}

void AugmentUploader::SendAuthentication(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", "Cartana 4");
    // Redirects are followed here, where their targets are checked.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    authManager_->get(request);
}

void AugmentUploader::replyFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        emit error("Error reply received: " + ErrorWithoutQuery(reply));
        return;
    }
    const QVariant redirect = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (redirect.isValid() && !redirect.toUrl().isEmpty()) {
        // Relative targets are relative to the address that answered.
        const QUrl target = reply->url().resolved(redirect.toUrl());
        // Catches a target that repeats the one just followed. A loop between two addresses never
        // matches here, as lastRedirect_ holds the other one, and is ended by the count below.
        if (target == lastRedirect_) {
            emit error("Error, cyclic redirections to: " + target.toString());
            return;
        }
        // MaxRedirects redirects are followed and the next one is refused.
        if (++redirects_ > MaxRedirects) {
            emit error("Error, too many redirections to: " + target.toString());
            return;
        }
        // The second test also refuses a step from https down to http on this machine, which
        // MayCarryPassword() alone would allow.
        if (!MayCarryPassword(target) || (reply->url().scheme().compare("https", Qt::CaseInsensitive) == 0 &&
                                          target.scheme().compare("https", Qt::CaseInsensitive) != 0)) {
            emit error("Error, refused redirection to: " + target.scheme() + "://" + target.host());
            return;
        }
        lastRedirect_ = target;
        // The target is requested exactly as given; the login query is not added again.
        SendAuthentication(target);
        return;
    }
    const QByteArray body = reply->readAll();
    if (!body.isEmpty())
        emit apikey(TextUpToNul(body));
}

// Does nothing while an upload is running. The setters for the key and the optional texts have to
// be called before it, since their values are copied into the form here.
void AugmentUploader::Upload(const QByteArray& data, const QString& modelName, const QString& fileName)
{
    if (isUploading())
        return;
    const QUrl base = BaseUrl();
    const QUrl url(base.toString() + "/v2/model3ds");
    // The API key travels in the body: encrypted, or to this machine only.
    if (url.isValid() && !MayCarryPassword(url)) {
        emit error("Refusing to send the API key over an unencrypted connection to " + url.host());
        return;
    }
    prepareRequest(url);
    // Kept for the message readReply() gives when the answer is empty.
    domain_ = base.host();
    addField("model3d[name]", modelName);
    // Empty optional texts are left out of the form; the name, visibility and key fields are added
    // in any case.
    if (!description_.isEmpty())
        addField("model3d[description]", description_);
    if (!author_.isEmpty())
        addField("model3d[author]", author_);
    if (!tags_.isEmpty())
        addField("model3d[tags]", tags_);
    if (!website_.isEmpty())
        addField("model3d[website_url]", website_);
    addField("model3d[is_public]", public_ ? "true" : "false");
    addField("model3d[category]", "Packaging & Display");
    addField("api_key", apiKey_);
    addField("from", ProductName());
    addField("from_version", QCoreApplication::applicationVersion());
    addField("suppress_response_code", "true");
    addFile("model3d[model_file]", fileName, "model/zae", data);
    post();
}

void AugmentUploader::readReply(QNetworkReply* reply)
{
    // Tested before the error, because a network reply that was aborted also carries an error and
    // a cancel would be shown as a failure.
    if (isAborted()) {
        reply->deleteLater();
        emit aborted();
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        reply->deleteLater();
        emit error(reply->errorString());
        return;
    }
    // The body is copied out before the signal is emitted, so the slots do not depend on the reply
    // staying alive.
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    if (body.isEmpty()) {
        emit error("Empty reply received from " + domain_);
        return;
    }
    emit uploadReply(TextUpToNul(body));
}
