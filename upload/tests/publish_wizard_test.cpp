/*
 * Walks the Augment publishing wizard through its pages: login, model form, progress and result.
 * The fixture joins a test host, a loopback server, an exporter that follows a script and
 * credentials kept in memory, and hands them to the code through process-wide setters that
 * TearDown clears again. A test sets the stored key and the server's answers, opens the dialog,
 * fills in and clicks the widgets, and runs the event loop until a page or an error message
 * appears. The last tests cover the command that opens the wizard, the credential file and the
 * properties page. The classes with Q_OBJECT live in this source file, so its moc output is
 * included at the end.
 */
#include "augment_publish_dlg.h"
#include "augment_publish_pages.h"
#include "augment_uploader.h"
#include "credential_store.h"
#include "http_uploader_helper.h"
#include "loopback_http_server.h"
#include "props_page.h"
#include "upload_context.h"

#include <vortatest/mesh_fixtures.h>
#include <vortatest/test_host.h>
#include <vortatest/test_registration.h>

#include <hostcore/document.h>
#include <hostcore/host_node.h>
#include <hostcore/host_scene.h>
#include <hostcore/mesh_node.h>

#include <vorta/Exceptions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Scene.h>
#include <vorta/Serialization.h>
#include <vorta/Settings.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// What the stand-in exporter does on its next call.
struct ExportScript
{
    // Returned as the exported model. An empty array plays an export that produced nothing, which
    // the wizard has to report as a failure.
    QByteArray bytes = "ZAE-MODEL";
    bool raise = false;
    int calls = 0;
    QVariantMap options;
};
// Global because the tests never hold the exporter object themselves. It outlives a test, so SetUp
// puts it back to the defaults.
ExportScript g_export;

class ZaeExporter : public QObject, public IExporterToData
{
    Q_OBJECT
    Q_INTERFACES(IExporterToData)
public:
    static const char* staticClassName() { return "exporter.test.zae"; }
    QByteArray Export(IScene*, const QVariantMap& options) override
    {
        // The call and its options are recorded before the throw, so a failing export is counted
        // too.
        ++g_export.calls;
        g_export.options = options;
        if (g_export.raise)
            throw ExporterException("The scene has no exportable shape");
        return g_export.bytes;
    }
};

// Holds the key in a plain string that tests set and read directly. While it is empty, and the old
// setting is too, the wizard opens on the login page.
class MemoryCredentials : public CredentialStore
{
public:
    QString Read() override { return secret; }
    bool Write(const QString& value) override
    {
        secret = value;
        return true;
    }
    void Remove() override { secret.clear(); }
    QString secret;
};

// Stands in for the browser. QDesktopServices calls the handler by the name of its slot, so the
// class needs Q_OBJECT and open has to be a slot taking a QUrl.
class UrlRecorder : public QObject
{
    Q_OBJECT
public slots:
    void open(const QUrl& url) { urls << url; }

public:
    QList<QUrl> urls;
};

TBBox<float> UnitBox()
{
    return TBBox<float>{{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}};
}

