#pragma once

#include <QByteArray>
#include <QImage>

// A baseline TIFF file (little-endian, one uncompressed strip of 8-bit RGB, or RGBA with
// unassociated alpha when `withAlpha`) with the resolution in dots per inch. Qt's own TIFF
// support is an optional image-format plug-in, so the host writes the format itself.
// Returns empty bytes for a null image.
QByteArray EncodeTiff(const QImage& image, bool withAlpha, double dpiX, double dpiY);
