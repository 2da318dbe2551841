#include "platform/report/text_metrics.h"

#include "platform/report/figure_widths.h"
#include "platform/report/font_substitution.h"
#include "platform/report/text_width_cache.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <map>

TextMetrics::~TextMetrics() = default;

namespace {

// Fonts are measured at a reference size of 2048 pixels to the em, unhinted, where advances are
// the font's design units, and scaled to the fixed resolution: no rounding of a pixel size
// enters the measures.
constexpr int kReferencePixels = 2048;

struct ScaledMetrics {
    QFontMetricsF metrics;
    double scale; // fixed-resolution pixels per reference pixel
    // Widths already measured: a report measures the same headings, names and dates over and
    // over, and shaping a text costs far more than finding it.
    TextWidthCache widths{};
    FigureWidths figures{};
};

// One entry per font, kept for the life of the program: a report measures the same few fonts
// many thousand times.
ScaledMetrics& metricsFor(const PageFont& font)
{
    // Most measures follow one another in the same font.
    static PageFont lastFont;
    static ScaledMetrics* last = nullptr;
    if (last && font == lastFont)
        return *last;
    static std::map<QString, ScaledMetrics> cache; // nodes stay put: `last` stays valid
    const QString key = QStringLiteral("%1|%2|%3%4%5")
                            .arg(font.name)
                            .arg(font.points)
                            .arg(font.bold)
                            .arg(font.italic)
                            .arg(font.underline);
    auto it = cache.find(key);
    if (it == cache.end()) {
        QFont reference = qtFontFor(font);
        reference.setPixelSize(kReferencePixels);
        const double emPixels
            = qtFontFor(font).pointSizeF() / 72.0 * FontTextMetrics::kPixelsPerInch;
        it = cache
                 .emplace(
                     key, ScaledMetrics{ QFontMetricsF(reference), emPixels / kReferencePixels })
                 .first;
    }
    lastFont = font;
    last = &it->second;
    return it->second;
}

// The classic average character width: the widths of the lower-case letters and the space,
// weighted by how often they occur in English text (weights per thousand). It is the measure the
// reports' column widths were made with, whatever a font's own table says.
double weightedAverageWidth(const QFontMetricsF& metrics)
{
    static const int weights[] = { 64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20, 56, 56, 17, 4,
        49, 56, 71, 31, 10, 18, 3, 18, 2 };
    double sum = 166 * metrics.horizontalAdvance(QLatin1Char(' '));
    for (int i = 0; i < 26; ++i)
        sum += weights[i] * metrics.horizontalAdvance(QChar(u'a' + i));
    return sum / 1000;
}

} // namespace

QString withTabsAsBlanks(const QString& text)
{
    if (!text.contains(u'\t'))
        return text;
    return QString(text).replace(u'\t', u' ');
}

int FontTextMetrics::textWidthPixels(const PageFont& font, const QString& text) const
{
    ScaledMetrics& m = metricsFor(font);
    if (const std::optional<double> figures = m.figures.widthOf(m.metrics, text))
        return static_cast<int>(std::lround(*figures * m.scale));
    if (const std::optional<int> found = m.widths.find(text))
        return *found;
    const int width = static_cast<int>(
        std::lround(m.metrics.horizontalAdvance(withTabsAsBlanks(text)) * m.scale));
    m.widths.insert(text, width);
    return width;
}

int FontTextMetrics::averageCharWidthPixels(const PageFont& font) const
{
    const ScaledMetrics& m = metricsFor(font);
    return static_cast<int>(std::lround(weightedAverageWidth(m.metrics) * m.scale));
}

double FontTextMetrics::lineHeightInches(const PageFont& font) const
{
    const ScaledMetrics& m = metricsFor(font);
    return m.metrics.lineSpacing() * m.scale / kPixelsPerInch;
}

double FontTextMetrics::ascentInches(const PageFont& font) const
{
    const ScaledMetrics& m = metricsFor(font);
    return m.metrics.ascent() * m.scale / kPixelsPerInch;
}

double FontTextMetrics::descentInches(const PageFont& font) const
{
    const ScaledMetrics& m = metricsFor(font);
    return m.metrics.descent() * m.scale / kPixelsPerInch;
}

namespace {

// A size below one point is measured as one point, as fonts are drawn.
double fixedPoints(const PageFont& font)
{
    return std::max(font.points, 1.0);
}

int fixedCharPixels(const PageFont& font)
{
    return static_cast<int>(std::lround(fixedPoints(font) * 6));
}

} // namespace

int FixedTextMetrics::textWidthPixels(const PageFont& font, const QString& text) const
{
    return fixedCharPixels(font) * static_cast<int>(text.size());
}

int FixedTextMetrics::averageCharWidthPixels(const PageFont& font) const
{
    return fixedCharPixels(font);
}

double FixedTextMetrics::lineHeightInches(const PageFont& font) const
{
    return fixedPoints(font) * 1.2 / 72;
}

double FixedTextMetrics::ascentInches(const PageFont& font) const
{
    return fixedPoints(font) * 0.9 / 72;
}

double FixedTextMetrics::descentInches(const PageFont& font) const
{
    return fixedPoints(font) * 0.3 / 72;
}

std::shared_ptr<const TextMetrics> defaultTextMetrics()
{
    static const auto metrics = std::make_shared<const FontTextMetrics>();
    return metrics;
}
