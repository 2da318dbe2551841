// The printed variance report as the printer with fixed metrics records it: the page heading with
// the criteria on the first page only, the column headings on every page, client lines, site
// rows, the TOTAL row and the report summary; and the debug layout.
#include "platform/datetime/calendar.h"
#include "support/golden_file.h"
#include "variance_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Three clients of 30 sites each; every site billed, most paid, some only paid.
void addManySites(VarianceFixture& f)
{
    int id = 1;
    for (int cln = 1; cln <= 3; ++cln) {
        f.addClient(cln, QStringLiteral("Client %1 Services").arg(QChar(u'A' + cln - 1)));
        for (int s = 1; s <= 30; ++s) {
            const int sitId = cln * 100 + s;
            f.addSite(sitId, cln, QStringLiteral("Site %1").arg(s, 2, 10, QChar(u'0')));
            if (s % 10 != 0)
                f.addBilled({ id++, "2026-06-10", cln, sitId, 40, 40 * 22.5 });
            if (s % 7 != 0)
                f.addPaid({ id++, "2026-06-20", cln, sitId, 38.0 + s % 3, (38.0 + s % 3) * 15 });
        }
    }
}

VarianceCriteria criteriaOfTheForm()
{
    VarianceCriteria c;
    c.StartDate = dayOf(2026, 6, 1);
    c.EndDate = dayOf(2026, 6, 30);
    c.StartDateStr = QStringLiteral("01Jun2026");
    c.EndDateStr = QStringLiteral("30Jun2026");
    c.ClnIdLb = c.SitIdLb = c.ZonCodeLb = c.BrnIdLb = QStringLiteral("All");
    c.ClnNameLb = QStringLiteral("All Client");
    c.NameLb = QStringLiteral("All Site");
    c.ZonDescLb = QStringLiteral("All Zones");
    c.BrnNameLb = QStringLiteral("All Branches");
    return c;
}

int pageOf(const PageModel& pages, const QString& text)
{
    for (int i = 0; i < pages.pageCount(); ++i)
        if (pageTexts(pages.pages[size_t(i)]).contains(text))
            return i;
    return -1;
}

TEST(VarianceLayout, MultiPageReport)
{
    const ClockOverride clock(encodeDate(2026, 7, 2) + encodeTime(14, 5, 0, 0));
    VarianceFixture f;
    addManySites(f);
    f.open();
    f.selection.Criteria = criteriaOfTheForm();
    f.selection.Criteria.BranchesEnabled = true;

    const PageModel pages = f.print();
    ASSERT_GE(pages.pageCount(), 2);
    for (int i = 0; i < pages.pageCount(); ++i) {
        const QStringList texts = pageTexts(pages.pages[size_t(i)]);
        EXPECT_TRUE(texts.contains(QStringLiteral("Client/Site"))) << i;
        EXPECT_TRUE(texts.contains(QStringLiteral("Page: %1").arg(i + 1))) << i;
        EXPECT_TRUE(texts.contains(QStringLiteral("Thursday, July 2, 2026  02:05 PM"))) << i;
        EXPECT_EQ(texts.contains(QStringLiteral("Billing Period: 01Jun2026 to 30Jun2026")), i == 0);
        EXPECT_EQ(texts.contains(QStringLiteral("Branches: All")), i == 0);
    }
    const QStringList last = pageTexts(pages.pages.back());
    EXPECT_TRUE(last.contains(QStringLiteral("Report Summary:")));
    EXPECT_EQ(last.at(last.indexOf(QStringLiteral("Total records: ")) + 1), QStringLiteral("90"));
    const qsizetype total = last.indexOf(QStringLiteral("TOTAL"));
    ASSERT_GE(total, 0);
    // 81 sites billed 40 hours at 22.50; 78 sites paid 38 to 40 hours at 15.00.
    EXPECT_EQ(last.mid(total + 1, 6),
        (QStringList{ "3,240.00", "3,042.00", "198.00", "72,900.00", "45,630.00", "27,270.00" }));
    EXPECT_GT(pageOf(pages, QStringLiteral("Client C Services")), 0);
    ExpectMatchesGoldenFile(pageTranscript(pages),
        QStringLiteral("tests/programs/variance_report/three_clients_ninety_sites.txt"));
}

