// Which billing and payroll records a run reads, and in what order: the date range on both
// tables' keys, the client and site (key bounds on the billing records, the record filter on
// both), the branch, and the sort by client and site names.
#include "variance_fixture.h"

#include <gtest/gtest.h>

namespace {

struct SelectionCase {
    const char* name;
    VarianceCriteria criteria;
    QList<int> billed;
    QList<int> paid;
    QStringList messages;
};

VarianceCriteria dates(double start, double end, VarianceCriteria c = {})
{
    c.StartDate = start;
    c.EndDate = end;
    return c;
}

VarianceCriteria client(int clnId, VarianceCriteria c = {})
{
    c.AllClients = false;
    c.ClnId = clnId;
    return c;
}

VarianceCriteria site(int clnId, int sitId)
{
    VarianceCriteria c = client(clnId);
    c.AllSites = false;
    c.SitId = sitId;
    return c;
}

VarianceCriteria branch(int brnId)
{
    VarianceCriteria c;
    c.AllBranches = false;
    c.BrnId = brnId;
    return c;
}

class VarianceSelectionTest : public ::testing::TestWithParam<SelectionCase> { };

TEST_P(VarianceSelectionTest, SortsTheRecordsOfTheCriteria)
{
    VarianceFixture f;
    f.addClient(1, QStringLiteral("Acme"));
    f.addClient(2, QStringLiteral("Bolt"));
    f.addSite(11, 1, QStringLiteral("Dock"));
    f.addSite(12, 1, QStringLiteral("Mall"));
    f.addSite(21, 2, QStringLiteral("Yard"));
    f.addSite(0, 2, QStringLiteral("Gate"));
    for (const WorkRow& r : { WorkRow{ 101, "2026-06-01", 1, 11, 8, 200 },
             WorkRow{ 102, "2026-06-15", 1, 12, 8, 200, 2 },
             WorkRow{ 103, "2026-06-30", 2, 21, 8, 200 },
             WorkRow{ 104, "2026-05-31", 1, 11, 8, 200 },
             WorkRow{ 105, "2026-07-01", 2, 21, 8, 200 },
             WorkRow{ 106, "2026-06-10", 2, 0, 8, 200 } })
        f.addBilled(r);
    for (const WorkRow& r : { WorkRow{ 201, "2026-06-01", 1, 11, 8, 120 },
             // Above the pay-rate bound of the range, but the range compares left to right.
             WorkRow{ 202, "2026-06-30", 2, 21, 8, 120, 1, 150000 },
             WorkRow{ 203, "2026-06-12", 1, 12, 8, 120, 2 },
             WorkRow{ 204, "2026-07-01", 1, 11, 8, 120 },
             WorkRow{ 205, "2026-06-20", 2, 0, 8, 120 } })
        f.addPaid(r);
    f.open();
    f.selection.Criteria = GetParam().criteria;

    const VarianceFixture::Streams streams = f.sortedStreams();
    EXPECT_EQ(streams.billed, GetParam().billed);
    EXPECT_EQ(streams.paid, GetParam().paid);
    EXPECT_EQ(f.messages(), GetParam().messages);
}

const double kJune1 = dayOf(2026, 6, 1);
const double kJune30 = dayOf(2026, 6, 30);
const double kJuly1 = dayOf(2026, 7, 1);

INSTANTIATE_TEST_SUITE_P(Criteria, VarianceSelectionTest,
    ::testing::Values(SelectionCase{ "AllRecords", {}, { 101, 104, 102, 106, 103, 105 },
                          { 201, 204, 203, 205, 202 }, {} },
        SelectionCase{ "DatesBothEndsInclusive", dates(kJune1, kJune30), { 101, 102, 106, 103 },
            { 201, 203, 205, 202 }, {} },
        SelectionCase{ "OneClient", client(1), { 101, 104, 102 }, { 201, 204, 203 }, {} },
        SelectionCase{ "OneClientInTheDates", client(2, dates(kJune1, kJune30)), { 106, 103 },
            { 205, 202 }, {} },
        SelectionCase{ "OneSite", site(1, 12), { 102 }, { 203 }, {} },
        // A site id that is not a number selects site 0.
        SelectionCase{ "SiteZero", site(2, 0), { 106 }, { 205 }, {} },
        SelectionCase{ "Branch", branch(2), { 102 }, { 203 }, {} },
        SelectionCase{
            "BranchWithoutRecords", branch(9), {}, {}, { QStringLiteral("No records to print") } },
        SelectionCase{ "StartAfterEnd", dates(kJuly1, kJune1), {}, {},
            { QStringLiteral("No records to print") } }),
    [](const auto& info) { return std::string(info.param.name); });

// The order of the sorted streams by client and site names: names compared with a-z equal to A-Z
// and as the records' lookups read them (cut to 40 characters), then the ids.
struct NameOrderCase {
    const char* name;
    std::vector<std::pair<int, QString>> clients;
    std::vector<std::pair<int, QString>> sites; // of client 1
    std::vector<WorkRow> billed;
    QList<int> order;
};

class VarianceNameOrderTest : public ::testing::TestWithParam<NameOrderCase> { };

TEST_P(VarianceNameOrderTest, SortsByNamesThenIds)
{
    VarianceFixture f;
    for (const auto& [id, name] : GetParam().clients)
        f.addClient(id, name);
    for (const auto& [id, name] : GetParam().sites)
        f.addSite(id, 1, name);
    for (const WorkRow& r : GetParam().billed)
        f.addBilled(r);
    f.open();

    EXPECT_EQ(f.sortedStreams().billed, GetParam().order);
}

const QString kLong = QStringLiteral("Harbour Industrial Estate North Gate Unit");

INSTANTIATE_TEST_SUITE_P(Names, VarianceNameOrderTest,
    ::testing::Values(
        NameOrderCase{ "ClientNamesIgnoreCaseThenId",
            { { 3, "acme" }, { 1, "ACME" }, { 2, "Acmf" }, { 4, "Ac" } }, { { 11, "Dock" } },
            { { 101, "2026-06-01", 2, 11, 1, 1 }, { 102, "2026-06-01", 3, 11, 1, 1 },
                { 103, "2026-06-01", 1, 11, 1, 1 }, { 104, "2026-06-01", 4, 11, 1, 1 } },
            { 104, 103, 102, 101 } },
        NameOrderCase{ "UnderscoreAfterLetters", { { 1, "Acme" } },
            { { 11, "A_" }, { 12, "Az" }, { 13, "AZZ" }, { 14, "A" } },
            { { 101, "2026-06-01", 1, 11, 1, 1 }, { 102, "2026-06-01", 1, 12, 1, 1 },
                { 103, "2026-06-01", 1, 13, 1, 1 }, { 104, "2026-06-01", 1, 14, 1, 1 } },
            { 104, 102, 103, 101 } },
        // A client or site missing from the masters has no name: it comes first.
        NameOrderCase{ "MissingMastersFirst", { { 1, "Acme" } }, { { 11, "Dock" } },
            { { 101, "2026-06-01", 1, 11, 1, 1 }, { 102, "2026-06-01", 1, 99, 1, 1 },
                { 103, "2026-06-01", 7, 11, 1, 1 } },
            { 103, 102, 101 } },
        // Names alike in their first 40 characters are equal: the site ids decide.
        NameOrderCase{ "NamesCutToTheLookupSize", { { 1, "Acme" } },
            { { 11, kLong + "s Zulu" }, { 12, kLong + "s Alpha" }, { 13, kLong.left(39) } },
            { { 101, "2026-06-01", 1, 12, 1, 1 }, { 102, "2026-06-01", 1, 11, 1, 1 },
                { 103, "2026-06-01", 1, 13, 1, 1 }, { 104, "2026-06-01", 1, 11, 1, 1 } },
            { 103, 102, 104, 101 } }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
