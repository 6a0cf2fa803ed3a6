/*
 * Builds the two file paths of a sample project and loads its picture on the global thread pool.
 * Load runs on the worker thread and shares image with Image and StartLoading through the
 * read-write lock.
 */
#include "file_res.h"

#include <QtConcurrent/QtConcurrentRun>

FileRes::FileRes(const QString& folder, const QString& name, QObject* parent)
    : QObject(parent), folder(folder), name(name), placeholder(QStringLiteral(":/wizard/wizard-loading.png")),
      loadingStarted(false)
{
}

FileRes::~FileRes()
{
    // The worker uses this object's members until Load returns.
    if (future.isRunning())
        future.waitForFinished();
}

QString FileRes::ProjectPath() const
{
    return folder + QLatin1Char('/') + name + QStringLiteral(".cartana");
}

QImage FileRes::Image() const
{
    QReadLocker locker(&lock);
    return image.isNull() ? placeholder : image;
}

void FileRes::StartLoading()
{
    bool loaded;
    {
        QReadLocker locker(&lock);
        loaded = !image.isNull();
    }
    if (loaded || loadingStarted)
        return;
    loadingStarted = true;
    future = QtConcurrent::run(this, &FileRes::Load);
}

void FileRes::Load()
{
    // The file is decoded before the lock is taken, so readers wait only for the assignment.
    QImage picture(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    if (picture.isNull())
        picture = QImage(QStringLiteral(":/wizard/wizard-loading-error.png"));
    {
        QWriteLocker locker(&lock);
        image = picture;
    }
    emit imageLoaded(this);
}
