// The printed sales report as the printer with fixed metrics records it: the invoice list with its
// page headings, the jurisdiction groups and their breakdown, the adjustments section and the
// summary, whole transcripts against golden files (VYX_UPDATE_GOLDEN=1 writes them anew) and the
// figures that must agree.
#include "platform/datetime/calendar.h"
#include "platform/report/page_model.h"
#include "platform/table/table.h"
#include "report_engine/sorting/tdb_idx_form.h"
#include "sales_fixture.h"
#include "support/golden_file.h"
#include "support/qt_printers.h"

#include <QApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <variant>

namespace {

// The items of a page grouped into printed lines, top to bottom; each line's texts left to right
// joined by "|" (empty cells kept, so columns stay in place).
QStringList pageLines(const Page& page)
{
    std::map<long, std::map<long, QString>> lines;
    for (const PageItem& item : page.items) {
        if (const auto* cell = std::get_if<TabCell>(&item))
            lines[std::lround(cell->top * 100)][std::lround(cell->left * 1000)]
                = cell->wholeText.trimmed();
        else if (const auto* run = std::get_if<TextRun>(&item))
            lines[std::lround(run->top() * 100)][std::lround(run->left * 1000)]
                = run->text.trimmed();
    }
    QStringList out;
    for (const auto& [top, cells] : lines) {
        QStringList texts;
        for (const auto& [left, text] : cells)
            texts << text;
        out << texts.join(u'|');
    }
    return out;
}

QStringList allLines(const PageModel& pages)
{
    QStringList out;
    for (const Page& page : pages.pages)
        out << pageLines(page);
    return out;
}

QStringList linesStartingAt(const QStringList& lines, const QString& field)
{
    QStringList found;
    for (const QString& line : lines)
        if (line.section(u'|', 1, 1) == field)
            found << line;
    return found;
}

// The summary's values by label.
std::map<QString, QString> summary(const QStringList& lines)
{
    std::map<QString, QString> values;
    const qsizetype start = lines.lastIndexOf(QStringLiteral("Report Summary"));
    for (qsizetype i = start + 1; i >= 1 && i < lines.size(); ++i) {
        const QStringList parts = lines[i].split(u'|');
        if (parts.size() == 2 && parts[0].endsWith(u':'))
            values[parts[0]] = parts[1];
    }
    return values;
}

void compareWithGolden(const PageModel& pages, const char* name)
{
    ExpectMatchesGoldenFile(pageTranscript(pages),
        QStringLiteral("tests/programs/sales_report/") + QString::fromLatin1(name));
}

// Cancels the `nth` showing of the "Sorting" window (1 = the first sort of the run).
class SortCanceller : public QObject {
public:
    explicit SortCanceller(int nth)
        : nth_(nth)
    {
        qApp->installEventFilter(this);
    }
    ~SortCanceller() override { qApp->removeEventFilter(this); }
    std::function<void()> onShow; // instead of cancelling, when set

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* form = qobject_cast<TzTDbIdxForm*>(watched); form && ++shown_ == nth_) {
                if (onShow)
                    onShow();
                else
                    form->AbortSortingSw = true;
            }
        }
        return false;
    }

private:
    int nth_;
    int shown_ = 0;
};

const double kNow = dayOf(2026, 4, 7) + 0.6; // Tuesday 7 April 2026, 14:24

class SalesLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.addSite(11, 1, QStringLiteral("NORTH"));
        f.addSite(21, 2, QStringLiteral("SOUTH"));
    }
    // March 2026, sorted by jurisdiction, with taxes 2: the case (b) data.
    void jurisdictionData()
    {
        const SalesInvoice rows[] = {
            { 1, "2026-03-03", 1, 11, "O", "Ohio", 1, 100, 8, 1, 8, 1 },
            { 2, "2026-03-04", 2, 21, "C", "OHIO", 1, 200, 16, 2, 8, 1 },
            { 3, "2026-03-05", 1, 11, "O", "Ohio", 1, 50, 4, 0.5, 8, 1 },
            { 4, "2026-03-06", 2, 21, "O", "", 1, 75, 0, 0, 0, 0 },
            { 5, "2026-03-07", 1, 11, "O", "New York", 1, 300, 26.63, 0, 8.875, 0 },
            { 6, "2026-03-09", 2, 21, "O", "", 1, 20, 0, 0, 0, 0 },
            { 7, "2026-02-20", 1, 11, "O", "New York", 1, 40, 3.55, 0, 8.875, 0 },
        };
        for (const SalesInvoice& r : rows)
            f.addInvoice(r);
        f.addDetail(1, 1, "Y", "Y", 60);
        f.addDetail(1, 2, "N", "N", 40);
        f.addDetail(2, 1, "Y", "N", 200);
        f.addDetail(3, 1, "y", "", 25.005);
        f.addDetail(3, 2, "", "", 24.995);
        f.addDetail(4, 1, "Y", "", 75);
        f.addDetail(5, 1, "Y", "", 300);
        f.addDetail(6, 1, "N", "", 20);
        f.addAdjustment(1, "2026-03-12", 10, 0.8, 0.1);
        f.addAdjustment(1, "2026-04-02", -5, -0.4, -0.05); // after the range
        f.addAdjustment(4, "2026-03-20", 3);
        f.addAdjustment(5, "2026-03-21", -20, -1.78);
        f.addAdjustment(7, "2026-03-02", 4, 0.36); // invoice dated before the range
        f.addAdjustment(2, "2026-03-25", 0, 5); // no amount: never listed
        f.open();
        SalesCriteria& c = f.selection.Criteria;
        c.FromDtBof = false;
        c.StartDate = dayOf(2026, 3, 1);
        c.ToDtEof = false;
        c.EndDate = dayOf(2026, 3, 31);
        c.SortByJurisdiction = true;
        f.report().Settings.Tax2Enabled = true;
    }

    SalesFixture f;
    ClockOverride clock{ kNow };
};

// (a) All criteria at their defaults over 70 invoices, taxes 2 off: the column heading repeats on
// every page of the list, and "Total:" is the summary's seventh line.
TEST_F(SalesLayoutTest, DefaultsOverSeveralPages)
{
    for (int i = 1; i <= 70; ++i) {
        const QByteArray date = "2026-03-" + QByteArray::number(1 + i % 28).rightJustified(2, '0');
        f.addInvoice({ i, date.constData(), 1 + i % 2, 11 + 10 * (i % 2), i % 3 ? "O" : "C",
            i % 4 ? "Ohio" : "", 1, 10.0 * i, 0.8 * i, 0.1 * i, 8, 1 });
        f.addDetail(i, 1, "Y", "N", 6.0 * i);
        f.addDetail(i, 2, "N", "N", 4.0 * i);
    }
    f.addAdjustment(3, "2026-03-30", 2.5, 0.2);
    f.open();

    const PageModel pages = f.print();
    ASSERT_GE(pages.pageCount(), 3);
    for (const Page& page : pages.pages) {
        const QStringList lines = pageLines(page);
        EXPECT_TRUE(
            lines.contains(QStringLiteral("Date Range: from Beginning of File to End of File")));
        EXPECT_TRUE(lines.contains(QStringLiteral("Branches: All")));
    }
    // The list's pages carry the column heading, the summary's page none.
    for (int p = 0; p + 1 < pages.pageCount(); ++p)
        EXPECT_TRUE(pageLines(pages.pages[size_t(p)])
                        .contains(QStringLiteral(
                            "Id|Date|Id|Client Name|Id|Site Name|Subtotal|Taxes1|Amount|Total")))
            << p;
    const QStringList lines = allLines(pages);
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("Taxes2")));
    const auto values = summary(lines);
    EXPECT_EQ(values.at(QStringLiteral("No of Invoices:")), QStringLiteral("70"));
    EXPECT_EQ(values.count(QStringLiteral("Taxes2:")), 0u);
    const qsizetype start = lines.lastIndexOf(QStringLiteral("Report Summary"));
    EXPECT_TRUE(lines.at(start + 7).startsWith(QStringLiteral("Total:|"))) << "Tot1.6";
    compareWithGolden(pages, "defaults_tax2_off.txt");
}

