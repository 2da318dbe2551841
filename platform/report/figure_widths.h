#pragma once

#include <QFontMetricsF>
#include <QStringView>

#include <array>
#include <optional>

// Widths of texts written only with figures and the marks amounts, dates and numbers use, found
// without shaping: the characters' advances plus the adjustment the font gives each adjacent
// pair (its kerning: "11" in most fonts), each advance and pair shaped once when first needed.
// That is the width shaping gives such a text; a font for which it is not (found by shaping a few
// samples when the font is first asked) has its texts shaped as before. Reports print millions
// of such texts, most of them never again (invoice numbers, amounts), so neither a cache of
// whole texts nor shaping each one serves them well.
class FigureWidths {
public:
    FigureWidths();

    // The text's width at `metrics`, or nothing when the text holds another character or the
    // font shapes such texts otherwise. Always asked with the same metrics.
    std::optional<double> widthOf(const QFontMetricsF& metrics, QStringView text);

private:
    static constexpr int kCharCount = 20;

    double advance(const QFontMetricsF& metrics, int index);
    double pairAdjustment(const QFontMetricsF& metrics, int first, int second);
    // Every character of the text must be one of the figures' characters.
    double sumOf(const QFontMetricsF& metrics, QStringView text);
    bool checkFont(const QFontMetricsF& metrics);

    enum class Trust { Unchecked, Used, Refused };
    Trust trust_ = Trust::Unchecked;
    std::array<double, kCharCount> advances_{}; // NaN until measured
    std::array<double, kCharCount * kCharCount> pairs_{}; // NaN until measured
};
