/*
 * Collects an archive in two buffers that grow together: one holds each entry's header and packed
 * data, the other the directory record that points back to it. Finish joins them and adds the end
 * record. Sizes, offsets and the entry count are stored in the classic 32-bit and 16-bit fields.
 */
#include "zip_writer.h"

#include <QtEndian>
#include <zlib.h>

namespace {

void Put16(QByteArray& out, quint16 value)
{
    uchar bytes[2];
    qToLittleEndian(value, bytes);
    out.append(reinterpret_cast<const char*>(bytes), 2);
}

void Put32(QByteArray& out, quint32 value)
{
    uchar bytes[4];
    qToLittleEndian(value, bytes);
    out.append(reinterpret_cast<const char*>(bytes), 4);
}

// Raw deflate (no zlib header), as zip entries of method 8 hold it.
QByteArray Deflate(const QByteArray& data)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    // deflateBound gives the largest possible result, so a single call with Z_FINISH has room to
    // complete; the array is then cut to what was written.
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(int(stream.total_out));
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : QByteArray();
}

// 1980-01-01 00:00, so that the same scene gives the same bytes.
constexpr quint16 kDosTime = 0;
// Packed as years since 1980, month, day: 0, 1, 1 gives 33.
constexpr quint16 kDosDate = (0 << 9) | (1 << 5) | 1;
// Bit 11 of the flags marks the entry name as UTF-8.
constexpr quint16 kUtf8Names = 1 << 11;
constexpr quint16 kDeflated = 8;
constexpr quint16 kVersion = 20;

} // namespace

void ZipWriter::Add(const QString& name, const QByteArray& data)
{
    const QByteArray fileName = name.toUtf8();
    // The checksum is over the unpacked data, as zip readers verify it after inflating.
    const quint32 crc =
        quint32(crc32(0L, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
    const QByteArray packed = Deflate(data);
    // Must be taken before the header is appended: the directory stores where this entry's header
    // begins.
    const quint32 offset = quint32(local_.size());

    Put32(local_, 0x04034b50u);
    Put16(local_, kVersion);
    Put16(local_, kUtf8Names);
    Put16(local_, kDeflated);
    Put16(local_, kDosTime);
    Put16(local_, kDosDate);
    Put32(local_, crc);
    Put32(local_, quint32(packed.size()));
    Put32(local_, quint32(data.size()));
    Put16(local_, quint16(fileName.size()));
    Put16(local_, 0);
    local_.append(fileName);
    local_.append(packed);

    Put32(central_, 0x02014b50u);
    // Two versions here, made by and needed to extract; the local header has only the second.
    Put16(central_, kVersion);
    Put16(central_, kVersion);
    Put16(central_, kUtf8Names);
    Put16(central_, kDeflated);
    Put16(central_, kDosTime);
    Put16(central_, kDosDate);
    Put32(central_, crc);
    Put32(central_, quint32(packed.size()));
    Put32(central_, quint32(data.size()));
    Put16(central_, quint16(fileName.size()));
    Put16(central_, 0); // extra
    Put16(central_, 0); // comment
    Put16(central_, 0); // disk
    Put16(central_, 0); // internal attributes
    Put32(central_, 0); // external attributes
    Put32(central_, offset);
    central_.append(fileName);
    ++count_;
}

QByteArray ZipWriter::Finish()
{
    QByteArray archive = local_;
    // The directory starts where the entries end.
    const quint32 centralOffset = quint32(archive.size());
    archive.append(central_);
    Put32(archive, 0x06054b50u);
    // Two disk numbers, then the count for this disk and for the whole archive, equal as there is
    // one disk.
    Put16(archive, 0);
    Put16(archive, 0);
    Put16(archive, quint16(count_));
    Put16(archive, quint16(count_));
    Put32(archive, quint32(central_.size()));
    Put32(archive, centralOffset);
    Put16(archive, 0);
    local_.clear();
    central_.clear();
    count_ = 0;
    return archive;
}
