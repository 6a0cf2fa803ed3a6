// An uploader for tests of what drives an upload: it records what it is asked to send and then
// plays a scripted outcome through its signals, from the event loop, as a real upload does.
#pragma once

#include <vorta/Upload.h>

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <vector>

class IUploadersRegistry;

// One signal of the script.
struct FakeUploadEvent
{
    enum Kind
    {
        PROGRESS,
        DONE,
        FAILED,
        FAILED_AUTH,
        REQUEST_SETTINGS,
        URL_FOR_PIN
    };
    Kind kind;
    int percent = 0;
    QString text; // the url or the message

    static FakeUploadEvent Progress(int percent) { return {PROGRESS, percent, QString()}; }
    static FakeUploadEvent Done(const QString& url) { return {DONE, 0, url}; }
    static FakeUploadEvent Failed(const QString& message) { return {FAILED, 0, message}; }
    static FakeUploadEvent FailedAuth() { return {FAILED_AUTH, 0, QString()}; }
    static FakeUploadEvent RequestSettings() { return {REQUEST_SETTINGS, 0, QString()}; }
    static FakeUploadEvent UrlForPin(const QString& url) { return {URL_FOR_PIN, 0, url}; }
};

class FakeUploader : public IUploader
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "uploaders.test.fake"; }

    // Takes its scripts from NextUploadScript() and NextPinScript().
    Q_INVOKABLE FakeUploader();
    ~FakeUploader() override;

    // Records the pin; then throws Exception(pinError) when that is set, else plays pinScript.
    void SetPin(const QString& pin) override;
    // Records the upload and returns at once; uploadScript is played from the event loop, one
    // signal per turn of the loop.
    void Upload(const QByteArray& data, const QString& mime, const QString& message) override;
    bool Query() override { return false; }

    struct Sent
    {
        QByteArray data;
        QString mime;
        QString message;
    };
    std::vector<Sent> uploads;
    QStringList pins;
    QList<FakeUploadEvent> uploadScript;
    QList<FakeUploadEvent> pinScript;
    // Signals still waiting to be emitted.
    int Pending() const { return pending_.size(); }

    // Scripts given to every uploader made from now on (the registry makes them by id, so a
    // test cannot reach them before the code under test calls Upload). Default: Done with
    // "https://example.invalid/fake".
    static QList<FakeUploadEvent>& NextUploadScript();
    static QList<FakeUploadEvent>& NextPinScript();
    // The error SetPin throws when not empty (the system's uploaders throw "Not implement").
    static QString pinError;
    // Every uploader made since the last ResetCreated, in order; gone ones read null.
    static QList<QPointer<FakeUploader>> Created();
    static void ResetCreated();

private:
    void Play(const QList<FakeUploadEvent>& events);
    void EmitNext();
    QList<FakeUploadEvent> pending_;
};

// Enters FakeUploader into the creatable table and the registry under "uploaders.test.fake".
void RegisterFakeUploader(IUploadersRegistry* registry, const QString& title = QStringLiteral("Fake Upload"));