// (b) By jurisdiction with taxes 2: no jurisdiction first, "Ohio" and "OHIO" one group, the
// breakdown repeating the subtotal lines, the adjustments grouped, and the figures adding up.
TEST_F(SalesLayoutTest, ByJurisdictionWithBreakdownAndAdjustments)
{
    jurisdictionData();
    const PageModel pages = f.print();
    const QStringList lines = allLines(pages);
    const QStringList subtotals = linesStartingAt(lines, QStringLiteral("<empty>"))
        + linesStartingAt(lines, QStringLiteral("New York"))
        + linesStartingAt(lines, QStringLiteral("Ohio"));
    // Each group twice: in the list and in the breakdown; "OHIO" never starts a group.
    ASSERT_EQ(subtotals.size(), 6);
    EXPECT_TRUE(linesStartingAt(lines, QStringLiteral("OHIO")).isEmpty());
    const qsizetype breakdown = lines.indexOf(QStringLiteral("Breakdown by Jurisdiction"));
    ASSERT_GT(breakdown, 0);
    QStringList listed, broken;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].contains(QRegularExpression(QStringLiteral("^\\|(<empty>|New York|Ohio)\\|"))))
            (i < breakdown ? listed : broken) << lines[i];
    EXPECT_EQ(listed, broken) << "the breakdown repeats the list's subtotal lines";
    EXPECT_EQ(listed.value(0).section(u'|', 1, 1), QStringLiteral("<empty>"));
    EXPECT_EQ(lines.mid(breakdown + 1, 1),
        QStringList{ QStringLiteral("|Jurisdiction||Non-Taxable Sales||Taxable Sales|Subtotal|"
                                    "Taxes1|Taxes2|Adj. Amt.|Total") });

    // Non-taxable plus taxable is each subtotal; the subtotals add up to the summary.
    Currency nonTaxable, taxable, subTotal, total;
    auto amount = [](const QString& text) {
        return Currency::fromDouble(QString(text).remove(u',').toDouble());
    };
    for (const QString& line : listed) {
        const QStringList cells = line.split(u'|');
        ASSERT_EQ(cells.size(), 11) << line.toStdString();
        EXPECT_EQ(amount(cells[3]) + amount(cells[5]), amount(cells[6])) << line.toStdString();
        nonTaxable += amount(cells[3]);
        taxable += amount(cells[5]);
        subTotal += amount(cells[6]);
        total += amount(cells[10]);
    }
    const auto values = summary(lines);
    EXPECT_EQ(values.at(QStringLiteral("No of Invoices:")), QStringLiteral("6"));
    EXPECT_EQ(values.at(QStringLiteral("Non-Taxable Sales:")), nonTaxable.toText());
    EXPECT_EQ(values.at(QStringLiteral("Taxable Sales:")), taxable.toText());
    EXPECT_EQ(values.at(QStringLiteral("Sales Before Tax:")), subTotal.toText());
    EXPECT_EQ(values.at(QStringLiteral("Total:")), total.toText());
    // In the range: 10 + 3 - 20 + 4 (of an invoice dated before the range).
    EXPECT_EQ(values.at(QStringLiteral("Adjustments:")), QStringLiteral("-3.00"));

    // The adjustments: grouped by their invoice's jurisdiction, each group ended by a blank line
    // and its "Jurisdiction" row; the empty jurisdiction prints an empty name.
    const qsizetype adjustments = lines.indexOf(QStringLiteral("Adjustments"));
    ASSERT_GT(adjustments, breakdown);
    const QStringList section
        = lines.mid(adjustments, lines.indexOf(QStringLiteral("Report Summary")) - adjustments);
    EXPECT_EQ(section.filter(QStringLiteral("|Jurisdiction|")),
        (QStringList{ QStringLiteral("|Jurisdiction|||||3.00|0.00|0.00||"),
            QStringLiteral("|Jurisdiction|New York||||-16.00|-1.42|0.00||"),
            QStringLiteral("|Jurisdiction|Ohio||||10.00|0.80|0.10||") }));
    compareWithGolden(pages, "by_jurisdiction_tax2_on.txt");
}

