#include "platform/datetime/calendar.h"
#include "platform/report/report_system.h"
#include "platform/report/text_metrics.h"
#include "platform/table/table.h"
#include "programs/variance_report/mabrenn_dm.h"
#include "programs/variance_report/variance_report.h"
#include "programs/variance_report/variance_run.h"
#include "programs/variance_report/variance_selection.h"
#include "support/preview_ink.h"
#include "support/report_programs/demo_database.h"

#include <gtest/gtest.h>

// Every month of the demo data with billing or payroll, laid out with the installed fonts as the
// program does, and drawn by the preview at its opening zoom and one step out and in: no client
// or site name cut at its column is drawn into the figure beside it.
TEST(MabrennDemoPreview, NoCutTextIsDrawnIntoTheFigureBesideItInAnyMonth)
{
    const DemoDatabase demo;
    VarianceSelection selection;
    TMabrenn_Dm dm;
    dm.setRecordFilter([&selection](const Table& t) { return selection.Accepts(t); },
        VarianceSelection::AcceptsFields());
    dm.OpenAll();
    VarianceReport report(dm, selection);
    report.CompanyName1 = demo.summary().company.companyName1;
    report.ReportName = QStringLiteral("Variance Report (Billed vs. Paid)");

    int monthsPrinted = 0;
    int cutTexts = 0;
    for (const QDate& month : demo.monthsOfLastYear()) {
        const QDate last(month.year(), month.month(), month.daysInMonth());
        selection.Criteria.StartDate = encodeDate(month.year(), month.month(), 1);
        selection.Criteria.EndDate = encodeDate(last.year(), last.month(), last.day());
        selection.Criteria.StartDateStr = month.toString(QStringLiteral("ddMMMyyyy"));
        selection.Criteria.EndDateStr = last.toString(QStringLiteral("ddMMMyyyy"));
        VarianceRun run(dm, selection, report);
        if (!run.Prepare(demo.tempPath()))
            continue; // nothing billed or paid that month
        ReportSystem system;
        system.SetMetrics(defaultTextMetrics());
        report.BindTo(system);
        const PageModel pages = system.GeneratePages();
        ++monthsPrinted;
        cutTexts += cutTextCount(pages);
        expectCutTextsClearOfTheirNeighbours(
            pages, month.toString(QStringLiteral("MMMM yyyy")).toStdString());
    }
    // Enough months and cut names for the property to say something.
    EXPECT_GE(monthsPrinted, 3);
    EXPECT_GE(cutTexts, 10);
}
