// The arithmetic of the statement: days due and aging buckets, and each invoice restated as it
// stood at the statement date.
#include "platform/table/table.h"
#include "programs/statement_of_account/statement_aging.h"
#include "statement_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The date every case is measured against, as a day count from dateOf.
const double kStmtDate = dateOf(2026, 6, 30);

// One aging check: an invoice date, the whole days DaysDue should count up to kStmtDate, and the
// CtgDesc label that AgingCategory of those days should pick.
struct AgingCase {
    double invDate;
    std::int32_t daysDue;
    const char* bucket;
};

TEST(StatementAging, DaysDueFallInTheirBuckets)
{
    // The cases sit on each bucket's edges: 31 May to 30 Jun is 30 days, still the first bucket,
    // while 30 May gives 31 and the second. An invoice dated after the statement counts 0 days. A
    // zero date counts every day since the epoch, so it lands over 90. 29 Jun plus 0.75 is a
    // quarter day short of the date and counts as 0.
    const AgingCase cases[] = {
        { dateOf(2026, 6, 30), 0, "0  - 30 Days" }, { dateOf(2026, 5, 31), 30, "0  - 30 Days" },
        { dateOf(2026, 5, 30), 31, "31 - 60 Days" }, { dateOf(2026, 5, 1), 60, "31 - 60 Days" },
        { dateOf(2026, 4, 30), 61, "61 - 90 Days" }, { dateOf(2026, 4, 1), 90, "61 - 90 Days" },
        { dateOf(2026, 3, 31), 91, "Over 90 Days" },
        { dateOf(2026, 7, 15), 0, "0  - 30 Days" }, // dated after the statement date
        { 0, std::int32_t(kStmtDate), "Over 90 Days" }, // an empty invoice date
        { dateOf(2026, 6, 29) + 0.75, 0, "0  - 30 Days" }, // part of a day is no day
    };
    for (const AgingCase& c : cases) {
        // The streamed date and days name the failing case, since all cases share one test.
        const std::int32_t days = DaysDue(kStmtDate, c.invDate);
        EXPECT_EQ(days, c.daysDue) << c.invDate;
        EXPECT_EQ(CtgDesc[size_t(AgingCategory(days))], QString::fromLatin1(c.bucket)) << days;
    }
}

// history runs on a fresh fixture before open(), so its rows are in the database when the data
// module reads it.
struct RestateCase {
    const char* name;
    std::function<void(StatementFixture&)> history; // payments and adjustments of invoice 1
    StmtAmounts expected;
};