// A page break inside the breakdown repeats its boxed heading, not the list's.
TEST_F(SalesLayoutTest, BreakdownHeadingRepeatsAfterAPageBreak)
{
    for (int i = 1; i <= 60; ++i)
        f.addInvoice({ i, "2026-03-02", 1, 11, "O",
            QByteArray("State " + QByteArray::number(100 + i)).constData(), 1, 10, 0, 0, 0, 0 });
    f.open();
    f.selection.Criteria.SortByJurisdiction = true;
    const PageModel pages = f.print();
    const QString heading = QStringLiteral(
        "|Jurisdiction||Non-Taxable Sales||Taxable Sales|Subtotal|Taxes1|Adj. Amt.|Total");
    int pagesOpeningWithIt = 0;
    bool breakdownSeen = false;
    for (const Page& page : pages.pages) {
        const QStringList lines = pageLines(page);
        const QString first = lines.value(lines.indexOf(QStringLiteral("Branches: All")) + 1);
        if (breakdownSeen && first == heading)
            ++pagesOpeningWithIt;
        breakdownSeen
            = breakdownSeen || lines.contains(QStringLiteral("Breakdown by Jurisdiction"));
    }
    EXPECT_GE(pagesOpeningWithIt, 1);
}

// (d) The breakdown's sort cancelled: no breakdown, and the summary of (b).
TEST_F(SalesLayoutTest, CancelledSecondSortKeepsTheSummary)
{
    jurisdictionData();
    const auto full = summary(allLines(f.print()));
    SortCanceller cancelSecond(2);
    const QStringList lines = allLines(f.print());
    EXPECT_FALSE(lines.contains(QStringLiteral("Breakdown by Jurisdiction")));
    EXPECT_EQ(linesStartingAt(lines, QStringLiteral("Ohio")).size(), 1);
    EXPECT_EQ(summary(lines), full);
    EXPECT_TRUE(f.messages().isEmpty());
}

// (e) A month without invoices but with adjustments of earlier invoices: no invoice row, the
// adjustments listed and counted, "No of Invoices: 0".
TEST_F(SalesLayoutTest, RangeWithoutInvoicesStillListsItsAdjustments)
{
    for (bool byJurisdiction : { false, true }) {
        SCOPED_TRACE(byJurisdiction);
        SalesFixture g;
        g.addInvoice({ 1, "2026-01-10", 1, 11, "O", "Ohio", 1, 100, 8, 0, 8, 0 });
        g.addAdjustment(1, "2026-05-04", 12.5, 1);
        g.addAdjustment(99, "2026-05-05", 7); // its invoice is gone
        g.open();
        SalesCriteria& c = g.selection.Criteria;
        c.FromDtBof = c.ToDtEof = false;
        c.StartDate = dayOf(2026, 5, 1);
        c.EndDate = dayOf(2026, 5, 31);
        c.SortByJurisdiction = byJurisdiction;
        const QStringList lines = allLines(g.print());
        EXPECT_TRUE(g.messages().isEmpty());
        EXPECT_FALSE(lines.contains(QStringLiteral("Breakdown by Jurisdiction")));
        EXPECT_TRUE(lines.filter(QRegularExpression(QStringLiteral("^1\\|10Jan2026"))).isEmpty());
        EXPECT_EQ(lines.filter(QStringLiteral("ERROR: Inv. ID not found!!")).size(), 1);
        const auto values = summary(lines);
        EXPECT_EQ(values.at(QStringLiteral("No of Invoices:")), QStringLiteral("0"));
        EXPECT_EQ(values.at(QStringLiteral("Adjustments:")), QStringLiteral("19.50"));
        EXPECT_EQ(values.at(QStringLiteral("Total:")), QStringLiteral("0.00"));
    }
}

