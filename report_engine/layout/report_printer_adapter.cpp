/*
 * Forwards each LayoutPrinter call one to one to the running report's ReportPrinter. The only
 * conversions are the justify enum, the fixed black solid pen, and the memo arguments bundled into
 * a MemoBuffer.
 */
#include "report_engine/layout/report_printer_adapter.h"

#include "platform/report/report_printer.h"

namespace {

// Left breaks out to the shared return, so Left and any value outside the enum both map to
// TextJustify::Left.
TextJustify textJustify(LayoutPrinter::Justify justify)
{
    switch (justify) {
    case LayoutPrinter::Justify::Center:
        return TextJustify::Center;
    case LayoutPrinter::Justify::Right:
        return TextJustify::Right;
    case LayoutPrinter::Justify::Left:
        break;
    }
    return TextJustify::Left;
}

} // namespace

double ReportPrinterAdapter::SectionLeft() const
{
    return printer_.SectionLeft();
}

double ReportPrinterAdapter::SectionRight() const
{
    return printer_.SectionRight();
}

int ReportPrinterAdapter::LinesLeft() const
{
    return printer_.LinesLeft();
}

void ReportPrinterAdapter::NewPageIfUsed()
{
    printer_.NewPageIfUsed();
}

void ReportPrinterAdapter::CrLf()
{
    printer_.CrLf();
}

void ReportPrinterAdapter::HoldLines()
{
    printer_.HoldLines();
}

void ReportPrinterAdapter::ReleaseLines()
{
    printer_.ReleaseLines();
}

void ReportPrinterAdapter::SetFont(const QString& name, double points)
{
    printer_.SetFont(name, points);
}

void ReportPrinterAdapter::SetBold(bool on)
{
    printer_.SetBold(on);
}

void ReportPrinterAdapter::SetItalic(bool on)
{
    printer_.SetItalic(on);
}

void ReportPrinterAdapter::SetUnderline(bool on)
{
    printer_.SetUnderline(on);
}

int ReportPrinterAdapter::AverageCharWidth() const
{
    // The report printer's pixel measures match the interface's device-pixel metrics.
    return printer_.AverageCharWidthPixels();
}

int ReportPrinterAdapter::TextWidth(const QString& text) const
{
    return printer_.TextWidthPixels(text);
}

double ReportPrinterAdapter::XD2I(int pixels) const
{
    return printer_.XD2I(pixels);
}

void ReportPrinterAdapter::ClearTabs()
{
    printer_.ClearTabs();
}

void ReportPrinterAdapter::SetTab(
    double x, Justify justify, double width, double margin, int boxLines, int shade)
{
    printer_.SetTab(x, textJustify(justify), width, margin, boxLines, shade);
}

void ReportPrinterAdapter::PrintTab(const QString& text)
{
    printer_.PrintTab(text);
}

void ReportPrinterAdapter::SavePos(int slot)
{
    printer_.SavePos(slot);
}

void ReportPrinterAdapter::RestorePos(int slot)
{
    printer_.RestorePos(slot);
}

double ReportPrinterAdapter::LineTop() const
{
    return printer_.LineTop();
}

double ReportPrinterAdapter::LineBottom() const
{
    return printer_.LineBottom();
}

void ReportPrinterAdapter::SetPen(int width)
{
    // Colour and style are fixed here; the width is passed unchanged, so a negative value keeps
    // its meaning in hundredths of an inch.
    printer_.SetPen(Qt::black, Qt::SolidLine, width);
}

void ReportPrinterAdapter::MoveTo(double x, double y)
{
    printer_.MoveTo(x, y);
}

void ReportPrinterAdapter::LineTo(double x, double y)
{
    printer_.LineTo(x, y);
}

void ReportPrinterAdapter::PrintMemo(const QString& text, double start, double end, Justify justify)
{
    // Text, start, end and justify travel together in one MemoBuffer.
    printer_.PrintMemo(MemoBuffer{ text, start, end, textJustify(justify) });
}
