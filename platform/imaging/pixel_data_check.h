#pragma once
// Whether a picture file holds all the pixel data its header promises. Some of Qt's readers take a
// file cut short without a word: the BMP reader draws the missing rows from whatever memory held
// and the GIF reader leaves them blank. These checks read the format's own structure, for the
// formats whose reader does not tell; the others are left to their readers.
#include <QByteArray>

// False when `bytes`, a file of the Qt image format `format` ("bmp", "gif"), ends before the
// pixel data of its (first) picture does. A header this check cannot follow is left to the reader,
// which refuses what it cannot read.
bool holdsAllPixelData(const QByteArray& bytes, const QByteArray& format);