// An adjustment without a date reads as dated on day 0 in the invoice row and in the section
// alike: a range open at its start lists it (with a blank date) and counts it in the row, one
// with a From date leaves it out of both, so "Adjustments:" always equals the rows' adjustments.
TEST_F(SalesLayoutTest, UndatedAdjustmentReadsTheSameInTheRowAndTheSection)
{
    f.addInvoice({ 1, "2026-03-02", 1, 11, "O", "Ohio", 1, 100, 8, 0, 8, 0, 9 });
    f.addAdjustment(1, "2026-03-10", 5, 0.4);
    f.addUndatedAdjustment(1, 4, 0.32, 0);
    f.open();
    const struct {
        const char* name;
        bool fromBof;
        const char* rowEnd; // taxes 1, adjustment and total of the invoice row
        const char* adjustments; // the summary's
        int listed;
    } cases[] = {
        { "from the beginning", true, "|8.00|9.00|117.00", "9.00", 2 },
        { "March", false, "|7.68|5.00|112.68", "5.00", 1 },
    };
    for (const auto& c : cases) {
        for (bool sorted : { false, true }) {
            SCOPED_TRACE(
                QStringLiteral("%1%2")
                    .arg(QLatin1String(c.name), sorted ? QStringLiteral(" sorted") : QString())
                    .toStdString());
            SalesCriteria& criteria = f.selection.Criteria;
            criteria.FromDtBof = c.fromBof;
            criteria.StartDate = dayOf(2026, 3, 1);
            criteria.ToDtEof = false;
            criteria.EndDate = dayOf(2026, 3, 31);
            criteria.SortByJurisdiction = sorted;
            const QStringList lines = allLines(f.print());
            const QStringList row
                = lines.filter(QRegularExpression(QStringLiteral("^1\\|02Mar2026")));
            ASSERT_EQ(row.size(), 1) << lines.join(u'\n').toStdString();
            EXPECT_TRUE(row.first().endsWith(QLatin1String(c.rowEnd))) << row.first().toStdString();
            // Adjustment rows: the invoice id, then the date (blank when undated).
            const QStringList listed
                = lines.filter(QRegularExpression(QStringLiteral("^1\\|(10Mar2026)?\\|1\\|")));
            EXPECT_EQ(listed.size(), c.listed) << lines.join(u'\n').toStdString();
            EXPECT_EQ(summary(lines).at(QStringLiteral("Adjustments:")),
                QString::fromLatin1(c.adjustments));
        }
    }
}

// (c) Where the adjustments section starts on a new page, its heading prints once, and the title
// only when it was carried over with the heading and the first row; a summary that does not fit at
// a page foot moves whole to the next page, with no column heading; without branches no
// "Branches:" line. The invoice counts are searched for the page breaks.
TEST_F(SalesLayoutTest, SectionAndSummaryAcrossPageBreaks)
{
    bool sectionOnNewPage = false, summaryMoved = false;
    for (int n = 30; n <= 90 && !(sectionOnNewPage && summaryMoved); ++n) {
        SalesFixture g;
        for (int i = 1; i <= n; ++i)
            g.addInvoice({ i, "2026-03-02", 1, 11, "O", "", 1, 10, 0, 0, 0, 0 });
        g.addAdjustment(1, "2026-03-05", 1);
        g.addAdjustment(2, "2026-03-06", 2);
        g.open();
        g.report().Settings.BranchesEnabled = false;
        const PageModel pages = g.print();
        for (size_t p = 1; p < pages.pages.size(); ++p) {
            const QStringList lines = pageLines(pages.pages[p]);
            EXPECT_TRUE(lines.filter(QStringLiteral("Branches:")).isEmpty());
            const qsizetype criteriaEnd = lines.indexOf(QStringLiteral("Zones/Sectors: All"));
            const QString first = lines.value(criteriaEnd + 1);
            // The section starts on this page: it opens with its title (carried with the heading
            // and the first row) or with the heading the page heading printed.
            const bool opensSection = first == QStringLiteral("Adjustments")
                || first.startsWith(QStringLiteral("Inv|Adjustment"));
            if (opensSection
                && !lines.filter(QRegularExpression(QStringLiteral("^1\\|05Mar2026"))).isEmpty()) {
                sectionOnNewPage = true;
                EXPECT_EQ(lines.filter(QStringLiteral("Inv|Adjustment")).size(), 1)
                    << n << pageTranscript(pages).toStdString();
                EXPECT_EQ(lines.count(QStringLiteral("Adjustments")),
                    first == QStringLiteral("Adjustments") ? 1 : 0)
                    << n;
                EXPECT_EQ(
                    lines.filter(QRegularExpression(QStringLiteral("^[12]\\|0[56]Mar2026"))).size(),
                    2)
                    << n;
            }
            // No page opens with a line of the summary: the block never breaks.
            EXPECT_FALSE(first.contains(QRegularExpression(QStringLiteral("^[A-Z][a-zA-Z0-9 -]+:\\|"))))
                << n << pageTranscript(pages).toStdString();
            if (first == QStringLiteral("Report Summary")) {
                summaryMoved = true;
                EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("Inv|"))) << n;
                EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^[A-Z][a-zA-Z0-9 -]+:\\|"))).size(),
                    7)
                    << n;
            }
        }
    }
    EXPECT_TRUE(sectionOnNewPage);
    EXPECT_TRUE(summaryMoved);
}