// Runs the event loop for the whole time given, so that network replies are delivered. The short
// sleep keeps the loop from using a full core, as processEvents returns at once when nothing is
// pending.
void Spin(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

// Asks for the current page anew on each turn, because the wizard swaps pages while events run.
// The result is null when the time runs out, so callers check it before use. If the page is
// already there, no events are processed.
template <typename Page> Page* WaitForPage(AugmentPublishDlg& dialog, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!qobject_cast<Page*>(dialog.currentPage()) && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return qobject_cast<Page*>(dialog.currentPage());
}

// Finds a button by its object name at any depth below the page. The result is null for a null
// page and for a name that is not found.
QPushButton* ButtonOf(QWidget* page, const char* name)
{
    return page ? page->findChild<QPushButton*>(name) : nullptr;
}

// The members are public because the arrange functions of one test reach uploadAnswer through a
// PublishWizardTest reference, which protected access would not allow from a derived test class.
class PublishWizardTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        g_export = ExportScript();
        // The class is registered once per process, while the exporter entry below belongs to the
        // host, which is new for each test.
        static bool registered = false;
        if (!registered) {
            RegisterTestClass<ZaeExporter>();
            registered = true;
        }
        host.Context()->Serializers()->RegisterExporter(ZaeExporter::staticClassName(),
                                                        {"Compressed Collada", "model/zae", "zae"});
        // This setter and the next one keep pointers to members of the fixture, so TearDown has to
        // reset them before those members are destroyed.
        SetUploadContext(host.Context());
        SetAugmentCredentials(&credentials);
        // Points the wizard at the loopback server in place of the public service.
        settings()->SetValue("augment/baseUrl", server.BaseUrl());
        // The answer is looked up when a request arrives, so a test can change authAnswer or
        // uploadAnswer between two clicks.
        server.handler = [this](const HttpRequest& request) { return Answer(request); };
        // Links with the https scheme now go to the recorder and do not start a browser.
        QDesktopServices::setUrlHandler("https", &browser, "open");
        document = host.NewDocument(true);
        AddBoxNode(document->HostSceneObject(), "box", UnitBox());
    }
    void TearDown() override
    {
        // Must happen while browser still exists, since the handler is registered for the process
        // and not for the test.
        QDesktopServices::unsetUrlHandler("https");
        SetAugmentCredentials(nullptr);
        SetUploadContext(nullptr);
    }

    ISettings* settings() { return host.Context()->Settings(); }

    // Chooses the scripted answer by path: one for the login, one for the model upload. Any other
    // path gets a 404, so a request to a wrong address turns into an error the test can see.
    HttpAnswer Answer(const HttpRequest& request)
    {
        if (request.path() == "/v2/users/authenticate")
            return authAnswer;
        if (request.path() == "/v2/model3ds")
            return uploadAnswer;
        return HttpAnswer::Status(404, "Not Found");
    }

    TestHost host;
    Document* document = nullptr;
    LoopbackHttpServer server;
    MemoryCredentials credentials;
    UrlRecorder browser;
    HttpAnswer authAnswer = HttpAnswer::Ok("{\"api_key\":\"KEY-1\"}", "application/json");
    HttpAnswer uploadAnswer = HttpAnswer::Ok("{\"uuid\":\"U123\"}", "application/json");
};

TEST_F(PublishWizardTest, DialogFrame)
{
    AugmentPublishDlg dialog(document, host.Context());
    EXPECT_EQ(dialog.windowTitle(), "Publish to Augment");
    EXPECT_EQ(dialog.size(), QSize(600, 535));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_TRUE(
        dialog.styleSheet().contains("AugmentStepThreeDlg QProgressBar::chunk { background: #DA4316; }"));
    QLabel* logo = dialog.findChild<QLabel*>("logo");
    ASSERT_TRUE(logo);
    ASSERT_TRUE(logo->pixmap());
    EXPECT_EQ(logo->pixmap()->width(), 500);
    QLabel* title = dialog.findChild<QLabel*>("title");
    ASSERT_TRUE(title);
    // No key is stored, so the dialog starts on the login page and shows its title.
    EXPECT_EQ(title->text(), "Logon to your Augment account");
}

