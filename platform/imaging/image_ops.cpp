/*
 * Encodes, saves and transforms pictures. saveImage takes the format from the extension through
 * imageFormatOfName, and saveImageAs encodes fully into memory through encodeImage before the file
 * is replaced. The crop, turn, negative and fit helpers take the picture by const reference and
 * return a new result.
 */
#include "platform/imaging/image_ops.h"

#include "platform/core/qt_message_capture.h"
#include "platform/files/file_system.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QTransform>

#include <cmath>

namespace {

[[noreturn]] void fail(const QString& what, const QString& path, const QString& reason)
{
    throw EImageError(QStringLiteral("%1 %2: %3").arg(what, path, reason));
}

const char* formatName(ImageFileFormat format)
{
    switch (format) {
    case ImageFileFormat::Bmp:
        return "bmp";
    case ImageFileFormat::Jpeg:
        return "jpeg";
    case ImageFileFormat::Png:
        return "png";
    }
    // Reached only for a value outside the enum's three members, which is then written as BMP.
    return "bmp";
}

} // namespace

bool imageFormatOfName(const QString& path, ImageFileFormat& format)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("bmp"))
        format = ImageFileFormat::Bmp;
    else if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")
        || suffix == QLatin1String("jpe") || suffix == QLatin1String("jif"))
        format = ImageFileFormat::Jpeg;
    else if (suffix == QLatin1String("png"))
        format = ImageFileFormat::Png;
    else
        return false;
    return true;
}

QByteArray encodeImage(const QImage& image, ImageFileFormat format)
{
    if (image.isNull())
        throw EImageError(QStringLiteral("Cannot save an empty picture"));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, formatName(format));
    // Started before the write, so that warnings the encoder emits while writing are kept for the
    // error message.
    const QtMessageCapture log;
    bool written = false;
    switch (format) {
    case ImageFileFormat::Bmp:
        // 24 bits per pixel: the BMP writer keeps 32 bits only for pictures with alpha.
        written = writer.write(
            image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_RGB32) : image);
        break;
    case ImageFileFormat::Jpeg:
        writer.setQuality(kJpegQuality);
        written = writer.write(image);
        break;
    case ImageFileFormat::Png:
        written = writer.write(image);
        break;
    }
    if (!written) {
        // The JPEG encoder gives its reason (a side over 65500 pixels) only as a warning.
        const QString said = log.first(QStringLiteral("qt.gui.imageio.jpeg"));
        throw EImageError(QStringLiteral("Cannot encode picture: %1")
                              .arg(said.isEmpty() ? writer.errorString() : said));
    }
    return bytes;
}

void saveImageAs(const QImage& image, const QString& path, ImageFileFormat format)
{
    // Encoding comes first, so an encoding failure raises before the file system is touched.
    const QByteArray bytes = encodeImage(image, format);
    try {
        FileSystem::current().replaceAtomically(path, bytes);
    } catch (const EStreamError& error) {
        fail(QStringLiteral("Cannot save picture"), path, error.message());
    }
}

void saveImage(const QImage& image, const QString& path)
{
    ImageFileFormat format;
    if (!imageFormatOfName(path, format))
        fail(QStringLiteral("Cannot save picture"), path,
            QStringLiteral("the file name's extension names no picture format"));
    saveImageAs(image, path, format);
}

QImage cropImage(const QImage& image, const QRect& rect)
{
    // normalized gives a rectangle dragged backwards a positive width and height, and the
    // intersection drops what lies outside the picture: (-10,-10,50,50) on a 30 x 30 picture
    // becomes (0,0,30,30).
    const QRect clamped = rect.normalized() & image.rect();
    if (clamped.isEmpty())
        return image;
    return image.copy(clamped);
}

QImage rotateImage(const QImage& image, int degrees)
{
    if (degrees % 90 != 0)
        throw EImageError(
            QStringLiteral("A picture turns only by multiples of 90 degrees, not %1").arg(degrees));
    // This brings any multiple of 90 into 0..3 quarters, also for negative angles. For example,
    // -90 gives -1 % 4 = -1, then (-1 + 4) % 4 = 3, and 450 gives 1.
    const int quarter = ((degrees / 90) % 4 + 4) % 4;
    if (quarter == 0 || image.isNull())
        return image;
    // QTransform turns clockwise on screen for positive angles; ours turn counter-clockwise.
    return image.transformed(QTransform().rotate(-90.0 * quarter));
}

QImage negativeImage(const QImage& image)
{
    QImage negative = image;
    negative.invertPixels(QImage::InvertRgb);
    return negative;
}

QSize fitSize(const QSize& image, const QSize& box)
{
    if (image.isEmpty() || box.isEmpty())
        return {};
    // The tighter of the two ratios wins, so both sides fit: 400 x 200 into 100 x 100 gives scale
    // 0.25 and 100 x 50.
    const double scale
        = std::min(double(box.width()) / image.width(), double(box.height()) / image.height());
    // The floor of 1 keeps a thin picture visible: 1000 x 1 into 10 x 10 gives scale 0.01, a
    // height of 0.01 that rounds to 0, and so 1.
    return { std::max(1, int(std::lround(image.width() * scale))),
        std::max(1, int(std::lround(image.height() * scale))) };
}
