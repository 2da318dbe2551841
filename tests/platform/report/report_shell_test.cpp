/*
 * Checks the order in which ReportShell runs its events for each kind of report loop, and that it
 * runs no events for sections that are switched off. ShellRun attaches events that write their
 * names into a log, and some of them also decide Valid from a call counter. Each case wires the
 * shell, and optionally the DetailShell, before Execute runs on a fixed-metrics printer. The
 * joined log is then compared with the expected sequence. The second test checks that an exception
 * from an event leaves Execute and that the page-heading event is then no longer attached to the
 * printer.
 */
#include "platform/report/report_shell.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One run of a report shell whose events write their names into `log`.
struct ShellRun {
    ReportShell shell;
    // Only takes part when a case sets shell.Detail to its address; otherwise the shell runs
    // without a detail loop.
    DetailShell detail;
    QStringList log;
    // Fixed metrics make the page breaks predictable, and the third case relies on them to place
    // its automatic break.
    std::unique_ptr<ReportPrinter> printer = makeFixedMetricsPrinter();

    // The event captures this, so a ShellRun must stay where it was built while the shell holds
    // its events; a copied ShellRun would log into the original's list.
    PrinterEvent logs(const QString& name)
    {
        return [this, name](ReportPrinter&) { log << name; };
    }
    // Logs the event and sets Valid from `decide` (called with how often the event ran).
    ValidEvent decides(const QString& name, std::function<bool(int)> decide)
    {
        // Each event made here keeps its own counter, starting at 0, so decide sees 1 on its first
        // call and 2 on its second, and different events never share counts.
        return [this, name, decide, count = 0](ReportPrinter&, bool& valid) mutable {
            valid = decide(++count);
            log << QStringLiteral("%1 %2").arg(
                name, valid ? QStringLiteral("valid") : QStringLiteral("ends"));
        };
    }
    void logHeading()
    {
        // Logging the printer's current page at each heading makes every page break, automatic or
        // from NewPage, visible in the log as "PageHeader n".
        shell.OnPageHeader = [this](ReportPrinter& p) {
            log << QStringLiteral("PageHeader %1").arg(p.CurrentPage());
        };
    }
    QString run()
    {
        // Executes the report and returns the log in call order, joined with ", ".
        shell.Execute(*printer);
        return log.join(QStringLiteral(", "));
    }
};

} // namespace

