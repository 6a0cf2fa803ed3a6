/*
 * Replays scripted events in place of a real upload service. A new uploader takes its scripts from
 * the shared next-scripts; SetPin and Upload record their arguments and queue the matching events,
 * which EmitNext sends one at a time from the event loop. Upload therefore returns before its
 * first signal, and a test must run an event loop to receive any.
 */
#include <vortatest/fake_uploader.h>

#include <vortatest/test_registration.h>

#include <vorta/Exceptions.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

namespace {

// The guarded pointers turn null when an uploader is destroyed, so the list can hold null entries
// until ResetCreated.
QList<QPointer<FakeUploader>>& Made()
{
    static QList<QPointer<FakeUploader>> made;
    return made;
}

} // namespace

QString FakeUploader::pinError;

// Returned by reference so that a test can change it, which must happen before the uploader is
// constructed.
QList<FakeUploadEvent>& FakeUploader::NextUploadScript()
{
    static QList<FakeUploadEvent> script{
        FakeUploadEvent::Done(QStringLiteral("https://example.invalid/fake"))};
    return script;
}

QList<FakeUploadEvent>& FakeUploader::NextPinScript()
{
    static QList<FakeUploadEvent> script;
    return script;
}

FakeUploader::FakeUploader() : uploadScript(NextUploadScript()), pinScript(NextPinScript())
{
    Made().append(this);
}

FakeUploader::~FakeUploader() = default;

QList<QPointer<FakeUploader>> FakeUploader::Created()
{
    return Made();
}

void FakeUploader::ResetCreated()
{
    Made().clear();
}

void FakeUploader::SetPin(const QString& pin)
{
    // Recorded before the possible throw, so a refused pin is listed too.
    pins.append(pin);
    if (!pinError.isEmpty())
        throw Exception(pinError);
    Play(pinScript);
}

void FakeUploader::Upload(const QByteArray& data, const QString& mime, const QString& message)
{
    uploads.push_back(Sent{data, mime, message});
    Play(uploadScript);
}

void FakeUploader::Play(const QList<FakeUploadEvent>& events)
{
    // Read before the append: a queue that isn't empty already has a timer pending, and a second
    // one would send events too early. An Upload during playback just lengthens the queue.
    const bool idle = pending_.isEmpty();
    pending_.append(events);
    if (idle && !pending_.isEmpty())
        QTimer::singleShot(0, this, &FakeUploader::EmitNext);
}

void FakeUploader::EmitNext()
{
    if (pending_.isEmpty())
        return;
    const FakeUploadEvent event = pending_.takeFirst();
    // The next one is due on the next turn, even when a receiver deletes this uploader now.
    if (!pending_.isEmpty())
        QTimer::singleShot(0, this, &FakeUploader::EmitNext);
    switch (event.kind) {
    case FakeUploadEvent::PROGRESS:
        emit progress(event.percent);
        break;
    case FakeUploadEvent::DONE:
        emit done(event.text);
        break;
    case FakeUploadEvent::FAILED:
        emit failed(event.text);
        break;
    case FakeUploadEvent::FAILED_AUTH:
        emit failedAuth();
        break;
    case FakeUploadEvent::REQUEST_SETTINGS:
        emit requestSettings();
        break;
    case FakeUploadEvent::URL_FOR_PIN:
        emit urlForPin(event.text);
        break;
    }
}

void RegisterFakeUploader(IUploadersRegistry* registry, const QString& title)
{
    RegisterTestClass<FakeUploader>();
    // Without a registry the class can still be created by its id; it is just not listed.
    if (!registry)
        return;
    // Pictures need a GUI application; without one the entry has no icon.
    QPixmap icon;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        icon = QPixmap(16, 16);
        icon.fill(Qt::darkCyan);
    }
    registry->RegisterUploader(QString::fromLatin1(FakeUploader::staticClassName()), title, icon);
}
