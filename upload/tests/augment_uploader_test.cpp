/*
 * Runs the Augment uploader against a loopback HTTP server and checks both what goes over the wire
 * and which signal comes back. The fixture points the uploader at the server through the settings,
 * and four signal spies record the outcomes. A test sets the server's handler, starts a request,
 * runs the event loop until an outcome is counted and then examines the recorded requests. The
 * server answers on the test's own thread, so nothing is served unless the loop runs. Spies and
 * the request list keep growing, so the table-driven tests clear what they count before the next
 * case.
 */
#include "augment_uploader.h"
#include "loopback_http_server.h"
#include "upload_context.h"

#include <vortatest/test_host.h>

#include <vorta/IApplicationContext.h>
#include <vorta/Settings.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

// Must match the boundary the uploader sends: PartValue ends a value at it, and the expected end
// of an upload body is spelled out with it.
const QByteArray kBoundary = "AhsajkbsaHJKShd";

// The field names of a multipart body, in order, with the file part's name last.
QStringList PartNames(const QByteArray& body)
{
    QStringList names;
    int at = 0;
    const QByteArray marker = "Content-Disposition: form-data; name=\"";
    // Each hit moves at past the marker to the start of the name, so the next search begins
    // further on and the loop ends when indexOf gives -1. The file part is found too, because its
    // filename comes after the name.
    while ((at = body.indexOf(marker, at)) >= 0) {
        at += marker.size();
        names << QString::fromUtf8(body.mid(at, body.indexOf('"', at) - at));
    }
    return names;
}

// Takes the text between the blank line after a field's header and the next boundary line. The
// header searched for ends right after the closing quote, so the file part, which goes on with a
// filename, is not found this way. The <absent> result keeps a missing field apart from an empty
// one.
QString PartValue(const QByteArray& body, const QByteArray& name)
{
    const QByteArray head = "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n";
    const int at = body.indexOf(head);
    if (at < 0)
        return "<absent>";
    const int start = at + head.size();
    return QString::fromUtf8(body.mid(start, body.indexOf("\r\n--" + kBoundary, start) - start));
}

class AugmentUploaderTest : public ::testing::Test
{
protected:
    // The fixture's members are built before SetUp runs, so the uploader exists before the context
    // and the base address are set and can only pick them up later.
    void SetUp() override
    {
        QCoreApplication::setApplicationVersion("4.2.1");
        SetUploadContext(host.Context());
        host.Context()->Settings()->SetValue("augment/baseUrl", server.BaseUrl());
    }
    // Clears the context while host is still alive, since the members are destroyed after
    // TearDown.
    void TearDown() override { SetUploadContext(nullptr); }

    // Runs ms / 20 rounds, 250 for the default 5000, each with up to about 10 ms of events and 10
    // ms of sleep. When events run out early the real limit is shorter, down to about half. A
    // timeout is not reported, so callers must assert the result. A condition that stays false
    // makes this a plain delay that still serves the event loop.
    void Wait(const std::function<bool()>& until, int ms = 5000)
    {
        for (int i = 0; i < ms / 20 && !until(); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(10);
        }
    }

    TestHost host;
    LoopbackHttpServer server;
    AugmentUploader uploader;
    // The spies must be declared after uploader, because their initialisers take its address.
    QSignalSpy errors{&uploader, &AugmentUploader::error};
    QSignalSpy keys{&uploader, &AugmentUploader::apikey};
    QSignalSpy replies{&uploader, &AugmentUploader::uploadReply};
    QSignalSpy aborts{&uploader, &AugmentUploader::aborted};
    // Counts all four signals, so a wait for an outcome also ends on an unexpected one instead of
    // using up the time limit.
    int Outcomes() const { return errors.size() + keys.size() + replies.size() + aborts.size(); }
};

