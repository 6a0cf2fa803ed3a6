// A sample project held as a pair of files, "<name>.cartana" and "<name>.png" in one folder,
// whose picture loads on a worker thread.
#pragma once

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QReadWriteLock>
#include <QString>

class FileRes : public QObject
{
    Q_OBJECT

public:
    FileRes(const QString& folder, const QString& name, QObject* parent = nullptr);
    // Waits for a load that is still running.
    ~FileRes() override;

    QString Name() const { return name; }
    QString ProjectPath() const;
    // The loaded picture, or the placeholder while none is loaded.
    QImage Image() const;
    // Starts loading the picture on the global thread pool, once.
    void StartLoading();

signals:
    // Emitted from the worker thread.
    void imageLoaded(FileRes* resource);

private:
    void Load();

    QString folder;
    QString name;
    QImage image;
    QImage placeholder;
    bool loadingStarted;
    QFuture<void> future;
    mutable QReadWriteLock lock;
};
