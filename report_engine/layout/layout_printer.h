#pragma once

#include <QString>

// The calls the layout engine makes on the running report printer. Positions and widths are in
// inches; text measures are in device pixels at the printer's fixed resolution. The report
// layer's printer is adapted to it (report_printer_adapter.h); keeping the engine on this narrow
// seam lets its tests read exactly the calls it made.
class LayoutPrinter {
public:
    enum class Justify { Left, Center, Right };

    virtual ~LayoutPrinter() = default;

    virtual double SectionLeft() const = 0;
    virtual double SectionRight() const = 0;
    // Whole lines left on the page at the current line height.
    virtual int LinesLeft() const = 0;
    // Starts a new page for the lines to come; the report's page-header event runs inside this
    // call and may print rows of the same layout object. The page is kept only once something
    // is printed on it below its heading: a report whose last line leaves too few lines on its
    // page does not end with a page holding its heading alone.
    virtual void NewPageIfUsed() = 0;
    virtual void CrLf() = 0;
    // Holds what is printed from here on with the line it heads: a page break while lines are
    // held takes them along to the new page. Released once that line is printed.
    virtual void HoldLines() = 0;
    virtual void ReleaseLines() = 0;

    virtual void SetFont(const QString& name, double points) = 0;
    virtual void SetBold(bool on) = 0;
    virtual void SetItalic(bool on) = 0;
    virtual void SetUnderline(bool on) = 0;
    // Metrics of the selected font, in device pixels.
    virtual int AverageCharWidth() const = 0;
    virtual int TextWidth(const QString& text) const = 0;
    virtual double XD2I(int pixels) const = 0;

    virtual void ClearTabs() = 0;
    // One tab at x: margin in hundredths of an inch, box lines 1 left, 2 right, 4 top,
    // 8 bottom, shade in percent grey.
    virtual void SetTab(
        double x, Justify justify, double width, double margin, int boxLines, int shade)
        = 0;
    virtual void PrintTab(const QString& text) = 0;

    virtual void SavePos(int slot) = 0;
    virtual void RestorePos(int slot) = 0;
    virtual double LineTop() const = 0;
    virtual double LineBottom() const = 0;
    // A black solid pen; a negative width is in hundredths of an inch.
    virtual void SetPen(int width) = 0;
    virtual void MoveTo(double x, double y) = 0;
    virtual void LineTo(double x, double y) = 0;

    // The whole text word-wrapped between two positions, from the current line on.
    virtual void PrintMemo(const QString& text, double start, double end, Justify justify) = 0;
};
