#pragma once
// Letters and digits drawn as blocks of 3 x 5, so that the demo's pictures carry readable text
// without depending on the machine's fonts.
#include <QColor>
#include <QPoint>
#include <QString>

class QPainter;

// The blocks of a letter (either case) or digit, row by row from the top, "#" for a block and
// "." for none: 15 characters. Empty for any other character, which is drawn as a space.
QString blockGlyph(QChar c);

// Draws `text` with its top-left corner at `at`, each block `scale` pixels square, the
// characters one block apart.
void drawBlockText(QPainter& painter, const QString& text, QPoint at, int scale, QColor color);

// The width `text` takes in drawBlockText.
int blockTextWidth(const QString& text, int scale);
