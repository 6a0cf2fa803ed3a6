#pragma once

#include <vorta/Images.h>

#include <QList>
#include <QString>
#include <QStringList>

// The host's image manager: makes pictures from pixels, decodes picture files and resources
// (the formats of Qt's image readers and Radiance ".hdr"), and hands out savers.
class ImageManager : public IImageManager
{
public:
    ImageManager();

    // Throws InvalidParameterException for an empty or too large size and for a format other
    // than 2 (opaque: alpha forced to 255) or 3 (with alpha). Null pixels give a black picture
    // (transparent for format 3).
    IImage* CreateImage(const QSize& size, const uchar* pixels, int format, double dpiX,
                        double dpiY) override;

    // ("image/png", "PNG Image", "png"), ("image/jpeg", "JPEG Image", "jpg"),
    // ("image/tiff", "TIFF Image", "tif"), ("image/bmp", "BMP Image", "bmp").
    QList<ImageSavingFormat> GetSavingFormats() const override;
    IImageSaver* CreateSaver(const QString& mime) override;
    using IImageManager::CreateSaver;

    // Null for a missing, unreadable, damaged or too large picture.
    IImage* LoadImage(const QString& path) override;

    // The same from the bytes of a file already in memory.
    IImage* LoadImageFromData(const QByteArray& data) const;

    // Lower-case file suffixes that LoadImage decodes ("hdr" included), for open dialogs.
    QStringList GetLoadingSuffixes() const;
};
