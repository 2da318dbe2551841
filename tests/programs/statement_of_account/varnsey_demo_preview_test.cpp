#include "platform/datetime/calendar.h"
#include "platform/report/report_system.h"
#include "platform/report/text_metrics.h"
#include "platform/table/table.h"
#include "programs/statement_of_account/invoice_selection.h"
#include "programs/statement_of_account/statement_report.h"
#include "programs/statement_of_account/statement_run.h"
#include "programs/statement_of_account/varnsey_dm.h"
#include "support/preview_ink.h"
#include "support/report_programs/demo_database.h"

#include <gtest/gtest.h>

// The statement as at the last day of every month of the demo data, laid out with the installed
// fonts as the program does, and drawn by the preview at its opening zoom and one step out and
// in: no text cut at its column is drawn into the text beside it.
TEST(VarnseyDemoPreview, NoCutTextIsDrawnIntoTheTextBesideItInAnyMonth)
{
    const DemoDatabase demo;
    InvoiceSelection selection;
    TVarnsey_Dm dm;
    dm.setInvoiceFilter([&selection](Table& inv) { return selection.Accepts(inv); });
    dm.OpenAll();
    StatementReport report(dm, selection);
    report.Company.CompanyName1 = demo.summary().company.companyName1;
    report.Company.Address1 = demo.summary().company.address1;

    int pagesSeen = 0;
    int cutTexts = 0;
    for (const QDate& month : demo.monthsOfLastYear()) {
        const QDate last(month.year(), month.month(), month.daysInMonth());
        StatementRun run(dm, selection, report);
        ASSERT_TRUE(run.Prepare(encodeDate(last.year(), last.month(), last.day()), demo.tempPath()))
            << last.toString().toStdString();
        ReportSystem system;
        system.SetMetrics(defaultTextMetrics());
        report.BindTo(system);
        const PageModel pages = system.GeneratePages();
        pagesSeen += pages.pageCount();
        cutTexts += cutTextCount(pages);
        expectCutTextsClearOfTheirNeighbours(
            pages, last.toString(QStringLiteral("d MMMM yyyy")).toStdString());
    }
    // Enough pages and cut texts for the property to say something.
    EXPECT_GE(pagesSeen, 11);
    EXPECT_GE(cutTexts, 100);
}
