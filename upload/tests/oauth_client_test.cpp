/*
 * Tests the OAuth 1.0 client in two ways: its signing and encoding functions directly, and its
 * token exchange against a simulated provider. The provider sits behind the loopback server,
 * rebuilds each signature from the request it received and collects mismatches in a list instead
 * of failing at once. The exchange goes from RequestToken, which yields an address for the PIN,
 * through SetPin to AccessToken, and GetStep moves from 0 to 1 to 2 as the two replies are
 * accepted. Failure tests check that the step stays where it was. Spies must be cleared between
 * requests, or waiting for an outcome ends at once on an old signal.
 */
#include "loopback_http_server.h"
#include "oauth_client.h"

#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

// The encoding of RFC 5849 3.6, written out independently of the client.
QByteArray Enc(const QString& text)
{
    // The tilde is unreserved and must stay as it is, whether or not Qt has encoded it. A literal
    // %7E in the text has become %257E by now, so the replacement does not touch it.
    return QUrl::toPercentEncoding(text, QByteArray(), QByteArray()).replace("%7E", "~");
}

// Uses Qt's HMAC rather than the program's own HmacSha1, so the expected value comes from separate
// code.
QByteArray ReferenceSignature(const QByteArray& base, const QByteArray& key)
{
    return QMessageAuthenticationCode::hash(base, key, QCryptographicHash::Sha1).toBase64();
}

// name="value" pairs of an OAuth Authorization header, in order.
QList<QPair<QString, QString>> AuthorizationPairs(const QByteArray& header)
{
    QList<QPair<QString, QString>> pairs;
    if (!header.startsWith("OAuth "))
        return pairs;
    // Splitting at commas works because a comma inside a value is sent as %2C. Values stay
    // percent-encoded here and callers decode them where needed. Without an OAuth header the list
    // is empty, which then fails the provider's check of the names.
    for (const QByteArray& item : header.mid(6).split(',')) {
        const int eq = item.indexOf('=');
        QByteArray value = item.mid(eq + 1);
        // The size check matters for a lone quote, which both starts and ends with a quote but has
        // no pair to strip.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        pairs.append({QString::fromLatin1(item.left(eq)), QString::fromLatin1(value)});
    }
    return pairs;
}

// A missing name and an empty value both give an empty string; the provider compares the full list
// of names to tell them apart.
QString PairValue(const QList<QPair<QString, QString>>& pairs, const QString& name)
{
    for (const auto& pair : pairs)
        if (pair.first == name)
            return pair.second;
    return QString();
}

// A provider that checks what the client signs the way a service would.
class Provider
{
public:
    QString consumerKey = "ck&key";
    QString consumerSecret = "cs+secret/1";
    QString requestSecret = "rts=1";
    QString realm = "http://photos.example.net/";
    // Decodes to the token RT+1 and the secret rts=1, which must agree with requestSecret above.
    // The reserved characters show whether the client decodes the values and encodes them again
    // for the next step.
    QByteArray requestTokenReply =
        "oauth_token=RT%2B1&oauth_token_secret=rts%3D1&oauth_callback_confirmed=true";
    HttpAnswer accessAnswer = HttpAnswer::Ok("oauth_token=AT&oauth_token_secret=ATS");
    QString requestTokenUrl;
    QString accessTokenUrl;
    // A mismatch is only noted here and does not change the answer, so a test that cares must
    // check that this list is empty.
    QStringList problems;

    HttpAnswer Answer(const HttpRequest& request)
    {
        if (request.path() == "/oauth/request_token")
            return RequestToken(request);
        if (request.path() == "/oauth/access_token")
            return AccessToken(request);
        return HttpAnswer::Status(404, "Not Found");
    }

private:
    void Check(bool ok, const QString& problem)
    {
        if (!ok)
            problems << problem;
    }

    void CheckFreshness(const QString& timestamp, const QString& nonce)
    {
        // A timestamp that is not a number converts to 0 and so fails the one-minute limit too.
        Check(qAbs(timestamp.toLongLong() - QDateTime::currentSecsSinceEpoch()) < 60,
              "timestamp " + timestamp);
        Check(QRegularExpression("^[0-9a-f]{32}$").match(nonce).hasMatch(), "nonce " + nonce);
    }

