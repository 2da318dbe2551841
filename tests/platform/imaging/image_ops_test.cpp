#include "platform/imaging/image_ops.h"
#include "support/faulty_file_system.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

const QRgb kMark = qRgb(255, 0, 0);
const QRgb kPlain = qRgb(0, 0, 255);

// A picture of `size` in one colour with the top-left pixel marked.
QImage marked(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(kPlain);
    image.setPixel(0, 0, kMark);
    return image;
}

// A picture whose pixel (x, y) has red x * 10 and green y * 10, so any pixel tells where it came
// from.
QImage grid(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 10, y * 10, 0));
    return image;
}

QPoint markAt(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == kMark)
                return { x, y };
    return { -1, -1 };
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A JPEG with an Exif orientation tag inserted after its start marker.
QByteArray withOrientationTag(const QByteArray& jpeg, quint16 orientation)
{
    QByteArray tiff("MM\0\x2A\0\0\0\x08", 8);
    tiff += QByteArray("\0\x01", 2); // one entry
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8); // orientation, SHORT, count 1
    char value[4] = { 0, 0, 0, 0 };
    qToBigEndian(orientation, value);
    tiff += QByteArray(value, 4);
    tiff += QByteArray(4, '\0'); // no next directory
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    char length[2];
    qToBigEndian(quint16(payload.size() + 2), length);
    return jpeg.left(2) + QByteArray("\xFF\xE1", 2) + QByteArray(length, 2) + payload + jpeg.mid(2);
}

TEST(ImageOpsTest, CropRotateNegativeAndFit)
{
    const QImage source = grid(4, 3);

    // Crop: the corners of the result are the source pixels at the rectangle's corners.
    const QImage cropped = cropImage(source, QRect(1, 1, 2, 2));
    EXPECT_EQ(cropped.size(), QSize(2, 2));
    EXPECT_EQ(cropped.pixel(0, 0), source.pixel(1, 1));
    EXPECT_EQ(cropped.pixel(1, 1), source.pixel(2, 2));
    // Clamped to the picture; an empty rectangle changes nothing.
    EXPECT_EQ(cropImage(source, QRect(2, 1, 10, 10)).size(), QSize(2, 2));
    EXPECT_EQ(cropImage(source, QRect(2, 1, 10, 10)).pixel(1, 1), source.pixel(3, 2));
    EXPECT_EQ(cropImage(source, QRect(1, 1, 0, 0)), source);
    EXPECT_EQ(cropImage(source, QRect(10, 10, 3, 3)), source);

    // Rotate: -90 turns clockwise, so the top-left mark goes to the top-right corner.
    struct Turn {
        int degrees;
        QSize size;
        QPoint mark;
    };
    for (const Turn& turn : { Turn{ -90, { 3, 5 }, { 2, 0 } }, Turn{ 90, { 3, 5 }, { 0, 4 } },
             Turn{ 180, { 5, 3 }, { 4, 2 } }, Turn{ 270, { 3, 5 }, { 2, 0 } },
             Turn{ 360, { 5, 3 }, { 0, 0 } } }) {
        const QImage turned = rotateImage(marked({ 5, 3 }), turn.degrees);
        EXPECT_EQ(turned.size(), turn.size) << turn.degrees;
        EXPECT_EQ(markAt(turned), turn.mark) << turn.degrees;
    }
    EXPECT_THROW(rotateImage(source, 45), EImageError);

    // Negative: each channel inverted.
    QImage one(1, 1, QImage::Format_RGB32);
    one.setPixel(0, 0, qRgb(10, 20, 30));
    EXPECT_EQ(negativeImage(one).pixel(0, 0), qRgb(245, 235, 225));

    // Fit: the largest size with the picture's proportions.
    EXPECT_EQ(fitSize({ 400, 300 }, { 265, 300 }), QSize(265, 199));
    EXPECT_EQ(fitSize({ 100, 200 }, { 265, 300 }), QSize(150, 300));
    EXPECT_EQ(fitSize({ 10, 10 }, { 265, 300 }), QSize(265, 265));
    EXPECT_EQ(fitSize({ 1000, 1 }, { 100, 100 }), QSize(100, 1));
    EXPECT_EQ(fitSize({}, { 100, 100 }), QSize());
}

class ImageFileTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return folder.path(name); }
    TempFolder folder;
};