TEST_F(AugmentUploaderTest, AuthenticationSendsEveryValueIntact)
{
    server.handler = [](const HttpRequest&) {
        return HttpAnswer::Ok("{\"api_key\":\"K\"}", "application/json");
    };
    // Each of these marks means something in a query: a bare & would end the value, # would start
    // a fragment, and + or % could be decoded into something else.
    const QString password = "a&b=c#d+e%f g";
    uploader.authenticate(QString::fromUtf8("jos\xc3\xa9@example.com"), password);
    Wait([&] { return Outcomes() > 0; });
    ASSERT_EQ(keys.size(), 1);
    // The signal hands on the reply body as it came; the key is not picked out of the JSON.
    EXPECT_EQ(keys[0][0].toString(), "{\"api_key\":\"K\"}");

    ASSERT_EQ(server.requests.size(), 1);
    const HttpRequest& request = server.requests[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path(), "/v2/users/authenticate");
    // Authentication identifies itself with the number, while the model upload further down
    // expects the bare name.
    EXPECT_EQ(request.header("User-Agent"), "Cartana 4");
    const QUrlQuery query(QString::fromLatin1(request.query()));
    QStringList names;
    for (const auto& item : query.queryItems())
        names << item.first;
    EXPECT_EQ(names, QStringList({"login", "password", "from", "from_version", "suppress_response_code"}));
    // FullyDecoded undoes one level of percent encoding, so a value that was cut short or encoded
    // twice would differ from the text passed in.
    EXPECT_EQ(query.queryItemValue("login", QUrl::FullyDecoded),
              QString::fromUtf8("jos\xc3\xa9@example.com"));
    EXPECT_EQ(query.queryItemValue("password", QUrl::FullyDecoded), password);
    EXPECT_EQ(query.queryItemValue("from", QUrl::FullyDecoded), "Cartana");
    EXPECT_EQ(query.queryItemValue("from_version", QUrl::FullyDecoded), "4.2.1");
    EXPECT_EQ(query.queryItemValue("suppress_response_code", QUrl::FullyDecoded), "true");
}

TEST_F(AugmentUploaderTest, RedirectsAreFollowedWithTheSameUserAgent)
{
    struct Case
    {
        const char* what;
        QByteArray location; // "%1" becomes the server's base address
        QByteArray path;
    };
    const Case cases[] = {
        {"absolute", "%1/v2/users/authenticate2?x=1", "/v2/users/authenticate2"},
        {"relative", "/v2/other/place?x=2", "/v2/other/place"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.requests.clear();
        keys.clear();
        // The relative case has no placeholder and passes through unchanged. Its missing host must
        // then be filled in from the address that redirected.
        const QByteArray location = QByteArray(c.location).replace("%1", server.BaseUrl().toLatin1());
        server.handler = [location](const HttpRequest& request) {
            // Only the first address redirects and the rest get the final answer, so one followed
            // hop gives exactly two requests.
            if (request.path() == "/v2/users/authenticate")
                return HttpAnswer::Redirect(location);
            return HttpAnswer::Ok("{\"api_key\":\"R\"}");
        };
        uploader.authenticate("me", "pw");
        Wait([&] { return Outcomes() > 0; });
        ASSERT_EQ(keys.size(), 1);
        EXPECT_TRUE(errors.isEmpty());
        ASSERT_EQ(server.requests.size(), 2);
        EXPECT_EQ(server.requests[1].path(), c.path);
        EXPECT_EQ(server.requests[1].header("User-Agent"), "Cartana 4");
    }
}

TEST_F(AugmentUploaderTest, RedirectErrors)
{
    struct Case
    {
        const char* what;
        std::function<HttpAnswer(const HttpRequest&)> handler;
        QString prefix;
        int requests;
    };
    // In the first case the authentication address leads to /loop, and /loop names itself again,
    // which is caught after 2 requests. The foreign address is refused before it is followed, so
    // the count stays at 1.
    const QByteArray base = server.BaseUrl().toLatin1();
    const Case cases[] = {
        {"same target twice", [base](const HttpRequest&) { return HttpAnswer::Redirect(base + "/loop"); },
         "Error, cyclic redirections to: " + QString::fromLatin1(base) + "/loop", 2},
        // Two addresses sending to each other end at the bound.
        {"two-address cycle",
         [base](const HttpRequest& r) {
             // The first request is sent on to /a, then /a leads to /b and /b back to /a. No hop
             // names the address it came from, so only the bound ends it: the first request plus
             // MaxRedirects followed ones.
             return HttpAnswer::Redirect(base + (r.path() == "/a" ? "/b" : "/a"));
         },
         "Error, too many redirections to: ", 1 + AugmentUploader::MaxRedirects},
        {"elsewhere over plain http",
         [](const HttpRequest&) { return HttpAnswer::Redirect("http://example.com/steal"); },
         "Error, refused redirection to: http://example.com", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.requests.clear();
        errors.clear();
        server.handler = c.handler;
        uploader.authenticate("me", "pw");
        Wait([&] { return Outcomes() > 0; });
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0][0].toString().startsWith(c.prefix)) << errors[0][0].toString().toStdString();
        EXPECT_TRUE(keys.isEmpty());
        EXPECT_EQ(server.requests.size(), c.requests);
    }
}

