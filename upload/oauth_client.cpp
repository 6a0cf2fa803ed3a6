/*
 * Obtains an access token in two signed requests with the user's approval in between. RequestToken
 * leads through its reply to AskForPin, which emits the address to open; once SetPin has stored
 * the PIN, AccessToken sends the second request, and its reply fills the access token. Both
 * requests share one network manager, and the token and secret from the first reply feed the
 * second request. step_ becomes 1 when the PIN is awaited and 2 when the access token is held.
 */
#include "oauth_client.h"

#include "sha1_hasher.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QUrl>

namespace {

// A parameter value, encoded before it joins the parameter string.
QByteArray Value(const QString& text)
{
    return OAuth::Encode(text.toUtf8());
}

} // namespace

OAuth::OAuth(QObject* parent) : QObject(parent), manager_(new QNetworkAccessManager(this)) {}

QByteArray OAuth::Encode(const QByteArray& bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (char c : bytes) {
        // Made unsigned so that bytes from 0x80 up give indexes 8 to 15 into hex; a negative char
        // would index before the array.
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
            u == '.' || u == '_' || u == '~') {
            out += c;
        } else {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    return out;
}

QByteArray OAuth::Sign(const QByteArray& text, const QByteArray& key)
{
    unsigned char digest[20];
    HmacSha1 hmac;
    hmac.Compute(reinterpret_cast<const unsigned char*>(text.constData()), text.size(),
                 reinterpret_cast<const unsigned char*>(key.constData()), key.size(), digest);
    // The 20 digest bytes become 28 Base64 characters, the last of them "=".
    return QByteArray(reinterpret_cast<const char*>(digest), 20).toBase64();
}

QString OAuth::Timestamp()
{
    return QString::number(QDateTime::currentSecsSinceEpoch());
}

QString OAuth::Nonce()
{
    // The system generator, so nonces do not repeat from one run to the next.
    const QByteArray number = QByteArray::number(QRandomGenerator::system()->generate64());
    return QString::fromLatin1(QCryptographicHash::hash(number, QCryptographicHash::Md5).toHex());
}

// The parameters must stand in name order, since the service rebuilds the same text to check the
// signature. Each value is encoded twice, once by Value and again with the whole parameter string:
// a space becomes %20 and then %2520. Nonce and timestamp come in as arguments so that the caller
// can send exactly the values it signed.
QByteArray OAuth::RequestTokenBaseString(const QString& nonce, const QString& timestamp) const
{
    const QByteArray parameters =
        "oauth_callback=oob&oauth_consumer_key=" + Value(consumerKey_) + "&oauth_nonce=" + Value(nonce) +
        "&oauth_signature_method=HMAC-SHA1&oauth_timestamp=" + Value(timestamp) + "&oauth_version=1.0";
    return "GET&" + Encode(requestTokenUrl_.toUtf8()) + "&" + Encode(parameters);
}

// Built like the request-token text, with the token and the PIN added in name order. Both must be
// set by now, or empty values are signed.
QByteArray OAuth::AccessTokenBaseString(const QString& nonce, const QString& timestamp) const
{
    const QByteArray parameters =
        "oauth_consumer_key=" + Value(consumerKey_) + "&oauth_nonce=" + Value(nonce) +
        "&oauth_signature_method=HMAC-SHA1&oauth_timestamp=" + Value(timestamp) +
        "&oauth_token=" + Value(requestToken_) + "&oauth_verifier=" + Value(pin_) + "&oauth_version=1.0";
    return "POST&" + Encode(accessTokenUrl_.toUtf8()) + "&" + Encode(parameters);
}

void OAuth::RequestToken()
{
    // Drops the slot of an earlier request; otherwise one finished reply would reach both slots,
    // or this one twice.
    manager_->disconnect();
    connect(manager_, &QNetworkAccessManager::finished, this, &OAuth::readRequestTokenReply);

    const QString timestamp = Timestamp();
    const QString nonce = Nonce();
    // There is no token secret yet, but the key still needs its "&".
    const QByteArray key = Encode(consumerSecret_.toUtf8()) + "&";
    const QByteArray signature = Sign(RequestTokenBaseString(nonce, timestamp), key);

    // The order here may differ from the signed text. The signature is encoded because Base64 can
    // contain "+", "/" and "=".
    const QByteArray authorization = "OAuth realm=\"" + Encode(realm_.toUtf8()) +
                                     "\",oauth_callback=\"oob\",oauth_consumer_key=\"" + Value(consumerKey_) +
                                     "\",oauth_signature_method=\"HMAC-SHA1\",oauth_timestamp=\"" +
                                     Value(timestamp) + "\",oauth_nonce=\"" + Value(nonce) +
                                     "\",oauth_version=\"1.0\",oauth_signature=\"" + Encode(signature) + "\"";

    // Qt writes the Host header itself, with the port the address names.
    QNetworkRequest request{QUrl(requestTokenUrl_)};
    request.setRawHeader("Authorization", authorization);
    manager_->get(request);
}

void OAuth::readRequestTokenReply(QNetworkReply* reply)
{
    // This only queues the deletion, so the reply can still be read below.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        emit failed("Error reply received: " + reply->errorString());
        return;
    }
    const QByteArray body = reply->readAll();
    if (body.isEmpty()) {
        emit failed("Reply is empty");
        return;
    }
    ParseRequestTokenReply(body);
}

