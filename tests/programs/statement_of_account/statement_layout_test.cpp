// The printed statement as the report printer records it: page headings with the company and the
// client, 19 detail lines a page with the run-over banners, padding, block totals, unapplied
// credits, statements by site and the report summary.
#include "platform/report/page_model.h"
#include "platform/report/report_system.h"
#include "programs/statement_of_account/statement_run.h"
#include "statement_fixture.h"
#include "support/golden_file.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const double kStmtDate = dateOf(2026, 6, 30);
const QString kContinued = QStringLiteral("*** Continued on next Page ***");

// Invoice rows (seven cells, no shade) with the invoice id in the first cell; empty ones padded.
int invoiceRows(const Page& page, bool padded)
{
    int n = 0;
    for (const PrintedRow& row : boxedRows(page))
        if (row.shade == 0 && row.cells.size() == 7 && row.cells.first().isEmpty() == padded)
            ++n;
    return n;
}

bool hasText(const Page& page, const QString& text)
{
    return pageTexts(page).contains(text);
}

// The counts and balances of the totals block (the last one of the page when there are more).
QStringList totalsRow(const Page& page, const QString& label)
{
    QStringList found;
    for (const PrintedRow& row : boxedRows(page))
        if (row.cells.size() == 6 && row.cells.first() == label)
            found = row.cells.mid(1);
    return found;
}

void addInvoices(StatementFixture& f, int clnId, int sitId, int first, int count, double balance)
{
    static QList<QByteArray> dates;
    for (int i = 0; i < count; ++i) {
        dates << QByteArray("2026-06-") + QByteArray::number(10 + i % 19).rightJustified(2, '0');
        f.addInvoice({ first + i, clnId, sitId, dates.last().constData(), 100, balance });
    }
}

struct PagingCase {
    const char* name;
    int printed; // invoices with a balance
    int settled; // invoices restated to zero, sorted after the others
    int pages;
};

class StatementPagingTest : public ::testing::TestWithParam<PagingCase> { };

TEST_P(StatementPagingTest, NineteenInvoiceLinesAPage)
{
    const PagingCase& c = GetParam();
    StatementFixture f;
    f.addClient(1, QStringLiteral("Acme Storage"));
    addInvoices(f, 1, 11, 1, c.printed, 12.5);
    for (int i = 0; i < c.settled; ++i)
        f.addInvoice({ 900 + i, 1, 11, "2026-06-29", 100, 0.0004 });
    f.open();
    f.selection.Criteria.AllClients = false;
    f.selection.Criteria.ClientID = 1;

    const PageModel pages = f.print(kStmtDate);
    ASSERT_EQ(pages.pageCount(), c.pages);
    const Page& last = pages.pages.back();
    const bool runsOver = c.printed > 19;
    EXPECT_EQ(hasText(pages.pages[0], QStringLiteral("*** Multi Page Statement, Page No : 1 ***")),
        runsOver);
    EXPECT_EQ(hasText(pages.pages[0], kContinued), runsOver);
    EXPECT_EQ(hasText(last,
                  QStringLiteral("*** End of Multi Page Statement, Page No : %1 ***").arg(c.pages)),
        runsOver);
    EXPECT_EQ(invoiceRows(pages.pages[0], false), std::min(c.printed, 19));
    EXPECT_EQ(invoiceRows(last, false) + invoiceRows(last, true), 19);
    const QString count = QString::number(c.printed);
    const QString balance = QStringLiteral("%1").arg(12.5 * c.printed, 0, 'f', 2);
    EXPECT_EQ(totalsRow(last, QStringLiteral("No of Invoices:")),
        (QStringList{
            count, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), count }));
    EXPECT_EQ(totalsRow(last, QStringLiteral("Balances:")).last(), balance);
    // One client without printing by site: no report summary.
    for (const Page& page : pages.pages)
        EXPECT_FALSE(hasText(page, QStringLiteral("Report Summary")));
    // Every page carries the heading and the client block.
    for (const Page& page : pages.pages) {
        EXPECT_TRUE(hasText(page, QStringLiteral("STATEMENT OF ACCOUNT")));
        EXPECT_TRUE(hasText(page, QStringLiteral("Acme Storage")));
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, StatementPagingTest,
    ::testing::Values(PagingCase{ "Twenty", 20, 0, 2 }, PagingCase{ "Nineteen", 19, 0, 1 },
        PagingCase{ "NineteenAndASettledOne", 19, 1, 1 }, PagingCase{ "Three", 3, 0, 1 },
        PagingCase{ "FortyOne", 41, 0, 3 }),
    [](const auto& info) { return std::string(info.param.name); });

