// Where the statements' lines land on their pages, as at the last day of every month of the demo
// data of several seeds and sizes, by client and by site, with and without unapplied credits: no
// page, between two statements or at the report's end, holds nothing but its page heading, and
// the multi-page banners give their page's number.
#include "platform/datetime/calendar.h"
#include "statement_fixture.h"
#include "support/demo_periods.h"
#include "support/printed_lines.h"

#include <gtest/gtest.h>

namespace {

bool isColumnHeading(const PrintedLine& line)
{
    const auto startsWith = [&line](const QStringList& texts) {
        return line.cells && line.texts.mid(0, texts.size()) == texts;
    };
    return startsWith({ QStringLiteral("Invoice"), QStringLiteral("Invoice") })
        || startsWith({ QStringLiteral("Id"), QStringLiteral("Date") });
}

// The page heading prints the company and the title straight on the printer, the client's block
// in tabs (its lines of one text, or with the statement date or the customer number) and the
// column heading. The body has invoice rows, totals, the banners of a multi-page statement and
// the summary's title.
LineRole roleOf(const PrintedLine& line)
{
    if (!line.cells) {
        const QString& text = line.texts.first();
        return { false, false,
            text.startsWith(QStringLiteral("***")) || text == QStringLiteral("Report Summary") };
    }
    const bool clientBlock = line.texts.size() < 2
        || line.texts.contains(QStringLiteral("STATEMENT DATE"))
        || line.texts.contains(QStringLiteral("CUSTOMER NO"));
    return { false, false, !clientBlock && !isColumnHeading(line) };
}

TEST(StatementPages, NoPageHoldsItsHeadingAloneOverTheDemoData)
{
    const QRegularExpression pageNumber(QStringLiteral("Page No : (\\d+) \\*\\*\\*$"));
    int pagesSeen = 0, banners = 0;
    const auto metrics = fixedAndInstalledMetrics();
    for (const DemoDataOptions& data : demoDataSets()) {
        StatementFixture f;
        const DemoDataSummary demo = f.useDemoData(data);
        f.open();
        // Every quarter ends with a month: a statement is as at one day.
        for (const DemoPeriod& period : monthsAndQuartersBetween(demo.firstDay, demo.lastDay)) {
            if (period.name.startsWith(u'Q'))
                continue;
            for (int run = 0; run < 8; ++run) {
                const bool installedFonts = run % 2 == 1;
                StatementCriteria& c = f.selection.Criteria;
                c.PrintBySite = run % 4 >= 2;
                c.UnapplDpsEnabled = run >= 4;
                SCOPED_TRACE((demoDataName(data) + QStringLiteral(" as at ")
                    + period.to.toString(QStringLiteral("d MMM yyyy"))
                    + (installedFonts ? " installed fonts" : "") + (c.PrintBySite ? " by site" : "")
                    + (c.UnapplDpsEnabled ? " unapplied credits" : ""))
                                 .toStdString());
                const PageModel pages
                    = f.print(encodeDate(period.to.year(), period.to.month(), period.to.day()),
                        metrics[installedFonts ? 1 : 0]);
                pagesSeen += pages.pageCount();
                for (const Page& page : pages.pages)
                    for (const PrintedLine& line : printedLines(page))
                        banners += pageNumber.match(line.texts.first()).hasMatch() ? 1 : 0;
                const QStringList faults
                    = headingFaults(pages, roleOf) + pageNumberFaults(pages, pageNumber);
                EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
            }
        }
    }
    // Enough statements, multi-page ones among them, for totals to meet a page's foot.
    EXPECT_GT(pagesSeen, 5000);
    EXPECT_GT(banners, 100);
}

} // namespace
