// Which invoices a statement lists, and in what order: the open invoices dated up to the statement
// date and the invoices closed by a payment on or after it, narrowed by client, site, branch and
// zone, sorted by client, site, invoice date and invoice id.
#include "statement_fixture.h"

#include <gtest/gtest.h>

namespace {

struct SelectionCase {
    const char* name;
    StatementCriteria criteria;
    QList<int> invoices;
    QStringList messages;
};

StatementCriteria clientOnly(int clnId)
{
    StatementCriteria c;
    c.AllClients = false;
    c.ClientID = clnId;
    return c;
}

class InvoiceSelectionTest : public ::testing::TestWithParam<SelectionCase> { };

TEST_P(InvoiceSelectionTest, SortsTheInvoicesOfTheCriteria)
{
    StatementFixture f;
    for (int cln : { 1, 2, 3, 5 })
        f.addClient(cln, QStringLiteral("Client %1").arg(cln));
    f.addSite(11, 1, QStringLiteral("Dockside"), QStringLiteral("NORTH"));
    f.addSite(12, 1, QStringLiteral("Mall"), QStringLiteral("SOUTH"));
    f.addSite(21, 2, QStringLiteral("Depot"), QStringLiteral("North"));
    f.addSite(31, 3, QStringLiteral("Plant"), QStringLiteral("EAST"));
    f.addSite(51, 5, QStringLiteral("Office"), QStringLiteral("EAST"));
    const InvoiceRow rows[] = {
        { 101, 1, 11, "2026-06-01", 100, 100 },
        { 102, 1, 12, "2026-05-15", 100, 100, "O", nullptr, 2 },
        { 103, 1, 11, "2026-07-02", 100, 100 }, // open, dated after the statement date
        { 104, 1, 11, "2026-06-10", 100, 0, "C", "2026-07-01" }, // paid after the date
        { 105, 1, 11, "2026-06-05", 100, 0, "C", "2026-06-30" }, // paid on the date
        { 106, 1, 11, "2026-06-05", 100, 0, "C", "2026-06-29" }, // paid before the date
        { 107, 2, 21, "2026-07-03", 100, 0, "C", "2026-07-05" }, // did not exist at the date
        { 108, 2, 21, "2026-04-01", 100, 100 },
        { 109, 3, 31, "2026-06-20", 100, 100, "O", nullptr, 2 },
        { 110, 2, 21, "2026-03-01", 100, 100, "O", nullptr, 2 },
        { 111, 5, 51, "2026-06-01", 100, 0, "C", "2026-07-02" }, // client with no open invoice
    };
    for (const InvoiceRow& row : rows)
        f.addInvoice(row);
    f.open();
    f.selection.Criteria = GetParam().criteria;

    EXPECT_EQ(f.sortedInvoices(dateOf(2026, 6, 30)), GetParam().invoices);
    EXPECT_EQ(f.messages(), GetParam().messages);
}

const QString kNoRecords = QStringLiteral("No records to print");
const QString kNoClient = QStringLiteral("Requested Client Id not found");

StatementCriteria siteOf(int clnId, int sitId)
{
    StatementCriteria c = clientOnly(clnId);
    c.AllSites = false;
    c.SiteID = sitId;
    return c;
}

StatementCriteria zone(const char* code)
{
    StatementCriteria c;
    c.AllZones = false;
    c.ZoneCode = QString::fromLatin1(code);
    return c;
}

StatementCriteria branch(int brnId, StatementCriteria c = {})
{
    c.AllBranches = false;
    c.BranchId = brnId;
    return c;
}

INSTANTIATE_TEST_SUITE_P(Criteria, InvoiceSelectionTest,
    ::testing::Values(
        SelectionCase{ "AllClients", {}, { 101, 105, 104, 102, 110, 108, 109, 111 }, {} },
        SelectionCase{ "OneClient", clientOnly(1), { 101, 105, 104, 102 }, {} },
        SelectionCase{ "OneSite", siteOf(1, 12), { 102 }, {} },
        SelectionCase{
            "ZoneIgnoresCaseAndBlanks", zone(" north "), { 101, 105, 104, 110, 108 }, {} },
        SelectionCase{ "ZoneWithoutInvoices", zone("WEST"), {}, { kNoRecords } },
        SelectionCase{ "Branch", branch(2), { 102, 110, 109 }, {} },
        SelectionCase{
            "ClientNotInBranch", branch(1, clientOnly(3)), {}, { kNoRecords, kNoClient } },
        SelectionCase{
            "BranchWithoutInvoicesSaysSoTwice", branch(9), {}, { kNoRecords, kNoRecords } },
        SelectionCase{ "UnknownClient", clientOnly(4), {}, { kNoRecords, kNoClient } },
        SelectionCase{ "ClientWithOnlyClosedInvoices", clientOnly(5), {}, { kNoClient } }),
    [](const auto& info) { return std::string(info.param.name); });

// A statement date before every invoice: the closed invoices paid later were not yet issued.
TEST(InvoiceSelection, NothingIsListedBeforeTheFirstInvoice)
{
    StatementFixture f;
    f.addClient(1, QStringLiteral("Client 1"));
    f.addInvoice({ 101, 1, 11, "2026-06-01", 100, 100 });
    f.addInvoice({ 102, 1, 11, "2026-06-01", 100, 0, "C", "2026-06-20" });
    f.open();

    EXPECT_TRUE(f.sortedInvoices(dateOf(2026, 1, 1)).isEmpty());
    EXPECT_EQ(f.messages(), QStringList{ kNoRecords });
}

} // namespace
