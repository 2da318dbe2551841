/*
 * Checks that FigureWidths gives exactly the width Qt's shaping measures for texts made of digits,
 * spaces and common figure punctuation, in kerning and non-kerning fonts and a bold one. It also
 * checks that it answers with no width for an empty text and for texts holding letters, a no-break
 * space or a euro sign.
 */
#include "platform/report/figure_widths.h"

#include <QFont>
#include <QRandomGenerator>
#include <QString>

#include <gtest/gtest.h>

namespace {

QFontMetricsF referenceMetrics(const QString& family, bool bold)
{
    QFont font(family);
    font.setBold(bold);
    // Hinting is turned off, so advances are not snapped to the pixel grid and the exact equality
    // below compares unhinted widths.
    font.setPixelSize(2048);
    font.setHintingPreference(QFont::PreferNoHinting);
    return QFontMetricsF(font);
}

} // namespace

// Added widths must be the widths shaping gives, kerned pairs ("11") and runs of them included,
// in fonts that kern figures and in one that does not.
TEST(FigureWidths, AddsUpToWhatShapingMeasures)
{
    const QString fixed[] = { QStringLiteral("1"), QStringLiteral("11"), QStringLiteral("111"),
        QStringLiteral("1,111,111.11"), QStringLiteral("(1,234.56)"), QStringLiteral("12/31/2026"),
        QStringLiteral(" 11 "), QStringLiteral("  "), QStringLiteral("-0.01"),
        QStringLiteral("$%:") };
    const QString chars = QStringLiteral("0123456789 ,.-/:()$%");
    struct Case {
        const char* family;
        bool bold;
    };
    for (const Case& c : { Case{ "Arial", false }, Case{ "Arial", true },
             Case{ "Times New Roman", false }, Case{ "Courier New", true } }) {
        SCOPED_TRACE(c.family);
        const QFontMetricsF metrics = referenceMetrics(QString::fromLatin1(c.family), c.bold);
        FigureWidths figures;
        for (const QString& text : fixed)
            EXPECT_EQ(figures.widthOf(metrics, text), metrics.horizontalAdvance(text))
                << text.toStdString();
        // The fixed seed makes the 2000 texts the same on every run, so a failure repeats. The
        // ASSERT stops at the first mismatch.
        QRandomGenerator random(7);
        for (int n = 0; n < 2000; ++n) {
            QString text;
            // bounded(14) yields 0 to 13, so texts are 1 to 14 characters long.
            for (int i = 1 + int(random.bounded(14)); i > 0; --i)
                text += random.bounded(3) == 0 ? QLatin1Char('1')
                                               : chars[qsizetype(random.bounded(chars.size()))];
            ASSERT_EQ(figures.widthOf(metrics, text), metrics.horizontalAdvance(text))
                << text.toStdString();
        }
    }
}

TEST(FigureWidths, LeavesOtherTextsToShaping)
{
    const QFontMetricsF metrics = referenceMetrics(QStringLiteral("Arial"), false);
    FigureWidths figures;
    for (const QString& text : { QString(), QStringLiteral("INV-100"), QStringLiteral("12a"),
             QStringLiteral("1\u00a0000"), QStringLiteral("1\u20ac"), QStringLiteral("AV") })
        EXPECT_EQ(figures.widthOf(metrics, text), std::nullopt) << text.toStdString();
}
