/*
 * Renders a page model as a readable listing and picks the texts out of pages. pageTranscript
 * walks the pages in order, writing for each a header line with its number from 1, its size and
 * its orientation, then one indented line per item from itemLine. The helpers write inches to
 * three decimals, fonts as name, points and B/I/U letters, and texts quoted with escapes.
 */
#include "platform/report/page_model.h"

#include <QStringList>

namespace {

// For example, 1.25 becomes "1.250".
QString inches(double value)
{
    return QString::number(value, 'f', 3);
}

// Arial at 10 points, bold and italic, gives "Arial 10 BI"; with no attributes the trailing blank
// is left out too.
QString fontText(const PageFont& font)
{
    QString attributes;
    if (font.bold)
        attributes += QLatin1Char('B');
    if (font.italic)
        attributes += QLatin1Char('I');
    if (font.underline)
        attributes += QLatin1Char('U');
    QString text = QStringLiteral("%1 %2").arg(font.name, QString::number(font.points));
    if (!attributes.isEmpty())
        text += QLatin1Char(' ') + attributes;
    return text;
}

QString quoted(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QChar justifyLetter(TextJustify justify)
{
    switch (justify) {
    case TextJustify::Left:
        return QLatin1Char('L');
    case TextJustify::Center:
        return QLatin1Char('C');
    case TextJustify::Right:
        return QLatin1Char('R');
    }
    // Reached only for a value outside the three enumerators.
    return QLatin1Char('?');
}

QString itemLine(const PageItem& item)
{
    if (const auto* run = std::get_if<TextRun>(&item))
        return QStringLiteral("text x=%1 base=%2 [%3] %4")
            .arg(inches(run->left), inches(run->baseline), fontText(run->font), quoted(run->text));
    if (const auto* cell = std::get_if<TabCell>(&item)) {
        // The multi-argument arg takes strings only, so %5 to %7 are filled one at a time by the
        // int and QChar overloads; each call fills the lowest placeholder left.
        QString line
            = QStringLiteral("cell x=%1 y=%2 w=%3 h=%4 box=%5 shade=%6 %7 text x=%8 [%9] %10")
                  .arg(inches(cell->left), inches(cell->top), inches(cell->width),
                      inches(cell->height))
                  .arg(cell->boxLines)
                  .arg(cell->shadePercent)
                  .arg(justifyLetter(cell->justify))
                  .arg(inches(cell->text.left), fontText(cell->text.font), quoted(cell->text.text));
        if (cell->wholeText != cell->text.text)
            line += QStringLiteral(" cut from ") + quoted(cell->wholeText);
        return line;
    }
    // Neither a run nor a cell, so the variant holds a PageLine.
    const auto& line = std::get<PageLine>(item);
    return QStringLiteral("line %1,%2 - %3,%4 w=%5")
        .arg(inches(line.x1), inches(line.y1), inches(line.x2), inches(line.y2),
            inches(line.widthInches));
}

} // namespace

QString pageTranscript(const PageModel& model)
{
    QStringList lines;
    for (size_t i = 0; i < model.pages.size(); ++i) {
        // Each index decodes a fresh copy from the list; the reference keeps that temporary alive
        // for the loop body.
        const Page& page = model.pages[i];
        lines << QStringLiteral("page %1 %2x%3 %4")
                     .arg(i + 1)
                     .arg(inches(page.widthInches), inches(page.heightInches),
                         page.orientation == PageOrientation::Portrait
                             ? QStringLiteral("portrait")
                             : QStringLiteral("landscape"));
        for (const PageItem& item : page.items)
            lines << QStringLiteral("  ") + itemLine(item);
    }
    // Ends with a newline; an empty model gives "\n".
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QStringList pageTexts(const Page& page)
{
    QStringList texts;
    for (const PageItem& item : page.items) {
        const QString* text = nullptr;
        if (const auto* run = std::get_if<TextRun>(&item))
            text = &run->text;
        else if (const auto* cell = std::get_if<TabCell>(&item))
            text = &cell->text.text;
        if (text && !text->isEmpty())
            texts << *text;
    }
    return texts;
}

double TextRun::anchor() const
{
    // Left falls through to `left`. With left 1 and width 2, Center gives 2 and Right gives 3.
    switch (placed) {
    case TextJustify::Left:
        break;
    case TextJustify::Center:
        return left + width / 2;
    case TextJustify::Right:
        return left + width;
    }
    return left;
}
