// Pictures cut short, in every still format the picture dialogs offer: each whole file loads, each
// cut one is refused with a reason, and never taken with rows made up.
#include "picture_files.h"
#include "platform/imaging/image_ops.h"
#include "platform/imaging/pixel_data_check.h"

#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 37; // odd, so BMP rows carry padding
constexpr int kHeight = 23;

QByteArray le16(int value)
{
    char bytes[2];
    qToLittleEndian(quint16(value), bytes);
    return QByteArray(bytes, 2);
}

QByteArray le32(qint64 value)
{
    char bytes[4];
    qToLittleEndian(quint32(value), bytes);
    return QByteArray(bytes, 4);
}

// A grey level that differs from pixel to pixel, so a row taken from elsewhere shows.
int level(int x, int y)
{
    return (x * 7 + y * 13) % 256;
}

QImage photo()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QRandomGenerator random(5);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            image.setPixel(x, y, qRgb(int(random.bounded(256)), level(x, y), x * 6));
    return image;
}

// ---- BMP files of each header, bit depth and coding the reader takes ----

enum Compression { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

struct BmpParts {
    int headerSize = 40;
    qint64 width = kWidth;
    qint64 height = kHeight; // negative: rows from the top down
    int bits = 24;
    int compression = kRgb;
    QByteArray colours; // the colour table as stored
    QByteArray masks; // after a 40-byte header with bit fields
    QByteArray pixels;
};

QByteArray bmp(const BmpParts& p)
{
    QByteArray header;
    if (p.headerSize == 12) {
        header = le32(12) + le16(int(p.width)) + le16(int(p.height)) + le16(1) + le16(p.bits);
    } else {
        header = le32(p.headerSize) + le32(p.width) + le32(p.height) + le16(1) + le16(p.bits)
            + le32(p.compression) + le32(p.pixels.size()) + le32(2835) + le32(2835) + le32(0)
            + le32(0);
        header += QByteArray(p.headerSize - header.size(), '\0');
    }
    const qint64 offset = 14 + header.size() + p.masks.size() + p.colours.size();
    return "BM" + le32(offset + p.pixels.size()) + le32(0) + le32(offset) + header + p.masks
        + p.colours + p.pixels;
}

QByteArray greyColours(int count, int bytesEach)
{
    QByteArray table;
    for (int i = 0; i < count; ++i) {
        const char grey = char(i * 255 / (count - 1));
        table += QByteArray(3, grey) + QByteArray(bytesEach - 3, '\0');
    }
    return table;
}

// Rows of `bits` per pixel padded to whole 32-bit words, each pixel's bits from `value` of the
// picture's x and y (from its top); stored from the bottom row up unless `topDown`.
QByteArray rows(int bits, const std::function<quint32(int x, int y)>& value, bool topDown = false)
{
    const int stride = (kWidth * bits + 31) / 32 * 4;
    QByteArray data(stride * kHeight, '\0');
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const quint32 v = value(x, topDown ? y : kHeight - 1 - y);
            const qint64 bit = qint64(x) * bits;
            char* row = data.data() + qint64(y) * stride;
            if (bits < 8) {
                row[bit / 8] = char(row[bit / 8] | (v << (8 - bits - bit % 8)));
            } else {
                for (int b = 0; b < bits / 8; ++b)
                    row[bit / 8 + b] = char(v >> (8 * b));
            }
        }
    }
    return data;
}

// A picture of `bits` per pixel through a grey colour table of every index.
BmpParts paletted(int bits, const std::function<quint32(int x, int y)>& index)
{
    BmpParts parts;
    parts.bits = bits;
    parts.colours = greyColours(1 << bits, 4);
    parts.pixels = rows(bits, index);
    return parts;
}

// Run-length coded rows: a run, a literal stretch of five pixels, an end of row each; an end
// of picture after the last.
QByteArray runLengthRows(bool fourBits)
{
    QByteArray data;
    for (int y = 0; y < kHeight; ++y) {
        const char index = char(fourBits ? 0x12 : y);
        data += QByteArray(1, char(kWidth - 5)) + QByteArray(1, index);
        data += QByteArray(1, '\0') + QByteArray(1, 5);
        data += fourBits ? QByteArray("\x34\x56\x70\x00", 4)
                         : QByteArray("\x01\x02\x03\x04\x05\x00", 6);
        data += QByteArray(2, '\0');
    }
    return data + QByteArray("\x00\x01", 2);
}

