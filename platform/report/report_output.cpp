/*
 * Turns a page model into output. ItemPainter draws the three kinds of item (text runs, tab cells
 * with shade and box lines, and lines), scaling positions in inches by a dots-per-inch factor.
 * paintPage wraps it in a saved painter state, and paintPages walks an order of page indexes over
 * a paged device, setting each page's layout before its newPage. writePdf, printModel and
 * printedPages send that path to a PDF writer or a printer. writeHtml writes the same pages as
 * absolutely positioned HTML with the lines in SVG, and writeFileAtomically routes a writer's
 * bytes through the file system's atomic replace.
 */
#include "platform/report/report_output.h"

#include "platform/core/exceptions.h"
#include "platform/files/file_system.h"

#include <QHash>
#include <QIODevice>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

// Fonts named by the reports and the installed families with the same metrics.
const QHash<QString, QString>& substitutions()
{
    // Keys are trimmed and lower case, matching how substituteFontFamily looks them up; the table
    // is built once, on first use.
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

QColor shadeColor(int shadePercent)
{
    const int percent = std::clamp(shadePercent, 0, 100);
    // Clamped to 0..100 and rounded to the nearest grey level: 20 percent gives 255 - (5100 + 50)
    // / 100 = 204, 100 gives 0 (black) and 0 gives 255 (white).
    const int level = 255 - (255 * percent + 50) / 100;
    return QColor(level, level, level);
}

// Draws the items of a page; it keeps the font it set last, since setting a font on the painter
// costs more than drawing the text.
class ItemPainter {
public:
    // dpi scales every coordinate and width given in inches; the painter must outlive this object.
    ItemPainter(QPainter& painter, double dpi)
        : painter_(painter)
        , dpi_(dpi)
    {
    }

    void paint(const PageItem& item)
    {
        // Anything that is neither a run nor a cell is read as a PageLine.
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
        // Empty text draws nothing and leaves the remembered font unchanged.
        if (run.text.isEmpty())
            return;
        // fontSet_ covers the first run, whose font might equal the default-built font_ and would
        // otherwise never be set.
        if (!fontSet_ || !(run.font == font_)) {
            painter_.setFont(qtFontFor(run.font));
            font_ = run.font;
            fontSet_ = true;
        }
        painter_.setPen(Qt::black);
        // The point is the run's left edge on its baseline, since drawText puts the text's
        // baseline at the given y.
        painter_.drawText(QPointF(run.left * dpi_, run.baseline * dpi_), run.text);
    }

    void paintCell(const TabCell& cell)
    {
        const QRectF rect(cell.left * dpi_, cell.top * dpi_, cell.width * dpi_, cell.height * dpi_);
        // A shade of zero paints no background, so whatever lies below shows through.
        if (cell.shadePercent > 0)
            painter_.fillRect(rect, shadeColor(cell.shadePercent));
        // The pen width is the box line width in inches times dpi, so borders keep their thickness
        // at any resolution.
        if (cell.boxLines & BoxAll) {
            QPen pen(Qt::black);
            pen.setWidthF(kBoxLineWidthInches * dpi_);
            painter_.setPen(pen);
            // Each border is drawn on the rectangle's edge, so the pen straddles it and the shared
            // edges of neighbouring cells overlap.
            if (cell.boxLines & BoxLeft)
                painter_.drawLine(rect.topLeft(), rect.bottomLeft());
            if (cell.boxLines & BoxRight)
                painter_.drawLine(rect.topRight(), rect.bottomRight());
            if (cell.boxLines & BoxTop)
                painter_.drawLine(rect.topLeft(), rect.topRight());
            if (cell.boxLines & BoxBottom)
                painter_.drawLine(rect.bottomLeft(), rect.bottomRight());
        }
        // The text comes last, so it lies over the shade and the borders.
        paintRun(cell.text);
    }

    void paintLine(const PageLine& line)
    {
        QPen pen(line.color);
        pen.setStyle(line.style);
        pen.setWidthF(line.widthInches * dpi_);
        painter_.setPen(pen);
        painter_.drawLine(
            QPointF(line.x1 * dpi_, line.y1 * dpi_), QPointF(line.x2 * dpi_, line.y2 * dpi_));
    }

    QPainter& painter_;
    double dpi_;
    PageFont font_;
    bool fontSet_ = false;
};

QPageLayout layoutFor(const Page& page)
{
    // The page size is given in portrait; the layout's orientation turns it.
    const bool landscape = page.orientation == PageOrientation::Landscape;
    // The page's width and height are read as shown; for landscape they are swapped into portrait,
    // so an 11 by 8.5 page becomes an 8.5 by 11 size turned landscape. Zero margins put the
    // painter's origin at the paper's corner.
    const QSizeF portrait = landscape ? QSizeF(page.heightInches, page.widthInches)
                                      : QSizeF(page.widthInches, page.heightInches);
    return QPageLayout(QPageSize(portrait, QPageSize::Inch),
        landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
        QPageLayout::Inch);
}

} // namespace