TEST_F(AugmentUploaderTest, AuthenticationErrorAndEmptyReply)
{
    server.handler = [](const HttpRequest&) { return HttpAnswer::Status(500, "Internal Server Error"); };
    uploader.authenticate("me", "pw-secret&1");
    Wait([&] { return Outcomes() > 0; });
    ASSERT_EQ(errors.size(), 1);
    const QString message = errors[0][0].toString();
    EXPECT_TRUE(message.startsWith("Error reply received: "));
    EXPECT_TRUE(message.contains("Internal Server Error"));
    // The message names the address but never the password it carried.
    EXPECT_TRUE(message.contains("/v2/users/authenticate")) << message.toStdString();
    // The search text stops before the &, so it would be found whether or not the rest was
    // percent-encoded.
    EXPECT_FALSE(message.contains("pw-secret")) << message.toStdString();
    EXPECT_FALSE(message.contains("password")) << message.toStdString();

    errors.clear();
    server.handler = [](const HttpRequest&) { return HttpAnswer::Ok(""); };
    uploader.authenticate("me", "pw");
    // An empty authentication reply gives no signal to wait for. The test waits for the request
    // itself, the second one since the list was not cleared, and then leaves about 200 ms for a
    // late signal.
    ASSERT_TRUE(server.WaitForRequests(2));
    Wait([] { return false; }, 200);
    EXPECT_EQ(Outcomes(), 0);
}

TEST_F(AugmentUploaderTest, PasswordsGoOnlyOverEncryptionOrToThisMachine)
{
    host.Context()->Settings()->SetValue("augment/baseUrl", "http://example.com");
    uploader.authenticate("me", "pw");
    // There is no wait before this check: the refusal has to be signalled before authenticate
    // returns.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0][0].toString(),
              "Refusing to send the password over an unencrypted connection to example.com");
    errors.clear();
    uploader.Upload("M", "Box", "file.zae");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0][0].toString().startsWith("Refusing to send the API key"));
    // A refused upload must not leave the uploader marked as busy.
    EXPECT_FALSE(uploader.isUploading());
}

