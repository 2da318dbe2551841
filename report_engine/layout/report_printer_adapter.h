/*
 * Declares the adapter through which the layout engine prints on a running report's ReportPrinter.
 * It holds only a reference to that printer and keeps no state of its own, so the printer must
 * outlive it.
 */
#pragma once

#include "report_engine/layout/layout_printer.h"

class ReportPrinter;

// The layout engine's printer calls on the report layer's printer of a running report.
class ReportPrinterAdapter final : public LayoutPrinter {
public:
    // Not owning: the caller keeps the printer alive for as long as the adapter is used.
    explicit ReportPrinterAdapter(ReportPrinter& printer)
        : printer_(printer)
    {
    }

    double SectionLeft() const override;
    double SectionRight() const override;
    int LinesLeft() const override;
    void NewPageIfUsed() override;
    void CrLf() override;
    void HoldLines() override;
    void ReleaseLines() override;
    void SetFont(const QString& name, double points) override;
    void SetBold(bool on) override;
    void SetItalic(bool on) override;
    void SetUnderline(bool on) override;
    int AverageCharWidth() const override;
    int TextWidth(const QString& text) const override;
    double XD2I(int pixels) const override;
    void ClearTabs() override;
    void SetTab(
        double x, Justify justify, double width, double margin, int boxLines, int shade) override;
    void PrintTab(const QString& text) override;
    void SavePos(int slot) override;
    void RestorePos(int slot) override;
    double LineTop() const override;
    double LineBottom() const override;
    void SetPen(int width) override;
    void MoveTo(double x, double y) override;
    void LineTo(double x, double y) override;
    void PrintMemo(const QString& text, double start, double end, Justify justify) override;

private:
    // Every override forwards to this printer; nothing is buffered between calls.
    ReportPrinter& printer_;
};