TEST(ReportShell, RunsTheEventsOfEachReportKindInTheirOrder)
{
    const struct {
        const char* name;
        std::function<void(ShellRun&)> setup;
        const char* expected;
    } cases[] = {
        { "blocks of detail rows, each block on a new page",
            [](ShellRun& r) {
                r.shell.Detail = &r.detail;
                r.shell.OnReportBefore = r.logs(QStringLiteral("ReportBefore"));
                r.logHeading();
                r.shell.OnRowPrint
                    = r.decides(QStringLiteral("RowPrint"), [](int) { return true; });
                r.detail.OnBodyBefore = r.logs(QStringLiteral("BodyBefore"));
                // With the detail events always valid, only the group-after below ends each detail
                // loop.
                r.detail.OnRowPrint = r.decides(QStringLiteral("Row"), [](int) { return true; });
                // The detail loop ends after every second row.
                r.detail.OnGroupAfter
                    = r.decides(QStringLiteral("GroupAfter"), [](int n) { return n % 2 == 1; });
                // Runs once per detail loop, after its group-after ends it and before the shell's
                // group-after.
                r.detail.OnBodyAfter = r.logs(QStringLiteral("BodyAfter"));
                // Valid only on the first call (blocks becomes 1, and 1 < 2). The NewPage called
                // in that case puts "PageHeader 2" before the second block's RowPrint, and the
                // second call ends the report.
                r.shell.OnGroupAfter = [&r, blocks = 0](ReportPrinter& p, bool& valid) mutable {
                    valid = ++blocks < 2;
                    r.log << (valid ? QStringLiteral("ShellGroupAfter valid")
                                    : QStringLiteral("ShellGroupAfter ends"));
                    if (valid)
                        p.NewPage();
                };
                r.shell.OnReportAfter = r.logs(QStringLiteral("ReportAfter"));
            },
            "ReportBefore, PageHeader 1, RowPrint valid, BodyBefore, Row valid, GroupAfter valid, "
            "Row valid, GroupAfter ends, BodyAfter, ShellGroupAfter valid, PageHeader 2, "
            "RowPrint valid, BodyBefore, Row valid, GroupAfter valid, Row valid, GroupAfter ends, "
            "BodyAfter, ShellGroupAfter ends, ReportAfter" },
        { "a second pass decided by the report shell's group-after",
            [](ShellRun& r) {
                r.shell.Detail = &r.detail;
                r.shell.OnReportBefore = r.logs(QStringLiteral("ReportBefore"));
                r.logHeading();
                r.detail.OnRowPrint
                    = r.decides(QStringLiteral("Invoice"), [](int) { return true; });
                // Next is valid only on call 1 and ends on calls 2 and 3. The first pass therefore
                // prints two invoices and the second prints one. Between the passes, PassEnd is
                // valid on its first call and ends on its second.
                r.detail.OnGroupAfter
                    = r.decides(QStringLiteral("Next"), [](int n) { return n != 2 && n != 3; });
                r.shell.OnGroupAfter
                    = r.decides(QStringLiteral("PassEnd"), [](int n) { return n == 1; });
                r.shell.OnReportAfter = r.logs(QStringLiteral("ReportAfter"));
            },
            "ReportBefore, PageHeader 1, Invoice valid, Next valid, Invoice valid, Next ends, "
            "PassEnd valid, Invoice valid, Next ends, PassEnd ends, ReportAfter" },
        { "rows ended by the after-row event, with an automatic page break",
            [](ShellRun& r) {
                r.shell.OnReportBefore = r.logs(QStringLiteral("ReportBefore"));
                r.logHeading();
                // Each row advances 25 lines, so rows 1 and 2 take 50 of the page's lines. Row 3
                // crosses the page end, which puts "PageHeader 2" between Row 3 and its RowAfter.
                r.shell.OnRowPrint = [&r, rows = 0](ReportPrinter& p, bool&) mutable {
                    r.log << QStringLiteral("Row %1").arg(++rows);
                    for (int i = 0; i < 25; ++i) // 60 lines a page: the third row breaks
                        p.CrLf();
                };
                // Valid for n = 1 and 2 and ends on the third call, so exactly three rows print.
                r.shell.OnRowAfter
                    = r.decides(QStringLiteral("RowAfter"), [](int n) { return n < 3; });
                r.shell.OnReportAfter = r.logs(QStringLiteral("ReportAfter"));
            },
            "ReportBefore, PageHeader 1, Row 1, RowAfter valid, Row 2, RowAfter valid, Row 3, "
            "PageHeader 2, RowAfter ends, ReportAfter" },
        { "the detail loop prints its row before any end test",
            [](ShellRun& r) {
                r.shell.Detail = &r.detail;
                r.detail.OnBodyBefore = r.logs(QStringLiteral("BodyBefore"));
                r.detail.OnRowPrint = r.decides(QStringLiteral("Row"), [](int) { return true; });
                // The group-after ends the loop on its first call, yet one Row is logged before
                // it.
                r.detail.OnGroupAfter
                    = r.decides(QStringLiteral("GroupAfter"), [](int) { return false; });
                r.detail.OnBodyAfter = r.logs(QStringLiteral("BodyAfter"));
            },
            "BodyBefore, Row valid, GroupAfter ends, BodyAfter" },
        { "a row-print that clears Valid ends the loop at once",
            [](ShellRun& r) {
                // Ends on the second call. The expected log shows that neither RowAfter nor
                // GroupAfter runs after a row-print that clears Valid.
                r.shell.OnRowPrint
                    = r.decides(QStringLiteral("RowPrint"), [](int n) { return n < 2; });
                r.shell.OnRowAfter
                    = r.decides(QStringLiteral("RowAfter"), [](int) { return true; });
                r.shell.OnGroupAfter
                    = r.decides(QStringLiteral("GroupAfter"), [](int) { return true; });
            },
            "RowPrint valid, RowAfter valid, GroupAfter valid, RowPrint ends" },
        { "a shell without events that could end its loop runs one cycle",
            [](ShellRun& r) {
                // No event here sets Valid, so the single cycle shows the loop's default when
                // nothing ends it.
                r.shell.Detail = &r.detail;
                r.shell.OnReportBefore = r.logs(QStringLiteral("ReportBefore"));
                r.detail.OnBodyBefore = r.logs(QStringLiteral("BodyBefore"));
                r.shell.OnReportAfter = r.logs(QStringLiteral("ReportAfter"));
            },
            "ReportBefore, BodyBefore, ReportAfter" },
        { "sections switched on run their events",
            [](ShellRun& r) {
                // The expected log shows the page heading firing before the report header.
                r.logHeading();
                r.shell.OnReportHeader = r.logs(QStringLiteral("ReportHeader"));
                r.shell.OnGroupHeader = r.logs(QStringLiteral("GroupHeader"));
                // Valid once, so the group header appears twice, once per group cycle.
                r.shell.OnGroupAfter
                    = r.decides(QStringLiteral("GroupAfter"), [](int n) { return n < 2; });
                r.shell.OnBodyFooter = r.logs(QStringLiteral("BodyFooter"));
            },
            "PageHeader 1, ReportHeader, GroupHeader, GroupAfter valid, GroupHeader, "
            "GroupAfter ends, BodyFooter" },
        { "sections switched off do not",
            [](ShellRun& r) {
                r.logHeading();
                r.shell.OnReportHeader = r.logs(QStringLiteral("ReportHeader"));
                r.shell.OnGroupHeader = r.logs(QStringLiteral("GroupHeader"));
                // Forces a second page and ends the loop at once. With PageHeader switched off,
                // neither page logs a heading.
                r.shell.OnRowPrint = [](ReportPrinter& p, bool& valid) {
                    p.NewPage();
                    valid = false;
                };
                r.shell.OnBodyFooter = r.logs(QStringLiteral("BodyFooter"));
                // All four sections are switched off, yet ReportAfter is still expected to run.
                for (ShellSection section : { ShellSection::ReportHeader, ShellSection::PageHeader,
                         ShellSection::GroupHeader, ShellSection::BodyFooter })
                    r.shell.SetSectionEnabled(section, false);
                r.shell.OnReportAfter = r.logs(QStringLiteral("ReportAfter"));
            },
            "ReportAfter" },
    };
    for (const auto& c : cases) {
        // A fresh ShellRun per case keeps the counters and the log from carrying over between
        // cases.
        ShellRun run;
        c.setup(run);
        // The case name is streamed so that a failure says which case broke.
        EXPECT_EQ(run.run(), QString::fromLatin1(c.expected)) << c.name;
    }
}

TEST(ReportShell, AnEventErrorReachesTheCallerAndReleasesThePageHeading)
{
    ShellRun run;
    run.logHeading();
    run.shell.OnRowPrint = [](ReportPrinter&, bool&) { throw EReportError(QStringLiteral("row")); };
    EXPECT_THROW(run.run(), EReportError);
    // If the heading event were still attached, this page break would add "PageHeader 2" to the
    // log.
    run.printer->NewPage(); // the shell's heading is no longer attached to the printer
    EXPECT_EQ(run.log, QStringList{ QStringLiteral("PageHeader 1") });
}