// Printed with the installed fonts, as the PDF and the preview are: no figure or label a reader
// needs is cut at its column's edge. Every month's widest date, six-digit invoice ids, four-digit
// client ids, large amounts and long jurisdiction names, in the list, the breakdown and the
// adjustments' subtotal rows.
TEST_F(SalesLayoutTest, InstalledFontsCutNoFigure)
{
    const char* const jurisdictions[] = { "Massachusetts", "New York", "New Jersey" };
    f.addSite(5006, 1004, QStringLiteral("NORTH"));
    static const char* const dates[]
        = { "2026-01-28", "2026-02-28", "2026-03-28", "2026-04-28", "2026-05-28", "2026-06-28",
              "2026-07-28", "2026-08-28", "2026-09-28", "2026-10-28", "2026-11-28", "2026-12-28" };
    static const char* const adjusted[]
        = { "2026-02-03", "2026-03-03", "2026-04-03", "2026-05-03", "2026-06-03", "2026-07-03",
              "2026-08-03", "2026-09-03", "2026-10-03", "2026-11-03", "2026-12-03", "2026-12-30" };
    for (int m = 0; m < 12; ++m) {
        const int invId = 123401 + m;
        f.addInvoice({ invId, dates[m], 1004, 5006, "O", jurisdictions[m % 3], 1, 123456.78,
            10956.79, 1234.56, 8.875, 1 });
        f.addAdjustment(invId, adjusted[m], -12345.67, -1095.68, -123.46);
    }
    f.open();
    f.selection.Criteria.SortByJurisdiction = true;
    f.report().Settings.Tax2Enabled = true;
    const PageModel pages = f.print({}, defaultTextMetrics());
    QStringList cut;
    for (const Page& page : pages.pages)
        for (const PageItem& item : page.items)
            if (const auto* cell = std::get_if<TabCell>(&item);
                cell && cell->text.text != cell->wholeText)
                cut << cell->wholeText + QStringLiteral(" as ") + cell->text.text;
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    const QStringList lines = allLines(pages);
    EXPECT_EQ(lines.filter(QStringLiteral("|Jurisdiction|New Jersey|")).size(), 1);
    EXPECT_EQ(lines.filter(QStringLiteral("28May2026")).size(), 1);
}

// The section detaches the adjustments from the invoices; the next run reads them through the
// link again, also when the section failed half-way.
TEST_F(SalesLayoutTest, TwoRunsPrintTheSameAlsoAfterAFailure)
{
    jurisdictionData();
    f.selection.Criteria.SortByJurisdiction = false;
    const QString first = pageTranscript(f.print());
    EXPECT_EQ(pageTranscript(f.print()), first);
    {
        // Without sorting by jurisdiction the one "Sorting" window of a run is the adjustments':
        // their table goes away under it.
        SortCanceller fail(1);
        fail.onShow = [this] { f.dm().InvAdjt->close(); };
        EXPECT_ANY_THROW(f.print());
    }
    EXPECT_EQ(pageTranscript(f.print()), first);
}

} // namespace
