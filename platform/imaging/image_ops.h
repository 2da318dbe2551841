#pragma once
// Picture operations on QImage, shared by the image view and the printing code. Failures raise
// EImageError with the file name and the reason.
//
// - Loading takes the format from the file's content, whatever its name says, decodes only the
//   still-picture formats of decodedImageFormats(), each within maxDecodedImageBytes(), refuses a
//   picture its decoder reports cut off or damaged, and applies a photo's orientation tag, so a
//   phone picture is upright. A failed load raises EImageLoadError, whose reason() says why.
// - Saving writes through FileSystem::replaceAtomically: a failed save leaves an earlier file of
//   that name untouched and no partial file. JPEG is written at quality kJpegQuality, BMP with 24
//   bits per pixel.
// - Angles are in degrees, counter-clockwise on screen, in multiples of 90: -90 turns the picture
//   clockwise.
#include "platform/core/exceptions.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

VYX_DECLARE_EXCEPTION(EImageError, Exception);

// A picture file that could not be loaded. The message names the file; reason() is one sentence
// for the user: the file is missing, unreadable or empty, not in a format decoded here, damaged
// or incomplete, or a picture larger than this computer opens.
class EImageLoadError : public EImageError {
public:
    EImageLoadError(const QString& path, const QString& reason);
    const QString& reason() const noexcept { return reason_; }
    QString className() const override { return QStringLiteral("EImageLoadError"); }

private:
    QString reason_;
};

enum class ImageFileFormat { Bmp, Jpeg, Png };

// The quality of every JPEG the system writes (0-100).
constexpr int kJpegQuality = 90;

QImage loadImage(const QString& path);
// The picture scaled down to fit `box` (a file dialog's preview), under the rules of loadImage: the
// memory bound is that of the whole picture, as most decoders scale only after decoding.
QImage loadImagePreview(const QString& path, const QSize& box);
// The formats loadImage decodes, as Qt's image readers name them: the still-picture formats of
// the picture dialogs. Animation formats (MNG), whose decoders allocate outside the reader's
// memory limit, and the others that Qt happens to have plugins for are never decoded.
const QList<QByteArray>& decodedImageFormats();
// The most memory one decoded picture may take: an eighth of the machine's physical memory, so
// that a picture, its undo copy and a turned copy fit together with room to spare.
qint64 maxDecodedImageBytes();
// Saves in the format of the name's extension (".bmp", ".jpg"/".jpeg"/".jpe"/".jif", ".png",
// letter case ignored); any other extension raises.
void saveImage(const QImage& image, const QString& path);
void saveImageAs(const QImage& image, const QString& path, ImageFileFormat format);
// The encoded bytes of a picture file.
QByteArray encodeImage(const QImage& image, ImageFileFormat format);
// The format a file name's extension names; false when it names none of them.
bool imageFormatOfName(const QString& path, ImageFileFormat& format);

// The part of the picture inside `rect` (clamped to the picture); the picture unchanged when the
// clamped rectangle is empty.
QImage cropImage(const QImage& image, const QRect& rect);
// The picture turned by a multiple of 90 degrees; any other angle raises.
QImage rotateImage(const QImage& image, int degrees);
// The negative: every colour channel inverted, alpha kept.
QImage negativeImage(const QImage& image);
// The largest size with the proportions of `image` that fits into `box` (at least 1 x 1 for a
// picture that is not empty); an empty size for an empty picture or box.
QSize fitSize(const QSize& image, const QSize& box);
