/*
 * Maps the font names the reports use to installed families with the same metrics and builds the
 * Qt font the reports draw with. Lookup ignores case and surrounding blanks; every font gets the
 * same fixed settings for size, hinting and kerning.
 */
#include "platform/report/font_substitution.h"

#include <QHash>

#include <algorithm>

namespace {

// Fonts named by the reports and the installed families with the same metrics.
const QHash<QString, QString>& substitutions()
{
    // Keys are lowercase because substituteFontFamily lowercases the name before looking it up.
    static const QHash<QString, QString> table{
        { QStringLiteral("arial"), QStringLiteral("Liberation Sans") },
        { QStringLiteral("helvetica"), QStringLiteral("Liberation Sans") },
        { QStringLiteral("tahoma"), QStringLiteral("Liberation Sans") },
        { QStringLiteral("times new roman"), QStringLiteral("Liberation Serif") },
        { QStringLiteral("courier new"), QStringLiteral("Liberation Mono") },
        { QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans") },
    };
    return table;
}

} // namespace

QString substituteFontFamily(const QString& name)
{
    // The name is trimmed and lowercased for the lookup; an unknown name comes back trimmed with
    // its case kept.
    return substitutions().value(name.trimmed().toLower(), name.trimmed());
}

QFont qtFontFor(const PageFont& font)
{
    QFont qfont(substituteFontFamily(font.name));
    // Sizes below one point, zero and negative ones included, become one point.
    qfont.setPointSizeF(std::max(font.points, 1.0));
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    qfont.setUnderline(font.underline);
    // Hinting and kerning are turned off, so glyphs are not fitted to the pixel grid and a pair of
    // characters does not change the width the pair is measured at.
    qfont.setHintingPreference(QFont::PreferNoHinting);
    qfont.setKerning(false);
    return qfont;
}
