#include "platform/datetime/calendar.h"
#include "platform/report/report_system.h"
#include "platform/report/text_metrics.h"
#include "platform/table/table.h"
#include "programs/variance_report/mabrenn_dm.h"
#include "programs/variance_report/variance_report.h"
#include "programs/variance_report/variance_run.h"
#include "programs/variance_report/variance_selection.h"
#include "support/browser_print.h"
#include "support/preview_ink.h"
#include "support/report_programs/demo_database.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The variance report on the demo data, laid out with the installed fonts, as the program does.
class MabrennDemo {
public:
    MabrennDemo()
    {
        dm_.setRecordFilter([this](const Table& t) { return selection_.Accepts(t); },
            VarianceSelection::AcceptsFields());
        dm_.OpenAll();
        report_.CompanyName1 = demo_.summary().company.companyName1;
        report_.ReportName = QStringLiteral("Variance Report (Billed vs. Paid)");
    }

    const DemoDatabase& demo() const { return demo_; }

    // The report from the first day of `first`'s month to the last of `last`'s; nothing when
    // nothing was billed or paid then.
    std::optional<PageModel> pages(const QDate& first, const QDate& last)
    {
        const QDate end(last.year(), last.month(), last.daysInMonth());
        selection_.Criteria.StartDate = encodeDate(first.year(), first.month(), 1);
        selection_.Criteria.EndDate = encodeDate(end.year(), end.month(), end.day());
        selection_.Criteria.StartDateStr
            = QDate(first.year(), first.month(), 1).toString(QStringLiteral("ddMMMyyyy"));
        selection_.Criteria.EndDateStr = end.toString(QStringLiteral("ddMMMyyyy"));
        VarianceRun run(dm_, selection_, report_);
        if (!run.Prepare(demo_.tempPath()))
            return std::nullopt;
        ReportSystem system;
        system.SetMetrics(defaultTextMetrics());
        report_.BindTo(system);
        return system.GeneratePages();
    }

private:
    const DemoDatabase demo_;
    VarianceSelection selection_;
    TMabrenn_Dm dm_;
    VarianceReport report_{ dm_, selection_ };
};

} // namespace

// Every month of the demo data with billing or payroll, drawn by the preview at its opening zoom
// and one step out and in: no client or site name cut at its column is drawn into the figure
// beside it.
TEST(MabrennDemoPreview, NoCutTextIsDrawnIntoTheFigureBesideItInAnyMonth)
{
    MabrennDemo mabrenn;
    int monthsPrinted = 0;
    int cutTexts = 0;
    for (const QDate& month : mabrenn.demo().monthsOfLastYear()) {
        const std::optional<PageModel> pages = mabrenn.pages(month, month);
        if (!pages)
            continue; // nothing billed or paid that month
        ++monthsPrinted;
        cutTexts += cutTextCount(*pages);
        expectCutTextsClearOfTheirNeighbours(
            *pages, month.toString(QStringLiteral("MMMM yyyy")).toStdString());
    }
    // Enough months and cut names for the property to say something.
    EXPECT_GE(monthsPrinted, 3);
    EXPECT_GE(cutTexts, 10);
}

// The demo data's last year in the HTML file, printed from a browser: one portrait sheet per
// page (a page of its own height, which no sheet is left over for), with the PDF's words where
// the PDF has them.
TEST(MabrennDemoPreview, TheHtmlReportPrintsFromABrowserAsThePdf)
{
    MabrennDemo mabrenn;
    const QList<QDate> months = mabrenn.demo().monthsOfLastYear();
    ASSERT_FALSE(months.isEmpty());
    const std::optional<PageModel> pages = mabrenn.pages(months.first(), months.last());
    ASSERT_TRUE(pages.has_value());
    TempFolder folder;
    expectBrowserPrintsThePages(*pages, folder.path(), QStringLiteral("variance"));
}
