// Where the sales report's lines land on its pages, over every month and quarter of the demo data
// of several seeds and sizes, sorted by jurisdiction and not: no page ends with a section title, a
// column heading or a caption line whose line below went to the next page; no title or column
// heading is printed twice on a page; no page, the last one above all, holds nothing but its page
// heading; every page with adjustment rows shows the adjustments' column heading once, above the
// first of them; the pages are numbered in order and the summary counts every invoice row.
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
    // The page heading prints straight on the printer, and the column heading in rows.
    const bool body = isTitle(line) || (line.cells && !isColumnHeading(line));
    return { once || isCaption(line), once, body };
}

bool isNumber(const QString& text)
{
    bool number = false;
    text.toInt(&number);
    return number;
}

// The invoice list's rows (the rows above the first section title that start with an invoice id)
// against the summary's count of invoices, as a fault text; empty when they agree.
QString invoiceCountFault(const PageModel& pages)
{
    int rows = 0;
    bool inList = true;
    QString counted;
    for (const Page& page : pages.pages) {
        for (const PrintedLine& line : printedLines(page)) {
            inList = inList && !isTitle(line);
            if (inList && line.cells && isNumber(line.texts.first()))
                ++rows;
            if (line.texts.size() == 2 && line.texts.first() == QStringLiteral("No of Invoices:"))
                counted = line.texts.last();
        }
    }
    if (counted == QString::number(rows))
        return {};
    return QStringLiteral("%1 invoice rows, the summary counts \"%2\"").arg(rows).arg(counted);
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
            if (inSection && line.cells && isNumber(line.texts.first())) {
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

TEST(SalesPages, HeadingsStayWithTheirRowsOverTheDemoData)
{
    const QRegularExpression pageNumber(QStringLiteral("^Page: (\\d+)$"));
    int pagesSeen = 0;
    const auto metrics = fixedAndInstalledMetrics();
    for (const DemoDataOptions& data : demoDataSets()) {
        SalesFixture f;
        const DemoDataSummary demo = f.useDemoData(data);
        f.open();
        for (const DemoPeriod& period : monthsAndQuartersBetween(demo.firstDay, demo.lastDay)) {
            // The branches' criteria line and the second tax's summary line move every page
            // break of the run by a line.
            for (int run = 0; run < 8; ++run) {
                const bool sorted = run % 2 == 1;
                const bool installedFonts = run % 4 >= 2;
                f.report().Settings.BranchesEnabled = run < 4;
                f.report().Settings.Tax2Enabled = run >= 4;
                SCOPED_TRACE(
                    (demoDataName(data) + u' ' + period.name + (sorted ? " sorted" : " unsorted")
                        + (installedFonts ? " installed fonts" : "")
                        + (run < 4 ? "" : " no branches, second tax"))
                        .toStdString());
                SalesCriteria& c = f.selection.Criteria;
                c.FromDtBof = c.ToDtEof = false;
                c.StartDate
                    = encodeDate(period.from.year(), period.from.month(), period.from.day());
                c.EndDate = encodeDate(period.to.year(), period.to.month(), period.to.day());
                c.SortByJurisdiction = sorted;
                const PageModel pages = f.print({}, metrics[installedFonts ? 1 : 0]);
                ASSERT_GT(pages.pageCount(), 0);
                pagesSeen += pages.pageCount();
                const QStringList faults = headingFaults(pages, roleOf)
                    + adjustmentHeadingFaults(pages) + pageNumberFaults(pages, pageNumber);
                EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
                const QString countFault = invoiceCountFault(pages);
                EXPECT_TRUE(countFault.isEmpty()) << countFault.toStdString();
            }
        }
        EXPECT_TRUE(f.messages().isEmpty()) << f.messages().join(u'|').toStdString();
    }
    // Enough page breaks to meet every section, and the report's end, at a page's foot.
    EXPECT_GT(pagesSeen, 2000);
}

} // namespace
