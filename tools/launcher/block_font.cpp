/*
 * Turns letters and digits into 3 x 5 block patterns and paints them with a QPainter. glyphIndex
 * maps a character to its entry in kGlyphs, blockGlyph hands back that entry as a string, and
 * drawBlockText fills one square per "#" before moving on to the next character. blockTextWidth
 * repeats drawBlockText's advance arithmetic, so callers can centre a string before they draw it.
 */
#include "tools/launcher/block_font.h"

#include <QPainter>

#include <array>

namespace {

// Each pattern string holds kColumns * kRows = 15 characters, read row by row.
constexpr int kColumns = 3;
constexpr int kRows = 5;

// A to Z, then 0 to 9, each written as its five rows.
const std::array<const char*, 36> kGlyphs = {
    ".#." "#.#" "###" "#.#" "#.#", // A
    "##." "#.#" "##." "#.#" "##.", // B
    ".##" "#.." "#.." "#.." ".##", // C
    "##." "#.#" "#.#" "#.#" "##.", // D
    "###" "#.." "##." "#.." "###", // E
    "###" "#.." "##." "#.." "#..", // F
    ".##" "#.." "#.#" "#.#" ".##", // G
    "#.#" "#.#" "###" "#.#" "#.#", // H
    "###" ".#." ".#." ".#." "###", // I
    "..#" "..#" "..#" "#.#" ".#.", // J
    "#.#" "#.#" "##." "#.#" "#.#", // K
    "#.." "#.." "#.." "#.." "###", // L
    "#.#" "###" "###" "#.#" "#.#", // M
    "##." "#.#" "#.#" "#.#" "#.#", // N
    ".#." "#.#" "#.#" "#.#" ".#.", // O
    "##." "#.#" "##." "#.." "#..", // P
    ".#." "#.#" "#.#" "##." ".##", // Q
    "##." "#.#" "##." "#.#" "#.#", // R
    ".##" "#.." ".#." "..#" "##.", // S
    "###" ".#." ".#." ".#." ".#.", // T
    "#.#" "#.#" "#.#" "#.#" "###", // U
    "#.#" "#.#" "#.#" "#.#" ".#.", // V
    "#.#" "#.#" "###" "###" "#.#", // W
    "#.#" "#.#" ".#." "#.#" "#.#", // X
    "#.#" "#.#" ".#." ".#." ".#.", // Y
    "###" "..#" ".#." "#.." "###", // Z
    "###" "#.#" "#.#" "#.#" "###", // 0
    ".#." "##." ".#." ".#." "###", // 1
    "###" "..#" "###" "#.." "###", // 2
    "###" "..#" "###" "..#" "###", // 3
    "#.#" "#.#" "###" "..#" "..#", // 4
    "###" "#.." "###" "..#" "###", // 5
    "###" "#.." "###" "#.#" "###", // 6
    "###" "..#" "..#" "..#" "..#", // 7
    "###" "#.#" "###" "#.#" "###", // 8
    "###" "#.#" "###" "..#" "###", // 9
};

// Upper-casing lets lower-case letters share the same glyphs. Letters map to 0 to 25 and digits to
// 26 to 35 ('7' gives 33). Any other character gives -1, including one outside Latin-1, which
// toLatin1 turns into 0.
int glyphIndex(QChar c)
{
    const char letter = c.toUpper().toLatin1();
    if (letter >= 'A' && letter <= 'Z')
        return letter - 'A';
    if (letter >= '0' && letter <= '9')
        return 26 + letter - '0';
    return -1;
}

} // namespace

QString blockGlyph(QChar c)
{
    const int glyph = glyphIndex(c);
    // A negative index never reaches the array; the empty string it returns instead makes the
    // character blank.
    return glyph < 0 ? QString() : QString::fromLatin1(kGlyphs[static_cast<std::size_t>(glyph)]);
}

void drawBlockText(QPainter& painter, const QString& text, QPoint at, int scale, QColor color)
{
    // Pattern character i sits in column i % 3 and row i / 3, so i = 7 is column 1, row 2. A
    // character with no glyph paints nothing but still advances, which makes it a space.
    for (const QChar c : text) {
        const QString rows = blockGlyph(c);
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i] == u'#')
                painter.fillRect(at.x() + (i % kColumns) * scale,
                    at.y() + (i / kColumns) * scale, scale, scale, color);
        // Each character advances four blocks: its three columns plus a one-block gap.
        at.rx() += (kColumns + 1) * scale;
    }
}

int blockTextWidth(const QString& text, int scale)
{
    // Every character takes four blocks, less the trailing gap after the last one. "DS" at scale 4
    // gives (8 - 1) * 4 = 28 pixels. An empty string gives 0 rather than -scale.
    return text.isEmpty() ? 0 : ((kColumns + 1) * static_cast<int>(text.size()) - 1) * scale;
}
