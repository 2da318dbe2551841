/*
 * Turns a FontDescription into a QFont and into a one-line text.
 */
#include "platform/widgets/font_description.h"

#include "platform/report/font_substitution.h"

#include <algorithm>

QFont qtFontOf(const FontDescription& font)
{
    QFont qfont(substituteFontFamily(font.name));
    // QFont takes only positive point sizes, so 0 or a negative size becomes 1 here, while
    // describeFont prints the size as given, e.g. "0pt".
    qfont.setPointSize(std::max(font.points, 1));
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    qfont.setUnderline(font.underline);
    qfont.setStrikeOut(font.strikeOut);
    return qfont;
}

QString describeFont(const FontDescription& font)
{
    QString text = QStringLiteral("%1 %2pt").arg(font.name).arg(font.points);
    // The styles are appended in a fixed order, with the colour code last.
    if (font.bold)
        text += QStringLiteral(" bold");
    if (font.italic)
        text += QStringLiteral(" italic");
    if (font.underline)
        text += QStringLiteral(" underline");
    if (font.strikeOut)
        text += QStringLiteral(" strikeout");
    return text + QStringLiteral(" color=%1").arg(font.color);
}
