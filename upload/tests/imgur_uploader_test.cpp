/*
 * Checks the Imgur uploader against a loopback HTTP server: the exact multipart body it posts, and
 * how each kind of reply becomes a done or failed signal. The fixture puts the server's address in
 * the settings, and the tests create the uploader after that. UploadAndWait starts one upload,
 * runs the event loop until an outcome arrives and returns it as a pair, which the tests compare
 * with the expected signal and text. The last test needs no server, as a malformed address makes
 * the call itself throw.
 */
#include "imgur_uploader.h"
#include "loopback_http_server.h"
#include "upload_context.h"

#include <vortatest/test_host.h>

#include <vorta/Exceptions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Settings.h>

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

const QByteArray kBoundary = "AhsajkbsaHJKShd";

// Builds one plain form part with its leading boundary and its closing line break, so parts can be
// joined directly to form an expected body.
QByteArray Field(const QByteArray& name, const QByteArray& value)
{
    return "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value +
           "\r\n";
}

class ImgurUploaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetUploadContext(host.Context());
        Settings()->SetValue("Imgur/UploadUrl", server.BaseUrl() + "/2/upload");
    }
    void TearDown() override { SetUploadContext(nullptr); }

    ISettings* Settings() { return host.Context()->Settings(); }

    // Uploads and waits for the one outcome; returns (signal, text).
    QPair<QString, QString> UploadAndWait(ImgurUploader& uploader, const QByteArray& data,
                                          const QString& mime, const QString& caption)
    {
        // The spies are made for each call, so only signals of this upload are counted.
        QSignalSpy done(&uploader, &IUploader::done);
        QSignalSpy failed(&uploader, &IUploader::failed);
        uploader.Upload(data, mime, caption);
        // Waits up to 250 times 20 ms, about 5 seconds. The wait is on done, so a failure is
        // noticed when the current 20 ms slice ends.
        for (int i = 0; i < 250 && done.isEmpty() && failed.isEmpty(); ++i)
            done.wait(20);
        // One more run of the loop lets a second signal arrive before the check that exactly one
        // came.
        QCoreApplication::processEvents();
        EXPECT_EQ(done.size() + failed.size(), 1);
        if (!done.isEmpty())
            return {"done", done[0][0].toString()};
        if (!failed.isEmpty())
            return {"failed", failed[0][0].toString()};
        // After a timeout the pair matches neither signal, so a caller's comparison fails too.
        return {"none", QString()};
    }

    TestHost host;
    LoopbackHttpServer server;
};

TEST_F(ImgurUploaderTest, PostsKeyCaptionAndImageToTheUploadAddress)
{
    server.handler = [](const HttpRequest&) {
        return HttpAnswer::Ok("<upload><links><original>http://127.0.0.1/x.png</original></links></upload>",
                              "text/xml");
    };
    Settings()->SetValue("Imgur/ClientKey", "0123456789abcdef0123456789abcdef");
    ImgurUploader uploader;
    // The length is given explicitly: the 8 bytes of the PNG signature and the 9 of -picture- make
    // 17. The line breaks among them show that binary data is sent unaltered.
    const QByteArray picture("\x89PNG\r\n\x1a\n-picture-", 17);
    EXPECT_EQ(UploadAndWait(uploader, picture, "image/png", "My box"),
              qMakePair(QString("done"), QString("http://127.0.0.1/x.png")));

    ASSERT_EQ(server.requests.size(), 1);
    const HttpRequest& request = server.requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/2/upload");
    EXPECT_EQ(request.header("User-Agent"), "Cartana");
    EXPECT_EQ(request.header("Content-Type"), "multipart/form-data; boundary=" + kBoundary);
    EXPECT_EQ(request.body.toStdString(),
              (Field("key", "0123456789abcdef0123456789abcdef") + Field("caption", "My box") + "--" +
               kBoundary +
               "\r\nContent-Disposition: form-data; name=\"image\"; filename=\"test\"\r\nContent-Type: "
               "image/png\r\n\r\n" +
               picture + "\r\n--" + kBoundary + "--\r\n")
                  .toStdString());
}