QString substituteFontFamily(const QString& name)
{
    // The lookup uses the trimmed, lower-case name; unknown names come back trimmed with their
    // case kept, so " Arial " gives Liberation Sans and " Verdana " gives "Verdana".
    return substitutions().value(name.trimmed().toLower(), name.trimmed());
}

QFont qtFontFor(const PageFont& font)
{
    QFont qfont(substituteFontFamily(font.name));
    // Sizes below 1 point become 1, so a zero or negative size still makes a usable font.
    qfont.setPointSizeF(std::max(font.points, 1.0));
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    qfont.setUnderline(font.underline);
    // With hinting off, glyph widths do not snap to each device's pixel grid; kerning is turned
    // off as well.
    qfont.setHintingPreference(QFont::PreferNoHinting);
    qfont.setKerning(false);
    return qfont;
}

void paintPage(QPainter& painter, const Page& page, double dotsPerInch)
{
    // Saving and restoring keeps the caller's render hints, pen and font as they were.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // A new ItemPainter for each page, so the first run of every page always sets its font.
    ItemPainter items(painter, dotsPerInch);
    for (const PageItem& item : page.items)
        items.paint(item);
    painter.restore();
}

namespace {

// Paints the pages `order` names (indexes into the model, a page may come more than once) on a
// paged device (PDF writer or printer) whose painter works at `dpi`.
void paintPages(const PageModel& model, const std::vector<int>& order, QPagedPaintDevice& device,
    double dpi, const std::function<void(int)>& pageStarted, const QString& failure)
{
    // An empty order returns before the painter begins, so nothing is written and no error is
    // raised.
    if (order.empty())
        return;
    // The first page's layout is set before begin, which starts that page; every later page sets
    // its own layout before newPage.
    device.setPageLayout(layoutFor(model.pages[size_t(order.front())]));
    QPainter painter;
    if (!painter.begin(&device))
        throw EStreamError(failure);
    for (size_t i = 0; i < order.size(); ++i) {
        const int index = order[i];
        // Receives the 1-based model page number before the page is painted; a page that is
        // repeated is reported each time.
        if (pageStarted)
            pageStarted(index + 1);
        if (i > 0) {
            device.setPageLayout(layoutFor(model.pages[size_t(index)]));
            device.newPage();
        }
        paintPage(painter, model.pages[size_t(index)], dpi);
    }
    painter.end();
}

// The printer as the user knows it: its name, or the file a print to file goes to.
QString printerLabel(const QPrinter& printer)
{
    return printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
}

std::vector<int> everyPage(const PageModel& model)
{
    std::vector<int> order(model.pages.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    return order;
}

} // namespace

void writePdf(const PageModel& model, QIODevice& device, const QString& title)
{
    // Painter units are 1/600 inch; the same figure is passed to paintPages as its dpi.
    constexpr int kResolution = 600;
    QPdfWriter writer(&device);
    writer.setResolution(kResolution);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Report printer"));
    // No progress callback is given here.
    paintPages(model, everyPage(model), writer, kResolution, {},
        QStringLiteral("The PDF file cannot be written"));
}

namespace {

QString in(double inches)
{
    // Four decimals with the unit, so 1.5 becomes "1.5000in".
    return QString::number(inches, 'f', 4) + QStringLiteral("in");
}

QString cssFont(const PageFont& font)
{
    // The family goes through the same substitution as on paper and is HTML-escaped; the point
    // size is written as given, without qtFontFor's minimum of 1.
    QString css = QStringLiteral("font-family:'%1',sans-serif;font-size:%2pt;")
                      .arg(substituteFontFamily(font.name).toHtmlEscaped())
                      .arg(font.points);
    if (font.bold)
        css += QStringLiteral("font-weight:bold;");
    if (font.italic)
        css += QStringLiteral("font-style:italic;");
    if (font.underline)
        css += QStringLiteral("text-decoration:underline;");
    return css;
}

void htmlRun(QTextStream& out, const TextRun& run)
{
    if (run.text.isEmpty())
        return;
    // Placed at the run's left and top(), with a line height of ascent plus descent.
    out << "<span style=\"left:" << in(run.left) << ";top:" << in(run.top())
        << ";line-height:" << in(run.ascent + run.descent) << ';' << cssFont(run.font) << "\">"
        << run.text.toHtmlEscaped() << "</span>\n";
}

void htmlCell(QTextStream& out, const TabCell& cell)
{
    // Grown by half a line on every side, so that its borders (drawn inside it) are centred on
    // the cell's edges as on paper, and neighbouring cells share one line.
    const double half = kBoxLineWidthInches / 2;
    out << "<div style=\"left:" << in(cell.left - half) << ";top:" << in(cell.top - half)
        << ";width:" << in(cell.width + 2 * half) << ";height:" << in(cell.height + 2 * half)
        << ';';
    if (cell.shadePercent > 0)
        out << "background:" << shadeColor(cell.shadePercent).name() << ';';
    // The border-box sizing in the stylesheet keeps these borders inside the grown box, so each
    // border's middle lands on the cell's edge.
    const QString border = in(kBoxLineWidthInches) + QStringLiteral(" solid #000;");
    if (cell.boxLines & BoxLeft)
        out << "border-left:" << border;
    if (cell.boxLines & BoxRight)
        out << "border-right:" << border;
    if (cell.boxLines & BoxTop)
        out << "border-top:" << border;
    if (cell.boxLines & BoxBottom)
        out << "border-bottom:" << border;
    out << "\"></div>\n";
    htmlRun(out, cell.text);
}

void htmlLines(QTextStream& out, const Page& page)
{
    // One SVG covers the whole page and is opened only at its first line, so a page without lines
    // gets none.
    bool open = false;
    for (const PageItem& item : page.items) {
        const auto* line = std::get_if<PageLine>(&item);
        if (!line)
            continue;
        if (!open) {
            // The viewBox is the page in inches while width and height are also in inches, so line
            // coordinates and stroke widths stay in the model's inches.
            out << "<svg style=\"left:0;top:0\" width=\"" << in(page.widthInches) << "\" height=\""
                << in(page.heightInches) << "\" viewBox=\"0 0 " << page.widthInches << ' '
                << page.heightInches << "\">\n";
            open = true;
        }
        out << "<line x1=\"" << line->x1 << "\" y1=\"" << line->y1 << "\" x2=\"" << line->x2
            << "\" y2=\"" << line->y2 << "\" stroke=\"" << line->color.name()
            << "\" stroke-width=\"" << line->widthInches << "\"/>\n";
    }
    if (open)
        out << "</svg>\n";
}

} // namespace

void writeHtml(const PageModel& model, QIODevice& device, const QString& title)
{
    QTextStream out(&device);
    // UTF-8, matching the charset declared in the head.
    out.setEncoding(QStringConverter::Utf8);
    out << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>"
        << title.toHtmlEscaped() << "</title>\n<style>\n"
        << "body{background:#808080;margin:0;padding:0.25in 0}\n"
        << ".page{position:relative;background:#fff;margin:0 auto 0.25in auto;overflow:hidden}\n"
        << ".page span,.page div,.page svg{position:absolute;white-space:pre;margin:0;"
           "box-sizing:border-box}\n"
        << "</style>\n</head>\n<body>\n";
    for (size_t i = 0; i < model.pages.size(); ++i) {
        const Page& page = model.pages[i];
        // Page ids are 1-based: page1, page2 and so on.
        out << "<div class=\"page\" id=\"page" << (i + 1)
            << "\" style=\"width:" << in(page.widthInches) << ";height:" << in(page.heightInches)
            << "\">\n";
        for (const PageItem& item : page.items) {
            // Only runs and cells go here; lines come afterwards in htmlLines, so later in the
            // page they stack over the text and cells.
            if (const auto* run = std::get_if<TextRun>(&item))
                htmlRun(out, *run);
            else if (const auto* cell = std::get_if<TabCell>(&item))
                htmlCell(out, *cell);
        }
        htmlLines(out, page);
        out << "</div>\n";
    }
    out << "</body>\n</html>\n";
    // Flushing before the status check lets a failure of the last write be seen.
    out.flush();
    if (out.status() != QTextStream::Ok)
        throw EStreamError(QStringLiteral("The HTML file cannot be written"));
}

std::vector<int> printedPages(const QPrinter& printer, int pageCount)
{
    std::vector<int> chosen;
    const QPageRanges ranges = printer.pageRanges();
    // The range applies only when PageRange is chosen and the ranges are not empty; otherwise
    // every page is chosen. Pages beyond the report are dropped: a range of 4-9 in a 5-page report
    // gives indexes 3 and 4.
    const bool range = printer.printRange() == QPrinter::PageRange && !ranges.isEmpty();
    for (int page = 1; page <= pageCount; ++page) {
        if (!range || ranges.contains(page))
            chosen.push_back(page - 1);
    }
    // Reversed before copies are made, so each copy runs from last to first.
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(chosen.begin(), chosen.end());
    // A print system that makes the copies itself is told their number and collation by the
    // printer; otherwise the pages are painted as often as asked.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    std::vector<int> order;
    // Two copies of three pages give 1,2,3,1,2,3 collated and 1,1,2,2,3,3 uncollated.
    if (printer.collateCopies()) {
        for (int copy = 0; copy < copies; ++copy)
            order.insert(order.end(), chosen.begin(), chosen.end());
    } else {
        for (const int page : chosen)
            order.insert(order.end(), size_t(copies), page);
    }
    return order;
}

void printModel(
    const PageModel& model, QPrinter& printer, const std::function<void(int)>& pageStarted)
{
    // Full-page mode puts the painter's origin at the paper's corner, matching layoutFor's zero
    // margins.
    printer.setFullPage(true);
    // Only a native printer is checked for validity; file output has no printer to find.
    if (printer.outputFormat() == QPrinter::NativeFormat && !printer.isValid())
        throw EStreamError(
            QStringLiteral("The printer \"%1\" is not available").arg(printer.printerName()));
    const std::vector<int> order = printedPages(printer, model.pageCount());
    // An empty choice is an error here, where paintPages alone would return silently.
    if (order.empty())
        throw EStreamError(QStringLiteral("The chosen pages are not in the report"));
    paintPages(model, order, printer, printer.resolution(), pageStarted,
        QStringLiteral("The printer \"%1\" cannot be opened").arg(printerLabel(printer)));
    // The state is read after paintPages has ended the painter, so it covers the whole job.
    switch (printer.printerState()) {
    case QPrinter::Error:
        throw EStreamError(
            QStringLiteral("The printer \"%1\" reported an error").arg(printerLabel(printer)));
    case QPrinter::Aborted:
        throw EStreamError(
            QStringLiteral("The print job on \"%1\" was aborted").arg(printerLabel(printer)));
    case QPrinter::Idle:
    case QPrinter::Active:
        break;
    }
}

namespace {

// A write-only device over a file of the file seam, in 64 KiB blocks. A failure of the file is
// kept and raised again once the writer (a Qt class that expects no exceptions) has returned.
class FileDevice final : public QIODevice {
public:
    explicit FileDevice(WritableFile& file)
        : file_(file)
    {
        // Opened write-only at once, so the writer can write to it without opening it.
        open(QIODevice::WriteOnly);
    }

