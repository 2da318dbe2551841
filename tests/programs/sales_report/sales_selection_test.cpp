// Which invoices the sales report lists, and in what order: the index and key range each set of
// criteria chooses for InvMast, the record filter that checks the rest, the jurisdiction sort and
// the zone skip, over one small database.
#include "foundation/routines/date_routines.h"
#include "platform/table/table.h"
#include "sales_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// One row of the parameter table: the criteria to apply, the index rule and key range that
// ChooseIndex is expected to report, the invoice ids in the order they are listed, and the
// messages shown; when rule is 0, only invoices and messages are checked.
struct SelectionCase {
    const char* name;
    std::function<void(SalesCriteria&)> criteria;
    int rule; // 0: the run stops before choosing
    QString indexName;
    QVariantList from, to;
    QList<int> invoices;
    QStringList messages = {}; // the messages the run shows: none unless a case names them
};

// Four sites under three clients, where sites 11 and 21 carry the zone code in different cases;
// the seven invoices mix dates, statuses and jurisdiction spellings, and invoices 3 and 7 share a
// date.
void fill(SalesFixture& f)
{
    f.addSite(11, 1, QStringLiteral("NORTH"));
    f.addSite(12, 1, QStringLiteral("SOUTH"));
    f.addSite(21, 2, QStringLiteral("north"));
    f.addSite(31, 3, QStringLiteral("EAST"));
    const SalesInvoice rows[] = {
        { 1, "2026-03-05", 1, 11, "O", "New York" },
        { 2, "2026-03-01", 1, 12, "C", "Ohio", 2 },
        { 3, "2026-03-10", 2, 21, "O", "OHIO" },
        { 4, "2026-02-20", 2, 21, "o", "" }, // a lower-case status is no status
        { 5, "2026-03-20", 3, 31, "C", " new york " },
        { 6, "2026-04-02", 1, 11, "O", "Ohio" },
        { 7, "2026-03-10", 3, 31, "O", "", 2 },
    };
    for (const SalesInvoice& row : rows)
        f.addInvoice(row);
}

class SalesSelectionTest : public ::testing::TestWithParam<SelectionCase> { };

TEST_P(SalesSelectionTest, ChoosesIndexRangeAndInvoices)
{
    const SelectionCase& c = GetParam();
    SalesFixture f;
    fill(f);
    f.open();
    // The criteria are changed after open and before the run, so each case starts from the
    // fixture's default criteria.
    c.criteria(f.selection.Criteria);

    const QList<int> invoices = f.selectedInvoices();
    EXPECT_EQ(f.messages(), c.messages);
    EXPECT_EQ(invoices, c.invoices);
    // A run stopped by a message leaves InvMast closed, so there is no index choice to check.
    if (c.rule == 0) {
        EXPECT_FALSE(f.dm().InvMast->active()) << "nothing is opened or sorted";
        return;
    }
    // ChooseIndex is called again after the run and reads the same criteria, which is why its
    // result can be compared on its own.
    const SalesSelection::IndexChoice choice = f.selection.ChooseIndex();
    EXPECT_EQ(choice.Rule, c.rule);
    EXPECT_EQ(choice.IndexName, c.indexName);
    EXPECT_EQ(choice.From, c.from);
    EXPECT_EQ(choice.To, c.to);
}

const double kMax = MaxDate();
const double kMin = MinDate();
const QString kFromAfterTo = QStringLiteral("From Date cannot be Greater Than To Date");

// A zero date stands for an open end: it sets the matching Bof or Eof flag, yet still lands in the
// key, as in ToDateFromEndOpen, whose range is {0.0} to {kMar5} and selects invoices 4, 2 and 1,
// dated up to Mar 5 inclusive.
auto dates(double from, double to)
{
    return [from, to](SalesCriteria& c) {
        c.FromDtBof = from == 0;
        c.StartDate = from;
        c.ToDtEof = to == 0;
        c.EndDate = to;
    };
}

// Both ends of the number range are made closed, so from and to are always used as given.
auto ids(int from, int to, bool byJurisdiction = false)
{
    return [=](SalesCriteria& c) {
        c.FromIdBof = false;
        c.FromId = from;
        c.ToIdEof = false;
        c.ToId = to;
        c.SortByJurisdiction = byJurisdiction;
    };
}

// SiteWithoutClientTest passes client 1 with site 21, which belongs to client 2, and still expects
// site 21's invoices 3 and 4 on index "3", keyed by the site alone.
auto site(int clnId, int sitId)
{
    return [=](SalesCriteria& c) {
        c.AllClients = false;
        c.ClientID = clnId;
        c.AllSites = false;
        c.SiteID = sitId;
    };
}

auto zone(const char* code, bool byJurisdiction)
{
    return [=](SalesCriteria& c) {
        c.AllZones = false;
        c.ZoneCode = QString::fromLatin1(code);
        c.SortByJurisdiction = byJurisdiction;
    };
}

const double kMar1 = dayOf(2026, 3, 1);
const double kMar5 = dayOf(2026, 3, 5);
const double kMar10 = dayOf(2026, 3, 10);
const double kMar31 = dayOf(2026, 3, 31);
const QString kO = QStringLiteral("O");
const QString kC = QStringLiteral("C");
constexpr int kMaxId = std::numeric_limits<std::int32_t>::max();

