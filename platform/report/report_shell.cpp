/*
 * Drives the event loops of report and detail shells. runCycles is the loop they share.
 * DetailShell::Execute wraps it with the body events. ReportShell::Execute wraps it with the
 * report events and the section-gated events, passing the group header as each cycle's first step
 * and the detail shell's whole run as its inner step. Section switches are kept in a four-entry
 * array indexed by ShellSection.
 */
#include "platform/report/report_shell.h"

void ShellLoop::runCycles(
    ReportPrinter& printer, const PrinterEvent& before, const PrinterEvent& inner)
{
    // With no valid event bound, nothing can clear valid, so the loop would never end; canEnd
    // false stops it after one cycle.
    const bool canEnd = OnRowPrint || OnRowAfter || OnGroupAfter;
    bool valid = true;
    do {
        valid = true;
        if (before)
            before(printer);
        if (OnRowPrint)
            OnRowPrint(printer, valid);
        // The break skips inner, row-after and group-after of this cycle.
        if (!valid)
            break;
        if (inner)
            inner(printer);
        if (OnRowAfter)
            OnRowAfter(printer, valid);
        if (OnGroupAfter)
            OnGroupAfter(printer, valid);
    } while (valid && canEnd);
}

void DetailShell::Execute(ReportPrinter& printer)
{
    if (OnBodyBefore)
        OnBodyBefore(printer);
    runCycles(printer, {}, {});
    if (OnBodyAfter)
        OnBodyAfter(printer);
}

void ReportShell::SetSectionEnabled(ShellSection section, bool on)
{
    // The enum's order is the array index (ReportHeader 0 to BodyFooter 3), so the enum must keep
    // exactly four members to match sections_.
    sections_[static_cast<size_t>(section)] = on;
}

bool ReportShell::SectionEnabled(ShellSection section) const
{
    return sections_[static_cast<size_t>(section)];
}

void ReportShell::Execute(ReportPrinter& printer)
{
    // The heading handler belongs to this run only, also when an event throws.
    struct HeadingScope {
        ReportPrinter& printer;
        // Clearing the handler on every exit means the lambda holding this and &printer never
        // outlives the run.
        ~HeadingScope() { printer.SetPageHeadingHandler({}); }
    } scope{ printer };
    if (SectionEnabled(ShellSection::PageHeader) && OnPageHeader)
        printer.SetPageHeadingHandler([this, &printer] { OnPageHeader(printer); });

    if (OnReportBefore)
        OnReportBefore(printer);
    // The first page's heading comes here, after report-before and before report-header.
    printer.RunPageHeading();
    if (SectionEnabled(ShellSection::ReportHeader) && OnReportHeader)
        OnReportHeader(printer);

    // The group header is chosen once, so turning its section on or off during the run does not
    // change this run.
    const PrinterEvent groupHeader
        = SectionEnabled(ShellSection::GroupHeader) ? OnGroupHeader : PrinterEvent{};
    PrinterEvent detail;
    // With no detail shell, detail stays empty and runCycles skips the inner step.
    if (Detail)
        detail = [this](ReportPrinter& p) { Detail->Execute(p); };
    runCycles(printer, groupHeader, detail);

    if (SectionEnabled(ShellSection::BodyFooter) && OnBodyFooter)
        OnBodyFooter(printer);
    if (OnReportAfter)
        OnReportAfter(printer);
}
