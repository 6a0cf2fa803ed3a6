/*
 * Connects image files with the host's image manager: tests whether a file loads, lets the user
 * pick one, and finds a saver for a file name. A missing manager gives false or null in the test
 * and the saver lookup, and the dialog works without one.
 */
#include <vorta/Functions.h>
#include <vorta/Images.h>
#include <vorta/UserInterface.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <QStringList>

bool CanLoadImage(const QString& path, IImageManager* images)
{
    if (!images || !QFileInfo(path).isFile())
        return false;
    IImage* image = images->LoadImage(path);
    if (!image)
        return false;
    // Only the success of loading matters, so the reference received is given back at once.
    image->Release();
    return true;
}

QString ShowOpenDialogForImages(IImageManager* images, IUserInterface* ui, const QString& folder)
{
    Q_UNUSED(images);
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << "*." + QString::fromLatin1(format);
    // Radiance pictures are decoded by the host, not by a Qt plug-in.
    patterns << "*.hdr";
    patterns.removeDuplicates();
    const QString filter = QString("Images (%1);;All files (*)").arg(patterns.join(' '));
    // Over the document window when the window's services sit under it.
    QWidget* parent = ui ? qobject_cast<QWidget*>(ui->parent()) : nullptr;
    if (!parent)
        parent = QApplication::activeWindow();
    // Cancelling the dialog gives an empty string.
    return QFileDialog::getOpenFileName(parent, "Open Image", folder, filter);
}

IImageSaver* CreateImageSaverByFilename(IImageManager* images, const QString& fileName)
{
    if (!images)
        return nullptr;
    // Only the part after the last dot counts and without the dot: "a.b.PNG" gives "PNG", which
    // matches a format whose ext is "png".
    const QString suffix = QFileInfo(fileName).suffix();
    if (suffix.isEmpty())
        return nullptr;
    for (const ImageSavingFormat& format : images->GetSavingFormats()) {
        if (format.ext.compare(suffix, Qt::CaseInsensitive) == 0)
            return images->CreateSaver(format.mime);
    }
    return nullptr;
}
