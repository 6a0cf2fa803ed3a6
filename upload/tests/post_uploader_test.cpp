/*
 * Sends multipart form uploads to an HTTP server on the loopback interface and compares the bytes
 * that arrive with bodies put together by hand. FormUploader turns its public fields into the
 * protected calls of PostUploader and notes what each reply brought. SendOne starts an upload,
 * waits for the server to see it, then runs the event loop until the reply is counted. Field,
 * FileHeader and Closing build the expected body from the boundary, so a test can swap the
 * boundary and keep the rest. Tests that need no answer, or no request, call Upload directly.
 */
#include "loopback_http_server.h"
#include "post_uploader.h"

#include <vorta/Exceptions.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

#include <optional>

namespace {

// A form uploader whose parts the test names.
class FormUploader : public PostUploader
{
public:
    struct File
    {
        QString name;
        QString fileName;
        QString type;
        QByteArray data;
    };

    // The three arguments are ignored; what is sent comes from the members. prepareRequest has to
    // come first and post last, with the parts added between them. When prepareRequest throws, no
    // part is added and nothing is posted.
    void Upload(const QByteArray&, const QString&, const QString&) override
    {
        prepareRequest(url);
        for (const auto& field : fields)
            addField(field.first, field.second);
        if (file)
            addFile(file->name, file->fileName, file->type, file->data);
        post();
    }
    bool Query() override { return false; }
    void Progress(qint64 sent, qint64 total) { uploadingProgress(sent, total); }

    QUrl url;
    QList<QPair<QString, QString>> fields;
    // No value means no file part at all. A File with empty data is a different case: it still
    // puts a part header in the body.
    std::optional<File> file;
    // Counts the calls of readReply. SendOne compares it with the count taken before the upload to
    // tell that the reply has arrived.
    int replies = 0;
    bool lastAborted = false;
    QNetworkReply::NetworkError lastError = QNetworkReply::NoError;

protected:
    // Copies the abort flag and the error while the reply is at hand, because a later upload
    // clears the flag. The reply is released with deleteLater since it may still be on the call
    // stack when this runs.
    void readReply(QNetworkReply* reply) override
    {
        ++replies;
        lastAborted = isAborted();
        lastError = reply->error();
        reply->deleteLater();
    }
};

// A complete text part, its closing line break included, so several can be joined with nothing
// between them.
QByteArray Field(const QByteArray& boundary, const QByteArray& name, const QByteArray& value)
{
    return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value +
           "\r\n";
}

// Stops after the blank line that ends the part's headers. The caller appends the raw data, and
// the line break after the data comes from Closing.
QByteArray FileHeader(const QByteArray& boundary, const QByteArray& name, const QByteArray& fileName,
                      const QByteArray& type)
{
    return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"; filename=\"" +
           fileName + "\"\r\nContent-Type: " + type + "\r\n\r\n";
}

QByteArray Closing(const QByteArray& boundary)
{
    return "\r\n--" + boundary + "--\r\n";
}

// The boundary expected as long as the data does not contain it. The tests spell it out instead of
// asking the uploader, so a change of the default shows up here.
const QByteArray kBoundary = "AhsajkbsaHJKShd";

class PostUploaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.handler = [](const HttpRequest&) { return HttpAnswer::Ok("fine"); };
        uploader.url = QUrl(server.BaseUrl() + "/form/send");
    }

    // Sends one upload and waits for its reply.
    HttpRequest SendOne()
    {
        // The number of requests so far is also the index of the next one, which is how the
        // request is picked out at the end.
        const int before = server.requests.size();
        const int replies = uploader.replies;
        uploader.Upload({}, {}, {});
        // The count is a total since the server started, hence the + 1. EXPECT is used because the
        // ASSERT macros return without a value and do not compile in a function that returns one.
        EXPECT_TRUE(server.WaitForRequests(before + 1));
        // processEvents returns at once when nothing is pending: wait on a clock, not a count.
        QDeadlineTimer deadline(5000);
        while (uploader.replies == replies && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(1);
        }
        EXPECT_EQ(uploader.replies, replies + 1);
        // value() gives a default-made request when the index is out of range, so a timeout ends
        // in failed expectations instead of a crash.
        return server.requests.value(before);
    }

    LoopbackHttpServer server;
    FormUploader uploader;
};

TEST_F(PostUploaderTest, BodyOfFieldsAndAFileByteForByte)
{
    uploader.fields = {{"key", "abc"}, {"caption", "A box"}};
    // The length is passed because the literal holds a NUL as its ninth byte; without it the array
    // would stop after eight of the eleven bytes.
    const QByteArray data("\x89PNG\r\n\x1a\n\0\x01\x02", 11);
    uploader.file = FormUploader::File{"image", "test", "image/png", data};
    const HttpRequest request = SendOne();

    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path(), "/form/send");
    EXPECT_EQ(request.body, Field(kBoundary, "key", "abc") + Field(kBoundary, "caption", "A box") +
                                FileHeader(kBoundary, "image", "test", "image/png") + data +
                                Closing(kBoundary));
    EXPECT_EQ(request.header("Content-Length"), QByteArray::number(request.body.size()));
}