TEST_F(PublishWizardTest, LoginRefusedThenAccepted)
{
    // The refusal comes with a successful HTTP status; the body alone tells the wizard that the
    // login failed.
    authAnswer = HttpAnswer::Ok("{\"error_type\":\"invalid_credentials\",\"reason\":\"Wrong Password\"}");
    AugmentPublishDlg dialog(document, host.Context());
    dialog.show();
    AugmentStepOneDlg* login = qobject_cast<AugmentStepOneDlg*>(dialog.currentPage());
    ASSERT_TRUE(login);
    // The edits are told apart by their order as children: the account first, the password second.
    // Reordering them on the page breaks this test.
    QList<QLineEdit*> edits = login->findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 2);
    EXPECT_EQ(edits[1]->echoMode(), QLineEdit::Password);
    edits[0]->setText("me@example.com");
    edits[1]->setText("se&cret");
    // Return presses the default button, Logon.
    QTest::keyClick(edits[1], Qt::Key_Return);
    QPushButton* logon = ButtonOf(login, "btnLogon");
    QPushButton* link = ButtonOf(login, "link");
    // Checked before any reply is handled: the page is locked as soon as the login is sent, which
    // keeps a second one from starting.
    EXPECT_FALSE(logon->isEnabled());
    EXPECT_FALSE(link->isEnabled());
    EXPECT_FALSE(edits[0]->isEnabled());
    ASSERT_TRUE(server.WaitForRequests(1));

    // The refusal is shown and the same page takes input again.
    for (int i = 0; i < 250 && host.Windows().errors.isEmpty(); ++i)
        Spin(20);
    // The text is made from both members of the answer: "invalid_credentials" gets a capital first
    // letter, and "Wrong Password" is put in lower case after the colon.
    EXPECT_EQ(host.Windows().errors, QStringList{"Invalid_credentials: wrong password"});
    EXPECT_EQ(dialog.currentPage(), login);
    EXPECT_TRUE(logon->isEnabled());
    EXPECT_TRUE(link->isEnabled());
    EXPECT_TRUE(edits[0]->isEnabled() && edits[1]->isEnabled());

    // The answer has a key and error members together. The key decides, so the login succeeds and
    // the error count stays at 1.
    authAnswer = HttpAnswer::Ok("{\"api_key\":\"KEY-1\",\"error_type\":\"x\",\"reason\":\"y\"}");
    logon->click();
    AugmentStepTwoDlg* model = WaitForPage<AugmentStepTwoDlg>(dialog);
    ASSERT_TRUE(model);
    EXPECT_EQ(credentials.secret, "KEY-1");
    EXPECT_EQ(dialog.findChild<QLabel*>("title")->text(), "Model Information");
    EXPECT_EQ(host.Windows().errors.size(), 1);
}

