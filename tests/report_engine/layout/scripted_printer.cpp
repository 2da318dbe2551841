/*
 * Records every printing call of the layout engine as one line of text in `transcript`, while
 * keeping the line count, page number, font, a single pending tab and the pen position. Sizes come
 * from the point size alone: a character is points*6 pixels wide at 720 per inch, and a line is
 * points*1.2/72 inch high, counted from a top of 1 inch. A tab given to SetTab is used up by the
 * next PrintTab, and PrintTab without one throws. NewPageIfUsed resets the line count before it
 * runs the page-header callback, so lines that callback prints count on the new page.
 */
#include "scripted_printer.h"

#include <cmath>
#include <stdexcept>

namespace {

// Three fixed decimals, so entries compare as exact text; for example 0.75 becomes "0.750".
QString inches(double v)
{
    return QString::number(v, 'f', 3);
}

QString justLetter(LayoutPrinter::Justify j)
{
    switch (j) {
    case LayoutPrinter::Justify::Left:
        return QStringLiteral("L");
    case LayoutPrinter::Justify::Center:
        return QStringLiteral("C");
    case LayoutPrinter::Justify::Right:
        return QStringLiteral("R");
    }
    // Reached only for a value outside the three enumerators, which then shows as an empty letter.
    return QString();
}

} // namespace

// Starts a page on every call, whether or not lines were used. The counters change before
// `onNewPage` runs, so a header printed from it lands on the new page.
void ScriptedPrinter::NewPageIfUsed()
{
    transcript << QStringLiteral("NewPage");
    ++page;
    linesUsed = 0;
    if (onNewPage)
        onNewPage();
}

void ScriptedPrinter::HoldLines()
{
    // The entry is written only when the state changes, so repeated calls leave a single "Hold".
    if (!holding_)
        transcript << QStringLiteral("Hold");
    holding_ = true;
}

void ScriptedPrinter::ReleaseLines()
{
    // A release without an earlier hold writes nothing.
    if (holding_)
        transcript << QStringLiteral("Release");
    holding_ = false;
}

void ScriptedPrinter::CrLf()
{
    transcript << QStringLiteral("CrLf");
    ++linesUsed;
}

void ScriptedPrinter::SetFont(const QString& name, double points)
{
    fontName_ = name;
    points_ = points;
}

int ScriptedPrinter::AverageCharWidth() const
{
    // For example, 10 points gives 60 pixels, which XD2I turns into 60/720 inch, the same as 0.6
    // of 10 points.
    return static_cast<int>(std::lround(points_ * 6));
}

int ScriptedPrinter::TextWidth(const QString& text) const
{
    // For example, "Total" at 10 points measures 5*60 = 300 pixels plus the extra.
    return AverageCharWidth() * static_cast<int>(text.size()) + xRunExtraPixels;
}

void ScriptedPrinter::SetTab(
    double x, Justify justify, double width, double margin, int boxLines, int shade)
{
    // A tab that was set but never printed is replaced.
    tab_ = Tab{ x, width, margin, justify, boxLines, shade };
}

QString ScriptedPrinter::fontText() const
{
    QString attrs;
    if (bold_)
        attrs += u'B';
    if (italic_)
        attrs += u'I';
    if (underline_)
        attrs += u'U';
    // For example "Arial/10/BU". With no attributes the trailing slash is left off too, as in
    // "Arial/10".
    return fontName_ + u'/' + QString::number(points_)
        + (attrs.isEmpty() ? QString() : u'/' + attrs);
}

void ScriptedPrinter::PrintTab(const QString& text)
{
    // This check comes before the tab check, so the failure happens even with no tab set, and any
    // pending tab stays pending.
    if (failOnText && *failOnText == text)
        throw std::runtime_error("printer failure");
    if (!tab_)
        throw std::logic_error("PrintTab without a tab");
    transcript << QStringLiteral("Tab %1 %2 w=%3 m=%4 box=%5 shade=%6 %7 '%8'")
                      .arg(inches(tab_->x), justLetter(tab_->justify), inches(tab_->width))
                      .arg(tab_->margin)
                      .arg(tab_->boxLines)
                      .arg(tab_->shade)
                      .arg(fontText(), text);
    // Each tab serves a single PrintTab.
    tab_.reset();
}

void ScriptedPrinter::SavePos(int slot)
{
    transcript << QStringLiteral("SavePos %1").arg(slot);
}

void ScriptedPrinter::RestorePos(int slot)
{
    transcript << QStringLiteral("RestorePos %1").arg(slot);
}

double ScriptedPrinter::LineTop() const
{
    // For example, at 10 points a line is 12/72 inch, so after 3 lines the top is 1 + 3*0.1667 =
    // 1.5.
    return 1.0 + linesUsed * points_ * 1.2 / 72.0;
}

double ScriptedPrinter::LineBottom() const
{
    return LineTop() + points_ * 1.2 / 72.0;
}

void ScriptedPrinter::SetPen(int width)
{
    transcript << QStringLiteral("Pen %1").arg(width);
}

void ScriptedPrinter::MoveTo(double x, double y)
{
    // Moving writes no entry. Only LineTo shows the point it starts from.
    penX_ = x;
    penY_ = y;
}

void ScriptedPrinter::LineTo(double x, double y)
{
    transcript << QStringLiteral("Line (%1,%2)-(%3,%4)")
                      .arg(inches(penX_), inches(penY_), inches(x), inches(y));
    // The end becomes the next start, so LineTo calls chain into a polyline.
    penX_ = x;
    penY_ = y;
}

void ScriptedPrinter::PrintMemo(const QString& text, double start, double end, Justify justify)
{
    transcript << QStringLiteral("Memo %1-%2 %3 '%4'")
                      .arg(inches(start), inches(end), justLetter(justify), text);
}

QStringList ScriptedPrinter::entries(const QString& prefix) const
{
    QStringList result;
    for (const QString& e : transcript) {
        // The match is by case-sensitive prefix, so "Tab" also catches any entry that begins with
        // those letters.
        if (e.startsWith(prefix))
            result << e;
    }
    return result;
}