// The whole record of a statement of 20 invoices as the printer with fixed metrics draws it:
// every position, font, box and text of both pages. VYX_UPDATE_GOLDEN=1 writes the file anew.
TEST(StatementLayout, TranscriptOfAStatementRunningOverAPage)
{
    StatementFixture f;
    f.addClient(1, QStringLiteral("Acme Storage"), QStringLiteral("Unit 4"));
    addInvoices(f, 1, 11, 1, 20, 12.5);
    f.open();
    f.selection.Criteria.AllClients = false;
    f.selection.Criteria.ClientID = 1;

    ExpectMatchesGoldenFile(pageTranscript(f.print(kStmtDate)),
        QStringLiteral("tests/programs/statement_of_account/one_client_twenty_invoices.txt"));
}

TEST(StatementLayout, PageHeadingShowsCompanyClientAndColumns)
{
    StatementFixture f;
    f.addClient(1, QStringLiteral("Acme Storage"), QStringLiteral("Unit 4"));
    addInvoices(f, 1, 11, 1, 1, 12.5);
    f.open();

    const PageModel pages = f.print(kStmtDate);
    ASSERT_GE(pages.pageCount(), 1);
    const QStringList texts = pageTexts(pages.pages[0]);
    const QStringList expected{ QStringLiteral("Harbour Watch Security"),
        QStringLiteral("12 Quay Street"), QStringLiteral("Portsmouth"), QStringLiteral("Hampshire"),
        QStringLiteral("Tel:555-0100"), QStringLiteral("Fax:555-0199"),
        QStringLiteral("STATEMENT OF ACCOUNT"), QStringLiteral("Acme Storage"),
        QStringLiteral("STATEMENT DATE"), QStringLiteral("30Jun2026"),
        QStringLiteral("1 Main Street"), QStringLiteral("Unit 4"), QStringLiteral("CUSTOMER NO"),
        QStringLiteral("1"), QStringLiteral("Springfield IL 62701"), QStringLiteral("Pat Doe"),
        QStringLiteral("555-0123") };
    EXPECT_EQ(texts.mid(0, expected.size()), expected);
    const QList<PrintedRow> rows = boxedRows(pages.pages[0]);
    ASSERT_GE(rows.size(), 3);
    EXPECT_EQ(rows[0].cells,
        (QStringList{ QStringLiteral("Invoice"), QStringLiteral("Invoice"), QString(), QString(),
            QString(), QStringLiteral("Days"), QStringLiteral("Due") }));
    EXPECT_EQ(rows[1].cells,
        (QStringList{ QStringLiteral("Id"), QStringLiteral("Date"), QStringLiteral("Site Name"),
            QStringLiteral("Total"), QStringLiteral("Balance"), QStringLiteral("Due"),
            QStringLiteral("Status") }));
    EXPECT_EQ(rows[2].cells,
        (QStringList{ QStringLiteral("1"), QStringLiteral("10Jun2026"), QStringLiteral("Site 11"),
            QStringLiteral("100.00"), QStringLiteral("12.50"), QStringLiteral("20"),
            QStringLiteral("0  - 30 Days") }));
}

