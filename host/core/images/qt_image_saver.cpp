/*
 * Encodes a picture by first bringing it into a QImage and then writing that into memory. A
 * HostImage supplies its own QImage and resolution; another IImage is copied through its byte or
 * float pointer and counts as 72 dpi. TIFF then leaves for the host's encoder, and the other
 * formats go on to QImageWriter.
 */
#include "qt_image_saver.h"

#include "host_image.h"
#include "tiff_encoder.h"

#include <QBuffer>
#include <QImageWriter>
#include <cmath>
#include <cstring>

namespace {

// Pixels of a picture from another implementation of IImage, through the interface alone.
QImage CopyThroughInterface(const IImage* image)
{
    int w = image->GetWidth(), h = image->GetHeight();
    if (w <= 0 || h <= 0)
        return QImage();
    QImage out(w, h, QImage::Format_ARGB32);
    if (const uchar* bytes = image->GetBytes()) {
        for (int y = 0; y < h; ++y)
            std::memcpy(out.scanLine(y), bytes + size_t(y) * w * 4, size_t(w) * 4);
    } else if (const float* floats = image->GetFloats()) {
        for (int y = 0; y < h; ++y) {
            uchar* line = out.scanLine(y);
            for (int i = 0; i < w * 4; ++i) {
                float v = floats[size_t(y) * w * 4 + i];
                // The negated test also sends NaN to 0. Values in between are rounded: 0.5 gives
                // 127.5 + 0.5 = 128.
                line[i] = !(v > 0.0f) ? 0 : v >= 1.0f ? 255 : uchar(v * 255.0f + 0.5f);
            }
        }
    } else {
        return QImage();
    }
    return out;
}

} // namespace

QtImageSaver::QtImageSaver(const QByteArray& format) : format_(format.toLower()) {}

QByteArray QtImageSaver::Save(IImage* image)
{
    if (!image)
        return QByteArray();
    double dpiX = 72.0, dpiY = 72.0;
    QImage picture;
    if (auto* host = dynamic_cast<HostImage*>(image)) {
        picture = host->ToQImage();
        dpiX = host->GetDpiX();
        dpiY = host->GetDpiY();
    } else {
        picture = CopyThroughInterface(image);
    }
    if (picture.isNull())
        return QByteArray();
    bool alpha = image->HasAlpha();

    if (format_ == "tiff")
        return EncodeTiff(picture, alpha, dpiX, dpiY);

    // Qt stores dots per metre, so 72 dpi becomes 72 / 0.0254 = 2834.6, rounded to 2835.
    picture.setDotsPerMeterX(int(std::lround(dpiX / 0.0254)));
    picture.setDotsPerMeterY(int(std::lround(dpiY / 0.0254)));
    // RGB32 has no alpha channel, so an opaque picture is not written with one, and JPEG cannot
    // hold one.
    if (!alpha || format_ == "jpeg")
        picture = picture.convertToFormat(QImage::Format_RGB32);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format_);
    if (format_ == "jpeg")
        writer.setQuality(95);
    if (!writer.write(picture))
        return QByteArray();
    return bytes;
}
