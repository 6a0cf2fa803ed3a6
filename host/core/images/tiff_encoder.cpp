/*
 * Builds the whole TIFF file in one byte array. EncodeTiff first works out where each block will
 * lie, because the header at the front already names the offset of the tag table at the end. It
 * then appends the blocks in exactly that order, through Put16 and Put32 for numbers. Nothing is
 * patched afterwards, so a block added, dropped or resized has to change the offset computation as
 * well.
 */
#include "tiff_encoder.h"

#include <QtEndian>
#include <cmath>
#include <vector>

namespace {

enum FieldType : quint16
{
    kShort = 3,
    kLong = 4,
    kRational = 5
};

// One 12-byte record of the tag table; `count` counts values of `type`, not bytes.
struct Entry
{
    quint16 tag;
    quint16 type;
    quint32 count;
    quint32 value; // the value itself (fits in 4 bytes) or the offset of the data
};

void Put16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void Put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// dpi as a rational with four decimals, within the range of 32-bit numerators.
void Rational(double dpi, quint32& numerator, quint32& denominator)
{
    // A resolution that is zero, negative, infinite or NaN becomes 72, so the division and the
    // cast below get usable input.
    if (!std::isfinite(dpi) || dpi <= 0.0)
        dpi = 72.0;
    denominator = 10000;
    // 300 dpi gives 3000000/10000. 1000000 dpi would need 10^10, too large for 32 bits, so one
    // pass of the loop makes it 1000000000/1000.
    double scaled = std::round(dpi * denominator);
    while (scaled > 4294967295.0 && denominator > 1) {
        denominator /= 10;
        scaled = std::round(dpi * denominator);
    }
    // Still too large with a denominator of 1: clamp, since converting an out-of-range double is
    // undefined.
    numerator = quint32(std::min(scaled, 4294967295.0));
}

} // namespace

QByteArray EncodeTiff(const QImage& source, bool withAlpha, double dpiX, double dpiY)
{
    if (source.isNull())
        return QByteArray();
    // ARGB32 is not premultiplied, which is what the unassociated alpha tag promises.
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const quint32 width = quint32(image.width());
    const quint32 height = quint32(image.height());
    const quint16 samples = withAlpha ? 4 : 3;
    // Computed in 64 bits so that the size check sees the true product; the 4096 bytes held back
    // leave room for everything after the strip.
    const quint64 stripBytes = quint64(width) * height * samples;
    if (stripBytes > 0xffffffffull - 4096)
        return QByteArray();

    // Layout: header, strip, then the extra data (bits per sample, resolutions), then the IFD.
    const quint32 stripOffset = 8;
    // A 1x1 RGB picture has 3 strip bytes: 8 + 3 = 11, rounded up to 12, then resolutions at 18
    // and 26 and the table at 34.
    quint32 extra = quint32(stripOffset + stripBytes);
    extra += extra & 1; // word alignment
    const quint32 bitsOffset = extra;
    const quint32 xResOffset = bitsOffset + 2 * samples;
    const quint32 yResOffset = xResOffset + 8;
    const quint32 ifdOffset = yResOffset + 8;

    QByteArray out;
    out.reserve(int(ifdOffset + 2 + 14 * 12 + 4));
    out.append("II", 2);
    Put16(out, 42);
    Put32(out, ifdOffset);

    for (quint32 y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(int(y)));
        for (quint32 x = 0; x < width; ++x) {
            QRgb p = line[x];
            out.append(char(qRed(p)));
            out.append(char(qGreen(p)));
            out.append(char(qBlue(p)));
            if (withAlpha)
                out.append(char(qAlpha(p)));
        }
    }
    // Adds at most one byte, the padding counted in bitsOffset.
    while (quint32(out.size()) < bitsOffset)
        out.append('\0');
    for (int i = 0; i < samples; ++i)
        Put16(out, 8);
    quint32 num, den;
    Rational(dpiX, num, den);
    Put32(out, num);
    Put32(out, den);
    Rational(dpiY, num, den);
    Put32(out, num);
    Put32(out, den);

    // Tags in ascending order, as readers require.
    std::vector<Entry> entries = {
        {256, kLong, 1, width},
        {257, kLong, 1, height},
        {258, kShort, samples, bitsOffset},
        {259, kShort, 1, 1},          // no compression
        {262, kShort, 1, 2},          // RGB
        {273, kLong, 1, stripOffset}, // strip offsets
        {277, kShort, 1, samples},
        {278, kLong, 1, height}, // rows per strip
        {279, kLong, 1, quint32(stripBytes)},
        {282, kRational, 1, xResOffset},
        {283, kRational, 1, yResOffset},
        {284, kShort, 1, 1}, // chunky
        {296, kShort, 1, 2}, // inches
    };
    if (withAlpha)
        entries.push_back({338, kShort, 1, 2}); // unassociated alpha

    Put16(out, quint16(entries.size()));
    for (const Entry& e : entries) {
        Put16(out, e.tag);
        Put16(out, e.type);
        Put32(out, e.count);
        // A single short sits in the first two bytes of the value field. The bits per sample,
        // three or four shorts, do not fit in four bytes and go by offset.
        if (e.type == kShort && e.count == 1) {
            Put16(out, quint16(e.value));
            Put16(out, 0);
        } else {
            Put32(out, e.value);
        }
    }
    Put32(out, 0); // no next IFD
    return out;
}