// Invoice 1: total 100, adjustment 10, balance 40, as the database holds it today.
TEST(StatementRestatement, UndoesWhatHappenedAfterTheStatementDate)
{
    // Expected values are total, adjustment and balance. An adjustment after the date of 10 with
    // total change 10.5 is taken off: total 100 − 10.5 = 89.5, adjustment 10 − 10 = 0, balance 40
    // − 10.5 = 29.5. An amount of 0.0005 counts as none, so even its total change of 7 is kept.
    const RestateCase cases[] = {
        { "no payments or adjustments", [](StatementFixture&) {}, { 100, 10, 40 } },
        { "payment deposited after the date is added back",
            [](StatementFixture& f) {
                // The deposit's date, not the payment's, places the payment after the statement
                // date; the detail ties 25 of payment 70 to invoice 1, so the balance goes back to
                // 40 + 25 = 65.
                f.addDeposit(7, "2026-07-01");
                f.addPayment(70, 7, 1, "C", 25, 0);
                f.addPaymentDetail(70, 1, 25);
            },
            { 100, 10, 65 } },
        { "payment deposited on the date stays",
            [](StatementFixture& f) {
                f.addDeposit(7, "2026-06-30");
                f.addPayment(70, 7, 1, "C", 25, 0);
                f.addPaymentDetail(70, 1, 25);
            },
            { 100, 10, 40 } },
        { "payment of another invoice is not counted",
            [](StatementFixture& f) {
                f.addDeposit(7, "2026-07-01");
                f.addPayment(70, 7, 1, "C", 25, 0);
                // The detail names invoice 2, so invoice 1's amounts stay as stored.
                f.addPaymentDetail(70, 2, 25);
            },
            { 100, 10, 40 } },
        { "adjustment after the date is removed",
            [](StatementFixture& f) { f.addAdjustment(1, "2026-07-02", 10, 10.5); },
            { 89.5, 0, 29.5 } },
        { "adjustment after the date without an amount is ignored",
            [](StatementFixture& f) { f.addAdjustment(1, "2026-07-02", 0.0005, 7); },
            { 100, 10, 40 } },
        { "adjustment on the date stays",
            [](StatementFixture& f) { f.addAdjustment(1, "2026-06-30", 10, 10.5); },
            { 100, 10, 40 } },
        { "payment and adjustment together",
            [](StatementFixture& f) {
                // The detail amounts count, not the payment amounts: 20 + 5 = 25 back gives 65,
                // and undoing the −4 adjustment with total change −4.3 gives total 104.3,
                // adjustment 14 and balance 65 + 4.3 = 69.3.
                f.addDeposit(7, "2026-07-03");
                f.addDeposit(8, "2026-07-04");
                f.addPayment(70, 7, 1, "C", 25, 0);
                f.addPayment(80, 8, 1, "C", 5, 0);
                f.addPaymentDetail(70, 1, 20);
                f.addPaymentDetail(80, 1, 5);
                f.addAdjustment(1, "2026-07-02", -4, -4.3);
            },
            { 104.3, 14, 69.3 } },
    };
    for (const RestateCase& c : cases) {
        SCOPED_TRACE(c.name);
        StatementFixture f;
        f.addClient(1, QStringLiteral("Client 1"));
        // Invoice 1 carries an adjustment amount of 10 so that an adjustment can be undone;
        // invoice 2 exists for the other-invoice payment.
        f.addInvoice({ 1, 1, 11, "2026-06-01", 100, 40, "O", nullptr, 1, 10 });
        f.addInvoice({ 2, 1, 11, "2026-06-01", 100, 40 });
        c.history(f);
        f.open();
        // GetAmountsAtStmtDate works on the current InvMast record, so the table is keyed and set
        // on invoice 1 first; a failed find ends the whole test, skipping the cases left.
        f.dm().InvMast->setIndexName(QStringLiteral("0"));
        ASSERT_TRUE(f.dm().InvMast->findKey({ 1 }));

        const StmtAmounts amounts = GetAmountsAtStmtDate(f.dm(), kStmtDate);
        EXPECT_NEAR(amounts.Total, c.expected.Total, 1e-9);
        EXPECT_NEAR(amounts.Adjustment, c.expected.Adjustment, 1e-9);
        EXPECT_NEAR(amounts.Balance, c.expected.Balance, 1e-9);
    }
}

// The unapplied credits leave PaymentMaster narrowed to one client's open payments; the deposit
// dates of every other payment are still found.
TEST(StatementRestatement, FindsDepositsOutsideTheRangeLeftOnThePayments)
{
    // Payment 70 pays 25 on invoice 1 from a deposit after the date; payment 90 is an open payment
    // of client 9 on the same deposit.
    StatementFixture f;
    f.addClient(1, QStringLiteral("Client 1"));
    f.addInvoice({ 1, 1, 11, "2026-06-01", 100, 40 });
    f.addDeposit(7, "2026-07-01");
    f.addPayment(70, 7, 1, "C", 25, 0);
    f.addPaymentDetail(70, 1, 25);
    f.addPayment(90, 7, 9, "O", 50, 50);
    f.open();
    // This range admits payment 90 but not payment 70, yet 70's deposit date must still be found:
    // the balance is 40 + 25 = 65.
    f.dm().PymMast->setRange({ QStringLiteral("O"), 9, 0 }, { QStringLiteral("O"), 9, 99 });
    f.dm().InvMast->setIndexName(QStringLiteral("0"));
    ASSERT_TRUE(f.dm().InvMast->findKey({ 1 }));

    EXPECT_NEAR(GetAmountsAtStmtDate(f.dm(), kStmtDate).Balance, 65, 1e-9);
}

} // namespace
