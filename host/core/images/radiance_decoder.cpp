/*
 * Decodes a Radiance file in one forward pass: header variables, resolution line, then one
 * scanline after another. Each scanline is unpacked into a reused RGBE row buffer, converted to
 * BGRA floats and appended to the result, mirrored where the file runs right to left. A bottom-up
 * file has its rows swapped at the end. The first failure stops the pass with a reason, and the
 * output is filled only after the last row succeeds.
 */
#include "radiance_decoder.h"

#include <QList>
#include <cmath>
#include <cstring>

namespace {

// A cursor over bytes it does not own, so the QByteArray must outlive it. Peek and Take do not
// check the range themselves; callers test Remaining or AtEnd first.
class Reader
{
public:
    explicit Reader(const QByteArray& data)
        : data_(reinterpret_cast<const uchar*>(data.constData())), size_(data.size())
    {
    }

    qint64 Remaining() const { return size_ - pos_; }
    bool AtEnd() const { return pos_ >= size_; }
    uchar Peek(qint64 offset) const { return data_[pos_ + offset]; }
    uchar Take() { return data_[pos_++]; }

    // One header line without its line end; false at the end of the data.
    bool ReadLine(QByteArray& line)
    {
        // Only the end of the data gives false. An empty line gives true with empty text, which is
        // how the header's end is recognised.
        if (AtEnd())
            return false;
        qint64 start = pos_;
        while (pos_ < size_ && data_[pos_] != '\n')
            ++pos_;
        line = QByteArray(reinterpret_cast<const char*>(data_ + start), int(pos_ - start));
        if (line.endsWith('\r'))
            line.chop(1);
        // Steps over the line feed, if there is one; a last line without it is still returned.
        if (pos_ < size_)
            ++pos_;
        return true;
    }

private:
    const uchar* data_;
    qint64 size_;
    qint64 pos_ = 0;
};

// Returns false in every case, so a caller can record the reason and leave in one statement.
bool Fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

// Reads one scanline of `width` RGBE pixels into `rgbe` (4 bytes a pixel).
bool ReadScanline(Reader& in, int width, uchar* rgbe, QString* error)
{
    if (in.Remaining() < 4)
        return Fail(error, QStringLiteral("unexpected end of the pixel data"));

    // A run-length scanline opens with 2, 2 and the width in two bytes, the top bit clear. That
    // leaves 15 bits, so widths above 32767, like those below 8, are read as flat pixels.
    bool runLength =
        width >= 8 && width <= 0x7fff && in.Peek(0) == 2 && in.Peek(1) == 2 && (in.Peek(2) & 0x80) == 0;
    if (runLength) {
        // High byte first: 1 and 0 mean a width of 256.
        int encodedWidth = (int(in.Peek(2)) << 8) | in.Peek(3);
        if (encodedWidth != width)
            return Fail(error, QStringLiteral("scanline width %1 differs from the picture width %2")
                                   .arg(encodedWidth)
                                   .arg(width));
        // The four marker bytes were only peeked at, because in a flat scanline they would be the
        // first pixel.
        for (int i = 0; i < 4; ++i)
            in.Take();
        // Channels are stored one after the other, each as runs and literal blocks.
        for (int channel = 0; channel < 4; ++channel) {
            int x = 0;
            while (x < width) {
                if (in.AtEnd())
                    return Fail(error, QStringLiteral("unexpected end of the pixel data"));
                int count = in.Take();
                // Above 128 the count is a run: 131 repeats the next byte 3 times. Otherwise it is
                // a literal block: 5 copies the next 5 bytes.
                if (count > 128) {
                    count -= 128;
                    // A run must end within its own channel; crossing the row's end would write
                    // past the buffer.
                    if (count > width - x || in.AtEnd())
                        return Fail(error, QStringLiteral("damaged run in a scanline"));
                    uchar value = in.Take();
                    for (int k = 0; k < count; ++k)
                        rgbe[4 * (x++) + channel] = value;
                } else {
                    // A zero count would leave x where it is, so it is refused together with
                    // blocks longer than the row or the data.
                    if (count == 0 || count > width - x || in.Remaining() < count)
                        return Fail(error, QStringLiteral("damaged literal block in a scanline"));
                    for (int k = 0; k < count; ++k)
                        rgbe[4 * (x++) + channel] = in.Take();
                }
            }
        }
        return true;
    }

    // Flat pixels, possibly with the old repeat records (1, 1, 1, n) whose counts grow by
    // eight bits for every repeat record in a row.
    int x = 0;
    int shift = 0;
    while (x < width) {
        if (in.Remaining() < 4)
            return Fail(error, QStringLiteral("unexpected end of the pixel data"));
        // Elements of a braced list are evaluated from left to right, so the bytes arrive in file
        // order.
        uchar p[4] = {in.Take(), in.Take(), in.Take(), in.Take()};
        if (p[0] == 1 && p[1] == 1 && p[2] == 1) {
            // A repeat needs a pixel before it in the same row. The shift limit allows three
            // records in a row, with shifts 0, 8 and 16.
            if (x == 0 || shift > 16)
                return Fail(error, QStringLiteral("damaged repeat record in a scanline"));
            // Records with n = 2 and then n = 1 repeat the last pixel 2 + (1 << 8) = 258 times.
            qint64 count = qint64(p[3]) << shift;
            if (count > width - x)
                return Fail(error, QStringLiteral("damaged repeat record in a scanline"));
            for (qint64 k = 0; k < count; ++k, ++x)
                std::memcpy(rgbe + 4 * x, rgbe + 4 * (x - 1), 4);
            shift += 8;
        } else {
            std::memcpy(rgbe + 4 * x, p, 4);
            ++x;
            // An ordinary pixel ends the chain, so the next repeat record counts in ones again.
            shift = 0;
        }
    }
    return true;
}

// Ward's shared-exponent form: each mantissa times 2^(e - 136).
void RgbeToFloats(const uchar* rgbe, float* bgra)
{
    // Exponent 0 is the format's mark for black, whatever the mantissas hold.
    if (rgbe[3] == 0) {
        bgra[0] = bgra[1] = bgra[2] = 0.0f;
    } else {
        // 136 is the exponent bias 128 plus 8 for mantissas counted in 256ths: mantissa 128 with
        // exponent 129 gives 128 * 2^-7 = 1.0.
        float f = std::ldexp(1.0f, int(rgbe[3]) - 136);
        bgra[0] = rgbe[2] * f;
        bgra[1] = rgbe[1] * f;
        bgra[2] = rgbe[0] * f;
    }
    bgra[3] = 1.0f;
}

// Parsing in 64 bits lets the range check see the real number before it is narrowed to int. On
// failure the value is left unchanged.
bool ParseSide(const QByteArray& text, int& value)
{
    bool ok = false;
    qlonglong v = text.toLongLong(&ok);
    if (!ok || v <= 0 || v > kMaxImageSide)
        return false;
    value = int(v);
    return true;
}

} // namespace