// All clients with unapplied credits: credits listed in the first client's block with its
// unapplied and net totals, none for a client without open payments, and the report summary with
// the report's unapplied total. Tiny restated balances: below 0.001 skipped, others counted.
TEST(StatementLayout, AllClientsWithUnappliedCredits)
{
    StatementFixture f;
    f.addClient(1, QStringLiteral("Acme Storage"));
    f.addClient(2, QStringLiteral("Bolt Freight"));
    f.addInvoice({ 1, 1, 11, "2026-06-01", 100, 100 });
    f.addInvoice({ 2, 1, 11, "2026-03-01", 300, 250 });
    f.addInvoice({ 3, 2, 21, "2026-06-01", 10, 0.0009 });
    f.addInvoice({ 4, 2, 21, "2026-06-02", 10, -0.002 });
    f.addInvoice({ 5, 2, 21, "2026-06-03", 10, 0.001 });
    f.addInvoice({ 6, 2, 21, "2026-05-01", 10, 7.5 });
    f.addDeposit(1, "2026-05-20");
    f.addPayment(10, 1, 1, "O", 80, 30, 1);
    f.addPayment(11, 1, 1, "O", 20, 20, 2);
    f.addPayment(12, 1, 1, "C", 90, 0, 3);
    f.open();
    f.selection.Criteria.UnapplDpsEnabled = true;

    const PageModel pages = f.print(kStmtDate);
    ASSERT_EQ(pages.pageCount(), 3);
    const Page& first = pages.pages[0];
    QStringList credits;
    for (const PrintedRow& row : boxedRows(first))
        if (row.cells.value(0) == QStringLiteral("Payment"))
            credits << row.cells.join(u'|');
    EXPECT_EQ(credits,
        (QStringList{ QStringLiteral("Payment|20May2026|Unapplied Credit|80.00|30.00||"),
            QStringLiteral("Payment|20May2026|Unapplied Credit|20.00|20.00||") }));
    EXPECT_EQ(invoiceRows(first, false), 2 + 2); // two invoices and the two credits
    EXPECT_EQ(invoiceRows(first, true), 17);
    const QStringList firstTexts = pageTexts(first);
    EXPECT_EQ(firstTexts.mid(firstTexts.indexOf(QStringLiteral("Unapplied Credit"), -4)),
        (QStringList{ QStringLiteral("Unapplied Credit"), QStringLiteral("50.00"),
            QStringLiteral("Net Total"), QStringLiteral("300.00") }));

    const Page& second = pages.pages[1];
    EXPECT_FALSE(hasText(second, QStringLiteral("Net Total")));
    EXPECT_EQ(totalsRow(second, QStringLiteral("No of Invoices:")),
        (QStringList{ QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("0"),
            QStringLiteral("0"), QStringLiteral("3") }));
    EXPECT_EQ(totalsRow(second, QStringLiteral("Balances:")),
        (QStringList{ QStringLiteral("0.00"), QStringLiteral("7.50"), QStringLiteral("0.00"),
            QStringLiteral("0.00"), QStringLiteral("7.50") }));

    const Page& summary = pages.pages[2];
    EXPECT_FALSE(hasText(summary, QStringLiteral("STATEMENT OF ACCOUNT")));
    EXPECT_EQ(pageTexts(summary).value(0), QStringLiteral("Report Summary"));
    EXPECT_EQ(totalsRow(summary, QStringLiteral("No of Invoices:")),
        (QStringList{ QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("0"),
            QStringLiteral("1"), QStringLiteral("5") }));
    EXPECT_EQ(totalsRow(summary, QStringLiteral("Balances:")).last(), QStringLiteral("357.50"));
    EXPECT_EQ(pageTexts(summary).mid(pageTexts(summary).size() - 4),
        (QStringList{ QStringLiteral("Unapplied Credit"), QStringLiteral("50.00"),
            QStringLiteral("Net Total"), QStringLiteral("307.50") }));
}