TEST_F(PostUploaderTest, FixedHeadersAndAHostHeaderWithThePort)
{
    uploader.fields = {{"a", "b"}};
    const HttpRequest request = SendOne();
    struct Header
    {
        QByteArray name;
        QByteArray value;
    };
    const Header headers[] = {
        {"Connection", "keep-alive"},
        {"Keep-Alive", "115"},
        {"User-Agent", "Cartana"},
        {"Content-Type", "multipart/form-data; boundary=AhsajkbsaHJKShd"},
        // HTTP/1.1 wants the port of a non-default port in Host.
        {"Host", "127.0.0.1:" + QByteArray::number(server.Port())},
    };
    for (const Header& header : headers) {
        SCOPED_TRACE(header.name.toStdString());
        EXPECT_EQ(request.header(header.name), header.value);
    }
}

TEST_F(PostUploaderTest, PartShapesAtTheEdges)
{
    struct Case
    {
        const char* what;
        QList<QPair<QString, QString>> fields;
        std::optional<FormUploader::File> file;
        QByteArray body;
    };
    // The explicit length keeps the NUL and the b behind it; built from the bare literal the value
    // would be just "a".
    const QByteArray nulValue("a\0b", 3);
    // Names and file names are escaped, a quote to %22, CR to %0D and LF to %0A, while line breaks
    // in the type are dropped: "image/png\r\nX: y" arrives as "image/pngX: y".
    const Case cases[] = {
        {"empty value",
         {{"caption", ""}},
         std::nullopt,
         "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"caption\"\r\n\r\n\r\n" +
             Closing(kBoundary)},
        // The closing delimiter's own line break makes an empty line after the last field.
        {"fields only",
         {{"a", "1"}, {"b", "2"}},
         std::nullopt,
         Field(kBoundary, "a", "1") + Field(kBoundary, "b", "2") + "\r\n--" + kBoundary + "--\r\n"},
        {"non-ASCII",
         {{QString::fromUtf8("t\xc3\xaate"), QString::fromUtf8("\xe2\x82\xac 5")}},
         FormUploader::File{"f", QString::fromUtf8("b\xc3\xb6x.png"), "image/png", "X"},
         Field(kBoundary, "t\xc3\xaate", "\xe2\x82\xac 5") +
             FileHeader(kBoundary, "f", "b\xc3\xb6x.png", "image/png") + "X" + Closing(kBoundary)},
        // A value travels whole, a NUL inside it included.
        {"NUL inside a value",
         {{"v", QString("a") + QChar(0) + QString("b")}},
         std::nullopt,
         Field(kBoundary, "v", nulValue) + Closing(kBoundary)},
        // Quotes and line breaks in names cannot end the parameter or forge header lines.
        {"quotes and breaks in names",
         {{"a\"b\r\nX-Evil: 1", "v"}},
         FormUploader::File{"f", "x\".png\r\nContent-Type: text/html", "image/png\r\nX: y", "D"},
         Field(kBoundary, "a%22b%0D%0AX-Evil: 1", "v") +
             FileHeader(kBoundary, "f", "x%22.png%0D%0AContent-Type: text/html", "image/pngX: y") + "D" +
             Closing(kBoundary)},
        {"empty file",
         {},
         FormUploader::File{"f", "e", "application/octet-stream", QByteArray()},
         FileHeader(kBoundary, "f", "e", "application/octet-stream") + Closing(kBoundary)},
    };
    // The uploader is shared by the cases, so both the fields and the file are set each time, the
    // file to no value where a case has none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uploader.fields = c.fields;
        uploader.file = c.file;
        EXPECT_EQ(SendOne().body.toStdString(), c.body.toStdString());
    }
}

TEST_F(PostUploaderTest, DataHoldingTheBoundaryGetsAnotherBoundary)
{
    // The data contains a whole closing delimiter. With the usual boundary a receiver would end
    // the file after "before" and lose the rest.
    const QByteArray data = "before\r\n--" + kBoundary + "--\r\nafter";
    uploader.fields = {{"caption", "x"}};
    uploader.file = FormUploader::File{"image", "test", "image/png", data};
    const HttpRequest request = SendOne();

    // Read after the upload, because the data being sent decides which boundary is used.
    const QByteArray boundary = uploader.boundary().toLatin1();
    ASSERT_NE(boundary, kBoundary);
    EXPECT_FALSE(data.contains(boundary));
    EXPECT_EQ(request.header("Content-Type"), "multipart/form-data; boundary=" + boundary);
    EXPECT_EQ(request.body, Field(boundary, "caption", "x") +
                                FileHeader(boundary, "image", "test", "image/png") + data +
                                Closing(boundary));

    // The next upload without the clash is back to the usual boundary.
    uploader.file.reset();
    EXPECT_EQ(SendOne().body, Field(kBoundary, "caption", "x") + Closing(kBoundary));
}

