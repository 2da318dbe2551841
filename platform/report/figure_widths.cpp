/*
 * Measures texts made only of the twenty characters of kChars without shaping each one: a text's
 * width is the sum of its characters' advances plus an adjustment for each adjacent pair. Both
 * come from the given metrics, each measured the first time it is needed and cached in NaN-filled
 * arrays. widthOf first rejects any other character, then on its first accepted text compares
 * these sums with shaped widths of fixed samples; that verdict holds for every later call.
 */
#include "platform/report/figure_widths.h"

#include <QString>

#include <cmath>
#include <limits>

namespace {

// Twenty characters, matching kCharCount; a character's place here is its slot in advances_ and
// its row and column in pairs_.
constexpr char16_t kChars[] = u"0123456789 ,.-/:()$%";

// Where each character below 128 stands in kChars, or -1.
struct CharIndex {
    // Built at compile time: every slot is -1 except those of kChars's characters.
    std::array<signed char, 128> index{};
    constexpr CharIndex()
    {
        for (auto& i : index)
            i = -1;
        for (int i = 0; kChars[i] != 0; ++i)
            index[kChars[i]] = static_cast<signed char>(i);
    }
};
constexpr CharIndex kIndex;

int indexOf(char16_t c)
{
    // Characters from 128 upwards are never figure characters.
    return c < 128 ? kIndex.index[c] : -1;
}

// Texts the font must measure the same by adding as by shaping before its texts are added:
// runs of a kerned pair, every mark, and amounts and dates as reports print them.
const char16_t* const kSamples[] = { u"111", u"1111111", u"11.11", u"1,111,111.11", u"(1,234.56)",
    u"-0.01", u"12/31/2026", u"10:11", u"$ 1,010.10", u"100 %", u"9876543210", u"0.00" };

} // namespace

FigureWidths::FigureWidths()
{
    // NaN marks a slot not yet measured, since a measured advance or pair adjustment may be 0.
    advances_.fill(std::numeric_limits<double>::quiet_NaN());
    pairs_.fill(std::numeric_limits<double>::quiet_NaN());
}

std::optional<double> FigureWidths::widthOf(const QFontMetricsF& metrics, QStringView text)
{
    // An empty text gives nothing before the font check runs, so it never decides the font's
    // trust.
    if (trust_ == Trust::Refused || text.isEmpty())
        return std::nullopt;
    for (const QChar c : text) {
        if (indexOf(c.unicode()) < 0)
            return std::nullopt;
    }
    // The check runs once, on the first text made only of figure characters; its answer stays for
    // every later call.
    if (trust_ == Trust::Unchecked)
        trust_ = checkFont(metrics) ? Trust::Used : Trust::Refused;
    if (trust_ == Trust::Refused)
        return std::nullopt;
    return sumOf(metrics, text);
}

double FigureWidths::advance(const QFontMetricsF& metrics, int index)
{
    double& a = advances_[std::size_t(index)];
    if (std::isnan(a))
        a = metrics.horizontalAdvance(QString(QChar(kChars[index])));
    return a;
}

double FigureWidths::pairAdjustment(const QFontMetricsF& metrics, int first, int second)
{
    const double a = advance(metrics, first);
    const double b = advance(metrics, second);
    // The pair table is flat, one row of twenty per first character: "1" followed by "1" is slot 1
    // * 20 + 1 = 21.
    double& p = pairs_[std::size_t(first * kCharCount + second)];
    if (std::isnan(p)) {
        const QChar pair[] = { QChar(kChars[first]), QChar(kChars[second]) };
        // Example: if "11" shapes to 10.5 and each "1" advances 5.5, the adjustment is 10.5 - 5.5
        // - 5.5 = -0.5.
        p = metrics.horizontalAdvance(QString(pair, 2)) - a - b;
    }
    return p;
}

double FigureWidths::sumOf(const QFontMetricsF& metrics, QStringView text)
{
    double width = 0;
    int previous = -1;
    for (const QChar c : text) {
        const int i = indexOf(c.unicode());
        width += advance(metrics, i);
        if (previous >= 0)
            width += pairAdjustment(metrics, previous, i);
        previous = i;
    }
    return width;
}

bool FigureWidths::checkFont(const QFontMetricsF& metrics)
{
    for (const char16_t* sample : kSamples) {
        const QStringView text(sample);
        // Compared exactly: any difference at all, even a rounding one, refuses the font for good.
        if (sumOf(metrics, text) != metrics.horizontalAdvance(text.toString()))
            return false;
    }
    return true;
}