TEST_F(PublishWizardTest, UnreadableLoginAnswersAreShownAndUnlockThePage)
{
    struct Case
    {
        const char* what;
        QByteArray body;
    };
    // Three bodies that give neither a key nor a full refusal: text that does not parse, an object
    // without a reason, and JSON that is not an object. They share one message, which names the
    // host without its port.
    const Case cases[] = {
        {"not JSON", "<html>maintenance</html>"},
        {"no key and no reason", "{\"error_type\":\"x\"}"},
        {"JSON array", "[1, 2]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The host is shared by the cases, so an error left from the last one would end the wait
        // below too early.
        host.Windows().errors.clear();
        authAnswer = HttpAnswer::Ok(c.body);
        AugmentPublishDlg dialog(document, host.Context());
        QWidget* login = dialog.currentPage();
        QPushButton* logon = ButtonOf(login, "btnLogon");
        logon->click();
        // Waits up to 250 turns of 20 ms, about five seconds, and stops as soon as an error is
        // shown.
        for (int i = 0; i < 250 && host.Windows().errors.isEmpty(); ++i)
            Spin(20);
        EXPECT_EQ(host.Windows().errors, QStringList{"Invalid reply from 127.0.0.1"});
        EXPECT_EQ(dialog.currentPage(), login);
        EXPECT_TRUE(logon->isEnabled());
        EXPECT_TRUE(credentials.secret.isEmpty());
    }
}

TEST_F(PublishWizardTest, LoginTransportErrorGivesAFreshLoginPage)
{
    // A failed HTTP status is handled differently from a refusal in the body: the login page is
    // replaced instead of unlocked.
    authAnswer = HttpAnswer::Status(500, "Internal Server Error");
    AugmentPublishDlg dialog(document, host.Context());
    // After the click this pointer is compared but not followed, as the page it names is no longer
    // the current one.
    QWidget* first = dialog.currentPage();
    ButtonOf(first, "btnLogon")->click();
    for (int i = 0; i < 250 && host.Windows().errors.isEmpty(); ++i)
        Spin(20);
    ASSERT_EQ(host.Windows().errors.size(), 1);
    EXPECT_TRUE(host.Windows().errors[0].startsWith("Error reply received: "));
    AugmentStepOneDlg* again = qobject_cast<AugmentStepOneDlg*>(dialog.currentPage());
    ASSERT_TRUE(again);
    EXPECT_NE(again, first);
    EXPECT_TRUE(ButtonOf(again, "btnLogon")->isEnabled());
}

TEST_F(PublishWizardTest, PublishTracksTheNameAndTheWholeRunEndsOnTheShortLink)
{
    // Set before the dialog is made, because the constructor already picks the first page: with a
    // key the login is skipped.
    credentials.secret = "KEY-9";
    settings()->SetValue("augment/author", "Ann");
    AugmentPublishDlg dialog(document, host.Context());
    AugmentStepTwoDlg* model = qobject_cast<AugmentStepTwoDlg*>(dialog.currentPage());
    ASSERT_TRUE(model);
    QList<QLineEdit*> edits = model->findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 4); // name, website, tags, author
    EXPECT_EQ(edits[3]->text(), "Ann");
    QPushButton* publish = ButtonOf(model, "btnPublish");
    // Publishing needs a name. The button follows the edit both ways, on with the first text and
    // off again when it is cleared.
    EXPECT_FALSE(publish->isEnabled());
    edits[0]->setText("Box");
    EXPECT_TRUE(publish->isEnabled());
    edits[0]->clear();
    EXPECT_FALSE(publish->isEnabled());
    edits[0]->setText("My Box");
    edits[1]->setText("http://site.example");
    edits[2]->setText("box, carton");
    edits[3]->setText("Bob");
    model->findChild<QTextEdit*>()->setPlainText("line one\nline two");
    model->findChild<QCheckBox*>()->setChecked(false);

    publish->click();
    // The bar shows the export's 5 while the body goes out.
    AugmentStepThreeDlg* progress = qobject_cast<AugmentStepThreeDlg*>(dialog.currentPage());
    // No events are run between the click and this check, so the export and the change of page
    // both happen inside the click.
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->progressValue(), 5);
    EXPECT_EQ(g_export.calls, 1);
    EXPECT_EQ(g_export.options, (QVariantMap{{"MaxTextureResolution", 1024}}));
    // The author is saved on publishing, so the next dialog can offer Bob where this one offered
    // Ann.
    EXPECT_EQ(settings()->Value("augment/author").toString(), "Bob");

    ASSERT_TRUE(server.WaitForRequests(1));
    AugmentStepFourDlg* result = WaitForPage<AugmentStepFourDlg>(dialog);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->shortLink(), QUrl("https://augment.link/U123"));
    const QByteArray body = server.requests[0].body;
    EXPECT_TRUE(body.contains("name=\"api_key\"\r\n\r\nKEY-9\r\n"));
    EXPECT_TRUE(body.contains("name=\"model3d[description]\"\r\n\r\nline one\nline two\r\n"));
    // An unchecked box is sent as the word false; the field is not left out.
    EXPECT_TRUE(body.contains("name=\"model3d[is_public]\"\r\n\r\nfalse\r\n"));
    EXPECT_TRUE(body.contains("filename=\"file.zae\"\r\nContent-Type: model/zae\r\n\r\nZAE-MODEL\r\n"));

    QLabel* link = result->findChild<QLabel*>("link");
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->text().contains(">https://augment.link/U123</a>"));
    ButtonOf(result, "btnCopy")->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "https://augment.link/U123");
    ButtonOf(result, "btnOpen")->click();
    // The whole list is compared, so the link must have been opened exactly once.
    EXPECT_EQ(browser.urls, QList<QUrl>{QUrl("https://augment.link/U123")});

    ButtonOf(result, "btnClose")->click();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
}

