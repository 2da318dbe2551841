/*
 * Forwards each layout-engine printer call to the wrapped report printer in printer_, one call per
 * method, and returns its measures as that printer reports them; text widths come back in pixels.
 * Only justification and the pen need translating on the way. The current position, tab stops and
 * saved position slots live in the wrapped printer, so SavePos and RestorePos pair up by slot
 * number there.
 */
#include "report_engine/layout/report_printer_seam.h"

#include "platform/report/report_printer.h"

namespace {

// Center and Right map across. Left, and any value outside the enum, reach the final return, so
// such a value prints left-justified.
TextJustify textJustify(ReptPrinter::Justify justify)
{
    switch (justify) {
    case ReptPrinter::Justify::Center:
        return TextJustify::Center;
    case ReptPrinter::Justify::Right:
        return TextJustify::Right;
    case ReptPrinter::Justify::Left:
        break;
    }
    return TextJustify::Left;
}

} // namespace

double ReportPrinterSeam::SectionLeft() const
{
    return printer_.SectionLeft();
}

double ReportPrinterSeam::SectionRight() const
{
    return printer_.SectionRight();
}

int ReportPrinterSeam::LinesLeft() const
{
    return printer_.LinesLeft();
}

void ReportPrinterSeam::NewPage()
{
    printer_.NewPage();
}

void ReportPrinterSeam::CrLf()
{
    printer_.CrLf();
}

void ReportPrinterSeam::SetFont(const QString& name, double points)
{
    printer_.SetFont(name, points);
}

void ReportPrinterSeam::SetBold(bool on)
{
    printer_.SetBold(on);
}

void ReportPrinterSeam::SetItalic(bool on)
{
    printer_.SetItalic(on);
}

void ReportPrinterSeam::SetUnderline(bool on)
{
    printer_.SetUnderline(on);
}

int ReportPrinterSeam::AverageCharWidth() const
{
    return printer_.AverageCharWidthPixels();
}

int ReportPrinterSeam::TextWidth(const QString& text) const
{
    return printer_.TextWidthPixels(text);
}

double ReportPrinterSeam::XD2I(int pixels) const
{
    return printer_.XD2I(pixels);
}

void ReportPrinterSeam::ClearTabs()
{
    printer_.ClearTabs();
}

void ReportPrinterSeam::SetTab(
    double x, Justify justify, double width, double margin, int boxLines, int shade)
{
    printer_.SetTab(x, textJustify(justify), width, margin, boxLines, shade);
}

void ReportPrinterSeam::PrintTab(const QString& text)
{
    printer_.PrintTab(text);
}

void ReportPrinterSeam::SavePos(int slot)
{
    printer_.SavePos(slot);
}

void ReportPrinterSeam::RestorePos(int slot)
{
    printer_.RestorePos(slot);
}

double ReportPrinterSeam::LineTop() const
{
    return printer_.LineTop();
}

double ReportPrinterSeam::LineBottom() const
{
    return printer_.LineBottom();
}

// Colour and line style are fixed to black and solid; only the width comes from the caller.
void ReportPrinterSeam::SetPen(int width)
{
    printer_.SetPen(Qt::black, Qt::SolidLine, width);
}

void ReportPrinterSeam::MoveTo(double x, double y)
{
    printer_.MoveTo(x, y);
}

void ReportPrinterSeam::LineTo(double x, double y)
{
    printer_.LineTo(x, y);
}

void ReportPrinterSeam::PrintMemo(const QString& text, double start, double end, Justify justify)
{
    // The memo's start and end travel together with the text and the translated justification in
    // one MemoBuffer.
    printer_.PrintMemo(MemoBuffer{ text, start, end, textJustify(justify) });
}
