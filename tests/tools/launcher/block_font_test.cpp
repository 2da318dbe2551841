// The demo pictures' block letters: every letter and digit is its own readable shape of 3 x 5
// blocks, and what is drawn is that shape.
#include "tools/launcher/block_font.h"

#include <QImage>
#include <QPainter>
#include <QSet>

#include <gtest/gtest.h>

namespace {

const QString kCharacters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");

TEST(BlockFont, EveryCharacterIsItsOwnShapeOfThreeByFiveBlocks)
{
    QSet<QString> shapes;
    for (const QChar c : kCharacters) {
        SCOPED_TRACE(std::string(1, c.toLatin1()));
        const QString glyph = blockGlyph(c);
        ASSERT_EQ(glyph.size(), 15);
        EXPECT_EQ(glyph.count(u'#') + glyph.count(u'.'), 15);
        // No solid block: some blocks are left out.
        EXPECT_LT(glyph.count(u'#'), 15);
        // The shape fills its cell: every row and every column has a block.
        for (int row = 0; row < 5; ++row)
            EXPECT_TRUE(glyph.mid(row * 3, 3).contains(u'#')) << "row " << row;
        for (int column = 0; column < 3; ++column) {
            bool inked = false;
            for (int row = 0; row < 5; ++row)
                inked = inked || glyph[row * 3 + column] == u'#';
            EXPECT_TRUE(inked) << "column " << column;
        }
        EXPECT_EQ(blockGlyph(c.toLower()), glyph);
        shapes.insert(glyph);
    }
    EXPECT_EQ(shapes.size(), kCharacters.size());
    EXPECT_EQ(blockGlyph(u' '), QString());
}

TEST(BlockFont, TheDrawnBlocksAreTheShapes)
{
    const int scale = 2;
    QImage image(blockTextWidth(kCharacters, scale), 5 * scale, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    drawBlockText(painter, kCharacters, QPoint(0, 0), scale, Qt::white);
    painter.end();
    for (int i = 0; i < kCharacters.size(); ++i) {
        QString drawn;
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 3; ++column) {
                const QPoint block(i * 4 * scale + column * scale, row * scale);
                drawn += image.pixelColor(block) == Qt::white ? u'#' : u'.';
            }
        }
        EXPECT_EQ(drawn, blockGlyph(kCharacters[i])) << kCharacters[i].toLatin1();
        // The space between characters stays empty.
        if (i + 1 < kCharacters.size()) {
            for (int row = 0; row < 5 * scale; ++row)
                EXPECT_EQ(image.pixelColor(i * 4 * scale + 3 * scale, row), Qt::black);
        }
    }
}

} // namespace
