// The amounts of one invoice as the report states them: cents rounding, the taxable part of its
// lines, the adjustments inside and outside the date range, and which adjustments the section
// lists.
#include "foundation/routines/date_routines.h"
#include "platform/table/table.h"
#include "programs/sales_report/sales_amounts.h"
#include "sales_fixture.h"

#include <gtest/gtest.h>

namespace {

// Turns a literal into a Currency, so each case compares Currency with Currency rather than
// doubles.
Currency cur(double amount)
{
    return Currency::fromDouble(amount);
}

TEST(SalesAmounts, RoundToCentsRoundsPositivesHalfUpAndCutsNegatives)
{
    // Positives at half a cent round up (1.2350 to 1.24, 0.0050 to 0.01), while negatives drop
    // whatever lies below the cent (-1.2399 to -1.23, -0.0099 to 0.00).
    const struct {
        double value, rounded;
    } cases[] = { { 1.2350, 1.24 }, { 1.2349, 1.23 }, { 0.0050, 0.01 }, { -1.2350, -1.23 },
        { -1.2399, -1.23 }, { -0.0099, 0.00 }, { 2.00, 2.00 } };
    for (const auto& c : cases)
        EXPECT_EQ(RoundToCents(cur(c.value)), cur(c.rounded)) << c.value;
}

class InvoiceAmountsTest : public ::testing::Test {
protected:
    // Invoice fields follow SalesInvoice: id, date, client, site, status, jurisdiction, branch,
    // subtotal, taxes 1, taxes 2, rate 1, rate 2, adjustment.
    void SetUp() override
    {
        // Rate 1 is 8.875 and rate 2 is 0, so only the tax 1 marks matter. " y" still counts, and
        // its 10.005 rounds to 10.01 before the lines are summed.
        f.addInvoice({ 1, "2026-03-02", 1, 11, "O", "", 1, 100, 8, 2, 8.875, 0 });
        f.addDetail(1, 1, " y", "", 10.005);
        f.addDetail(1, 2, "N", "", 5);
        f.addDetail(1, 3, "Y", "Y", 2);
        // Both rates are 0, so even a line marked Y for both taxes adds nothing.
        f.addInvoice({ 2, "2026-03-02", 1, 11, "O", "", 1, 100, 0, 0, 0, 0 });
        f.addDetail(2, 1, "Y", "Y", 40);
        // Only rate 2 is set: the N/Y line of 3.333 counts as 3.33, and the Y/N line of 50 does
        // not.
        f.addInvoice({ 3, "2026-03-02", 1, 11, "O", "", 1, 100, 0, 0, 0, 5 });
        f.addDetail(3, 1, "N", "Y", 3.333);
        f.addDetail(3, 2, "Y", "N", 50);
        f.addInvoice({ 4, "2026-03-02", 1, 11, "O", "", 1, 100, 0, 0, 1, 0 });
        // A negative line shows per-line rounding: -1.2399 is taxable as -1.23.
        f.addDetail(4, 1, "Y", "", -1.2399);
        // Adjustments: one inside March, one after it, one of no amount with a tax change.
        f.addInvoice({ 10, "2026-03-02", 1, 11, "O", "", 1, 100, 8, 2, 8, 2, 7 });
        // Invoice 10 stores adjustment 7 = 5 + 2 + 0. The April one lies outside March, so the
        // March cases take back its 2, 0.16 and 0.04, giving 5, 7.84 and 1.96. The zero-amount one
        // inside March leaves its changes of 9 in place.
        f.addAdjustment(10, "2026-03-10", 5, 0.4, 0.1);
        f.addAdjustment(10, "2026-04-05", 2, 0.16, 0.04);
        f.addAdjustment(10, "2026-03-15", 0, 9, 9);
        f.addInvoice({ 11, "2026-03-02", 1, 11, "O", "", 1, 100, 8, 2, 8, 2, 3 });
        // One adjustment inside March and one without a date.
        f.addInvoice({ 12, "2026-03-02", 1, 11, "O", "", 1, 100, 8, 2, 8, 2, 9 });
        f.addAdjustment(12, "2026-03-10", 5, 0.4, 0.1);
        // Invoice 12 stores 9 = 5 + 4, and this adjustment's 4, 0.32 and 0.08 drop out once the
        // range has a From date.
        f.addUndatedAdjustment(12, 4, 0.32, 0.08);
        f.open();
        f.dm().OpenRunTables();
        // onInvoice's findKey({ invId }) searches on this index.
        f.dm().InvMast->setIndexName(QStringLiteral("0"));
    }
    // A failed ASSERT here returns only from this helper, so the calling test carries on with the
    // failure recorded.
    void onInvoice(int invId) { ASSERT_TRUE(f.dm().InvMast->findKey({ invId })); }

