#pragma once

#include <vorta/Images.h>

#include <QByteArray>
#include <QString>

// Encodes pictures into one file format, with the picture's resolution stored in the file:
// PNG, JPEG and BMP through QImageWriter, TIFF through the host's own encoder.
class QtImageSaver : public IImageSaver
{
public:
    // `format` is the writer's format name: "png", "jpeg", "tiff" or "bmp".
    explicit QtImageSaver(const QByteArray& format);

    // The encoded file; empty for a null image or when encoding fails.
    QByteArray Save(IImage* image) override;

    const QByteArray& Format() const { return format_; }

private:
    QByteArray format_;
};