TEST_F(PublishWizardTest, TheBarFollowsTheUploadFromFiveToAHundredAndTen)
{
    // Three mebibytes, 3,145,728 bytes, give the progress bar a real upload to follow instead of a
    // body of a few hundred bytes.
    g_export.bytes = QByteArray(3 << 20, 'm');
    credentials.secret = "K";
    AugmentPublishDlg dialog(document, host.Context());
    AugmentStepTwoDlg* model = qobject_cast<AugmentStepTwoDlg*>(dialog.currentPage());
    ASSERT_TRUE(model);
    model->findChildren<QLineEdit*>()[0]->setText("Big");
    QList<int> values;
    QMetaObject::Connection watch;
    // The progress page is made inside the click; follow its bar from then on.
    QObject::connect(dialog.uploader(), &IUploader::progress, &dialog, [&](int) {
        // Connects to the bar on the first progress signal that finds one. The test of watch keeps
        // it to a single connection; with more, each value would be listed several times.
        if (!watch) {
            if (QProgressBar* bar = dialog.currentPage()->findChild<QProgressBar*>())
                watch = QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) { values << v; });
        }
    });
    ButtonOf(model, "btnPublish")->click();
    ASSERT_TRUE(WaitForPage<AugmentStepFourDlg>(dialog));
    ASSERT_GE(values.size(), 2);
    for (int i = 1; i < values.size(); ++i)
        EXPECT_GE(values[i], values[i - 1]);
    EXPECT_GE(values.first(), 5);
    // 105 is 100 percent of the body on top of the 5 for the export. The last value, 110, is
    // reached beyond that, on the way to the result page.
    EXPECT_TRUE(values.contains(105));
    EXPECT_EQ(values.last(), 110);
    // values is destroyed before dialog, so the bar must stop writing to it first.
    QObject::disconnect(watch);
}

TEST_F(PublishWizardTest, ProgressPageArithmetic)
{
    credentials.secret = "K";
    AugmentPublishDlg dialog(document, host.Context());
    // Made directly, without an upload, to check the sum alone: the value is the percentage plus
    // 5, so 50 gives 55. Being declared after its parent, the page is destroyed first and is not
    // deleted twice.
    AugmentStepThreeDlg page(&dialog);
    struct Case
    {
        int percent;
        int value;
    };
    for (const Case& c : {Case{0, 5}, Case{50, 55}, Case{100, 105}}) {
        SCOPED_TRACE(c.percent);
        page.onProgress(c.percent);
        EXPECT_EQ(page.progressValue(), c.value);
    }
}

