/*
 * Turns raw pixels or encoded file bytes into HostImage objects and picks savers from one table of
 * formats. File loading only reads the bytes and passes them on to the in-memory loader, which
 * chooses the decoder by content: Radiance data becomes a float picture, and the rest goes through
 * QImageReader and becomes an 8-bit one. Both creation and the Qt path check the same size limits
 * before pixels are allocated. Bad arguments to creation throw, while pictures that cannot be
 * loaded give null.
 */
#include "image_manager.h"

#include "host_image.h"
#include "qt_image_saver.h"
#include "radiance_decoder.h"
#include "stored_resolution.h"

#include <vorta/Exceptions.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <cstring>

namespace {

// Files larger than this are not read into memory for decoding.
constexpr qint64 kMaxFileBytes = qint64(1) << 30;

// One row serves both the list shown to callers and the choice of saver, so the two cannot
// disagree about a format.
struct SaverEntry
{
    const char* mime;
    const char* name;
    const char* ext;
    // Compared exactly with Qt's format names and handed to QtImageSaver, so it can differ from
    // the suffix: "jpeg" here, "jpg" in ext.
    const char* writerFormat;
};

const SaverEntry kSavers[] = {
    {"image/png", "PNG Image", "png", "png"},
    {"image/jpeg", "JPEG Image", "jpg", "jpeg"},
    {"image/tiff", "TIFF Image", "tif", "tiff"},
    {"image/bmp", "BMP Image", "bmp", "bmp"},
};

bool Available(const SaverEntry& entry)
{
    // TIFF is written by the host itself; the others need Qt's writer for them.
    return std::strcmp(entry.writerFormat, "tiff") == 0 ||
           QImageWriter::supportedImageFormats().contains(entry.writerFormat);
}

// The 64-bit parameters keep the product from overflowing. Both limits matter: 20000 x 20000
// passes the side limit, but its 400,000,000 pixels exceed the 2^27 (134,217,728) allowed.
bool SizeAllowed(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

} // namespace

ImageManager::ImageManager() = default;

IImage* ImageManager::CreateImage(const QSize& size, const uchar* pixels, int format, double dpiX,
                                  double dpiY)
{
    if (format != IMAGE_FORMAT_OPAQUE && format != IMAGE_FORMAT_ALPHA)
        throw InvalidParameterException(QStringLiteral("CreateImage"), QStringLiteral("format"),
                                        QStringLiteral("Unsupported image format %1").arg(format));
    if (!SizeAllowed(size.width(), size.height()))
        throw InvalidParameterException(
            QStringLiteral("CreateImage"), QStringLiteral("size"),
            QStringLiteral("Unsupported image size %1x%2").arg(size.width()).arg(size.height()));
    QImage image(size, QImage::Format_ARGB32);
    // QImage reports a failed allocation as a null image instead of throwing, so it is turned into
    // an exception here.
    if (image.isNull())
        throw OutOfMemoryException(
            QStringLiteral("Not enough memory for a %1x%2 image").arg(size.width()).arg(size.height()),
            size_t(size.width()) * size.height() * 4);
    const size_t rowBytes = size_t(size.width()) * 4;
    // The caller's rows are packed without padding: at width 3 a row takes 12 bytes and row 2
    // starts at byte 24.
    for (int y = 0; y < size.height(); ++y) {
        if (pixels)
            std::memcpy(image.scanLine(y), pixels + rowBytes * y, rowBytes);
        else
            std::memset(image.scanLine(y), 0, rowBytes);
    }
    HostImage* result = HostImage::FromQImage(image, format == IMAGE_FORMAT_ALPHA, dpiX, dpiY);
    if (!result)
        throw OutOfMemoryException(
            QStringLiteral("Not enough memory for a %1x%2 image").arg(size.width()).arg(size.height()),
            size_t(size.width()) * size.height() * 4);
    return result;
}

QList<ImageSavingFormat> ImageManager::GetSavingFormats() const
{
    QList<ImageSavingFormat> formats;
    for (const SaverEntry& entry : kSavers) {
        if (Available(entry))
            formats.append(ImageSavingFormat{QString::fromLatin1(entry.mime), QString::fromLatin1(entry.name),
                                             QString::fromLatin1(entry.ext)});
    }
    return formats;
}

// Null for an unknown type and also for a known one whose Qt writer is absent. The match ignores
// case, and the manager keeps no pointer to the saver it returns.
IImageSaver* ImageManager::CreateSaver(const QString& mime)
{
    for (const SaverEntry& entry : kSavers) {
        if (mime.compare(QLatin1String(entry.mime), Qt::CaseInsensitive) == 0 && Available(entry))
            return new QtImageSaver(entry.writerFormat);
    }
    return nullptr;
}

IImage* ImageManager::LoadImage(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    if (file.size() > kMaxFileBytes)
        return nullptr;
    return LoadImageFromData(file.readAll());
}

IImage* ImageManager::LoadImageFromData(const QByteArray& data) const
{
    if (data.isEmpty())
        return nullptr;
    // Data with the Radiance mark is never offered to Qt: if decoding fails, the result is null.
    if (LooksLikeRadiance(data)) {
        RadianceImage hdr;
        if (!DecodeRadiance(data, hdr))
            return nullptr;
        return HostImage::FromFloats(hdr.width, hdr.height, std::move(hdr.pixels), false);
    }

    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The size is read from the header so that a huge claim is refused before its pixels are
    // decoded. Some formats cannot tell their size in advance, hence the second check after
    // reading.
    QSize claimed = reader.size();
    if (claimed.isValid() && !SizeAllowed(claimed.width(), claimed.height()))
        return nullptr;
    QImage image = reader.read();
    if (image.isNull() || !SizeAllowed(image.width(), image.height()))
        return nullptr;

    double dpiX = 72.0, dpiY = 72.0;
    // The reader may have written unusable values before returning false, so both are set back to
    // 72.
    if (!ReadStoredResolution(data, dpiX, dpiY))
        dpiX = dpiY = 72.0;
    return HostImage::FromQImage(image, image.hasAlphaChannel(), dpiX, dpiY);
}

QStringList ImageManager::GetLoadingSuffixes() const
{
    QStringList suffixes;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        suffixes.append(QString::fromLatin1(format).toLower());
    suffixes.append(QStringLiteral("hdr"));
    // Qt's own list may already hold "hdr", or the same name more than once after lower-casing.
    suffixes.removeDuplicates();
    return suffixes;
}