    // Writes what is buffered and raises the first failure of the file.
    void finish()
    {
        flushBuffer();
        if (failure_)
            std::rethrow_exception(failure_);
    }

protected:
    // Reading always fails; the device is write-only.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        // After a failure every later write returns -1 to the writer.
        if (failure_)
            return -1;
        buffer_.append(data, size);
        // Bytes collect until at least 64 KiB: three writes of 30 KiB make one append of 90 KiB.
        if (buffer_.size() >= kBlock)
            flushBuffer();
        return failure_ ? -1 : size;
    }

private:
    static constexpr qsizetype kBlock = 64 * 1024;

    void flushBuffer()
    {
        if (failure_ || buffer_.isEmpty())
            return;
        // Exceptions stop here and never pass through Qt's writer; the first is kept, and later
        // flushes do nothing.
        try {
            file_.append(buffer_);
        } catch (...) {
            failure_ = std::current_exception();
        }
        // The buffer is emptied even after a failure.
        buffer_.clear();
    }

    WritableFile& file_;
    QByteArray buffer_;
    std::exception_ptr failure_;
};

} // namespace

void writeFileAtomically(const QString& path, const std::function<void(QIODevice&)>& write)
{
    FileSystem::current().replaceAtomically(path, [&write](WritableFile& file) {
        FileDevice device(file);
        // A write that throws still has its buffered bytes flushed before the exception leaves.
        try {
            write(device);
        } catch (...) {
            device.finish(); // the file's own failure, when there was one, is the cause to report
            throw;
        }
        // After a normal write, the rest is appended and any kept file failure is raised, even if
        // the writer ignored a -1.
        device.finish();
    });
}