// Without branches the first page has no branch line.
TEST(VarianceLayout, NoBranchLineWithoutBranches)
{
    VarianceFixture f;
    f.addClient(1, QStringLiteral("Acme"));
    f.addSite(11, 1, QStringLiteral("Dock"));
    f.addBilled({ 1, "2026-06-10", 1, 11, 8, 200 });
    f.open();
    f.selection.Criteria = criteriaOfTheForm();

    const QStringList texts = pageTexts(f.print().pages.at(0));
    EXPECT_TRUE(texts.contains(QStringLiteral("Zones/Sectors: All")));
    EXPECT_FALSE(texts.filter(QStringLiteral("Branches:")).size());
}

// A zone keeps the sites whose sector is that zone (trimmed, a-z equal to A-Z) in both streams;
// a site missing from the masters has no sector and goes too.
TEST(VarianceLayout, ZoneKeepsTheSitesOfItsSector)
{
    VarianceFixture f;
    f.addClient(1, QStringLiteral("Acme"));
    f.addSite(11, 1, QStringLiteral("Dock"), QStringLiteral("North"));
    f.addSite(12, 1, QStringLiteral("Mall"), QStringLiteral("SOUTH"));
    f.addSite(13, 1, QStringLiteral("Yard"), QStringLiteral(" NORTH "));
    f.addBilled({ 1, "2026-06-10", 1, 12, 8, 200 });
    f.addBilled({ 2, "2026-06-10", 1, 11, 8, 200 });
    f.addBilled({ 3, "2026-06-11", 1, 99, 8, 200 });
    f.addPaid({ 4, "2026-06-20", 1, 13, 5, 60 });
    f.addPaid({ 5, "2026-06-20", 1, 12, 7, 105 });
    f.addPaid({ 6, "2026-06-21", 1, 11, 2, 30 });
    f.open();
    f.selection.Criteria = criteriaOfTheForm();
    f.selection.Criteria.AllZones = false;
    f.selection.Criteria.ZonCodeLb = QStringLiteral("north");

    const QStringList texts = pageTexts(f.print().pages.at(0));
    EXPECT_EQ(texts.filter(QStringLiteral("    ")),
        (QStringList{ QStringLiteral("    Dock"), QStringLiteral("    Yard") }));
    const qsizetype total = texts.indexOf(QStringLiteral("TOTAL"));
    ASSERT_GE(total, 0);
    EXPECT_EQ(texts.mid(total + 1, 6),
        (QStringList{ "8.00", "7.00", "1.00", "200.00", "90.00", "110.00" }));
}

