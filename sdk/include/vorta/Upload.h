// Picture upload services.
#pragma once

#include <vorta/Export.h>

#include <QByteArray>
#include <QObject>
#include <QPixmap>
#include <QString>

class VORTA_EXPORT IUploader : public QObject
{
    Q_OBJECT
public:
    explicit IUploader(QObject* parent = nullptr) : QObject(parent) {}
    ~IUploader() override = default;

    // Completes an authorisation with a PIN.
    virtual void SetPin(const QString& pin) = 0;
    // Starts one upload and returns at once; the outcome arrives through the signals.
    virtual void Upload(const QByteArray& data, const QString& mime, const QString& message) = 0;
    virtual bool Query() = 0;

signals:
    void done(const QString& url);
    void failed(const QString& message);
    void progress(int percent);
    void failedAuth();
    void requestSettings();
    void urlForPin(const QString& url);
};

class VORTA_EXPORT IUploadersRegistry
{
public:
    virtual ~IUploadersRegistry() = default;

    virtual void RegisterUploader(const QString& typeId, const QString& title, const QPixmap& icon) = 0;
    virtual int Count() const = 0;
    virtual QString Name(int index) const = 0;
    virtual QPixmap Icon(int index) const = 0;
    // A new uploader without parent, owned by the caller; null for a bad index or a failure.
    virtual IUploader* CreateUploader(int index) = 0;
};
