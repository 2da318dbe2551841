/*
 * Checks how colour codes turn into colours and palette roles, and how a font description becomes
 * a Qt font and a text. A non-negative code packs red, green and blue into its low, middle and
 * high bytes. A negative code is a system colour: its low byte picks a palette role, and the
 * colour is read from the given palette. The font case maps a layout face name to an installed
 * family and keeps size, underline and strike-out.
 */
#include "platform/widgets/color_codes.h"
#include "platform/widgets/font_description.h"

#include <QFontInfo>

#include <gtest/gtest.h>

namespace {

TEST(ColorCodesTest, CodesMapToColoursAndPaletteRoles)
{
    // Each role gets its own odd colour, so a code resolved through the palette is distinguishable
    // from one decoded from its bytes.
    QPalette palette;
    palette.setColor(QPalette::WindowText, QColor(1, 2, 3));
    palette.setColor(QPalette::Button, QColor(4, 5, 6));
    palette.setColor(QPalette::Highlight, QColor(7, 8, 9));

    struct Case {
        ColorCode code;
        QColor color;
        std::optional<QPalette::ColorRole> role;
    };
    const Case cases[] = {
        { 0, QColor(0, 0, 0), std::nullopt },
        { 255, QColor(255, 0, 0), std::nullopt }, // red is the low byte
        { 65280, QColor(0, 255, 0), std::nullopt }, { 16711680, QColor(0, 0, 255), std::nullopt },
        { 15790320, QColor(240, 240, 240), std::nullopt },
        { -2147483640, QColor(1, 2, 3), QPalette::WindowText }, // window text, index 8
        { color_codes::kButtonFace, QColor(4, 5, 6), QPalette::Button },
        { ColorCode(0x8000000D), QColor(7, 8, 9), QPalette::Highlight },
        { ColorCode(0x80000019), QColor(0, 0, 0), std::nullopt }, // index 25 is not used
        { ColorCode(0x800000FF), QColor(0, 0, 0), std::nullopt }, // beyond the table
    };
    for (const Case& c : cases) {
        EXPECT_EQ(colorFromCode(c.code, palette), c.color) << c.code;
        EXPECT_EQ(paletteRoleOfCode(c.code), c.role) << c.code;
        // Only negative codes, the ones with the high bit set, count as system colours.
        EXPECT_EQ(isSystemColorCode(c.code), c.code < 0) << c.code;
    }
    EXPECT_EQ(color_codes::kWindowText, -2147483640);
    // Bytes add up as 240 + 240*256 + 240*65536 = 15790320.
    EXPECT_EQ(codeFromColor(QColor(240, 240, 240)), 15790320);
    // The alpha channel is dropped: a translucent red still gives 255.
    EXPECT_EQ(codeFromColor(QColor(255, 0, 0, 10)), 255);
}

} // namespace

namespace {

TEST(FontDescriptionTest, LayoutFacesMapToInstalledFamilies)
{
    FontDescription caption;
    caption.name = QStringLiteral("MS Sans Serif");
    caption.points = 8;
    caption.underline = true;
    caption.strikeOut = true;
    const QFont font = qtFontOf(caption);
    EXPECT_EQ(font.family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(font.pointSize(), 8);
    EXPECT_FALSE(font.bold());
    EXPECT_TRUE(font.underline());
    EXPECT_TRUE(font.strikeOut());
    EXPECT_EQ(describeFont(caption), "MS Sans Serif 8pt underline strikeout color=-2147483640");
}

} // namespace