TEST_F(PostUploaderTest, InvalidAddressThrowsAndSendsNothing)
{
    // The bracket of the IPv6 address is not closed, which makes QUrl invalid.
    uploader.url = QUrl("http://[::1");
    try {
        uploader.Upload({}, {}, {});
        FAIL() << "no exception";
    } catch (const InvalidParameterException& e) {
        EXPECT_EQ(e.GetFunction(), "prepareRequest");
        EXPECT_EQ(e.GetParameter(), "url");
        EXPECT_TRUE(e.GetMessage().startsWith("Invalid url: ")) << e.what();
    }
    EXPECT_FALSE(uploader.isUploading());
    // The wait is meant to run out: false after 100 ms shows that no request came.
    EXPECT_FALSE(server.WaitForRequests(1, 100));
}

TEST_F(PostUploaderTest, SetPinThrows)
{
    try {
        uploader.SetPin("1234");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.GetMessage(), "Not implement");
    }
}

TEST_F(PostUploaderTest, ProgressInWholePercentsRoundedHalfUp)
{
    struct Case
    {
        qint64 sent;
        qint64 total;
        int percent;
    };
    // Half a percent goes up: 5 of 200 is 2.5 and gives 3, 199 of 200 is 99.5 and gives 100. 1 of
    // 400 is 0.25 and gives 0, and 3 of 400 is 0.75 and gives 1.
    const Case cases[] = {{0, 1024, 0}, {512, 1024, 50}, {1023, 1024, 100}, {1024, 1024, 100},
                          {5, 200, 3},  {199, 200, 100}, {1, 3, 33},        {2, 3, 67},
                          {1, 400, 0},  {3, 400, 1}};
    QSignalSpy spy(&uploader, &IUploader::progress);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sent << "/" << c.total);
        spy.clear();
        uploader.Progress(c.sent, c.total);
        ASSERT_EQ(spy.size(), 1);
        EXPECT_EQ(spy[0][0].toInt(), c.percent);
    }
    // No percentage of an unknown total.
    spy.clear();
    // Qt passes -1 as the total when the size is not known, and a total of 0 cannot be divided by.
    // Neither call may emit the signal.
    uploader.Progress(10, 0);
    uploader.Progress(10, -1);
    EXPECT_EQ(spy.size(), 0);
}

TEST_F(PostUploaderTest, ALargeBodyReportsProgressUpToAHundred)
{
    uploader.file = FormUploader::File{"f", "big", "application/octet-stream", QByteArray(3 << 20, 'z')};
    QSignalSpy spy(&uploader, &IUploader::progress);
    SendOne();
    ASSERT_FALSE(spy.isEmpty());
    // Starts below 0 so that a first report of 0 percent passes. Equal values in a row are
    // allowed, falling ones are not.
    int last = -1;
    for (const auto& call : spy) {
        EXPECT_GE(call[0].toInt(), last);
        last = call[0].toInt();
    }
    EXPECT_EQ(last, 100);
}

TEST_F(PostUploaderTest, ASecondUploadWhileOneIsInFlightSendsNothing)
{
    // Without an answer the first upload stays in flight until the test aborts it.
    server.handler = [](const HttpRequest&) {
        HttpAnswer answer;
        answer.mode = HttpAnswer::NeverReply;
        return answer;
    };
    uploader.fields = {{"n", "1"}};
    uploader.Upload({}, {}, {});
    uploader.Upload({}, {}, {});
    ASSERT_TRUE(server.WaitForRequests(1));
    // The total must stay at 1 for 300 ms; a second request would make this return true early.
    EXPECT_FALSE(server.WaitForRequests(2, 300));
    EXPECT_TRUE(uploader.isUploading());
    EXPECT_EQ(uploader.replies, 0);

    // Aborting hands the reply to the subclass at once, marked aborted.
    uploader.abort();
    EXPECT_FALSE(uploader.isUploading());
    EXPECT_EQ(uploader.replies, 1);
    EXPECT_TRUE(uploader.lastAborted);
    EXPECT_EQ(uploader.lastError, QNetworkReply::OperationCanceledError);

    // Idle again: the next upload is sent and clears the flag.
    server.handler = [](const HttpRequest&) { return HttpAnswer::Ok("fine"); };
    // One request and one reply are already counted, so SendOne waits here for the second of each.
    SendOne();
    EXPECT_FALSE(uploader.isAborted());
    EXPECT_EQ(uploader.lastError, QNetworkReply::NoError);
}

TEST_F(PostUploaderTest, UploadsAgainAfterAReplyAndAbortWithNothingInFlightChangesNothing)
{
    uploader.fields = {{"n", "1"}};
    SendOne();
    // The uploader is idle, so this must neither set the flag nor call readReply, which would
    // raise the count to 2.
    uploader.abort();
    EXPECT_FALSE(uploader.isAborted());
    EXPECT_EQ(uploader.replies, 1);
    uploader.fields = {{"n", "2"}};
    EXPECT_EQ(SendOne().body, Field(kBoundary, "n", "2") + Closing(kBoundary));
}

} // namespace
