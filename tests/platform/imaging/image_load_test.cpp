#include "picture_files.h"
#include "platform/imaging/image_ops.h"
#include "support/peak_memory.h"
#include "support/temp_folder.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// A small photo-like JPEG: noise compresses poorly, so its entropy data fills most of the file.
QByteArray noisyJpeg()
{
    QImage image(300, 200, QImage::Format_RGB32);
    QRandomGenerator random(3);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(int(random.bounded(256)), y, x % 256));
    return encoded(image, "JPEG");
}

quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray bigEndian(quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    return QByteArray(bytes, 4);
}

// A PNG-style chunk: length, type, data and the CRC of type and data.
QByteArray chunk(const char* type, const QByteArray& data)
{
    const QByteArray typed = QByteArray(type) + data;
    return bigEndian(quint32(data.size())) + typed + bigEndian(crc32(typed));
}

QByteArray header(quint32 width, quint32 height, char colourType)
{
    return bigEndian(width) + bigEndian(height) + QByteArray(1, 8) + QByteArray(1, colourType)
        + QByteArray(3, '\0');
}

// 50 zero bytes, compressed as PNG's image data is.
const QByteArray kZeros = QByteArray::fromHex("789c63602015000000320001");

// A 183-byte MNG whose one frame declares 30000 x 30000 pixels: libmng itself allocates the
// frame's buffers (gigabytes), outside the reader's limit, before anything is shown.
QByteArray greedyMng()
{
    QByteArray mhdr;
    for (const quint32 value : { 100u, 100u, 1u, 0u, 0u, 0u, 1u })
        mhdr += bigEndian(value);
    QByteArray mng = QByteArray("\x8AMNG\r\n\x1A\n", 8) + chunk("MHDR", mhdr)
        + chunk("IHDR", header(30000, 30000, 6)) + chunk("IDAT", kZeros) + chunk("IEND", {});
    const int comment = 183 - int(mng.size()) - 12 - 12; // what fills it up to 183 bytes
    return mng + chunk("tEXt", "Comment" + QByteArray(1, '\0') + QByteArray(comment - 8, 'x'))
        + chunk("MEND", {});
}

// A PNG whose header declares 200000 x 200000 pixels (160 GB decoded).
QByteArray hugePng()
{
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", header(200000, 200000, 2))
        + chunk("IDAT", kZeros) + chunk("IEND", {});
}

// A JPEG with stray bytes before its end marker: the decoder warns of "extraneous bytes" but
// every pixel of the picture is there.
QByteArray jpegWithStrayBytes()
{
    const QByteArray jpeg = noisyJpeg();
    return jpeg.left(jpeg.size() - 2) + QByteArray("\x12\x34\x56", 3) + jpeg.right(2);
}

QString tooLarge(const QString& size)
{
    return QStringLiteral(
        "The picture is %1, larger than this computer can open (at most %2 megapixels).")
        .arg(size)
        .arg(maxDecodedImageBytes() / 4 / 1000000);
}

using ImageLoadTest = PictureFileTest;

TEST_F(ImageLoadTest, RefusedFilesSayWhy)
{
    const QByteArray jpeg = noisyJpeg();
    struct Case {
        const char* name;
        QByteArray bytes;
        QString reason;
    };
    const Case cases[] = {
        { "half.jpg", jpeg.left(jpeg.size() / 2),
            "The file is damaged or incomplete (Corrupt JPEG data: premature end of data "
            "segment)." },
        { "empty.jpg", QByteArray(), "The file is empty." },
        { "10001_1.jpg", greedyMng(), "The file holds a MNG picture, a format not opened here." },
        { "photo.jpg", encoded(QImage(8, 8, QImage::Format_RGB32), "WEBP"),
            "The file holds a WEBP picture, a format not opened here." },
        { "notes.jpg", "not a picture", "The file is not a picture in a known format." },
        { "huge.png", hugePng(), tooLarge("200000 x 200000 pixels (40000 megapixels)") },
        { "bad-start.jpg", jpeg.left(2) + QByteArray(200, 'x'),
            "The file is damaged or incomplete (JPEG datastream contains no image)." },
        { "cut.png", encoded(QImage(40, 30, QImage::Format_RGB32), "PNG").left(60),
            "The file is damaged or incomplete." },
    };
    ASSERT_EQ(greedyMng().size(), 183);
    for (const Case& c : cases) {
        const QString path = write(QString::fromLatin1(c.name), c.bytes);
        try {
            loadImage(path);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const EImageLoadError& error) {
            EXPECT_EQ(error.reason().toStdString(), c.reason.toStdString()) << c.name;
            EXPECT_TRUE(error.message().contains(path)) << c.name;
        }
    }
    try {
        loadImage(folder.path(QStringLiteral("missing.jpg")));
        ADD_FAILURE() << "a missing file loaded";
    } catch (const EImageLoadError& error) {
        EXPECT_EQ(error.reason(), QStringLiteral("The file does not exist."));
    }
}