TEST_F(AugmentUploaderTest, ModelUploadFieldsInOrder)
{
    struct Case
    {
        const char* what;
        QString description, author, tags, website;
        bool isPublic;
        QStringList names;
    };
    // These parts are sent in every case, after the name and the optional texts. An empty
    // description, author, tags or website gives no part at all, as the first case shows.
    const QStringList tail = {
        "model3d[is_public]",     "model3d[category]",  "api_key", "from", "from_version",
        "suppress_response_code", "model3d[model_file]"};
    const Case cases[] = {
        {"name only", "", "", "", "", false, QStringList{"model3d[name]"} + tail},
        {"website only", "", "", "", "http://w.example", true,
         QStringList{"model3d[name]", "model3d[website_url]"} + tail},
        {"everything", "D", "A", "T", "W", true,
         QStringList{"model3d[name]", "model3d[description]", "model3d[author]", "model3d[tags]",
                     "model3d[website_url]"} +
             tail},
    };
    server.handler = [](const HttpRequest&) { return HttpAnswer::Ok("{\"uuid\":\"U\"}"); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.requests.clear();
        replies.clear();
        uploader.SetApiKey("KEY");
        // One uploader serves the whole table, so every text is set again, empty ones included, to
        // keep values from carrying over.
        uploader.SetDescription(c.description);
        uploader.SetAuthor(c.author);
        uploader.SetTags(c.tags);
        uploader.SetWebsite(c.website);
        uploader.SetPublic(c.isPublic);
        uploader.Upload("ZAEBYTES", "My Box", "file.zae");
        Wait([&] { return Outcomes() > 0; });
        ASSERT_EQ(replies.size(), 1);
        EXPECT_EQ(replies[0][0].toString(), "{\"uuid\":\"U\"}");
        ASSERT_EQ(server.requests.size(), 1);
        const HttpRequest& request = server.requests[0];
        EXPECT_EQ(request.path(), "/v2/model3ds");
        EXPECT_EQ(request.header("User-Agent"), "Cartana");
        const QByteArray& body = request.body;
        EXPECT_EQ(PartNames(body), c.names);
        EXPECT_EQ(PartValue(body, "model3d[name]"), "My Box");
        EXPECT_EQ(PartValue(body, "model3d[is_public]"), c.isPublic ? "true" : "false");
        EXPECT_EQ(PartValue(body, "model3d[category]"), "Packaging & Display");
        EXPECT_EQ(PartValue(body, "api_key"), "KEY");
        EXPECT_EQ(PartValue(body, "from"), "Cartana");
        EXPECT_EQ(PartValue(body, "from_version"), "4.2.1");
        EXPECT_EQ(PartValue(body, "suppress_response_code"), "true");
        // Comparing the whole end of the body checks the file name, the content type, the raw
        // bytes and the closing boundary together, and that nothing follows the file.
        EXPECT_TRUE(body.endsWith("Content-Disposition: form-data; name=\"model3d[model_file]\"; "
                                  "filename=\"file.zae\"\r\nContent-Type: model/zae\r\n\r\nZAEBYTES\r\n--" +
                                  kBoundary + "--\r\n"));
        if (!c.website.isEmpty()) {
            EXPECT_EQ(PartValue(body, "model3d[website_url]"), c.website);
        }
    }
}

TEST_F(AugmentUploaderTest, UploadReplyTable)
{
    struct Case
    {
        const char* what;
        // Ok and Status leave the mode at Reply, so the table holds it separately and the loop
        // copies it into the answer.
        HttpAnswer::Mode mode;
        HttpAnswer answer;
        int errors;
        int replies;
        QString text; // error text prefix
    };
    // The last case shows that a successful reply whose JSON describes an error still arrives as
    // uploadReply; the uploader does not interpret it.
    const Case cases[] = {
        {"empty", HttpAnswer::Reply, HttpAnswer::Ok(""), 1, 0, "Empty reply received from 127.0.0.1"},
        {"server error", HttpAnswer::Reply, HttpAnswer::Status(500, "Internal Server Error"), 1, 0, ""},
        {"dropped", HttpAnswer::Close, HttpAnswer(), 1, 0, ""},
        {"error document", HttpAnswer::Reply, HttpAnswer::Ok("{\"error_type\":\"x\",\"reason\":\"y\"}"), 0, 1,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        replies.clear();
        HttpAnswer answer = c.answer;
        answer.mode = c.mode;
        server.handler = [answer](const HttpRequest&) { return answer; };
        uploader.Upload("Z", "Box", "file.zae");
        Wait([&] { return Outcomes() > 0; });
        // Leaves another 100 ms or so after the first outcome, so that a second signal for the
        // same upload would be counted.
        Wait([] { return false; }, 100);
        EXPECT_EQ(errors.size(), c.errors);
        EXPECT_EQ(replies.size(), c.replies);
        EXPECT_TRUE(aborts.isEmpty());
        if (!c.text.isEmpty() && !errors.isEmpty()) {
            EXPECT_EQ(errors[0][0].toString(), c.text);
        }
    }
}

TEST_F(AugmentUploaderTest, AbortGivesAbortedAlone)
{
    server.handler = [](const HttpRequest&) {
        HttpAnswer answer;
        answer.mode = HttpAnswer::NeverReply;
        return answer;
    };
    uploader.Upload("Z", "Box", "file.zae");
    // The abort must hit an upload in flight, so it waits until the server has the request, which
    // it leaves unanswered.
    ASSERT_TRUE(server.WaitForRequests(1));
    uploader.abort();
    Wait([] { return false; }, 100);
    EXPECT_EQ(aborts.size(), 1);
    // Together with the line above, this shows that an abort is not reported as an error as well.
    EXPECT_EQ(Outcomes(), 1);
}

} // namespace
