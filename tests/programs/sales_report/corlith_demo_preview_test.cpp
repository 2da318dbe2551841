#include "platform/datetime/calendar.h"
#include "platform/report/report_system.h"
#include "platform/report/text_metrics.h"
#include "platform/table/table.h"
#include "programs/sales_report/corlith_dm.h"
#include "programs/sales_report/sales_report.h"
#include "programs/sales_report/sales_run.h"
#include "programs/sales_report/sales_selection.h"
#include "support/browser_print.h"
#include "support/preview_ink.h"
#include "support/report_programs/demo_database.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

// The sales report on the demo data, laid out with the installed fonts on landscape pages, as
// the program does.
class CorlithDemo {
public:
    CorlithDemo()
    {
        dm_.setInvoiceFilter([this](const Table& inv) { return selection_.Accepts(inv); });
        report_.Settings.CompanyName1 = demo_.summary().company.companyName1;
        report_.Settings.BranchesEnabled = true;
    }

    const DemoDatabase& demo() const { return demo_; }

    // The report of the invoices dated from the first day of `first`'s month to the last of
    // `last`'s, sorted by jurisdiction or not.
    PageModel pages(const QDate& first, const QDate& last, bool sorted)
    {
        selection_.Criteria.FromDtBof = false;
        selection_.Criteria.StartDate = encodeDate(first.year(), first.month(), 1);
        selection_.Criteria.ToDtEof = false;
        selection_.Criteria.EndDate = encodeDate(last.year(), last.month(), last.daysInMonth());
        selection_.Criteria.SortByJurisdiction = sorted;
        SalesRun salesRun(dm_, selection_, demo_.tempPath());
        EXPECT_TRUE(salesRun.Prepare());
        ReportSystem system;
        system.Page.orientation = PageOrientation::Landscape;
        system.SetMetrics(defaultTextMetrics());
        report_.Run = &salesRun;
        report_.BindTo(system);
        PageModel pages = system.GeneratePages();
        report_.Run = nullptr;
        return pages;
    }

private:
    const DemoDatabase demo_;
    SalesSelection selection_;
    TCorlith_Dm dm_;
    SalesReport report_{ dm_, selection_ };
};

} // namespace

// Every month of the demo data, sorted by jurisdiction and not, drawn by the preview at its
// opening zoom and one step out and in: no name cut at its column is drawn into the figure
// beside it.
TEST(CorlithDemoPreview, NoCutTextIsDrawnIntoTheFigureBesideItInAnyMonth)
{
    CorlithDemo corlith;
    int pagesSeen = 0;
    int cutTexts = 0;
    for (const bool sorted : { false, true })
        for (const QDate& month : corlith.demo().monthsOfLastYear()) {
            const std::string run = month.toString(QStringLiteral("MMMM yyyy")).toStdString()
                + (sorted ? " sorted" : "");
            const PageModel pages = corlith.pages(month, month, sorted);
            pagesSeen += pages.pageCount();
            cutTexts += cutTextCount(pages);
            expectCutTextsClearOfTheirNeighbours(pages, run);
        }
    // The months hold enough pages and cut names for the property to say something.
    EXPECT_GE(pagesSeen, 20);
    EXPECT_GE(cutTexts, 20);
}

// A quarter of the demo data in its HTML file, printed from a browser: one landscape sheet per
// page, with the PDF's words where the PDF has them.
TEST(CorlithDemoPreview, TheHtmlReportPrintsFromABrowserAsThePdf)
{
    CorlithDemo corlith;
    const QList<QDate> months = corlith.demo().monthsOfLastYear();
    ASSERT_GE(months.size(), 3);
    const PageModel pages = corlith.pages(months[months.size() - 3], months.last(), true);
    ASSERT_GE(pages.pageCount(), 3);
    TempFolder folder;
    expectBrowserPrintsThePages(pages, folder.path(), QStringLiteral("sales"));
}
