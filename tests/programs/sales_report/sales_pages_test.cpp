// Where the sales report's lines land on its pages, over every month and quarter of 2026 on the
// demo data, sorted by jurisdiction and not: no page ends with a section title, a column heading
// or a caption line whose line below went to the next page; no title or column heading is printed
// twice on a page; every page with adjustment rows shows the adjustments' column heading once,
// above the first of them.
#include "platform/datetime/calendar.h"
#include "sales_fixture.h"
#include "support/demo_periods.h"
#include "support/printed_lines.h"

#include <gtest/gtest.h>

namespace {

bool startsWith(const PrintedLine& line, const QStringList& texts)
{
    return line.cells && line.texts.mid(0, texts.size()) == texts;
}

bool isTitle(const PrintedLine& line)
{
    static const QStringList titles{ QStringLiteral("Adjustments"),
        QStringLiteral("Breakdown by Jurisdiction"), QStringLiteral("Report Summary") };
    return !line.cells && line.texts.size() == 1 && titles.contains(line.texts.first());
}

// The first row of the adjustments' two-row column heading.
bool isAdjustmentHeading(const PrintedLine& line)
{
    return startsWith(line, { QStringLiteral("Inv"), QStringLiteral("Adjustment") });
}

bool isColumnHeading(const PrintedLine& line)
{
    return isAdjustmentHeading(line)
        || startsWith(line, { QStringLiteral("Inv"), QStringLiteral("Invoice") })
        || startsWith(line, { QStringLiteral("Id"), QStringLiteral("Date") })
        || startsWith(line,
            { QStringLiteral("Jurisdiction"), QStringLiteral("Non-Taxable Sales"),
                QStringLiteral("Taxable Sales"), QStringLiteral("Subtotal") });
}

// The caption above each subtotal line of the invoice list.
bool isCaption(const PrintedLine& line)
{
    return line.cells
        && line.texts
        == QStringList{ QStringLiteral("Jurisdiction"), QStringLiteral("Non-Taxable Sales"),
               QStringLiteral("Taxable Sales") };
}

LineRole roleOf(const PrintedLine& line)
{
    const bool once = isTitle(line) || isColumnHeading(line);
    return { once || isCaption(line), once };
}

// Pages with adjustment rows whose column heading is missing, repeated, or below the first row.
QStringList adjustmentHeadingFaults(const PageModel& pages)
{
    QStringList faults;
    bool inSection = false;
    for (int i = 0; i < pages.pageCount(); ++i) {
        int headings = 0;
        bool rowSeen = false, rowBare = false;
        for (const PrintedLine& line : printedLines(pages.pages[size_t(i)])) {
            if (isTitle(line))
                inSection = line.texts.first() == QStringLiteral("Adjustments");
            if (isAdjustmentHeading(line)) {
                inSection = true;
                ++headings;
            }
            bool isNumber = false;
            line.texts.first().toInt(&isNumber);
            if (inSection && line.cells && isNumber) {
                rowBare = rowBare || (!rowSeen && headings == 0);
                rowSeen = true;
            }
        }
        if (rowSeen && (rowBare || headings != 1))
            faults << QStringLiteral("page %1: adjustment rows under %2 headings%3")
                          .arg(i + 1)
                          .arg(headings)
                          .arg(rowBare ? QStringLiteral(", the first bare") : QString());
    }
    return faults;
}

TEST(SalesPages, HeadingsStayWithTheirRowsOverTheDemoYear)
{
    SalesFixture f;
    f.useDemoData();
    f.open();
    int pagesSeen = 0;
    // The fixed metrics of the tests' printer and the installed fonts' of the PDF and the preview
    // break the pages at different lines.
    const std::shared_ptr<const TextMetrics> metrics[]
        = { std::make_shared<FixedTextMetrics>(), defaultTextMetrics() };
    for (const DemoPeriod& period : monthsAndQuartersOf2026()) {
        // The branches' criteria line moves every page break of the run by a line.
        for (int run = 0; run < 8; ++run) {
            const bool sorted = run % 2 == 1;
            const bool installedFonts = run % 4 >= 2;
            f.report().Settings.BranchesEnabled = run < 4;
            SCOPED_TRACE((period.name + (sorted ? " sorted" : " unsorted")
                + (installedFonts ? " installed fonts" : "") + (run < 4 ? "" : " no branches"))
                             .toStdString());
            SalesCriteria& c = f.selection.Criteria;
            c.FromDtBof = c.ToDtEof = false;
            c.StartDate = encodeDate(period.from.year(), period.from.month(), period.from.day());
            c.EndDate = encodeDate(period.to.year(), period.to.month(), period.to.day());
            c.SortByJurisdiction = sorted;
            const PageModel pages = f.print({}, metrics[installedFonts ? 1 : 0]);
            ASSERT_GT(pages.pageCount(), 0);
            pagesSeen += pages.pageCount();
            const QStringList faults = headingFaults(pages, roleOf);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
            const QStringList adjustmentFaults = adjustmentHeadingFaults(pages);
            EXPECT_TRUE(adjustmentFaults.isEmpty()) << adjustmentFaults.join(u'\n').toStdString();
        }
    }
    // Enough page breaks to meet every section at a page's foot.
    EXPECT_GT(pagesSeen, 100);
    EXPECT_TRUE(f.messages().isEmpty()) << f.messages().join(u'|').toStdString();
}

} // namespace