// ---- GIF, TGA and the plain-text PNM forms, which Qt does not write ----

// A GIF of grey levels whose codes are written without compression: nine bits each, the code
// table cleared before it would need a tenth.
QByteArray gif()
{
    QByteArray file = "GIF89a" + le16(kWidth) + le16(kHeight) + QByteArray("\xF7\x00\x00", 3)
        + greyColours(256, 3) + QByteArray(1, 0x2C) + le16(0) + le16(0) + le16(kWidth)
        + le16(kHeight) + QByteArray(1, '\0') + QByteArray(1, 8);
    QByteArray codes;
    quint32 buffer = 0;
    int bitCount = 0;
    const auto put = [&](int code) {
        buffer |= quint32(code) << bitCount;
        for (bitCount += 9; bitCount >= 8; bitCount -= 8, buffer >>= 8)
            codes += char(buffer & 0xFF);
    };
    int sinceClear = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (sinceClear++ % 250 == 0)
                put(256);
            put(level(x, y));
        }
    }
    put(257);
    if (bitCount > 0)
        codes += char(buffer & 0xFF);
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        file += char(block.size()) + block;
    }
    return file + QByteArray(1, '\0') + QByteArray(1, 0x3B);
}

// An uncompressed true-colour TGA of the second version: the footer is what Qt's reader knows it
// by.
QByteArray tga()
{
    QByteArray file = QByteArray("\x00\x00\x02", 3) + QByteArray(9, '\0') + le16(kWidth)
        + le16(kHeight) + QByteArray("\x18\x20", 2);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            file += QByteArray(3, char(level(x, y)));
    return file + QByteArray(8, '\0') + QByteArray("TRUEVISION-XFILE.\0", 18);
}

QByteArray plainPnm(const char* magic, int maxValue, int samples)
{
    QByteArray file = QByteArray(magic) + "\n" + QByteArray::number(kWidth) + " "
        + QByteArray::number(kHeight) + "\n";
    if (maxValue > 1)
        file += QByteArray::number(maxValue) + "\n";
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            for (int s = 0; s < samples; ++s)
                file += QByteArray::number(maxValue > 1 ? level(x, y) : level(x, y) % 2) + " ";
        file += "\n";
    }
    return file;
}

struct Picture {
    const char* name;
    QByteArray bytes;
    bool grey; // every pixel is level(x, y) in grey
};