TEST_F(ImgurUploaderTest, DefaultKeyEmptyCaptionAndTheGivenContentType)
{
    server.handler = [](const HttpRequest&) {
        return HttpAnswer::Ok("<upload><links><original>http://127.0.0.1/y.jpg</original></links></upload>");
    };
    // No client key was set in this test, so the key expected below is the uploader's default. The
    // empty caption still gets its own part, with nothing between the blank line and the next
    // boundary.
    ImgurUploader uploader;
    UploadAndWait(uploader, "JPEGDATA", "image/jpeg", QString());
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].body.toStdString(),
              (Field("key", "7cb3e9f0a6d2b8e1c4f7a0d3e6b9c2f5") + Field("caption", "") + "--" + kBoundary +
               "\r\nContent-Disposition: form-data; name=\"image\"; filename=\"test\"\r\nContent-Type: "
               "image/jpeg\r\n\r\nJPEGDATA\r\n--" +
               kBoundary + "--\r\n")
                  .toStdString());
}

TEST_F(ImgurUploaderTest, ReplyTable)
{
    struct Case
    {
        const char* what;
        HttpAnswer answer;
        QString signal;
        QString text; // for failures of the transport, a part of the text
    };
    // The static helpers make only answers that are sent, so the dropped connection is set up by
    // hand.
    HttpAnswer closed;
    closed.mode = HttpAnswer::Close;
    const Case cases[] = {
        {"link",
         HttpAnswer::Ok("<upload><image/><links><small>s</small><original>http://127.0.0.1/x.png"
                        "</original></links></upload>"),
         "done", "http://127.0.0.1/x.png"},
        {"empty body", HttpAnswer::Ok(""), "failed", "Empty reply received from 127.0.0.1"},
        {"not XML", HttpAnswer::Ok("not xml"), "failed", "Invalid reply from 127.0.0.1"},
        // A reply without the link is not reported as an upload.
        {"no links", HttpAnswer::Ok("<upload><image/></upload>"), "failed", "Invalid reply from 127.0.0.1"},
        {"no original", HttpAnswer::Ok("<upload><links><small>s</small></links></upload>"), "failed",
         "Invalid reply from 127.0.0.1"},
        {"empty original", HttpAnswer::Ok("<upload><links><original/></links></upload>"), "failed",
         "Invalid reply from 127.0.0.1"},
        {"forbidden", HttpAnswer::Status(403, "Forbidden", "<error/>"), "failed", "Forbidden"},
        {"server error", HttpAnswer::Status(500, "Internal Server Error"), "failed", "Internal Server Error"},
        {"connection closed", closed, "failed", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The handler refers to the table entry, which stays valid for every request of this
        // round.
        server.handler = [&c](const HttpRequest&) { return c.answer; };
        ImgurUploader uploader;
        const QPair<QString, QString> outcome = UploadAndWait(uploader, "P", "image/png", "c");
        EXPECT_EQ(outcome.first, c.signal);
        // Messages beginning with Empty or Invalid are compared in full, as is the link. For the
        // others a part is enough, because the remaining wording is not fixed here.
        if (c.signal == "done" || c.text.startsWith("Empty") || c.text.startsWith("Invalid"))
            EXPECT_EQ(outcome.second, c.text);
        else
            EXPECT_TRUE(outcome.second.contains(c.text)) << outcome.second.toStdString();
        // For the closed connection the expected part is empty and matches anything, so this is
        // the check that a reason was given.
        EXPECT_FALSE(outcome.second.isEmpty());
    }
}

TEST_F(ImgurUploaderTest, UploadsAgainAfterAReplyAndNeverAsksForAuthorisation)
{
    server.handler = [](const HttpRequest&) {
        return HttpAnswer::Ok("<upload><links><original>http://127.0.0.1/z.png</original></links></upload>");
    };
    ImgurUploader uploader;
    QSignalSpy failedAuth(&uploader, &IUploader::failedAuth);
    QSignalSpy requestSettings(&uploader, &IUploader::requestSettings);
    QSignalSpy urlForPin(&uploader, &IUploader::urlForPin);
    UploadAndWait(uploader, "1", "image/png", "one");
    UploadAndWait(uploader, "2", "image/png", "two");
    EXPECT_EQ(server.requests.size(), 2);
    // The second body must carry its own caption, so nothing of the first upload may linger in the
    // uploader.
    EXPECT_TRUE(server.requests[1].body.contains(Field("caption", "two")));
    EXPECT_FALSE(uploader.Query());
    EXPECT_EQ(failedAuth.size() + requestSettings.size() + urlForPin.size(), 0);
}

TEST_F(ImgurUploaderTest, AnInvalidUploadAddressThrows)
{
    // The bracket opens an IPv6 host that is never closed, so the address cannot be parsed.
    // Creating the uploader must still succeed; only Upload is expected to throw.
    Settings()->SetValue("Imgur/UploadUrl", "http://[bad");
    ImgurUploader uploader;
    EXPECT_THROW(uploader.Upload("P", "image/png", "c"), InvalidParameterException);
}

} // namespace