// No figure is cut: eight digits print whole, also negative ones and the TOTAL row's; figures too
// long for their columns lose their thousands separators, then their cents, rather than digits.
TEST(VarianceLayout, FiguresPrintWhole)
{
    struct Case {
        std::vector<WorkRow> billed; // sites 11 and 12 of client 1
        std::vector<WorkRow> paid;
        std::vector<const char*> figures;
    };
    const Case cases[] = {
        { { { 1, "2026-06-10", 1, 11, 1234567, 12345678.90 } },
            { { 2, "2026-06-20", 1, 12, 7, 8765432.10 } },
            { "1,234,567.00", "12,345,678.90", "-8,765,432.10", "1,234,560.00", "3,580,246.80" } },
        { { { 1, "2026-06-10", 1, 11, 10, 4049656623.39 },
              { 2, "2026-06-11", 1, 12, 10, 99999999.99 } },
            { { 3, "2026-06-20", 1, 12, 7, 2514262846.46 } },
            { "4049656623.39", "99,999,999.99", "2514262846.46", "-2414262846.47", "4149656623.38",
                "1635393776.92" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figures.front());
        VarianceFixture f;
        f.addClient(1, QStringLiteral("Acme"));
        f.addSite(11, 1, QStringLiteral("Dock"));
        f.addSite(12, 1, QStringLiteral("Mall"));
        for (const WorkRow& row : c.billed)
            f.addBilled(row);
        for (const WorkRow& row : c.paid)
            f.addPaid(row);
        f.open();
        f.selection.Criteria = criteriaOfTheForm();

        const PageModel pages = f.print();
        const QStringList texts = pageTexts(pages.pages.at(0));
        for (const char* figure : c.figures)
            EXPECT_TRUE(texts.contains(QString::fromLatin1(figure))) << figure;
        EXPECT_FALSE(pageTranscript(pages).contains(QStringLiteral(" cut from ")))
            << pageTranscript(pages).toStdString();
    }
}

// The widest figures the columns hold keep their thousands separators and print whole, in
// portrait and in the landscape debug layout, with fixed metrics and with the installed fonts:
// one site billed the figure in hours and amount, nothing paid, so the row and the TOTAL row show
// it in four columns (the debug layout's amount columns show the billed hours).
TEST(VarianceLayout, WidestFiguresKeepTheirFormat)
{
    const struct {
        double value;
        const char* printed;
    } cases[] = {
        { -99999999.99, "-99,999,999.99" },
        { -12345678.9, "-12,345,678.90" },
        { 99999999.99, "99,999,999.99" },
        { 100000000, "100,000,000.00" },
        { 999999999.99, "999,999,999.99" },
    };
    for (const auto& c : cases) {
        for (bool debug : { false, true }) {
            for (bool installedFonts : { false, true }) {
                SCOPED_TRACE(
                    QStringLiteral("%1%2%3")
                        .arg(QLatin1String(c.printed), debug ? QStringLiteral(" debug") : QString(),
                            installedFonts ? QStringLiteral(" installed fonts") : QString())
                        .toStdString());
                VarianceFixture f;
                f.addClient(1, QStringLiteral("Acme"));
                f.addSite(11, 1, QStringLiteral("Dock"));
                f.addBilled({ 1, "2026-06-10", 1, 11, c.value, c.value });
                f.open();
                f.selection.Criteria = criteriaOfTheForm();
                f.selection.Criteria.IsDebug = debug;
                const PageModel pages = f.print(installedFonts
                        ? defaultTextMetrics()
                        : std::shared_ptr<const TextMetrics>(std::make_shared<FixedTextMetrics>()));
                const QStringList texts = pageTexts(pages.pages.at(0));
                // The debug layout's billed amount column shows the debug hour sum instead.
                EXPECT_EQ(texts.count(QString::fromLatin1(c.printed)), debug ? 7 : 8);
                EXPECT_FALSE(pageTranscript(pages).contains(QStringLiteral(" cut from ")))
                    << pageTranscript(pages).toStdString();
            }
        }
    }
}

// Debug mode: landscape, a 50-character site column ending with the look-ahead sites, and the
// debug hour sums of those sites (any date) in the amount columns; the TOTAL row keeps the real
// amounts.
TEST(VarianceLayout, DebugLayout)
{
    const ClockOverride clock(encodeDate(2026, 7, 2) + encodeTime(9, 30, 0, 0));
    VarianceFixture f;
    f.addClient(1, QStringLiteral("Acme"));
    f.addSite(11, 1, QStringLiteral("Dock"));
    f.addSite(12, 1, QStringLiteral("Mall"));
    f.addBilled({ 1, "2026-06-10", 1, 12, 8, 200 });
    f.addBilled({ 2, "2025-01-10", 1, 12, 3, 75 }); // outside the dates: debug sums only
    f.addPaid({ 3, "2026-06-20", 1, 11, 5, 60 });
    f.addPaid({ 4, "2026-06-20", 1, 12, 7, 105 });
    f.open();
    f.selection.Criteria = criteriaOfTheForm();
    f.selection.Criteria.IsDebug = true;

    const PageModel pages = f.print();
    ASSERT_EQ(pages.pageCount(), 1);
    const QStringList texts = pageTexts(pages.pages[0]);
    EXPECT_TRUE(texts.contains(QStringLiteral("    Dock(12/11)")));
    EXPECT_TRUE(texts.contains(QStringLiteral("    Mall(12/12)")));
    ExpectMatchesGoldenFile(
        pageTranscript(pages), QStringLiteral("tests/programs/variance_report/debug_layout.txt"));
}

} // namespace