std::vector<Picture> offeredPictures()
{
    const QImage source = photo();
    QImage greyImage(kWidth, kHeight, QImage::Format_Grayscale8);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            greyImage.setPixel(x, y, qRgb(level(x, y), level(x, y), level(x, y)));
    const auto grey24 = [](int x, int y) { return quint32(level(x, y)) * 0x010101u; };
    BmpParts core;
    core.headerSize = 12;
    core.pixels = rows(24, grey24);
    BmpParts topDown;
    topDown.height = -kHeight;
    topDown.pixels = rows(24, grey24, true);
    const BmpParts fourBits = paletted(4, [](int x, int y) { return quint32(x + y) % 16; });
    const BmpParts eightBits = paletted(8, [](int x, int y) { return quint32(level(x, y)); });
    const BmpParts oneBit = paletted(1, [](int x, int y) { return quint32(x + y) % 2; });
    BmpParts sixteenBits;
    sixteenBits.bits = 16;
    sixteenBits.compression = kBitFields;
    sixteenBits.masks = le32(0xF800) + le32(0x07E0) + le32(0x001F);
    sixteenBits.pixels
        = rows(16, [](int x, int y) { return quint32(x * 1733 + y * 977) & 0xFFFF; });
    BmpParts thirtyTwoBits;
    thirtyTwoBits.bits = 32;
    thirtyTwoBits.pixels = rows(32, grey24);
    BmpParts rle8 = eightBits;
    rle8.compression = kRle8;
    rle8.pixels = runLengthRows(false);
    BmpParts rle4 = fourBits;
    rle4.compression = kRle4;
    rle4.pixels = runLengthRows(true);
    BmpParts v5 = eightBits;
    v5.headerSize = 124;
    return {
        { "24-bit.bmp", encoded(source, "BMP"), false },
        { "core-24-bit.bmp", bmp(core), true },
        { "top-down.bmp", bmp(topDown), true },
        { "1-bit.bmp", bmp(oneBit), false },
        { "4-bit.bmp", bmp(fourBits), false },
        { "8-bit.bmp", bmp(eightBits), true },
        { "8-bit-v5.bmp", bmp(v5), true },
        { "16-bit.bmp", bmp(sixteenBits), false },
        { "32-bit.bmp", bmp(thirtyTwoBits), true },
        { "rle8.bmp", bmp(rle8), false },
        { "rle4.bmp", bmp(rle4), false },
        { "photo.jpg", encoded(source, "JPEG"), false },
        { "photo.png", encoded(source, "PNG"), false },
        { "grey.gif", gif(), true },
        { "photo.tif", encoded(source, "TIFF"), false },
        { "photo.ico", encoded(source, "ICO"), false },
        { "photo.cur", encoded(source, "CUR"), false },
        { "grey.tga", tga(), true },
        { "raw.pbm", encoded(source, "PBM"), false },
        { "raw.pgm", encoded(greyImage, "PGM"), true },
        { "raw.ppm", encoded(source, "PPM"), false },
        { "plain.pbm", plainPnm("P1", 1, 1), false },
        { "plain.pgm", plainPnm("P2", 255, 1), true },
        { "plain.ppm", plainPnm("P3", 255, 3), true },
        { "photo.wbmp", encoded(source, "WBMP"), false },
    };
}

const QString kDamaged = QStringLiteral("The file is damaged or incomplete");
const QString kUnknown = QStringLiteral("The file is not a picture in a known format.");

using CutPictureTest = PictureFileTest;

TEST_F(CutPictureTest, EveryOfferedFormatLoadsWholeAndIsRefusedCut)
{
    for (const Picture& picture : offeredPictures()) {
        SCOPED_TRACE(picture.name);
        const QString name = QString::fromLatin1(picture.name);
        const QImage whole = loadImage(write(name, picture.bytes));
        ASSERT_EQ(whole.size(), QSize(kWidth, kHeight));
        if (picture.grey) {
            for (const QPoint at : { QPoint(0, 0), QPoint(kWidth - 1, 0), QPoint(5, kHeight - 1),
                     QPoint(kWidth - 1, kHeight - 1) })
                EXPECT_EQ(qGray(whole.pixel(at)), level(at.x(), at.y())) << at.x() << "," << at.y();
        }
        const qint64 size = picture.bytes.size();
        // In the header, a third and half of the way, and nine tenths of the way.
        for (const qint64 kept : { qint64(20), size / 3, size / 2, size * 9 / 10 }) {
            try {
                loadImage(write(name, picture.bytes.left(kept)));
                ADD_FAILURE() << "taken when cut to " << kept << " of " << size << " bytes";
            } catch (const EImageLoadError& error) {
                // The formats without a signature of their own (WBMP; TGA, whose signature is its
                // footer) are no longer known for what they are once cut.
                EXPECT_TRUE(error.reason().startsWith(kDamaged) || error.reason() == kUnknown)
                    << kept << ": " << error.reason().toStdString();
                if (name.endsWith(QLatin1String(".bmp")) || name.endsWith(QLatin1String(".gif"))) {
                    EXPECT_EQ(error.reason(), kDamaged + u'.') << kept;
                }
            }
        }
    }
}