// By site: each site of the client its own block on its own page with its own totals; the
// credits only with the first site; a report summary over both.
TEST(StatementLayout, BySiteWithTwoSites)
{
    StatementFixture f;
    f.addClient(1, QStringLiteral("Acme Storage"));
    f.addSite(11, 1, QStringLiteral("Dockside"), QStringLiteral("NORTH"));
    f.addSite(12, 1, QStringLiteral("Mall"), QStringLiteral("SOUTH"));
    addInvoices(f, 1, 11, 1, 2, 10);
    addInvoices(f, 1, 12, 101, 3, 20);
    f.addDeposit(1, "2026-05-20");
    f.addPayment(10, 1, 1, "O", 80, 30, 1);
    f.open();
    f.chooseClientBySiteWithCredits(1);

    const PageModel pages = f.print(kStmtDate);
    ASSERT_EQ(pages.pageCount(), 3);
    EXPECT_EQ(invoiceRows(pages.pages[0], false), 2 + 1); // two invoices and the credit
    EXPECT_EQ(invoiceRows(pages.pages[0], true), 17);
    EXPECT_EQ(
        totalsRow(pages.pages[0], QStringLiteral("No of Invoices:")).last(), QStringLiteral("2"));
    EXPECT_TRUE(hasText(pages.pages[0], QStringLiteral("Net Total")));
    EXPECT_EQ(invoiceRows(pages.pages[1], false), 3);
    EXPECT_EQ(invoiceRows(pages.pages[1], true), 16);
    EXPECT_EQ(
        totalsRow(pages.pages[1], QStringLiteral("Balances:")).last(), QStringLiteral("60.00"));
    EXPECT_FALSE(hasText(pages.pages[1], QStringLiteral("Net Total")));
    EXPECT_EQ(pageTexts(pages.pages[2]).value(0), QStringLiteral("Report Summary"));
    EXPECT_EQ(
        totalsRow(pages.pages[2], QStringLiteral("Balances:")).last(), QStringLiteral("80.00"));
}

// A client missing from ClientMaster prints an empty address block under its own number, and is
// reported once per run however many invoices it has.
TEST(StatementLayout, MissingClientPrintsAnEmptyBlockAndIsReportedOnce)
{
    StatementFixture f;
    f.addClient(1, QStringLiteral("Acme Storage"));
    f.addInvoice({ 1, 1, 11, "2026-06-01", 100, 100 });
    for (int i = 0; i < 3; ++i)
        f.addInvoice({ 10 + i, 7, 71, "2026-06-01", 100, 100 });
    f.open();

    const PageModel pages = f.print(kStmtDate);
    ASSERT_EQ(pages.pageCount(), 3);
    const QStringList texts = pageTexts(pages.pages[1]);
    EXPECT_FALSE(texts.contains(QStringLiteral("Acme Storage")));
    EXPECT_FALSE(texts.contains(QStringLiteral("1 Main Street")));
    EXPECT_EQ(texts.at(texts.indexOf(QStringLiteral("CUSTOMER NO")) + 1), QStringLiteral("7"));
    EXPECT_EQ(f.messages(), QStringList{ QStringLiteral("Cannot find Client Id: 7") });
}

// With the real fonts, the fullest heading (every company line, a four-line client address) and
// footer (unapplied credits) hold 19 invoice lines on one US Letter page, and the run-over banners
// of the 20th invoice fit as well.
TEST(StatementLayout, NineteenLinesFitALetterPageWithRealFonts)
{
    for (int invoices : { 19, 20 }) {
        StatementFixture f;
        f.addClient(1, QStringLiteral("Acme Storage and Warehousing Incorporated"),
            QStringLiteral("Building 4, Harbour Industrial Estate"));
        f.company.Address2 = QStringLiteral("Second Floor");
        addInvoices(f, 1, 11, 1, invoices, 12.5);
        f.addDeposit(1, "2026-05-20");
        f.addPayment(10, 1, 1, "O", 80, 30, 1);
        f.open();
        f.selection.Criteria.AllClients = false;
        f.selection.Criteria.ClientID = 1;
        f.selection.Criteria.UnapplDpsEnabled = true;

        StatementRun run(f.dm(), f.selection, f.report());
        ASSERT_TRUE(run.Prepare(kStmtDate, f.tempPath()));
        ReportSystem system;
        f.report().BindTo(system);
        const PageModel& pages = system.GeneratePages();
        EXPECT_EQ(pages.pageCount(), invoices == 19 ? 1 : 2) << invoices;
        EXPECT_TRUE(hasText(pages.pages.back(), QStringLiteral("Net Total")));
    }
}

} // namespace
