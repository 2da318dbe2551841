// Loading a picture file: the format from the content, only the formats decoded here, within the
// memory bound, and refused when the file lacks pixel data its header promises or the decoder
// reports it cut off or damaged.
#include "platform/core/qt_message_capture.h"
#include "platform/files/file_system.h"
#include "platform/imaging/image_ops.h"
#include "platform/imaging/pixel_data_check.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <unistd.h>

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;
const QString kJpegCategory = QStringLiteral("qt.gui.imageio.jpeg");

// Qt's readers refuse to allocate more than a limit that defaults to 128 MB (about 33 megapixels
// at 4 bytes a pixel); raised for one read to what the picture needs, then put back.
class AllocationLimit {
public:
    explicit AllocationLimit(qint64 bytes)
        : previous_(QImageReader::allocationLimit())
    {
        QImageReader::setAllocationLimit(int((bytes + kMegabyte - 1) / kMegabyte));
    }
    ~AllocationLimit() { QImageReader::setAllocationLimit(previous_); }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

private:
    int previous_;
};

[[noreturn]] void refuse(const QString& path, const QString& reason)
{
    throw EImageLoadError(path, reason);
}

QString tooLarge(const QSize& size)
{
    const qint64 most = maxDecodedImageBytes() / 4 / 1000000;
    const QString limit
        = QStringLiteral("larger than this computer can open (at most %1 megapixels).").arg(most);
    if (!size.isValid())
        return QStringLiteral("The picture is ") + limit;
    const qint64 pixels = qint64(size.width()) * size.height();
    return QStringLiteral("The picture is %1 x %2 pixels (%3 megapixels), ")
               .arg(size.width())
               .arg(size.height())
               .arg(QString::number(double(pixels) / 1e6, 'f', pixels < 10000000 ? 1 : 0))
        + limit;
}

QString damaged(const QString& decoderSays)
{
    if (decoderSays.isEmpty())
        return QStringLiteral("The file is damaged or incomplete.");
    return QStringLiteral("The file is damaged or incomplete (%1).").arg(decoderSays);
}

// The bytes a decoded picture of this reader takes: at least 4 a pixel, as some readers announce a
// narrower pixel format than they then allocate (a grey PNG decodes to 32 bits a pixel).
qint64 decodedBytes(const QSize& size, QImage::Format format)
{
    const int bits
        = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    return qint64(size.width()) * size.height() * std::max(bits, 32) / 8;
}

QByteArray readFile(const QString& path)
{
    FileSystem& files = FileSystem::current();
    if (!files.exists(path))
        refuse(path, QStringLiteral("The file does not exist."));
    if (const auto stamp = files.stamp(path); stamp && stamp->size > maxDecodedImageBytes())
        refuse(path,
            QStringLiteral("The file is %1 MB, larger than this computer can open.")
                .arg(stamp->size / kMegabyte));
    try {
        return files.readAll(path);
    } catch (const EStreamError& error) {
        refuse(path, error.message());
    }
}

// A TGA file's one signature is the footer of its second version, which Qt's reader requires;
// its header alone reads as an icon directory to Qt's guess, so the footer is looked for first.
// An "icon directory" of no icons (a TGA without the footer, which Qt does not decode) is none.
QByteArray formatOfContent(const QByteArray& bytes, QBuffer& buffer)
{
    static const QByteArray kTgaFooter("TRUEVISION-XFILE.\0", 18);
    if (bytes.size() > 18 + 26 && bytes.endsWith(kTgaFooter))
        return QByteArrayLiteral("tga");
    const QByteArray format = QImageReader::imageFormat(&buffer);
    const bool icon = format == "ico" || format == "cur";
    if (icon && bytes.size() >= 6 && bytes[4] == 0 && bytes[5] == 0)
        return QByteArray();
    return format;
}

} // namespace

EImageLoadError::EImageLoadError(const QString& path, const QString& reason)
    : EImageError(QStringLiteral("Cannot load picture %1: %2").arg(path, reason))
    , reason_(reason)
{
}

const QList<QByteArray>& decodedImageFormats()
{
    static const QList<QByteArray> formats{ "bmp", "jpeg", "png", "gif", "tiff", "ico", "cur",
        "tga", "pbm", "pgm", "ppm", "wbmp" };
    return formats;
}

qint64 maxDecodedImageBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 1024 * kMegabyte;
    return qint64(pages) * pageSize / 8;
}

QImage loadImage(const QString& path)
{
    return loadImagePreview(path, QSize());
}

QImage loadImagePreview(const QString& path, const QSize& box)
{
    QByteArray bytes = readFile(path);
    if (bytes.isEmpty())
        refuse(path, QStringLiteral("The file is empty."));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);

    // The content names the format (its signature); only a format decoded here gets a decoder,
    // and no other reader is tried after it.
    const QByteArray format = formatOfContent(bytes, buffer);
    if (format.isEmpty())
        refuse(path, QStringLiteral("The file is not a picture in a known format."));
    if (!decodedImageFormats().contains(format))
        refuse(path,
            QStringLiteral("The file holds a %1 picture, a format not opened here.")
                .arg(QString::fromLatin1(format.toUpper())));
    if (!holdsAllPixelData(bytes, format))
        refuse(path, damaged(QString()));
    buffer.seek(0);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);

    // From the header on: the JPEG decoder may already warn while it reads the picture's size.
    QtMessageCapture log;
    const QSize size = reader.size();
    qint64 need = maxDecodedImageBytes();
    if (size.isValid()) {
        need = decodedBytes(size, reader.imageFormat());
        if (need > maxDecodedImageBytes())
            refuse(path, tooLarge(size));
    }
    if (size.isValid() && box.isValid()
        && (size.width() > box.width() || size.height() > box.height()))
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image;
    {
        // Room above the estimate for rows padded to whole words, never past the bound.
        const AllocationLimit limit(std::min(maxDecodedImageBytes(), need + need / 4 + kMegabyte));
        image = reader.read();
    }
    if (image.isNull()) {
        if (!log.first(QStringLiteral("qt.gui.imageio"), { QStringLiteral("allocation limit") })
                 .isEmpty())
            refuse(path, tooLarge(size));
        refuse(path, damaged(log.last(kJpegCategory)));
    }
    // The JPEG decoder fills what a cut-off or broken file lacks with grey and only warns.
    const QString cutOff = log.first(
        kJpegCategory, { QStringLiteral("premature end"), QStringLiteral("instead of RST") });
    if (!cutOff.isEmpty())
        refuse(path, damaged(cutOff));
    return image;
}
