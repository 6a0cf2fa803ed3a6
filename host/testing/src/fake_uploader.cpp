#include <vortatest/fake_uploader.h>

#include <vortatest/test_registration.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

namespace {

QList<FakeUploader*>& Alive()
{
    static QList<FakeUploader*> alive;
    return alive;
}

QPointer<FakeUploader>& Newest()
{
    static QPointer<FakeUploader> newest;
    return newest;
}

} // namespace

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
    Alive().append(this);
    Newest() = this;
}

FakeUploader::~FakeUploader()
{
    Alive().removeAll(this);
}

QList<FakeUploader*> FakeUploader::Instances()
{
    return Alive();
}

FakeUploader* FakeUploader::Last()
{
    return Newest().data();
}

void FakeUploader::SetPin(const QString& pin)
{
    pins.append(pin);
    Play(pinScript);
}

void FakeUploader::Upload(const QByteArray& data, const QString& mime, const QString& message)
{
    uploads.append(Sent{data, mime, message});
    Play(uploadScript);
}

void FakeUploader::Play(const QList<FakeUploadEvent>& events)
{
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