TEST_F(ImageLoadTest, OfferedFormatsLoadByContentAndStrayBytesAreNoDamage)
{
    const QImage source(12, 8, QImage::Format_RGB32);
    for (const char* format : { "BMP", "PNG", "TIFF", "ICO", "PPM", "PGM", "PBM", "WBMP" }) {
        // Named .jpg: the content decides.
        const QString path = write(QStringLiteral("x.jpg"), encoded(source, format));
        EXPECT_EQ(loadImage(path).size(), source.size()) << format;
    }
    EXPECT_EQ(loadImage(write(QStringLiteral("stray.jpg"), jpegWithStrayBytes())).size(),
        QSize(300, 200));
    // Just under 1 MB of grey pixels, which the PNG reader announces as 8 bits a pixel and
    // decodes into 32: the reader's limit leaves room for what it allocates.
    QImage grey(1021, 1027, QImage::Format_Grayscale8);
    grey.fill(128);
    EXPECT_EQ(
        loadImage(write(QStringLiteral("grey.png"), encoded(grey, "PNG"))).size(), grey.size());
}

TEST_F(ImageLoadTest, TheMngDecoderIsNeverReached)
{
    const QString path = write(QStringLiteral("10001_1.jpg"), greedyMng());
    const PeakMemory peak;
    EXPECT_THROW(loadImage(path), EImageLoadError);
    // Nor when the open dialog previews the file the user highlights.
    EXPECT_THROW(loadImagePreview(path, QSize(160, 160)), EImageLoadError);
    EXPECT_LT(peak.riseMegabytes(), 100);
}

TEST_F(ImageLoadTest, APreviewIsScaledDownToItsBoxAndRefusesWhatLoadRefuses)
{
    const QByteArray jpeg = noisyJpeg(); // 300 x 200
    const QString photo = write(QStringLiteral("photo.jpg"), jpeg);
    EXPECT_EQ(loadImagePreview(photo, QSize(160, 160)).size(), QSize(160, 106));
    EXPECT_EQ(loadImagePreview(photo, QSize(400, 400)).size(), QSize(300, 200));
    const QString half = write(QStringLiteral("half.jpg"), jpeg.left(jpeg.size() / 2));
    EXPECT_THROW(loadImagePreview(half, QSize(160, 160)), EImageLoadError);
}

// Phone photos above Qt's default reader limit (128 MB, about 33 megapixels) open, each with a
// peak below three decoded copies, and the reader's limit is put back afterwards.
TEST_F(ImageLoadTest, LargePhotosOpen)
{
    const int defaultLimit = QImageReader::allocationLimit();
    struct Photo {
        int width;
        int height;
    };
    for (const Photo photo : { Photo{ 8000, 6000 }, Photo{ 10000, 10000 } }) {
        const QString path = folder.path(QStringLiteral("photo.jpg"));
        {
            // 3 bytes a pixel while it is written; bands of colour keep the encoding quick.
            QImage source(photo.width, photo.height, QImage::Format_RGB888);
            source.fill(Qt::darkCyan);
            QPainter painter(&source);
            painter.fillRect(0, 0, 64, 64, Qt::red);
            painter.fillRect(photo.width / 2, 0, photo.width / 2, photo.height, Qt::yellow);
            painter.end();
            ASSERT_TRUE(writeFileBytes(path, encoded(source, "JPEG")));
        }
        const qint64 copyMegabytes = qint64(photo.width) * photo.height * 4 / (1024 * 1024);
        const PeakMemory peak;
        const QImage image = loadImage(path);
        EXPECT_EQ(image.size(), QSize(photo.width, photo.height));
        EXPECT_GT(qRed(image.pixel(10, 10)), 200);
        EXPECT_GT(qGreen(image.pixel(photo.width - 10, 10)), 200);
        EXPECT_LT(peak.riseMegabytes(), 3 * copyMegabytes) << photo.width;
        EXPECT_EQ(QImageReader::allocationLimit(), defaultLimit);
    }
}

TEST(ImageSaveTest, AJpegTooLargeForTheFormatSaysWhy)
{
    const QImage tall(7, 524293, QImage::Format_RGB32);
    try {
        encodeImage(tall, ImageFileFormat::Jpeg);
        ADD_FAILURE() << "encoded";
    } catch (const EImageError& error) {
        EXPECT_EQ(error.message(),
            QStringLiteral("Cannot encode picture: Maximum supported image dimension is 65500 "
                           "pixels"));
    }
    // BMP holds it.
    EXPECT_FALSE(encodeImage(tall, ImageFileFormat::Bmp).isEmpty());
}

} // namespace
