// An OAuth 1.0 client for the three-step authorisation with an out-of-band PIN: request token,
// the user's approval on the service's page (which shows the PIN), access token.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

class OAuth : public QObject
{
    Q_OBJECT
public:
    explicit OAuth(QObject* parent = nullptr);

    void RequestToken();
    // Sends the access-token request with the PIN; call after SetPin.
    void AccessToken();
    void AskForPin(const QString& token);
    void ParseRequestTokenReply(const QByteArray& body);
    void ParseAccessTokenReply(const QByteArray& body);

    // The OAuth encoding: every byte but ALPHA, DIGIT, "-", ".", "_" and "~" as %XX.
    static QByteArray Encode(const QByteArray& bytes);
    // Base64 of the HMAC-SHA1 of text under key.
    static QByteArray Sign(const QByteArray& text, const QByteArray& key);
    // The two signed texts, for the given values; exposed so their form can be checked.
    QByteArray RequestTokenBaseString(const QString& nonce, const QString& timestamp) const;
    QByteArray AccessTokenBaseString(const QString& nonce, const QString& timestamp) const;

    QString GetPin() const { return pin_; }
    void SetPin(const QString& value) { pin_ = value; }
    QString GetConsumerKey() const { return consumerKey_; }
    void SetConsumerKey(const QString& value) { consumerKey_ = value; }
    QString GetConsumerSecret() const { return consumerSecret_; }
    void SetConsumerSecret(const QString& value) { consumerSecret_ = value; }
    QString GetRequestTokenUrl() const { return requestTokenUrl_; }
    void SetRequestTokenUrl(const QString& value) { requestTokenUrl_ = value; }
    QString GetAccessTokenUrl() const { return accessTokenUrl_; }
    void SetAccessTokenUrl(const QString& value) { accessTokenUrl_ = value; }
    QString GetRealm() const { return realm_; }
    void SetRealm(const QString& value) { realm_ = value; }
    QString GetAuthorizeUrl() const { return authorizeUrl_; }
    void SetAuthorizeUrl(const QString& value) { authorizeUrl_ = value; }
    QString GetAccessTokenSecret() const { return accessTokenSecret_; }
    void SetAccessTokenSecret(const QString& value) { accessTokenSecret_ = value; }
    QString GetAccessToken() const { return accessToken_; }
    void SetAccessToken(const QString& value) { accessToken_ = value; }
    int GetStep() const { return step_; }
    void SetStep(int value) { step_ = value; }

signals:
    void failed(const QString& message);
    void done(const QString& text);
    void next();
    void requestSettings();
    void urlForPin(const QString& url);

private slots:
    void readAccessTokenReply(QNetworkReply* reply);
    void readRequestTokenReply(QNetworkReply* reply);

private:
    static QString Timestamp();
    static QString Nonce();
    // Splits a form-encoded reply into its token and token secret.
    static void ParseTokens(const QByteArray& body, QString& token, QString& secret);

    QString pin_;
    QString consumerKey_;
    QString consumerSecret_;
    QString requestTokenUrl_;
    QString accessTokenUrl_;
    QString realm_;
    QString authorizeUrl_;
    QString accessTokenSecret_;
    QString accessToken_;
    QString requestToken_;
    QString requestTokenSecret_;
    int step_ = 0;
    QNetworkAccessManager* manager_;
};