    HttpAnswer RequestToken(const HttpRequest& request)
    {
        Check(request.method == "GET", "method");
        Check(request.query().isEmpty(), "query");
        const auto pairs = AuthorizationPairs(request.header("Authorization"));
        QStringList names;
        for (const auto& pair : pairs)
            names << pair.first;
        // This is the order in the header; the signature below uses its own sorted order.
        Check(names == QStringList({"realm", "oauth_callback", "oauth_consumer_key", "oauth_signature_method",
                                    "oauth_timestamp", "oauth_nonce", "oauth_version", "oauth_signature"}),
              "pairs " + names.join(','));
        Check(PairValue(pairs, "realm") == QString::fromLatin1(Enc(realm)), "realm");
        Check(PairValue(pairs, "oauth_callback") == "oob", "callback");
        Check(QUrl::fromPercentEncoding(PairValue(pairs, "oauth_consumer_key").toLatin1()) == consumerKey,
              "consumer key");
        Check(PairValue(pairs, "oauth_version") == "1.0", "version");
        const QString timestamp = PairValue(pairs, "oauth_timestamp");
        const QString nonce = PairValue(pairs, "oauth_nonce");
        CheckFreshness(timestamp, nonce);
        // The signed parameters are sorted by name, so the nonce comes before the signature method
        // although the header has it later. The realm and the signature itself are not part of
        // them.
        const QByteArray parameters =
            "oauth_callback=oob&oauth_consumer_key=" + Enc(consumerKey) + "&oauth_nonce=" + Enc(nonce) +
            "&oauth_signature_method=HMAC-SHA1&oauth_timestamp=" + Enc(timestamp) + "&oauth_version=1.0";
        // The parameter string is encoded a second time as a whole: the consumer key ck&key is
        // ck%26key in the parameters and ck%2526key in the base string.
        const QByteArray base = "GET&" + Enc(requestTokenUrl) + "&" + Enc(QString::fromLatin1(parameters));
        // There is no token secret yet, but the & that joins the two secrets must still be there,
        // giving cs%2Bsecret%2F1& as the key.
        const QByteArray expected = ReferenceSignature(base, Enc(consumerSecret) + "&");
        // Base64 may contain +, / and =, which the header carries percent-encoded, so the
        // signature is decoded before the comparison.
        Check(QUrl::fromPercentEncoding(PairValue(pairs, "oauth_signature").toLatin1()).toLatin1() ==
                  expected,
              "request-token signature");
        return HttpAnswer::Ok(requestTokenReply, "application/x-www-form-urlencoded");
    }

    HttpAnswer AccessToken(const HttpRequest& request)
    {
        Check(request.method == "POST", "method");
        Check(request.header("Content-Type") == "application/x-www-form-urlencoded", "content type");
        // In this step the parameters travel in the form body, so the header must be absent.
        Check(!request.has("Authorization"), "authorization header");
        QStringList names;
        QMap<QString, QString> values;
        for (const QByteArray& item : request.body.split('&')) {
            const int eq = item.indexOf('=');
            names << QString::fromLatin1(item.left(eq));
            // The last name added is the key, so each value is stored decoded under the name just
            // read.
            values[names.last()] = QUrl::fromPercentEncoding(item.mid(eq + 1));
        }
        Check(names == QStringList({"oauth_consumer_key", "oauth_signature_method", "oauth_timestamp",
                                    "oauth_nonce", "oauth_version", "oauth_token", "oauth_verifier",
                                    "oauth_signature"}),
              "body " + names.join(','));
        CheckFreshness(values["oauth_timestamp"], values["oauth_nonce"]);
        // The string is rebuilt from the values received, so the signature check shows that the
        // client signed what it sent. Whether token and consumer key are the right ones is checked
        // separately below.
        const QByteArray parameters =
            "oauth_consumer_key=" + Enc(values["oauth_consumer_key"]) +
            "&oauth_nonce=" + Enc(values["oauth_nonce"]) +
            "&oauth_signature_method=HMAC-SHA1&oauth_timestamp=" + Enc(values["oauth_timestamp"]) +
            "&oauth_token=" + Enc(values["oauth_token"]) +
            "&oauth_verifier=" + Enc(values["oauth_verifier"]) + "&oauth_version=1.0";
        const QByteArray base = "POST&" + Enc(accessTokenUrl) + "&" + Enc(QString::fromLatin1(parameters));
        // Now both secrets form the key: cs%2Bsecret%2F1&rts%3D1. A client that kept the token
        // secret in its encoded form would sign with rts%253D1 and fail.
        const QByteArray expected = ReferenceSignature(base, Enc(consumerSecret) + "&" + Enc(requestSecret));
        Check(values["oauth_signature"].toLatin1() == expected, "access-token signature");
        Check(values["oauth_consumer_key"] == consumerKey, "consumer key");
        Check(values["oauth_token"] == "RT+1", "token " + values["oauth_token"]);
        lastVerifier = values["oauth_verifier"];
        return accessAnswer;
    }

public:
    QString lastVerifier;
};

class OAuthTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The port is chosen when the server starts, so the addresses are put together here.
        // Provider and client must hold the same ones, because the full address is part of the
        // signed string.
        provider.requestTokenUrl = server.BaseUrl() + "/oauth/request_token";
        provider.accessTokenUrl = server.BaseUrl() + "/oauth/access_token";
        // Each request goes through provider, so a test can change provider.accessAnswer later
        // without setting a new handler.
        server.handler = [this](const HttpRequest& request) { return provider.Answer(request); };
        client.SetConsumerKey(provider.consumerKey);
        client.SetConsumerSecret(provider.consumerSecret);
        client.SetRealm(provider.realm);
        client.SetRequestTokenUrl(provider.requestTokenUrl);
        client.SetAccessTokenUrl(provider.accessTokenUrl);
        client.SetAuthorizeUrl("http://127.0.0.1/oauth/authorize");
    }

    // Runs the event loop until one of the client's outcome signals has come.
    void WaitForOutcome()
    {
        // Gives up after about 5 seconds without reporting it. The wait is on next, so a failure
        // or a request for settings is noticed when the 20 ms slice ends.
        for (int i = 0; i < 250 && next.isEmpty() && failed.isEmpty() && settings.isEmpty(); ++i)
            next.wait(20);
    }

    LoopbackHttpServer server;
    Provider provider;
    OAuth client;
    // The spies take the client's address, so they must be declared after it.
    QSignalSpy next{&client, &OAuth::next};
    QSignalSpy failed{&client, &OAuth::failed};
    QSignalSpy settings{&client, &OAuth::requestSettings};
    QSignalSpy pinUrl{&client, &OAuth::urlForPin};
};

TEST(OAuthSigning, Rfc5849TemporaryCredentialsExample)
{
    const QByteArray base =
        "POST&https%3A%2F%2Fphotos.example.net%2Finitiate&oauth_callback%3Dhttp%253A%252F%252F"
        "printer.example.com%252Fready%26oauth_consumer_key%3Ddpf43f3p2l4k3l03%26oauth_nonce%"
        "3DwIjqoS%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D137131200";
    // The key ends in & because a temporary-credentials request has no token secret.
    EXPECT_EQ(OAuth::Sign(base, "kd94hf93k423kf44&"), QByteArray("74KNZJeDHnMBp0EMJ9ZHt/XKycU="));
}

TEST(OAuthSigning, EncodingKeepsOnlyUnreservedCharacters)
{
    struct Case
    {
        QByteArray in;
        QByteArray out;
    };
    // A percent sign is always encoded, even if the input looks encoded already. Text outside
    // ASCII is encoded byte by byte with capital hex digits, so the two UTF-8 bytes of é give
    // %C3%A9.
    const Case cases[] = {
        {"abcXYZ019-._~", "abcXYZ019-._~"},
        {"a b+c&d=e/f", "a%20b%2Bc%26d%3De%2Ff"},
        {"%", "%25"},
        {"\xc3\xa9", "%C3%A9"},
        {"http://photos.example.net/", "http%3A%2F%2Fphotos.example.net%2F"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(OAuth::Encode(c.in), c.out);
    }
}

TEST_F(OAuthTest, ThreeStepsWithSignaturesTheProviderAccepts)
{
    client.RequestToken();
    WaitForOutcome();
    ASSERT_EQ(next.size(), 1);
    EXPECT_TRUE(failed.isEmpty());
    ASSERT_EQ(pinUrl.size(), 1);
    // The token is encoded where it joins the address.
    EXPECT_EQ(pinUrl[0][0].toString(), "http://127.0.0.1/oauth/authorize?oauth_token=RT%2B1");
    // Only a usable request token moves the client to step 1; the access token below takes it to
    // 2.
    EXPECT_EQ(client.GetStep(), 1);
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].header("Host"), "127.0.0.1:" + QByteArray::number(server.Port()));

    // A PIN with reserved characters travels as one value.
    client.SetPin("12&x=3");
    // The first outcome is still recorded, and WaitForOutcome would return at once without
    // clearing it.
    next.clear();
    client.AccessToken();
    WaitForOutcome();
    ASSERT_EQ(next.size(), 1);
    EXPECT_TRUE(settings.isEmpty());
    EXPECT_EQ(client.GetStep(), 2);
    EXPECT_EQ(client.GetAccessToken(), "AT");
    EXPECT_EQ(client.GetAccessTokenSecret(), "ATS");
    // The verifier comes back as one value, so the & did not split the form body and the = did not
    // cut it.
    EXPECT_EQ(provider.lastVerifier, "12&x=3");
    EXPECT_TRUE(provider.problems.isEmpty()) << provider.problems.join("; ").toStdString();
}

TEST_F(OAuthTest, AnEmptyRealmGivesAnEmptyFirstPair)
{
    client.SetRealm("");
    // The provider compares the realm it received with its own, so both sides must be emptied.
    provider.realm = "";
    client.RequestToken();
    WaitForOutcome();
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(
        server.requests[0].header("Authorization").startsWith("OAuth realm=\"\",oauth_callback=\"oob\","));
    EXPECT_TRUE(provider.problems.isEmpty()) << provider.problems.join("; ").toStdString();
}

