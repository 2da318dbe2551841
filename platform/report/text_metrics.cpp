#include "platform/report/text_metrics.h"

#include "platform/report/report_output.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <cmath>

TextMetrics::~TextMetrics() = default;

namespace {

// Qt font metrics at the fixed resolution, one per font, kept for the life of the program: a
// report measures the same few fonts many thousand times.
const QFontMetricsF& metricsFor(const PageFont& font)
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter
            = static_cast<int>(std::lround(FontTextMetrics::kPixelsPerInch / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    static QHash<QString, QFontMetricsF> cache;
    const QString key = QStringLiteral("%1|%2|%3%4%5")
                            .arg(font.name)
                            .arg(font.points)
                            .arg(font.bold)
                            .arg(font.italic)
                            .arg(font.underline);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, QFontMetricsF(qtFontFor(font), &device));
    return *it;
}

} // namespace

int FontTextMetrics::textWidthPixels(const PageFont& font, const QString& text) const
{
    return static_cast<int>(std::lround(metricsFor(font).horizontalAdvance(text)));
}

int FontTextMetrics::averageCharWidthPixels(const PageFont& font) const
{
    return static_cast<int>(std::lround(metricsFor(font).averageCharWidth()));
}

double FontTextMetrics::lineHeightInches(const PageFont& font) const
{
    return metricsFor(font).lineSpacing() / kPixelsPerInch;
}

double FontTextMetrics::ascentInches(const PageFont& font) const
{
    return metricsFor(font).ascent() / kPixelsPerInch;
}

double FontTextMetrics::descentInches(const PageFont& font) const
{
    return metricsFor(font).descent() / kPixelsPerInch;
}

namespace {

int fixedCharPixels(const PageFont& font)
{
    return static_cast<int>(std::lround(font.points * 6));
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
    return font.points * 1.2 / 72;
}

double FixedTextMetrics::ascentInches(const PageFont& font) const
{
    return font.points * 0.9 / 72;
}

double FixedTextMetrics::descentInches(const PageFont& font) const
{
    return font.points * 0.3 / 72;
}

std::shared_ptr<const TextMetrics> defaultTextMetrics()
{
    static const auto metrics = std::make_shared<const FontTextMetrics>();
    return metrics;
}