    SalesFixture f;
};

TEST_F(InvoiceAmountsTest, TaxableLinesNeedTheirMarkAndARate)
{
    const struct {
        int invId;
        double taxable;
    } cases[] = {
        { 1, 10.01 + 2 }, // " y" counts; "N" does not; each line rounded to cents
        { 2, 0 }, // both rates 0: nothing is taxable
        { 3, 3.33 }, // rate 2 alone, whatever Tax2Enabled says
        { 4, -1.23 },
    };
    for (const auto& c : cases) {
        onInvoice(c.invId);
        // The invoice is chosen only by where onInvoice left InvMast, so the lookup must come
        // first.
        EXPECT_EQ(TaxableAmount(f.dm()), cur(c.taxable)) << c.invId;
    }
}

TEST_F(InvoiceAmountsTest, AdjustmentsInsideTheRangeCountAndTaxChangesOutsideItDoNot)
{
    // Day 0 and MaxDate() below serve as the open start and end of a range.
    const double mar1 = dayOf(2026, 3, 1), mar31 = dayOf(2026, 3, 31);
    const struct {
        const char* name;
        int invId;
        double from, to;
        bool tax2;
        InvoiceAmounts expected;
    } cases[] = {
        { "March, taxes 2 on", 10, mar1, mar31, true,
            { cur(100 + 8 + 2 + 5 - 0.16 - 0.04), cur(5), cur(7.84), cur(1.96) } },
        { "March, taxes 2 off", 10, mar1, mar31, false,
            { cur(100 + 8 + 5 - 0.16), cur(5), cur(7.84), cur(1.96) } },
        { "both ends open", 10, 0, MaxDate(), true, { cur(117), cur(7), cur(8), cur(2) } },
        { "no adjustment", 11, mar1, mar31, false, { cur(108), cur(3), cur(8), cur(2) } },
        // An undated adjustment counts as dated on day 0: within a range open at its start only.
        { "undated, from the beginning", 12, 0, mar31, true, { cur(119), cur(9), cur(8), cur(2) } },
        { "undated, March", 12, mar1, mar31, true,
            { cur(100 + 8 + 2 + 5 - 0.32 - 0.08), cur(5), cur(7.68), cur(1.92) } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        onInvoice(c.invId);
        const InvoiceAmounts a = GetInvoiceAmounts(f.dm(), c.from, c.to, c.tax2);
        // Comparing toText() compares the figures as printed, to the cent.
        EXPECT_EQ(a.Total.toText(), c.expected.Total.toText());
        EXPECT_EQ(a.Adjustment.toText(), c.expected.Adjustment.toText());
        EXPECT_EQ(a.Taxes1.toText(), c.expected.Taxes1.toText());
        EXPECT_EQ(a.Taxes2.toText(), c.expected.Taxes2.toText());
    }
}

// Each criterion of the report against one adjustment of a listed kind of invoice and one whose
// invoice is gone; the invoice date is never tested.
TEST(AdjustmentSelected, EachCriterionThroughTheInvoiceLookups)
{
    SalesFixture f;
    f.addSite(11, 1, QStringLiteral("NORTH"));
    f.addInvoice({ 1, "2026-01-10", 1, 11, "O", "New York", 1 });
    // Adjustment 1 belongs to invoice 1, and adjustment 2 to invoice 99, which has no row.
    f.addAdjustment(1, "2026-03-10", 5);
    f.addAdjustment(99, "2026-03-11", 6);
    f.open();
    f.dm().OpenRunTables();
    Table& adj = *f.dm().InvAdjt;
    // The adjustments are read without a master source, and findKey searches them by adjustment id
    // on index "0".
    adj.setMasterSource(nullptr);
    adj.setIndexName(QStringLiteral("0"));

    const struct {
        const char* name;
        std::function<void(SalesCriteria&)> set;
        bool invoiceAdjustment, orphan;
    } cases[] = {
        { "defaults", [](SalesCriteria&) {}, true, true },
        { "invoice date after",
            [](SalesCriteria& c) {
                c.FromDtBof = false;
                c.StartDate = dayOf(2026, 3, 1);
            },
            true, true },
        { "from id 2",
            [](SalesCriteria& c) {
                c.FromIdBof = false;
                c.FromId = 2;
            },
            false, true },
        { "to id 50",
            [](SalesCriteria& c) {
                c.ToIdEof = false;
                c.ToId = 50;
            },
            true, false },
        { "open", [](SalesCriteria& c) { c.Status = InvoiceStatus::Open; }, true, false },
        { "closed", [](SalesCriteria& c) { c.Status = InvoiceStatus::Closed; }, false, false },
        { "jurisdiction",
            [](SalesCriteria& c) {
                c.AllJurisdictions = false;
                c.Jurisdiction = QStringLiteral(" new YORK ");
            },
            true, false },
        { "client 1",
            [](SalesCriteria& c) {
                c.AllClients = false;
                c.ClientID = 1;
            },
            true, false },
        { "client 1 site 12",
            [](SalesCriteria& c) {
                c.AllClients = false;
                c.ClientID = 1;
                c.AllSites = false;
                c.SiteID = 12;
            },
            false, false },
        { "zone",
            [](SalesCriteria& c) {
                c.AllZones = false;
                c.ZoneCode = QStringLiteral("north");
            },
            true, false },
        { "branch 2",
            [](SalesCriteria& c) {
                c.AllBranches = false;
                c.BranchID = 2;
            },
            false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting to default criteria keeps one case's settings out of the next.
        f.selection.Criteria = {};
        c.set(f.selection.Criteria);
        // ReadRanges must follow every criteria change before AdjustmentSelected is asked.
        ASSERT_TRUE(f.selection.ReadRanges());
        ASSERT_TRUE(adj.findKey({ 1 }));
        EXPECT_EQ(f.selection.AdjustmentSelected(adj), c.invoiceAdjustment);
        ASSERT_TRUE(adj.findKey({ 2 }));
        // The orphan passes only the criteria that need no invoice row. From id 2 passes its 99,
        // to id 50 does not, and every other set criterion rejects it.
        EXPECT_EQ(f.selection.AdjustmentSelected(adj), c.orphan);
    }
}

} // namespace
