#pragma once

#include "platform/report/report_printer.h"

#include <array>
#include <functional>

// Report shells drive a report program's events on the report printer.
//
// A shell runs a loop of cycles. Each cycle: row-print, then (for a report shell with a detail
// shell) the whole loop of the detail shell, then row-after and group-after. Every cycle starts
// with Valid true; each of these events may clear it. A row-print that clears it ends the loop at
// once (the rest of that cycle does not run); otherwise the loop goes on while Valid is still true
// after group-after. The row is printed before any end test. A shell with none of these three
// events bound runs one cycle, since nothing could end its loop.
//
// A detail shell adds body-before before its loop and body-after after it.
//
// A report shell runs: report-before; the page heading of the first page; report-header; its
// loop; body-footer; report-after. The page-heading event runs at the top of every page: the
// first, every NewPage and every automatic break. Report-header, group-header (at the start of
// each cycle of the report shell) and body-footer run only while their sections are on.
using PrinterEvent = std::function<void(ReportPrinter&)>;
using ValidEvent = std::function<void(ReportPrinter&, bool& valid)>;

class ShellLoop {
public:
    ValidEvent OnRowPrint;
    ValidEvent OnRowAfter;
    ValidEvent OnGroupAfter;

protected:
    // Runs the cycles; `inner` runs after row-print in each cycle.
    void runCycles(ReportPrinter& printer, const PrinterEvent& before, const PrinterEvent& inner);
};

class DetailShell : public ShellLoop {
public:
    PrinterEvent OnBodyBefore;
    PrinterEvent OnBodyAfter;

    void Execute(ReportPrinter& printer);
};

enum class ShellSection { ReportHeader, PageHeader, GroupHeader, BodyFooter };

class ReportShell : public ShellLoop {
public:
    PrinterEvent OnReportBefore;
    PrinterEvent OnPageHeader;
    PrinterEvent OnReportHeader;
    PrinterEvent OnGroupHeader;
    PrinterEvent OnBodyFooter;
    PrinterEvent OnReportAfter;

    // The detail shell run in every cycle; not owned; none runs no detail loop.
    DetailShell* Detail = nullptr;

    void SetSectionEnabled(ShellSection section, bool on);
    bool SectionEnabled(ShellSection section) const;

    void Execute(ReportPrinter& printer);

private:
    std::array<bool, 4> sections_{ true, true, true, true }; // by ShellSection
};