TEST_F(CutPictureTest, ABmpMissingItsLastPixelBytesIsRefusedAndOtherEndsAreJudgedRightly)
{
    // A BMP lacks pixels when a byte of its rows is gone: five bytes are more than the padding of
    // any last row (which some writers leave off). A GIF without only its end-of-file mark still
    // holds every pixel and loads.
    for (const Picture& picture : offeredPictures()) {
        const QString name = QString::fromLatin1(picture.name);
        if (!name.endsWith(QLatin1String(".bmp")))
            continue;
        SCOPED_TRACE(picture.name);
        for (const int missing : { 5, 40 }) {
            try {
                loadImage(write(name, picture.bytes.chopped(missing)));
                ADD_FAILURE() << "taken with " << missing << " bytes missing";
            } catch (const EImageLoadError& error) {
                EXPECT_EQ(error.reason(), QStringLiteral("The file is damaged or incomplete."))
                    << missing;
            }
        }
    }
    // A TGA without the footer of the second version is one Qt does not decode: its header reads
    // as an icon directory of no icons, which is no damaged icon.
    try {
        loadImage(write(QStringLiteral("first.tga"), tga().chopped(26)));
        ADD_FAILURE() << "a TGA without its footer loaded";
    } catch (const EImageLoadError& error) {
        EXPECT_EQ(error.reason(), kUnknown);
    }
    const QByteArray whole = gif();
    EXPECT_EQ(loadImage(write(QStringLiteral("end.gif"), whole.chopped(1))).size(),
        QSize(kWidth, kHeight));
    EXPECT_THROW(loadImage(write(QStringLiteral("end.gif"), whole.chopped(2))), EImageLoadError);
}

// The bytes the rows of a BMP header need, counted in 128 bits: rows padded to 32-bit words, the
// last one's padding left off.
__int128 rowBytesNeeded(qint64 width, qint64 height, int bits)
{
    const __int128 rowBits = __int128(width) * bits;
    return (rowBits + 31) / 32 * 4 * (height - 1) + (rowBits + 7) / 8;
}

// Headers whose sizes multiplied pass 64 bits (a width and height of 2^31 - 1 at 32 bits) are
// judged as the exact count judges them: pixels missing, never a wrapped product read as a
// picture the file holds. Over random headers from one pixel to the largest, with pixel data of
// random length, the check agrees with the exact count.
TEST(PixelDataCheck, ABmpHeaderOfAnySizeIsJudgedByTheExactCountOfItsRows)
{
    constexpr qint64 kMost = 0x7FFFFFFF;
    const struct {
        const char* what;
        qint64 width;
        qint64 height;
        int bits;
    } extremes[] = {
        { "widest and highest, 32 bits", kMost, kMost, 32 },
        { "widest and highest from the top down", kMost, -kMost - 1, 32 },
        { "widest and highest, 24 bits", kMost, kMost, 24 },
        { "widest and highest, 1 bit", kMost, kMost, 1 },
        { "one pixel wide, highest", 1, kMost, 1 },
        { "widest, one row", kMost, 1, 32 },
    };
    for (const auto& c : extremes) {
        SCOPED_TRACE(c.what);
        BmpParts parts;
        parts.width = c.width;
        parts.height = c.height;
        parts.bits = c.bits;
        parts.pixels = QByteArray(4096, '\x55');
        EXPECT_FALSE(holdsAllPixelData(bmp(parts), "bmp"));
    }

    QRandomGenerator random(11);
    const int depths[] = { 16, 24, 32 };
    const auto size = [&] {
        // Small sizes, whose rows a file can hold, as often as sizes up to the largest.
        return random.bounded(2) ? qint64(random.bounded(1, 40))
                                 : qint64(random.bounded(quint32(1), quint32(kMost) + 1));
    };
    for (int round = 0; round < 2000; ++round) {
        BmpParts parts;
        parts.width = size();
        parts.height = size() * (random.bounded(2) ? 1 : -1);
        parts.bits = depths[random.bounded(3)];
        parts.pixels = QByteArray(random.bounded(0, 5000), '\x55');
        SCOPED_TRACE(testing::Message() << parts.width << " x " << parts.height << " at "
                                        << parts.bits << " bits, " << parts.pixels.size() << " bytes");
        EXPECT_EQ(holdsAllPixelData(bmp(parts), "bmp"),
            rowBytesNeeded(parts.width, std::abs(parts.height), parts.bits)
                <= parts.pixels.size());
    }
}

} // namespace