TEST_F(PublishWizardTest, FailuresReturnToTheModelPageAsSubmitted)
{
    struct Case
    {
        const char* what;
        std::function<void(PublishWizardTest&)> arrange;
        QString error; // a part of the text shown
    };
    // The first two cases fail in the export; the other three depend on what the server answers.
    // Each must show one error and lead back to the form.
    const Case cases[] = {
        {"exporter throws", [](PublishWizardTest&) { g_export.raise = true; },
         "The scene has no exportable shape"},
        {"nothing exported", [](PublishWizardTest&) { g_export.bytes.clear(); },
         "Can't export to compressed Collada format"},
        {"upload refused",
         [](PublishWizardTest& t) {
             t.uploadAnswer =
                 HttpAnswer::Ok("{\"error_type\":\"invalid_api_key\",\"reason\":\"Key Expired\"}");
         },
         "Invalid_api_key: key expired"},
        {"upload error",
         [](PublishWizardTest& t) { t.uploadAnswer = HttpAnswer::Status(500, "Internal Server Error"); },
         "Internal Server Error"},
        {"empty reply", [](PublishWizardTest& t) { t.uploadAnswer = HttpAnswer::Ok(""); },
         "Empty reply received from 127.0.0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The script, the answer and the error list are shared by the cases. They are reset before
        // arrange runs, as resetting them later would undo what it set up.
        g_export = ExportScript();
        uploadAnswer = HttpAnswer::Ok("{\"uuid\":\"U\"}");
        host.Windows().errors.clear();
        c.arrange(*this);
        credentials.secret = "K";
        AugmentPublishDlg dialog(document, host.Context());
        AugmentStepTwoDlg* model = qobject_cast<AugmentStepTwoDlg*>(dialog.currentPage());
        ASSERT_TRUE(model);
        model->findChildren<QLineEdit*>()[0]->setText("Named");
        model->findChildren<QLineEdit*>()[2]->setText("t1");
        ButtonOf(model, "btnPublish")->click();
        for (int i = 0; i < 250 && host.Windows().errors.isEmpty(); ++i)
            Spin(20);
        ASSERT_EQ(host.Windows().errors.size(), 1);
        // Only a part is compared, because the message may carry more text around it.
        EXPECT_TRUE(host.Windows().errors[0].contains(c.error)) << host.Windows().errors[0].toStdString();
        AugmentStepTwoDlg* back = WaitForPage<AugmentStepTwoDlg>(dialog);
        ASSERT_TRUE(back);
        // The edits are looked up again on the page that came back, which need not be the object
        // that was filled in.
        EXPECT_EQ(back->findChildren<QLineEdit*>()[0]->text(), "Named");
        EXPECT_EQ(back->findChildren<QLineEdit*>()[2]->text(), "t1");
        EXPECT_TRUE(ButtonOf(back, "btnPublish")->isEnabled());
    }
}

TEST_F(PublishWizardTest, NoExporterIsReported)
{
    // A host on which no exporter was registered. It is declared before the dialog, so it outlives
    // the dialog that uses its context.
    TestHost bare;
    SetUploadContext(bare.Context());
    credentials.secret = "K";
    AugmentPublishDlg dialog(document, bare.Context());
    AugmentStepTwoDlg* model = qobject_cast<AugmentStepTwoDlg*>(dialog.currentPage());
    ASSERT_TRUE(model);
    model->findChildren<QLineEdit*>()[0]->setText("Named");
    ButtonOf(model, "btnPublish")->click();
    // Checked straight after the click with no events run: a missing exporter is reported at once,
    // and no request reaches the server.
    EXPECT_EQ(bare.Windows().errors, QStringList{"Can't export to compressed Collada format"});
    EXPECT_TRUE(qobject_cast<AugmentStepTwoDlg*>(dialog.currentPage()));
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(PublishWizardTest, CancelDuringTheUploadGoesBackToTheModelPage)
{
    // Changes the mode alone, so the request is received but gets no reply and the upload stays
    // open.
    uploadAnswer.mode = HttpAnswer::NeverReply;
    credentials.secret = "K";
    AugmentPublishDlg dialog(document, host.Context());
    AugmentStepTwoDlg* model = qobject_cast<AugmentStepTwoDlg*>(dialog.currentPage());
    model->findChildren<QLineEdit*>()[0]->setText("Named");
    ButtonOf(model, "btnPublish")->click();
    // Waits until the server has the request, so the cancel meets an upload that is really under
    // way.
    ASSERT_TRUE(server.WaitForRequests(1));
    AugmentStepThreeDlg* progress = qobject_cast<AugmentStepThreeDlg*>(dialog.currentPage());
    ASSERT_TRUE(progress);
    ButtonOf(progress, "btnCancel")->click();
    AugmentStepTwoDlg* back = qobject_cast<AugmentStepTwoDlg*>(dialog.currentPage());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->findChildren<QLineEdit*>()[0]->text(), "Named");
    // A cancel is the user's own choice and must not be shown as an error.
    EXPECT_TRUE(host.Windows().errors.isEmpty());
}

TEST_F(PublishWizardTest, LogoutForgetsTheKeyAndTheLegacySetting)
{
    // The older place of the key. The credential store is empty here, so this setting alone lets
    // the dialog skip the login.
    settings()->SetValue("augment/apikey", "OLD-KEY");
    AugmentPublishDlg dialog(document, host.Context());
    // A key of an earlier installation opens the model page.
    AugmentStepTwoDlg* model = qobject_cast<AugmentStepTwoDlg*>(dialog.currentPage());
    ASSERT_TRUE(model);
    EXPECT_EQ(dialog.apiKey(), "OLD-KEY");
    ButtonOf(model, "btnLogout")->click();
    EXPECT_TRUE(qobject_cast<AugmentStepOneDlg*>(dialog.currentPage()));
    // The old setting has to be cleared along with the store; if it stayed, the next dialog would
    // find the key and skip the login again.
    EXPECT_EQ(settings()->Value("augment/apikey").toString(), "");
    EXPECT_EQ(dialog.apiKey(), "");

    AugmentPublishDlg next(document, host.Context());
    EXPECT_TRUE(qobject_cast<AugmentStepOneDlg*>(next.currentPage()));
}

TEST_F(PublishWizardTest, CreateAccountOpensTheAccountPages)
{
    AugmentPublishDlg dialog(document, host.Context());
    ButtonOf(dialog.currentPage(), "link")->click();
    EXPECT_EQ(browser.urls, QList<QUrl>{QUrl("https://manager.augment.com/")});
}

TEST_F(PublishWizardTest, CommandNeedsAVisibleMesh)
{
    struct Case
    {
        const char* what;
        std::function<void(HostScene*)> build;
        bool opens;
    };
    // The visibility of the mesh itself decides. A hidden mesh does not count, but a visible mesh
    // inside a hidden group does, so that case opens the dialog.
    const Case cases[] = {
        {"empty scene", [](HostScene*) {}, false},
        {"groups and lights",
         [](HostScene* s) {
             s->GetRoot()->AddGroup("g");
             s->GetRoot()->AddLight("l");
         },
         false},
        {"hidden mesh", [](HostScene* s) { AddBoxNode(s, "b", UnitBox())->SetVisible(false); }, false},
        {"mesh in a hidden group",
         [](HostScene* s) {
             INode* group = s->GetRoot()->AddGroup("g");
             group->SetVisible(false);
             AddBoxNode(s, "b", UnitBox(), QStringLiteral("Default"), QVariantMap(),
                        dynamic_cast<HostNode*>(group));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document* doc = host.NewDocument(true);
        c.build(doc->HostSceneObject());
        RecordingUserInterface* ui = host.WindowOf(doc);
        ASSERT_TRUE(ui);
        QString shown;
        // Takes the place of running the dialog: it notes the class name and returns, so the test
        // does not block on a modal window.
        ui->execCallback = [&shown](QDialog* dialog) {
            shown = dialog->metaObject()->className();
            return 0;
        };
        HttpUploaderHelper helper(doc, ui);
        ASSERT_TRUE(ui->FindAction("Augment..."));
        ui->FindAction("Augment...")->trigger();
        EXPECT_EQ(ui->execCount, c.opens ? 1 : 0);
        EXPECT_EQ(shown, c.opens ? "AugmentPublishDlg" : "");
        // The dialog and the message exclude each other: an opened dialog leaves no message, and a
        // refusal leaves exactly this one.
        EXPECT_EQ(ui->messages,
                  c.opens
                      ? QStringList()
                      : QStringList{"The scene needs at least one visible shape to be published to Augment"});
    }
}

TEST(FileCredentialStore, OwnerOnlyFileReadWrittenAndRemoved)
{
    QTemporaryDir dir;
    // The config directory does not exist yet in the fresh temporary directory, so Write has to
    // create it. Reading before that gives an empty string, not an error.
    FileCredentialStore store(dir.filePath("config/augment-credentials"));
    EXPECT_EQ(store.Read(), "");
    ASSERT_TRUE(store.Write("KEY-1"));
    EXPECT_EQ(store.Read(), "KEY-1");
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(store.Path()).constData(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The second value is shorter than the first. If the old content were not dropped, the file
    // would read "K2Y-1".
    ASSERT_TRUE(store.Write("K2"));
    EXPECT_EQ(store.Read(), "K2");
    store.Remove();
    EXPECT_FALSE(QFile::exists(store.Path()));
    EXPECT_EQ(store.Read(), "");
}

TEST(FileCredentialStore, RefusesToWriteThroughASymbolicLink)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("elsewhere");
    // The link points to a file that does not exist, so a write that followed it would create the
    // target, which the last check would notice.
    ASSERT_TRUE(QFile::link(target, dir.filePath("augment-credentials")));
    FileCredentialStore store(dir.filePath("augment-credentials"));
    EXPECT_FALSE(store.Write("KEY"));
    EXPECT_FALSE(QFile::exists(target));
}

TEST(PropsPage, AnEmptyPageThatIsNotRegistered)
{
    PropsPage page;
    EXPECT_EQ(page.windowTitle(), "HTTP Uploader");
    EXPECT_EQ(page.GetOrder(), 300);
    ASSERT_TRUE(page.layout());
    EXPECT_EQ(page.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    // Qt returns UnknownType for a name that was not registered as a meta type.
    EXPECT_EQ(QMetaType::type("properties.page.httpuploader"), int(QMetaType::UnknownType));
}

} // namespace

#include "publish_wizard_test.moc"
