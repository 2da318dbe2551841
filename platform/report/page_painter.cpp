#include "platform/report/page_painter.h"

#include "platform/core/exceptions.h"
#include "platform/report/device_font.h"
#include "platform/report/text_metrics.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

// Draws the items of a page; it keeps the font it set last, since setting a font on the painter
// costs more than drawing the text.
class ItemPainter {
public:
    ItemPainter(QPainter& painter, double dpi)
        : painter_(painter)
        , dpi_(dpi)
        , boxPen_(Qt::black)
        , pageTransform_(painter.worldTransform())
    {
        boxPen_.setWidthF(kBoxLineWidthInches * dpi_);
    }

    void paint(const PageItem& item)
    {
        if (const auto* run = std::get_if<TextRun>(&item))
            paintRun(*run);
        else if (const auto* cell = std::get_if<TabCell>(&item))
            paintCell(*cell);
        else
            paintLine(std::get<PageLine>(item));
    }

private:
    void paintRun(const TextRun& run)
    {
        if (run.text.isEmpty())
            return;
        if (!fontSet_ || !(run.font == font_)) {
            const DeviceFont deviceFont = DeviceFont::of(run.font, dpi_);
            painter_.setFont(deviceFont.font);
            textScale_ = deviceFont.scale;
            font_ = run.font;
            fontSet_ = true;
        }
        // Text is filled with the pen's colour only: a black pen of any width draws it alike, so
        // the box pen stays and is not set again for the next cell's lines.
        if (!penSet_ || pen_.color() != Qt::black || pen_.style() != Qt::SolidLine)
            usePen(QPen(Qt::black));
        useTextScale(textScale_);
        painter_.drawText(QPointF(run.left * dpi_ / textScale_, run.baseline * dpi_ / textScale_),
            withTabsAsBlanks(run.text));
    }

    void paintCell(const TabCell& cell)
    {
        const QRectF rect(cell.left * dpi_, cell.top * dpi_, cell.width * dpi_, cell.height * dpi_);
        if (cell.shadePercent > 0) {
            useTextScale(1);
            painter_.fillRect(rect, shadeColor(cell.shadePercent));
        }
        if (cell.boxLines & BoxAll) {
            useTextScale(1);
            usePen(boxPen_);
            if (cell.boxLines & BoxLeft)
                painter_.drawLine(rect.topLeft(), rect.bottomLeft());
            if (cell.boxLines & BoxRight)
                painter_.drawLine(rect.topRight(), rect.bottomRight());
            if (cell.boxLines & BoxTop)
                painter_.drawLine(rect.topLeft(), rect.topRight());
            if (cell.boxLines & BoxBottom)
                painter_.drawLine(rect.bottomLeft(), rect.bottomRight());
        }
        paintRun(cell.text);
    }

    void paintLine(const PageLine& line)
    {
        useTextScale(1);
        QPen pen(line.color);
        pen.setStyle(line.style);
        pen.setWidthF(line.widthInches * dpi_);
        usePen(pen);
        painter_.drawLine(
            QPointF(line.x1 * dpi_, line.y1 * dpi_), QPointF(line.x2 * dpi_, line.y2 * dpi_));
    }

    // Sets the pen unless it is the one set last: each change of pen is written out anew by the
    // PDF and print engines, and lines and texts take turns on every cell.
    void usePen(const QPen& pen)
    {
        if (penSet_ && pen == pen_)
            return;
        painter_.setPen(pen);
        pen_ = pen;
        penSet_ = true;
    }

    // Scales the page by the factor that brings the font from its whole pixels to its true size;
    // lines and boxes are drawn unscaled.
    void useTextScale(double scale)
    {
        if (scale == appliedScale_)
            return;
        painter_.setWorldTransform(QTransform::fromScale(scale, scale) * pageTransform_);
        appliedScale_ = scale;
    }

    QPainter& painter_;
    double dpi_;
    QPen boxPen_;
    QTransform pageTransform_;
    double textScale_ = 1;
    double appliedScale_ = 1;
    QPen pen_;
    bool penSet_ = false;
    PageFont font_;
    bool fontSet_ = false;
};

QPageLayout layoutFor(const Page& page)
{
    // The page size is given in portrait; the layout's orientation turns it.
    const bool landscape = page.orientation == PageOrientation::Landscape;
    const QSizeF portrait = landscape ? QSizeF(page.heightInches, page.widthInches)
                                      : QSizeF(page.widthInches, page.heightInches);
    return QPageLayout(QPageSize(portrait, QPageSize::Inch),
        landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
        QPageLayout::Inch);
}

} // namespace

QColor shadeColor(int shadePercent)
{
    const int percent = std::clamp(shadePercent, 0, 100);
    const int level = 255 - (255 * percent + 50) / 100;
    return QColor(level, level, level);
}

void paintPage(QPainter& painter, const Page& page, double dotsPerInch)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    ItemPainter items(painter, dotsPerInch);
    for (const PageItem& item : page.items)
        items.paint(item);
    painter.restore();
}

// Paints the pages `order` names (indexes into the model, a page may come more than once) on a
// paged device (PDF writer or printer) whose painter works at `dpi`.
void paintPages(const PageModel& model, const std::vector<int>& order, QPagedPaintDevice& device,
    double dpi, const std::function<void(int)>& pageStarted, const QString& failure)
{
    if (order.empty())
        return;
    device.setPageLayout(layoutFor(model.pages[size_t(order.front())]));
    QPainter painter;
    if (!painter.begin(&device))
        throw EStreamError(failure);
    for (size_t i = 0; i < order.size(); ++i) {
        const int index = order[i];
        if (pageStarted)
            pageStarted(index + 1);
        const Page page = model.pages[size_t(index)];
        if (i > 0) {
            device.setPageLayout(layoutFor(page));
            device.newPage();
        }
        paintPage(painter, page, dpi);
    }
    painter.end();
}
