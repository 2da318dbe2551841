#include "platform/report/html_output.h"

#include "platform/core/exceptions.h"
#include "platform/report/font_substitution.h"
#include "platform/report/page_painter.h"

#include <QIODevice>
#include <QTextStream>

namespace {

QString in(double inches)
{
    return QString::number(inches, 'f', 4) + QStringLiteral("in");
}

QString cssFont(const PageFont& font)
{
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
    bool open = false;
    for (const PageItem& item : page.items) {
        const auto* line = std::get_if<PageLine>(&item);
        if (!line)
            continue;
        if (!open) {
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

void writeHtml(
    const PageModel& model, QIODevice& device, const QString& title, const WorkProgress& progress)
{
    QTextStream out(&device);
    out.setEncoding(QStringConverter::Utf8);
    out << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>"
        << title.toHtmlEscaped() << "</title>\n<style>\n"
        << "body{background:#808080;margin:0;padding:0.25in 0}\n"
        << ".page{position:relative;background:#fff;margin:0 auto 0.25in auto;overflow:hidden}\n"
        << ".page span,.page div,.page svg{position:absolute;white-space:pre;margin:0;"
           "box-sizing:border-box}\n"
        << "</style>\n</head>\n<body>\n";
    for (size_t i = 0; i < model.pages.size(); ++i) {
        if (progress)
            progress(WorkPhase::Writing, qint64(i) + 1, model.pageCount());
        const Page& page = model.pages[i];
        out << "<div class=\"page\" id=\"page" << (i + 1)
            << "\" style=\"width:" << in(page.widthInches) << ";height:" << in(page.heightInches)
            << "\">\n";
        for (const PageItem& item : page.items) {
            if (const auto* run = std::get_if<TextRun>(&item))
                htmlRun(out, *run);
            else if (const auto* cell = std::get_if<TabCell>(&item))
                htmlCell(out, *cell);
        }
        htmlLines(out, page);
        out << "</div>\n";
    }
    out << "</body>\n</html>\n";
    out.flush();
    if (out.status() != QTextStream::Ok)
        throw EStreamError(QStringLiteral("The HTML file cannot be written"));
}
