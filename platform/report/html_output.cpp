#include "platform/report/html_output.h"

#include "platform/core/exceptions.h"
#include "platform/report/font_substitution.h"
#include "platform/report/page_painter.h"

#include <QIODevice>
#include <QTextStream>

#include <algorithm>
#include <set>

namespace {

QString in(double inches)
{
    return QString::number(inches, 'f', 4) + QStringLiteral("in");
}

// What the PDF draws for a character that is no letter of a text: line and paragraph breaks take
// no room and draw nothing; a tab and every other control character draw as a gap or as the
// font's missing-glyph box, whose place a space takes here. Neither may stand raw in the file: a
// break would start a new line in the page's pre-formatted runs, a control character is not
// allowed in well-formed markup.
enum class Drawn { AsItIs, Nothing, Space };

Drawn drawnAs(char16_t c)
{
    switch (c) {
    case u'\n':
    case u'\r':
    case u'\f':
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return Drawn::Nothing;
    case 0xFFFE: // noncharacters, drawn as missing glyphs
    case 0xFFFF:
        return Drawn::Space;
    default:
        return c < 0x20 || (c >= 0x7F && c <= 0x9F) ? Drawn::Space : Drawn::AsItIs;
    }
}

// The text as the PDF draws it, escaped for markup. A surrogate without its partner is drawn as
// the replacement character.
QString markupText(const QString& text)
{
    // Most texts hold nothing to change and are only escaped.
    if (std::all_of(text.begin(), text.end(),
            [](QChar c) { return !c.isSurrogate() && drawnAs(c.unicode()) == Drawn::AsItIs; }))
        return text.toHtmlEscaped();
    QString drawn;
    drawn.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            drawn += c;
            drawn += text[++i];
        } else if (c.isSurrogate()) {
            drawn += QChar(QChar::ReplacementCharacter);
        } else if (const Drawn as = drawnAs(c.unicode()); as == Drawn::AsItIs) {
            drawn += c;
        } else if (as == Drawn::Space) {
            drawn += u' ';
        }
    }
    return drawn.toHtmlEscaped();
}

QString cssFont(const PageFont& font)
{
    QString css = QStringLiteral("font-family:'%1',sans-serif;font-size:%2pt;")
                      .arg(markupText(substituteFontFamily(font.name)))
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
        << markupText(run.text) << "</span>\n";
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

// The name of the printed sheet of a page's size, in thousandths of an inch.
QString sheetName(const Page& page)
{
    return QStringLiteral("sheet%1x%2")
        .arg(qRound(page.widthInches * 1000))
        .arg(qRound(page.heightInches * 1000));
}

QString sheetRule(const Page& page)
{
    return QStringLiteral("{size:%1 %2;margin:0}\n")
        .arg(in(page.widthInches), in(page.heightInches));
}

// Print rules: every page on a sheet of its own size (a named page per size; a browser that
// knows no named pages prints all on the first page's size), without margins, and nothing but the
// pages: no background, no gaps between them.
void writePrintRules(QTextStream& out, const PageModel& model)
{
    out << "@page" << sheetRule(model.pages.empty() ? Page{} : model.pages.front());
    std::set<QString> named;
    for (const Page& page : model.pages)
        if (named.insert(sheetName(page)).second)
            out << "@page " << sheetName(page) << sheetRule(page);
    out << "@media print{body{background:none;padding:0}.page{margin:0}"
           ".page+.page{break-before:page;page-break-before:always}}\n";
}

} // namespace

void writeHtml(
    const PageModel& model, QIODevice& device, const QString& title, const WorkProgress& progress)
{
    QTextStream out(&device);
    out.setEncoding(QStringConverter::Utf8);
    // Markup a browser and an XML reader alike take: every element closed.
    out << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\"/>\n<title>"
        << markupText(title) << "</title>\n<style>\n"
        << "body{background:#808080;margin:0;padding:0.25in 0}\n"
        // Cell shades print as on screen; browsers leave backgrounds out of print unless told.
        << ".page{position:relative;background:#fff;margin:0 auto 0.25in auto;overflow:hidden;"
           "-webkit-print-color-adjust:exact;print-color-adjust:exact}\n"
        << ".page span,.page div,.page svg{position:absolute;white-space:pre;margin:0;"
           "box-sizing:border-box}\n"
        // Texts were measured without kerning and ligatures; drawn with them they would drift
        // from their places.
        << ".page span{font-kerning:none;font-variant-ligatures:none;"
           "font-feature-settings:\"kern\" 0,\"liga\" 0}\n";
    writePrintRules(out, model);
    out << "</style>\n</head>\n<body>\n";
    for (size_t i = 0; i < model.pages.size(); ++i) {
        if (progress)
            progress(WorkPhase::Writing, qint64(i) + 1, model.pageCount());
        const Page& page = model.pages[i];
        out << "<div class=\"page\" id=\"page" << (i + 1)
            << "\" style=\"width:" << in(page.widthInches) << ";height:" << in(page.heightInches)
            << ";page:" << sheetName(page) << "\">\n";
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
