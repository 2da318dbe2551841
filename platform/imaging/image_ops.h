#pragma once
// Picture operations on QImage, shared by the image view and the printing code. Failures raise
// EImageError with the file name and the reason.
//
// - Loading takes the format from the file's content, whatever its name says, and applies a
//   photo's orientation tag, so a phone picture is upright.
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

enum class ImageFileFormat { Bmp, Jpeg, Png };

// The quality of every JPEG the system writes (0-100).
constexpr int kJpegQuality = 90;

QImage loadImage(const QString& path);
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
