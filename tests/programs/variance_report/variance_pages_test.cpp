// Where the variance report's lines land on its pages, over every month and quarter of the demo
// data of several seeds and sizes, in portrait and in the landscape debug layout: no page ends with
// a client line, a column heading or the summary's title whose line below went to the next page,
// no column heading is printed twice on a page, no page, the last one above all, holds nothing but
// its page heading, and the pages are numbered in order.
#include "platform/datetime/calendar.h"
#include "support/demo_periods.h"
#include "support/printed_lines.h"
#include "variance_fixture.h"

#include <gtest/gtest.h>

namespace {

bool startsWith(const PrintedLine& line, const QStringList& texts)
{
    return line.cells && line.texts.mid(0, texts.size()) == texts;
}

bool isColumnHeading(const PrintedLine& line)
{
    return startsWith(
               line, { QStringLiteral("Hrs."), QStringLiteral("Hrs."), QStringLiteral("Variant") })
        || startsWith(line, { QStringLiteral("Client/Site"), QStringLiteral("Billed") });
}

// A line of one text printed straight on the printer below the page heading: a client line, or
// the summary's title.
bool isClientLineOrTitle(const PrintedLine& line)
{
    if (line.cells || line.texts.size() != 1)
        return false;
    const QString& text = line.texts.first();
    for (const char* heading : { "Billing Period: ", "Clients: ", "Zones/Sectors: ", "Branches: ",
             "Variance Report (Billed vs. Paid)" })
        if (text.startsWith(QLatin1String(heading)))
            return false;
    return true;
}

LineRole roleOf(const PrintedLine& line)
{
    const bool heading = isColumnHeading(line);
    // The page heading prints straight on the printer, and the column heading in rows.
    const bool body = isClientLineOrTitle(line) || (line.cells && !heading);
    return { heading || isClientLineOrTitle(line), heading, body };
}

TEST(VariancePages, ClientLinesAndHeadingsStayWithTheirRowsOverTheDemoData)
{
    const QRegularExpression pageNumber(QStringLiteral("^Page: (\\d+)$"));
    int pagesSeen = 0, clientLines = 0;
    const auto metrics = fixedAndInstalledMetrics();
    for (const DemoDataOptions& data : demoDataSets()) {
        VarianceFixture f;
        const DemoDataSummary demo = f.useDemoData(data);
        f.open();
        for (const DemoPeriod& period : monthsAndQuartersBetween(demo.firstDay, demo.lastDay)) {
            // The branches' criteria line moves every page break of the first page by a line.
            for (int run = 0; run < 8; ++run) {
                const bool debug = run % 2 == 1;
                const bool installedFonts = run % 4 >= 2;
                const bool branches = run >= 4;
                SCOPED_TRACE((demoDataName(data) + u' ' + period.name + (debug ? " debug" : "")
                    + (installedFonts ? " installed fonts" : "") + (branches ? " branches" : ""))
                                 .toStdString());
                VarianceCriteria& c = f.selection.Criteria;
                c.StartDate
                    = encodeDate(period.from.year(), period.from.month(), period.from.day());
                c.EndDate = encodeDate(period.to.year(), period.to.month(), period.to.day());
                c.StartDateStr = period.from.toString(QStringLiteral("ddMMMyyyy"));
                c.EndDateStr = period.to.toString(QStringLiteral("ddMMMyyyy"));
                c.IsDebug = debug;
                c.BranchesEnabled = branches;
                const PageModel pages = f.print(metrics[installedFonts ? 1 : 0]);
                pagesSeen += pages.pageCount();
                for (const Page& page : pages.pages)
                    for (const PrintedLine& line : printedLines(page))
                        clientLines += isClientLineOrTitle(line) ? 1 : 0;
                const QStringList faults
                    = headingFaults(pages, roleOf) + pageNumberFaults(pages, pageNumber);
                EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
            }
        }
    }
    // Enough page breaks and client lines to meet a client line, and the report's end, at a
    // page's foot.
    EXPECT_GT(pagesSeen, 1000);
    EXPECT_GT(clientLines, 5000);
}

// The second client's line at every position near the foot of the first page, and the
// summary's title likewise near the foot of the last: one more site of the first client moves
// them a line down.
TEST(VariancePages, ClientLineAtEveryPlaceNearAPageFoot)
{
    int clientLinesAtTheTop = 0;
    for (int sites = 50; sites <= 72; ++sites) {
        SCOPED_TRACE(sites);
        VarianceFixture f;
        f.addClient(1, QStringLiteral("Client A"));
        f.addClient(2, QStringLiteral("Client B"));
        int id = 1;
        for (int s = 1; s <= sites; ++s) {
            f.addSite(100 + s, 1, QStringLiteral("Site %1").arg(s, 2, 10, QChar(u'0')));
            f.addBilled({ id++, "2026-06-10", 1, 100 + s, 8, 160 });
        }
        for (int s = 1; s <= 3; ++s) {
            f.addSite(200 + s, 2, QStringLiteral("Site %1").arg(s));
            f.addPaid({ id++, "2026-06-12", 2, 200 + s, 8, 120 });
        }
        f.open();
        f.selection.Criteria.StartDate = encodeDate(2026, 6, 1);
        f.selection.Criteria.EndDate = encodeDate(2026, 6, 30);
        const PageModel pages = f.print();
        const QStringList faults = headingFaults(pages, roleOf);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        for (int p = 1; p < pages.pageCount(); ++p) {
            const std::vector<PrintedLine> lines = printedLines(pages.pages[size_t(p)]);
            for (size_t i = 1; i < lines.size(); ++i)
                if (lines[i].texts == QStringList{ QStringLiteral("Client B") }
                    && isColumnHeading(lines[i - 1]))
                    ++clientLinesAtTheTop;
        }
    }
    // Some runs had to carry the client line over to the next page.
    EXPECT_GT(clientLinesAtTheTop, 0);
}

} // namespace
