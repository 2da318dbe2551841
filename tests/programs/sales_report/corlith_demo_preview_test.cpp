#include "platform/datetime/calendar.h"
#include "platform/report/report_system.h"
#include "platform/report/text_metrics.h"
#include "platform/table/table.h"
#include "programs/sales_report/corlith_dm.h"
#include "programs/sales_report/sales_report.h"
#include "programs/sales_report/sales_run.h"
#include "programs/sales_report/sales_selection.h"
#include "support/preview_ink.h"
#include "support/report_programs/demo_database.h"

#include <gtest/gtest.h>

// Every month of the demo data, sorted by jurisdiction and not, laid out with the installed
// fonts as the program does, and drawn by the preview at its opening zoom and one step out and
// in: no name cut at its column is drawn into the figure beside it.
TEST(CorlithDemoPreview, NoCutTextIsDrawnIntoTheFigureBesideItInAnyMonth)
{
    const DemoDatabase demo;
    SalesSelection selection;
    TCorlith_Dm dm;
    dm.setInvoiceFilter([&selection](const Table& inv) { return selection.Accepts(inv); });
    SalesReport report(dm, selection);
    report.Settings.CompanyName1 = demo.summary().company.companyName1;
    report.Settings.BranchesEnabled = true;

    int pagesSeen = 0;
    int cutTexts = 0;
    for (const bool sorted : { false, true })
        for (const QDate& month : demo.monthsOfLastYear()) {
            selection.Criteria.FromDtBof = false;
            selection.Criteria.StartDate = encodeDate(month.year(), month.month(), 1);
            selection.Criteria.ToDtEof = false;
            selection.Criteria.EndDate
                = encodeDate(month.year(), month.month(), month.daysInMonth());
            selection.Criteria.SortByJurisdiction = sorted;
            const std::string run = month.toString(QStringLiteral("MMMM yyyy")).toStdString()
                + (sorted ? " sorted" : "");
            SalesRun salesRun(dm, selection, demo.tempPath());
            ASSERT_TRUE(salesRun.Prepare()) << run;
            ReportSystem system;
            system.Page.orientation = PageOrientation::Landscape;
            system.SetMetrics(defaultTextMetrics());
            report.Run = &salesRun;
            report.BindTo(system);
            const PageModel pages = system.GeneratePages();
            report.Run = nullptr;
            pagesSeen += pages.pageCount();
            cutTexts += cutTextCount(pages);
            expectCutTextsClearOfTheirNeighbours(pages, run);
        }
    // The months hold enough pages and cut names for the property to say something.
    EXPECT_GE(pagesSeen, 20);
    EXPECT_GE(cutTexts, 20);
}
