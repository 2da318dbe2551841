// The merge of the billed and the paid stream, site by site: which sites make a row, in what
// order, with which client lines, and what each row and the report totals sum.
#include "foundation/routines/string_routines.h"
#include "programs/variance_report/site_merge.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Records in memory, sorted on construction as the temporary index sorts them.
class MemoryStream : public SiteStream {
public:
    // Takes the records by value and moves them in, so a case's list can be passed straight from
    // the test parameters.
    explicit MemoryStream(QList<SiteRecord> records)
        : records_(std::move(records))
    {
        // Stable, so records with equal keys keep the order they were listed in; CompareSiteKeys
        // alone decides the order, as the merge will meet it.
        std::stable_sort(records_.begin(), records_.end(),
            [](const auto& a, const auto& b) { return CompareSiteKeys(a.Key, b.Key) < 0; });
    }
    // An empty list is at its end from the start, which is how the BilledStreamEmpty case reaches
    // the merge.
    bool Eof() const override { return at_ >= records_.size(); }
    // Valid only while Eof() is false; at() asserts on an index past the end.
    SiteRecord Current() const override { return records_.at(at_); }
    void Next() override { ++at_; }
    // Advances only past the records before the first one whose sector SameTrimmed matches the
    // zone; later records of other sectors are left in place, and a stream with no match ends at
    // Eof.
    void SkipToZone(const QString& zone) override
    {
        while (!Eof() && !SameTrimmed(Current().Sector, zone))
            Next();
    }

private:
    QList<SiteRecord> records_;
    // Index of the current record into records_; Next() moves it forward one at a time.
    qsizetype at_ = 0;
};

// Client names and known site ids held in memory, filled by each test from its records.
class MemoryMasters : public SiteMasters {
public:
    QMap<std::int32_t, QString> clients;
    QSet<std::int32_t> sites;
    // An unknown id gives nullopt, and the merge then names the client by its id, as in "Client
    // 7".
    std::optional<QString> ClientName(std::int32_t id) override
    {
        return clients.contains(id) ? std::optional(clients[id]) : std::nullopt;
    }
    bool SiteExists(std::int32_t id) override { return sites.contains(id); }
};

// A record of site `sitId` named `site` of client `clnId` named `client`.
SiteRecord rec(const char* client, int clnId, const char* site, int sitId, double qty,
    double amount, const char* sector = "NORTH")
{
    // The key is client name, client id, site name, site id; NORTH is the default sector, so cases
    // without a zone all share one sector.
    return { { QString::fromLatin1(client), clnId, QString::fromLatin1(site), sitId },
        QString::fromLatin1(sector), qty, amount };
}

struct MergeCase {
    const char* name;
    QList<SiteRecord> billed;
    QList<SiteRecord> paid;
    // Each row: "Client > " when it starts with a client line, the site, then hours billed, paid
    // and their variance, amounts billed, paid and their variance.
    QStringList rows;
    // Null means no zone: both skips are still called, and the totals count every record.
    const char* zone = nullptr;
};

QString number(double v)
{
    // Two decimals, so a variance of 0 - 5 is shown as "-5.00".
    return QString::number(v, 'f', 2);
}

QString describe(const SiteRow& r)
{
    // Hour and amount variances are billed minus paid, e.g. 8 billed and 5 paid gives "3.00".
    return (r.NewClient ? r.ClientName + QStringLiteral(" > ") : QString()) + r.SitName + u' '
        + QStringList{ number(r.HrsBilled), number(r.HrsPaid), number(r.HrsDiff()),
              number(r.AmtBilled), number(r.AmtPaid), number(r.AmtDiff()) }
              .join(u'/');
}

class SiteMergeTest : public ::testing::TestWithParam<MergeCase> { };