TEST_F(OAuthTest, RequestTokenFailures)
{
    struct Case
    {
        const char* what;
        HttpAnswer answer;
        QString message; // a prefix
    };
    const Case cases[] = {
        {"no secret", HttpAnswer::Ok("oauth_token=RT&oauth_callback_confirmed=true"),
         "Request token invalid."},
        {"no token", HttpAnswer::Ok("oauth_token_secret=S"), "Request token invalid."},
        {"empty body", HttpAnswer::Ok(""), "Reply is empty"},
        {"refused", HttpAnswer::Status(401, "Unauthorized", "no"), "Error reply received: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the provider, so only the client's handling of the reply is tested here, not
        // its signature.
        server.handler = [&c](const HttpRequest&) { return c.answer; };
        next.clear();
        failed.clear();
        client.RequestToken();
        WaitForOutcome();
        ASSERT_EQ(failed.size(), 1);
        const QString message = failed[0][0].toString();
        // An expected text that ends with a colon and a space is a prefix, and some detail must
        // follow it. The others must match in full.
        if (c.message.endsWith(": "))
            EXPECT_TRUE(message.startsWith(c.message) && message.size() > c.message.size())
                << message.toStdString();
        else
            EXPECT_EQ(message, c.message);
        EXPECT_TRUE(next.isEmpty());
        // One client runs the whole table, so a failure that moved the step would show here and in
        // the cases after it.
        EXPECT_EQ(client.GetStep(), 0);
    }
}

TEST_F(OAuthTest, ParsingCutsValuesAtTheirNextEqualsSign)
{
    // The reply is handed to the parser directly, so no server is involved and the signals are
    // expected before the call returns. The token abc=def ends at its second equals sign and
    // becomes abc.
    client.ParseRequestTokenReply("oauth_token=abc=def&oauth_token_secret=s1&x=y");
    ASSERT_EQ(pinUrl.size(), 1);
    EXPECT_EQ(pinUrl[0][0].toString(), "http://127.0.0.1/oauth/authorize?oauth_token=abc");
    EXPECT_EQ(next.size(), 1);

    // A later reply without a secret fails, although an earlier one had one.
    client.ParseRequestTokenReply("oauth_token=abc");
    // The secret s1 of the first reply must not fill the gap in the second.
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0][0].toString(), "Request token invalid.");
}

TEST_F(OAuthTest, AccessTokenFailures)
{
    // The access token can only be asked for with a request token, so the first step is completed
    // before the table runs.
    client.RequestToken();
    WaitForOutcome();
    ASSERT_EQ(client.GetStep(), 1);

    struct Case
    {
        const char* what;
        HttpAnswer answer;
        bool settingsAsked;
        // Empty means that no failed signal may come; an empty token below means that the stored
        // token is not checked.
        QString failure;
        QString token;
    };
    // A refusal and a reply without a secret lead to requestSettings, while an empty body leads to
    // failed. In the last case the token AT2 is kept although its secret is missing, yet the step
    // stays at 1.
    const Case cases[] = {
        {"refused", HttpAnswer::Status(401, "Unauthorized"), true, "", ""},
        {"empty body", HttpAnswer::Ok(""), false, "Reply is empty.", ""},
        {"token without secret", HttpAnswer::Ok("oauth_token=AT2"), true, "", "AT2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        provider.accessAnswer = c.answer;
        next.clear();
        failed.clear();
        settings.clear();
        client.AccessToken();
        WaitForOutcome();
        EXPECT_EQ(settings.size(), c.settingsAsked ? 1 : 0);
        EXPECT_EQ(failed.size(), c.failure.isEmpty() ? 0 : 1);
        if (!c.failure.isEmpty() && !failed.isEmpty()) {
            EXPECT_EQ(failed[0][0].toString(), c.failure);
        }
        EXPECT_TRUE(next.isEmpty());
        EXPECT_EQ(client.GetStep(), 1);
        if (!c.token.isEmpty()) {
            EXPECT_EQ(client.GetAccessToken(), c.token);
        }
    }
}

TEST_F(OAuthTest, NoncesDifferFromRequestToRequest)
{
    client.RequestToken();
    WaitForOutcome();
    next.clear();
    // The second request starts on a client that has already reached step 1, and it must still be
    // sent.
    client.RequestToken();
    WaitForOutcome();
    ASSERT_EQ(server.requests.size(), 2);
    const QString first =
        PairValue(AuthorizationPairs(server.requests[0].header("Authorization")), "oauth_nonce");
    const QString second =
        PairValue(AuthorizationPairs(server.requests[1].header("Authorization")), "oauth_nonce");
    // The length also shows that the pair was found, as PairValue gives an empty string for a
    // missing name.
    EXPECT_EQ(first.size(), 32);
    EXPECT_NE(first, second);
}

} // namespace