void OAuth::ParseTokens(const QByteArray& body, QString& token, QString& secret)
{
    // Cleared first so that a field missing from the reply ends up empty, which the callers test
    // for.
    token.clear();
    secret.clear();
    const int nul = body.indexOf('\0');
    const QString text = QString::fromLatin1(nul < 0 ? body : body.left(nul));
    for (const QString& part : text.split('&')) {
        QString* target = nullptr;
        // "oauth_token_secret=" does not match this test, because "_" and not "=" follows
        // "oauth_token" there.
        if (part.contains("oauth_token="))
            target = &token;
        else if (part.contains("oauth_token_secret="))
            target = &secret;
        if (!target)
            continue;
        // For oauth_token=ab%2Fc, first is 11 and second is -1, so mid takes the rest, ab%2Fc,
        // which decodes to ab/c.
        const int first = part.indexOf('=');
        const int second = part.indexOf('=', first + 1);
        const QString raw = part.mid(first + 1, second < 0 ? -1 : second - first - 1);
        // Values come form-encoded.
        *target = QUrl::fromPercentEncoding(raw.toLatin1());
    }
}

void OAuth::ParseRequestTokenReply(const QByteArray& body)
{
    ParseTokens(body, requestToken_, requestTokenSecret_);
    if (requestToken_.isEmpty() || requestTokenSecret_.isEmpty()) {
        emit failed("Request token invalid.");
        return;
    }
    AskForPin(requestToken_);
}

void OAuth::AskForPin(const QString& token)
{
    const QString url = authorizeUrl_ + "?oauth_token=" + QString::fromLatin1(Value(token));
    // Set before the signals, so that a directly connected slot already sees the new step.
    step_ = 1;
    emit urlForPin(url);
    emit next();
}

void OAuth::AccessToken()
{
    manager_->disconnect();
    connect(manager_, &QNetworkAccessManager::finished, this, &OAuth::readAccessTokenReply);

    const QString timestamp = Timestamp();
    const QString nonce = Nonce();
    // The second half is the secret from the request-token reply, so that reply must have been
    // parsed before.
    const QByteArray key = Encode(consumerSecret_.toUtf8()) + "&" + Encode(requestTokenSecret_.toUtf8());
    const QByteArray signature = Sign(AccessTokenBaseString(nonce, timestamp), key);

    const QByteArray body = "oauth_consumer_key=" + Value(consumerKey_) +
                            "&oauth_signature_method=HMAC-SHA1&oauth_timestamp=" + Value(timestamp) +
                            "&oauth_nonce=" + Value(nonce) +
                            "&oauth_version=1.0&oauth_token=" + Value(requestToken_) +
                            "&oauth_verifier=" + Value(pin_) + "&oauth_signature=" + Encode(signature);

    QNetworkRequest request{QUrl(accessTokenUrl_)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    manager_->post(request, body);
}

void OAuth::readAccessTokenReply(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        // An error at this stage asks for the settings instead of emitting failed, as does a reply
        // that lacks either token.
        emit requestSettings();
        return;
    }
    const QByteArray body = reply->readAll();
    if (body.isEmpty()) {
        emit failed("Reply is empty.");
        return;
    }
    ParseAccessTokenReply(body);
}

void OAuth::ParseAccessTokenReply(const QByteArray& body)
{
    ParseTokens(body, accessToken_, accessTokenSecret_);
    if (accessToken_.isEmpty() || accessTokenSecret_.isEmpty()) {
        emit requestSettings();
        return;
    }
    step_ = 2;
    emit next();
}