TEST_P(SiteMergeTest, MergesTheStreamsSiteBySite)
{
    const MergeCase& c = GetParam();
    // Names come from the masters, not the records: a non-empty record name registers "<name>
    // Ltd", and an empty one leaves the client or site unknown to the masters.
    MemoryMasters masters;
    for (const QList<SiteRecord>* list : { &c.billed, &c.paid })
        for (const SiteRecord& r : *list) {
            if (!r.Key.ClnName.isEmpty())
                masters.clients[r.Key.ClnId] = r.Key.ClnName + QStringLiteral(" Ltd");
            if (!r.Key.SitName.isEmpty())
                masters.sites.insert(r.Key.SitId);
        }
    // Each stream sorts its own copy, so the order in which a case lists its records does not
    // matter.
    MemoryStream billed(c.billed);
    MemoryStream paid(c.paid);
    const std::optional<QString> zone
        = c.zone ? std::optional(QString::fromLatin1(c.zone)) : std::nullopt;
    // Every case calls both skips, then Begin, then NextRow until Done, in this order.
    SiteMerge merge(billed, paid, masters, zone);
    merge.SkipBilledToZone();
    merge.SkipPaidToZone();
    merge.Begin();

    QStringList rows;
    while (!merge.Done())
        rows << describe(merge.NextRow());
    EXPECT_EQ(rows, c.rows);
    // NRec counts the rows produced, one per merged site.
    EXPECT_EQ(merge.NRec(), rows.size());

    // The report totals are the sums of the records of the zone, whatever the order.
    SiteTotals expected;
    // No zone accepts every record; otherwise the sectors are compared trimmed and without regard
    // to case, so " north " and "North" both count for NORTH.
    auto inZone = [&](const SiteRecord& r) {
        return !zone || r.Sector.trimmed().compare(zone->trimmed(), Qt::CaseInsensitive) == 0;
    };
    for (const SiteRecord& r : c.billed)
        if (inZone(r)) {
            expected.HrsBilled += r.Quantity;
            expected.AmtBilled += r.Amount;
        }
    for (const SiteRecord& r : c.paid)
        if (inZone(r)) {
            expected.HrsPaid += r.Quantity;
            expected.AmtPaid += r.Amount;
        }
    // Floating sums of the same numbers in a different order may differ in the last bits, hence
    // the near-equality checks.
    EXPECT_DOUBLE_EQ(merge.Totals().HrsBilled, expected.HrsBilled);
    EXPECT_DOUBLE_EQ(merge.Totals().HrsPaid, expected.HrsPaid);
    EXPECT_DOUBLE_EQ(merge.Totals().AmtBilled, expected.AmtBilled);
    EXPECT_DOUBLE_EQ(merge.Totals().AmtPaid, expected.AmtPaid);
}

