#include "platform/imaging/pixel_data_check.h"

#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// Little-endian reads that say when the file ends first.
class Bytes {
public:
    explicit Bytes(const QByteArray& bytes)
        : data_(reinterpret_cast<const uchar*>(bytes.constData()))
        , size_(bytes.size())
    {
    }
    qint64 size() const { return size_; }
    // Compared without adding, so that no count a header gives can overflow.
    bool has(qint64 at, qint64 count) const
    {
        return at >= 0 && count >= 0 && at <= size_ && count <= size_ - at;
    }
    // Whether `rows` rows fit from `at`, each but the last `stride` bytes apart and the last
    // `lastRow` bytes long: by division, since the header's sizes multiplied can pass any integer.
    bool hasRows(qint64 at, qint64 rows, qint64 stride, qint64 lastRow) const
    {
        if (!has(at, lastRow))
            return false;
        return rows <= 1 || (size_ - at - lastRow) / stride >= rows - 1;
    }
    std::uint8_t u8(qint64 at) const { return data_[at]; }
    std::uint16_t u16(qint64 at) const { return qFromLittleEndian<quint16>(data_ + at); }
    std::uint32_t u32(qint64 at) const { return qFromLittleEndian<quint32>(data_ + at); }
    std::int32_t s32(qint64 at) const { return qFromLittleEndian<qint32>(data_ + at); }

private:
    const uchar* data_;
    qint64 size_;
};

enum BmpCompression : std::uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
    kAlphaBitFields = 6
};

// Walks run-length coded rows from `at` until the end-of-picture mark or the last row ends.
bool holdsRunLengthRows(const Bytes& b, qint64 at, qint64 rows, bool fourBits)
{
    qint64 row = 0;
    while (b.has(at, 2)) {
        const int count = b.u8(at);
        const int code = b.u8(at + 1);
        at += 2;
        if (count > 0)
            continue; // a run: two bytes stand for `count` pixels
        if (code == 0) { // end of row
            if (++row >= rows)
                return true;
        } else if (code == 1) { // end of picture
            return true;
        } else if (code == 2) { // move right and down
            if (!b.has(at, 2))
                return false;
            row += b.u8(at + 1);
            at += 2;
            if (row >= rows)
                return true;
        } else { // `code` pixels as they are, padded to a whole 16-bit word
            qint64 bytes = fourBits ? (code + 1) / 2 : code;
            bytes += bytes & 1;
            if (!b.has(at, bytes))
                return false;
            at += bytes;
        }
    }
    return false;
}

bool bmpHoldsPixels(const Bytes& b)
{
    constexpr qint64 kFileHeader = 14;
    if (!b.has(0, kFileHeader + 4))
        return true; // too short for a header: the reader refuses it
    const qint64 dataOffset = b.u32(10);
    const qint64 headerSize = b.u32(kFileHeader);
    if (!b.has(kFileHeader, headerSize))
        return false;
    qint64 width = 0;
    qint64 height = 0;
    int bits = 0;
    std::uint32_t compression = kRgb;
    qint64 colours = 0;
    int colourBytes = 4;
    qint64 masks = 0;
    if (headerSize == 12) { // the oldest header: 16-bit sizes, 3-byte colours
        width = b.u16(kFileHeader + 4);
        height = b.u16(kFileHeader + 6);
        bits = b.u16(kFileHeader + 10);
        colourBytes = 3;
    } else if (headerSize >= 40) {
        width = b.s32(kFileHeader + 4);
        height = std::abs(qint64(b.s32(kFileHeader + 8)));
        bits = b.u16(kFileHeader + 14);
        compression = b.u32(kFileHeader + 16);
        colours = b.u32(kFileHeader + 32);
        // The plain header is followed by its colour masks; the later ones hold them.
        if (headerSize == 40 && compression == kBitFields)
            masks = 12;
        else if (headerSize == 40 && compression == kAlphaBitFields)
            masks = 16;
    } else {
        return true;
    }
    if (width <= 0 || height <= 0 || bits <= 0 || bits > 32)
        return true;
    if (bits <= 8 && colours == 0)
        colours = qint64(1) << bits;
    if (bits > 8)
        colours = 0; // a colour table beside true colours only suggests a palette
    const qint64 afterTable = kFileHeader + headerSize + masks + colours * colourBytes;
    const qint64 pixels = std::max(afterTable, dataOffset);
    switch (compression) {
    case kRgb:
    case kBitFields:
    case kAlphaBitFields: {
        // Rows are padded to whole 32-bit words; the last row's padding may be left off.
        // The width and height are below 2^32 and bits at most 32: a row's size stays within
        // 64 bits, the whole picture's may not.
        const qint64 rowBytes = (width * bits + 7) / 8;
        const qint64 stride = (width * bits + 31) / 32 * 4;
        return b.hasRows(pixels, height, stride, rowBytes);
    }
    case kRle8:
    case kRle4:
        return holdsRunLengthRows(b, pixels, height, compression == kRle4);
    default:
        return true; // a coding the reader does not decode: it refuses the file itself
    }
}

// Skips a chain of GIF data sub-blocks (a length byte, that many bytes, ..., a zero length).
bool skipSubBlocks(const Bytes& b, qint64& at)
{
    while (b.has(at, 1)) {
        const int length = b.u8(at);
        ++at;
        if (length == 0)
            return true;
        at += length;
    }
    return false;
}

qint64 gifColourTableBytes(int flags)
{
    return (flags & 0x80) ? 3 * (qint64(2) << (flags & 7)) : 0;
}

// The reader shows the file's first picture: it is whole when its compressed data ends, with the
// zero-length block, inside the file.
bool gifHoldsPixels(const Bytes& b)
{
    constexpr qint64 kHeader = 6 + 7; // signature and version, logical screen descriptor
    if (!b.has(0, kHeader))
        return true;
    qint64 at = kHeader + gifColourTableBytes(b.u8(10));
    while (b.has(at, 1)) {
        const int introducer = b.u8(at);
        if (introducer == 0x21) { // extension: label, then sub-blocks
            at += 2;
            if (!skipSubBlocks(b, at))
                return false;
        } else if (introducer == 0x2C) { // image descriptor, colour table, code size, data
            if (!b.has(at, 10))
                return false;
            at += 10 + gifColourTableBytes(b.u8(at + 9)) + 1;
            return skipSubBlocks(b, at);
        } else {
            return true; // the trailer or a damage the reader judges
        }
    }
    return false;
}

} // namespace

bool holdsAllPixelData(const QByteArray& bytes, const QByteArray& format)
{
    const Bytes b(bytes);
    if (format == "bmp")
        return bmpHoldsPixels(b);
    if (format == "gif")
        return gifHoldsPixels(b);
    return true;
}