bool LooksLikeRadiance(const QByteArray& head)
{
    return head.startsWith("#?");
}

bool DecodeRadiance(const QByteArray& data, RadianceImage& out, QString* error)
{
    // Cleared first, so that each early return leaves an empty picture.
    out = RadianceImage();
    Reader in(data);
    QByteArray line;
    if (!in.ReadLine(line) || !LooksLikeRadiance(line))
        return Fail(error, QStringLiteral("not a Radiance picture"));

    // Header variables up to the empty line.
    for (;;) {
        if (!in.ReadLine(line))
            return Fail(error, QStringLiteral("the header has no end"));
        if (line.isEmpty())
            break;
        // Other variables are skipped, and a header without a FORMAT line is accepted.
        if (line.startsWith("FORMAT=")) {
            QByteArray format = line.mid(7).trimmed();
            if (format != "32-bit_rle_rgbe")
                return Fail(error,
                            QStringLiteral("unsupported pixel format %1").arg(QString::fromLatin1(format)));
        }
    }

    // Resolution line: "-Y H +X W" is the usual top-down order; the flipped orders are read too.
    if (!in.ReadLine(line))
        return Fail(error, QStringLiteral("missing resolution line"));
    QList<QByteArray> parts = line.simplified().split(' ');
    if (parts.size() != 4 || (parts[0] != "-Y" && parts[0] != "+Y") || (parts[2] != "+X" && parts[2] != "-X"))
        return Fail(error, QStringLiteral("unsupported resolution line '%1'").arg(QString::fromLatin1(line)));
    int width = 0;
    int height = 0;
    if (!ParseSide(parts[1], height) || !ParseSide(parts[3], width))
        return Fail(error, QStringLiteral("invalid picture size in '%1'").arg(QString::fromLatin1(line)));
    // Widened before multiplying, since two sides of up to 65535 can overflow an int.
    if (qint64(width) * height > kMaxImagePixels)
        return Fail(error, QStringLiteral("picture too large: %1x%2").arg(width).arg(height));
    bool bottomUp = parts[0] == "+Y";
    bool rightToLeft = parts[2] == "-X";

    // Rows are appended as they are decoded, so the buffer only grows with data that is there.
    std::vector<float> pixels;
    std::vector<uchar> rgbe(size_t(width) * 4);
    for (int row = 0; row < height; ++row) {
        if (!ReadScanline(in, width, rgbe.data(), error)) {
            if (error)
                *error = QStringLiteral("row %1: %2").arg(row).arg(*error);
            return false;
        }
        size_t base = pixels.size();
        pixels.resize(base + size_t(width) * 4);
        for (int x = 0; x < width; ++x) {
            // For width 4 read right to left, source pixel 0 lands in column 3.
            int dx = rightToLeft ? width - 1 - x : x;
            RgbeToFloats(&rgbe[size_t(x) * 4], &pixels[base + size_t(dx) * 4]);
        }
    }

    if (bottomUp) {
        size_t rowFloats = size_t(width) * 4;
        // Swaps rows from the outside in: with height 5, rows 0 and 4, then 1 and 3; row 2 stays.
        for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(pixels.begin() + top * rowFloats, pixels.begin() + (top + 1) * rowFloats,
                             pixels.begin() + bottom * rowFloats);
    }

    out.width = width;
    out.height = height;
    out.pixels = std::move(pixels);
    return true;
}