// Worked example, SameSiteInBoth: site 11 billed 8 + 4 = 12 hours and 200 + 100 = 300, paid 10 and
// 150, so one row with variances 2.00 and 150.00; a row of the same client as the row before
// carries no client line, except after a stream has run out.
INSTANTIATE_TEST_SUITE_P(Streams, SiteMergeTest,
    ::testing::Values(
        MergeCase{ "SameSiteInBoth",
            { rec("Acme", 1, "Dock", 11, 8, 200), rec("Acme", 1, "Dock", 11, 4, 100) },
            { rec("Acme", 1, "Dock", 11, 10, 150) },
            { "Acme Ltd > Dock 12.00/10.00/2.00/300.00/150.00/150.00" } },
        MergeCase{ "PaidOnlySiteBetweenSharedOnes",
            { rec("Acme", 1, "Alpha", 11, 8, 200), rec("Acme", 1, "Gamma", 13, 2, 50) },
            { rec("Acme", 1, "Alpha", 11, 8, 120), rec("Acme", 1, "Beta", 12, 5, 75),
                rec("Acme", 1, "Gamma", 13, 2, 30) },
            { "Acme Ltd > Alpha 8.00/8.00/0.00/200.00/120.00/80.00",
                "Beta 0.00/5.00/-5.00/0.00/75.00/-75.00",
                "Gamma 2.00/2.00/0.00/50.00/30.00/20.00" } },
        MergeCase{ "FirstSitesDifferTheFirstRowHoldsOne", { rec("Acme", 1, "Beta", 12, 3, 90) },
            { rec("Acme", 1, "Alpha", 11, 4, 60), rec("Acme", 1, "Beta", 12, 3, 45) },
            { "Acme Ltd > Alpha 0.00/4.00/-4.00/0.00/60.00/-60.00",
                "Beta 3.00/3.00/0.00/90.00/45.00/45.00" } },
        MergeCase{ "AStreamRunsOutTheClientLineIsRepeated",
            { rec("Acme", 1, "Alpha", 11, 8, 200), rec("Acme", 1, "Beta", 12, 1, 25),
                rec("Bolt", 2, "Yard", 21, 6, 150) },
            { rec("Acme", 1, "Alpha", 11, 8, 120) },
            { "Acme Ltd > Alpha 8.00/8.00/0.00/200.00/120.00/80.00",
                "Acme Ltd > Beta 1.00/0.00/1.00/25.00/0.00/25.00",
                "Bolt Ltd > Yard 6.00/0.00/6.00/150.00/0.00/150.00" } },
        MergeCase{ "BilledOnlyAfterThePaidStreamMovesOn", { rec("Acme", 1, "Alpha", 11, 8, 200) },
            { rec("Bolt", 2, "Yard", 21, 6, 90) },
            { "Acme Ltd > Alpha 8.00/0.00/8.00/200.00/0.00/200.00",
                "Bolt Ltd > Yard 0.00/6.00/-6.00/0.00/90.00/-90.00" } },
        MergeCase{ "BilledStreamEmpty", {},
            { rec("Acme", 1, "Alpha", 11, 4, 60), rec("Bolt", 2, "Yard", 21, 6, 90),
                rec("Bolt", 2, "Yard", 21, 1, 15) },
            { "Acme Ltd > Alpha 0.00/4.00/-4.00/0.00/60.00/-60.00",
                "Bolt Ltd > Yard 0.00/7.00/-7.00/0.00/105.00/-105.00" } },
        MergeCase{ "ZoneSkipsOtherSectorsInBothStreams",
            { rec("Acme", 1, "Alpha", 11, 8, 200, "SOUTH"), rec("Acme", 1, "Beta", 12, 1, 25),
                rec("Acme", 1, "Gamma", 13, 2, 50, " north ") },
            { rec("Acme", 1, "Alpha", 11, 8, 120, "SOUTH"),
                rec("Acme", 1, "Gamma", 13, 2, 30, "North") },
            { "Acme Ltd > Beta 1.00/0.00/1.00/25.00/0.00/25.00",
                "Gamma 2.00/2.00/0.00/50.00/30.00/20.00" },
            "NORTH" },
        // Sorted without regard to case, the small letter first: each site once, both sides.
        MergeCase{ "NamesThatSortDifferentlyWithCase",
            { rec("acme", 1, "S1", 11, 8, 200), rec("Beta", 2, "S2", 21, 5, 100) },
            { rec("Beta", 2, "S2", 21, 5, 60) },
            { "acme Ltd > S1 8.00/0.00/8.00/200.00/0.00/200.00",
                "Beta Ltd > S2 5.00/5.00/0.00/100.00/60.00/40.00" } },
        MergeCase{ "TwoClientsOfOneName",
            { rec("ACME", 1, "Gate", 11, 8, 200), rec("ACME", 2, "Gate", 21, 5, 100),
                rec("ACME", 1, "Gate", 11, 1, 25) },
            { rec("ACME", 2, "Gate", 21, 5, 60), rec("ACME", 1, "Gate", 11, 9, 135) },
            { "ACME Ltd > Gate 9.00/9.00/0.00/225.00/135.00/90.00",
                "ACME Ltd > Gate 5.00/5.00/0.00/100.00/60.00/40.00" } },
        MergeCase{ "TwoSitesOfOneName",
            { rec("Acme", 1, "Gate", 12, 8, 200), rec("Acme", 1, "Gate", 11, 5, 100),
                rec("Acme", 1, "Gate", 12, 1, 25) },
            { rec("Acme", 1, "Gate", 11, 5, 60), rec("Acme", 1, "Gate", 12, 9, 135) },
            { "Acme Ltd > Gate 5.00/5.00/0.00/100.00/60.00/40.00",
                "Gate 9.00/9.00/0.00/225.00/135.00/90.00" } },
        MergeCase{ "MissingClientAndSiteAreNamedByTheirIds",
            { rec("", 7, "", 77, 2, 40), rec("Acme", 1, "Dock", 11, 1, 10) },
            { rec("", 7, "", 77, 2, 30) },
            { "Client 7 > Site 77 2.00/2.00/0.00/40.00/30.00/10.00",
                "Acme Ltd > Dock 1.00/0.00/1.00/10.00/0.00/10.00" } }),
    [](const auto& info) { return std::string(info.param.name); });

// The debug columns show each stream's look-ahead site as the row began.
TEST(SiteMerge, RowsCarryTheLookAheadSites)
{
    // Empty masters: neither the client nor the site is known, but only the ids are checked here.
    MemoryMasters masters;
    MemoryStream billed({ rec("Acme", 1, "Beta", 12, 3, 90) });
    MemoryStream paid({ rec("Acme", 1, "Alpha", 11, 4, 60), rec("Acme", 1, "Beta", 12, 3, 45) });
    // Built without a zone and started without any skip.
    SiteMerge merge(billed, paid, masters);
    merge.Begin();
    QStringList lookAheads;
    while (!merge.Done()) {
        const SiteRow row = merge.NextRow();
        // Each row records which site each stream was on when the row began.
        lookAheads << QStringLiteral("%1/%2").arg(row.BillSitID).arg(row.PaySitID);
    }
    // The paid stream's Alpha (11) comes first, while billed still looks ahead at Beta (12),
    // giving "12/11"; then both streams stand on Beta, giving "12/12".
    EXPECT_EQ(lookAheads, (QStringList{ "12/11", "12/12" }));
}

} // namespace
