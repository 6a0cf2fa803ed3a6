/*
 * Recognises PNG, JPEG or BMP by the leading bytes and takes the resolution from that format's
 * header, converted to dots per inch. Each parser checks the length before it reads a field, and
 * other formats, missing fields and unusable values give false. The output values may already have
 * been changed by then, so a caller needs its own fallback.
 */
#include "stored_resolution.h"

#include <cmath>

namespace {

quint32 Big32(const uchar* p)
{
    // Each byte is widened before the shift; as a plain int, a top byte of 128 or more would run
    // into the sign bit.
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}

quint32 Little32(const uchar* p)
{
    return (quint32(p[3]) << 24) | (quint32(p[2]) << 16) | (quint32(p[1]) << 8) | p[0];
}

bool Usable(double dpiX, double dpiY)
{
    return std::isfinite(dpiX) && std::isfinite(dpiY) && dpiX > 0.0 && dpiY > 0.0;
}

bool FromPng(const uchar* p, qint64 size, double& dpiX, double& dpiY)
{
    // Chunks follow the 8-byte signature: length, type, data, CRC. pHYs comes before IDAT.
    qint64 pos = 8;
    while (pos + 8 <= size) {
        quint32 length = Big32(p + pos);
        const uchar* type = p + pos + 4;
        // The 12 bytes are length, type and CRC. The signed 64-bit comparison also refuses a chunk
        // when fewer than 12 bytes remain.
        if (qint64(length) > size - pos - 12)
            return false;
        if (type[0] == 'p' && type[1] == 'H' && type[2] == 'Y' && type[3] == 's' && length == 9) {
            const uchar* d = p + pos + 8;
            if (d[8] != 1) // unit unknown: only an aspect ratio
                return false;
            // Pixels per metre to pixels per inch: 11811 * 0.0254 = 299.9994.
            dpiX = Big32(d) * 0.0254;
            dpiY = Big32(d + 4) * 0.0254;
            return Usable(dpiX, dpiY);
        }
        if (type[0] == 'I' && type[1] == 'D' && type[2] == 'A' && type[3] == 'T')
            return false;
        pos += 12 + qint64(length);
    }
    return false;
}

bool FromJpeg(const uchar* p, qint64 size, double& dpiX, double& dpiY)
{
    // The JFIF segment is APP0 right after the start-of-image marker.
    if (size < 20 || p[2] != 0xff || p[3] != 0xe0)
        return false;
    if (p[6] != 'J' || p[7] != 'F' || p[8] != 'I' || p[9] != 'F' || p[10] != 0)
        return false;
    int unit = p[13];
    double x = (int(p[14]) << 8) | p[15];
    double y = (int(p[16]) << 8) | p[17];
    // Unit 1 is dots per inch and 2 is dots per centimetre, where 118 becomes 299.72 dpi.
    if (unit == 1) {
        dpiX = x;
        dpiY = y;
    } else if (unit == 2) {
        dpiX = x * 2.54;
        dpiY = y * 2.54;
    } else {
        return false;
    }
    return Usable(dpiX, dpiY);
}

bool FromBmp(const uchar* p, qint64 size, double& dpiX, double& dpiY)
{
    // BITMAPINFOHEADER (40 bytes or a later, longer one) after the 14-byte file header.
    if (size < 54 || Little32(p + 14) < 40)
        return false;
    // Read as signed, so a negative value is refused by Usable instead of turning into a huge
    // resolution.
    qint32 x = qint32(Little32(p + 38));
    qint32 y = qint32(Little32(p + 42));
    dpiX = x * 0.0254;
    dpiY = y * 0.0254;
    return Usable(dpiX, dpiY);
}

} // namespace

bool ReadStoredResolution(const QByteArray& data, double& dpiX, double& dpiY)
{
    const uchar* p = reinterpret_cast<const uchar*>(data.constData());
    qint64 size = data.size();
    if (size >= 8 && Big32(p) == 0x89504e47u && Big32(p + 4) == 0x0d0a1a0au)
        return FromPng(p, size, dpiX, dpiY);
    if (size >= 4 && p[0] == 0xff && p[1] == 0xd8)
        return FromJpeg(p, size, dpiX, dpiY);
    if (size >= 2 && p[0] == 'B' && p[1] == 'M')
        return FromBmp(p, size, dpiX, dpiY);
    return false;
}