// Defaults lists all seven invoices by date, with 3 before 7 on their shared Mar 10; cases that
// sort by jurisdiction expect rule 1 with index "0" and an empty key range.
INSTANTIATE_TEST_SUITE_P(Criteria, SalesSelectionTest,
    ::testing::Values(
        SelectionCase{ "Defaults", [](SalesCriteria&) {}, 7, "1", {}, {}, { 4, 2, 1, 3, 7, 5, 6 } },
        SelectionCase{ "OpenOnly", [](SalesCriteria& c) { c.Status = InvoiceStatus::Open; }, 8,
            "11", { kO, kMin }, { kO, kMax }, { 1, 3, 7, 6 } },
        SelectionCase{ "FromDateToEndOpen", dates(kMar5, 0), 3, "1", { kMar5 }, { kMax },
            { 1, 3, 7, 5, 6 } },
        SelectionCase{ "ToDateFromEndOpen", dates(0, kMar5), 3, "1", { 0.0 }, { kMar5 },
            { 4, 2, 1 } },
        SelectionCase{ "DateAndStatus",
            [](SalesCriteria& c) {
                dates(kMar1, kMar31)(c);
                c.Status = InvoiceStatus::Closed;
            },
            2, "11", { kC, kMar1 }, { kC, kMar31 }, { 2, 5 } },
        SelectionCase{ "NumberRange", ids(2, 5), 4, "0", { 2 }, { 5 }, { 2, 3, 4, 5 } },
        SelectionCase{ "NumberRangeByJurisdictionIsFiltered", ids(2, 5, true), 1, "0", {}, {},
            { 4, 5, 2, 3 } },
        SelectionCase{ "SiteWithoutClientTest", site(1, 21), 5, "3", { 21 }, { 21 }, { 3, 4 } },
        SelectionCase{ "Client",
            [](SalesCriteria& c) {
                // Client 2 owns only site 21, so the range {2} to {2} on index "2" gives invoices
                // 3 and 4.
                c.AllClients = false;
                c.ClientID = 2;
            },
            6, "2", { 2 }, { 2 }, { 3, 4 } },
        SelectionCase{ "BranchAlwaysFiltered",
            [](SalesCriteria& c) {
                // The index choice and range are the same as for the dates alone, and the branch
                // narrows Mar 1 onward down to invoices 2 and 7, the only ones whose seventh field
                // is 2.
                c.AllBranches = false;
                c.BranchID = 2;
                dates(kMar1, 0)(c);
            },
            3, "1", { kMar1 }, { kMax }, { 2, 7 } },
        SelectionCase{ "JurisdictionTrimmedIgnoringCase",
            [](SalesCriteria& c) {
                // Both "New York" and " new york " match, which gives invoices 1 and 5.
                c.AllJurisdictions = false;
                c.Jurisdiction = QStringLiteral(" NEW york ");
            },
            7, "1", {}, {}, { 1, 5 } },
        SelectionCase{ "EmptyJurisdictionSelectsThoseWithout",
            [](SalesCriteria& c) { c.AllJurisdictions = false; }, 7, "1", {}, {}, { 4, 7 } },
        SelectionCase{ "SortByJurisdiction", [](SalesCriteria& c) { c.SortByJurisdiction = true; },
            1, "0", {}, {}, { 4, 7, 5, 1, 2, 3, 6 } },
        SelectionCase{ "ZoneInDateOrder", zone(" NORTH", false), 7, "1", {}, {}, { 4, 1, 3, 6 } },
        SelectionCase{ "ZoneSorted", zone("east ", true), 1, "0", {}, {}, { 7, 5 } },
        SelectionCase{ "ZoneWithoutInvoices", zone("WEST", true), 1, "0", {}, {}, {} },
        SelectionCase{ "NoInvoice",
            [](SalesCriteria& c) {
                // No site belongs to client 9, so the range is still chosen but lists nothing.
                c.AllClients = false;
                c.ClientID = 9;
            },
            6, "2", { 9 }, { 9 }, {} },
        SelectionCase{ "NoInvoiceSorted",
            [](SalesCriteria& c) {
                c.AllBranches = false;
                c.BranchID = 9;
                c.SortByJurisdiction = true;
            },
            1, "0", {}, {}, {} },
        SelectionCase{ "FromNumberAboveToNumber", ids(5, 2), 4, "0", { 5 }, { 2 }, {} },
        SelectionCase{ "FromDateAfterToDate", dates(kMar10, kMar1), 0, {}, {}, {}, {},
            { kFromAfterTo } },
        SelectionCase{ "BlankFromDate",
            [](SalesCriteria& c) {
                // A null start date with the open-start flag cleared stops the run with its own
                // message before any index is chosen.
                c.FromDtBof = false;
                c.StartDate = NullDateValue();
            },
            0, {}, {}, {}, {}, { QStringLiteral("Please enter the From Date") } }),
    [](const auto& info) { return std::string(info.param.name); });

// The filter reads the index name the table reads back: after the jurisdiction sort's First the
// table is on index "0", and the number range is still checked because the run sorts.
TEST(SalesSelection, FilterChecksTheNumberRangeOnTheSortedIndex)
{
    SalesFixture f;
    fill(f);
    f.open();
    ids(2, 5, true)(f.selection.Criteria);
    // The ranges must be read before Accepts is used, so a failure here ends the test.
    ASSERT_TRUE(f.selection.ReadRanges());
    f.dm().InvMast->open();
    f.dm().InvMast->setIndexName(QStringLiteral("0"));
    QList<int> accepted;
    const Table& inv = *f.dm().InvMast;
    // The table's own filter is turned off so that every row reaches Accepts, and the list
    // reflects its verdict alone.
    for (f.dm().InvMast->setFiltered(false), f.dm().InvMast->first(); !inv.eof();
         f.dm().InvMast->next())
        if (f.selection.Accepts(inv))
            accepted << inv.fieldByName(QStringLiteral("InvId"))->asInteger();
    EXPECT_EQ(accepted, (QList<int>{ 2, 3, 4, 5 }));
}

} // namespace