TEST_F(ImageFileTest, LoadTakesTheFormatFromTheContent)
{
    const QImage source = marked({ 6, 4 });
    // A PNG named .jpg loads by its content.
    ASSERT_TRUE(writeFileBytes(path("png.jpg"), encoded(source, "PNG")));
    EXPECT_EQ(loadImage(path("png.jpg")).convertToFormat(QImage::Format_RGB32), source);

    // The formats of the image-format plugins that the picture dialogs offer load too.
    for (const char* format : { "tiff", "wbmp" }) {
        const QString name = path(QStringLiteral("picture.") + QLatin1String(format));
        ASSERT_TRUE(writeFileBytes(name, encoded(source, format))) << format;
        EXPECT_EQ(loadImage(name).size(), source.size()) << format;
    }

    // A phone photo's orientation tag (6: turned clockwise to show) is applied on load.
    const QByteArray jpeg = encoded(QImage(40, 20, QImage::Format_RGB32), "JPEG");
    ASSERT_TRUE(writeFileBytes(path("phone.jpg"), withOrientationTag(jpeg, 6)));
    EXPECT_EQ(loadImage(path("phone.jpg")).size(), QSize(20, 40));

    // Missing, corrupt and empty files raise.
    ASSERT_TRUE(writeFileBytes(path("corrupt.jpg"), jpeg.left(2) + QByteArray(200, 'x')));
    ASSERT_TRUE(writeFileBytes(path("empty.bmp"), QByteArray()));
    for (const char* name : { "missing.jpg", "corrupt.jpg", "empty.bmp" })
        EXPECT_THROW(loadImage(path(name)), EImageError) << name;
    // A file that cannot be read raises too.
    FaultyFileSystem faulty;
    faulty.failOn(FaultyFileSystem::Operation::Read);
    FileSystemOverride override(faulty);
    EXPECT_THROW(loadImage(path("png.jpg")), EImageError);
}

TEST_F(ImageFileTest, SaveWritesTheFormatOfTheExtension)
{
    const QImage source = marked({ 6, 4 });
    saveImage(source, path("x.jpg"));
    saveImage(source, path("y.JPEG"));
    saveImage(source, path("x.bmp"));
    saveImageAs(source, path("bmp-named.jpg"), ImageFileFormat::Bmp);
    EXPECT_TRUE(readFileBytes(path("x.jpg")).startsWith("\xFF\xD8"));
    EXPECT_TRUE(readFileBytes(path("y.JPEG")).startsWith("\xFF\xD8"));
    EXPECT_TRUE(readFileBytes(path("bmp-named.jpg")).startsWith("BM"));
    const QByteArray bmp = readFileBytes(path("x.bmp"));
    ASSERT_TRUE(bmp.startsWith("BM"));
    EXPECT_EQ(qFromLittleEndian<quint16>(bmp.constData() + 28), 24); // bits per pixel
    EXPECT_EQ(loadImage(path("x.bmp")).convertToFormat(QImage::Format_RGB32), source);

    // A picture with alpha is still written with 24 bits.
    QImage alpha(3, 3, QImage::Format_ARGB32);
    alpha.fill(qRgba(1, 2, 3, 128));
    saveImage(alpha, path("alpha.bmp"));
    EXPECT_EQ(qFromLittleEndian<quint16>(readFileBytes(path("alpha.bmp")).constData() + 28), 24);

    EXPECT_THROW(saveImage(source, path("x.gif")), EImageError);
    EXPECT_THROW(saveImage(QImage(), path("none.bmp")), EImageError);
}

TEST_F(ImageFileTest, FailedSaveLeavesTheOldFile)
{
    saveImage(marked({ 6, 4 }), path("pic.jpg"));
    const QByteArray old = readFileBytes(path("pic.jpg"));
    for (auto operation : { FaultyFileSystem::Operation::Append, FaultyFileSystem::Operation::Sync,
             FaultyFileSystem::Operation::Rename }) {
        FaultyFileSystem faulty;
        faulty.failOn(operation);
        FileSystemOverride override(faulty);
        EXPECT_THROW(saveImage(marked({ 9, 9 }), path("pic.jpg")), EImageError);
        EXPECT_EQ(readFileBytes(path("pic.jpg")), old);
        EXPECT_EQ(folder.files(), QStringList({ "pic.jpg" }));
    }
}

} // namespace
