#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The key both streams of the variance report are sorted by: client name, client id, site name
// and site id. Names are compared as the sort compares them (CompareText: ASCII letters without
// regard to case), ids as numbers, so the merge walks the streams in the order they were sorted.
struct SiteKey {
    QString ClnName;
    std::int32_t ClnId = 0;
    QString SitName;
    std::int32_t SitId = 0;
};

// -1, 0 or 1.
int CompareSiteKeys(const SiteKey& a, const SiteKey& b);

// One source record of a stream: its key, its site's sector and its hours and amount (billed
// hours and total, or paid hours and pay amount).
struct SiteRecord {
    SiteKey Key;
    QString Sector;
    double Quantity = 0;
    double Amount = 0;
};

// A stream of source records sorted by SiteKey. The temporary indexes of a run adapt to it; tests
// use records in memory.
class SiteStream {
public:
    virtual ~SiteStream() = default;
    virtual bool Eof() const = 0;
    // The current record; only while not Eof.
    virtual SiteRecord Current() const = 0;
    virtual void Next() = 0;
    // Moves on to the first record, from the current one, whose site's sector is the zone
    // (trimmed, ASCII case ignored), or to the end.
    virtual void SkipToZone(const QString& zone) = 0;
};

// What the merge looks up in the masters: a client's name for its client line, and whether a
// site with no name in the records exists at all.
class SiteMasters {
public:
    virtual ~SiteMasters() = default;
    virtual std::optional<QString> ClientName(std::int32_t clnId) = 0;
    virtual bool SiteExists(std::int32_t sitId) = 0;
};

// One printed row: a site with its billed and paid sums, after a client line when NewClient.
struct SiteRow {
    bool NewClient = false;
    std::int32_t ClnId = 0;
    QString ClientName;
    QString SitName;
    // The streams' look-ahead sites when the row began (-1: none), shown in debug mode.
    std::int32_t BillSitID = -1;
    std::int32_t PaySitID = -1;
    double HrsBilled = 0;
    double HrsPaid = 0;
    double AmtBilled = 0;
    double AmtPaid = 0;

    double HrsDiff() const { return HrsBilled - HrsPaid; }
    double AmtDiff() const { return AmtBilled - AmtPaid; }
};

// The report totals: the sums of every row.
struct SiteTotals {
    double HrsBilled = 0;
    double HrsPaid = 0;
    double AmtBilled = 0;
    double AmtPaid = 0;
};

// Merges the billed and the paid stream site by site. Each row takes the records of one site key
// from each stream whose current record has it; when the two current keys differ, the smaller one
// goes alone and the other stream waits. A client line starts each client, and the row after a
// stream has run out starts with one again, even for the same client.
//
// With a zone chosen, records whose site's sector is not that zone (trimmed, ASCII case ignored)
// are skipped in both streams; the caller skips to the first such record before Begin.
class SiteMerge {
public:
    SiteMerge(SiteStream& billed, SiteStream& paid, SiteMasters& masters,
        std::optional<QString> zone = std::nullopt);

    // Skips a stream to its next record of the chosen zone (nothing without a zone).
    void SkipBilledToZone();
    void SkipPaidToZone();

    // Starts the merge on the streams' current records.
    void Begin();
    // Both streams have run out: no more rows.
    bool Done() const { return billed_.Eof() && paid_.Eof(); }
    // The next row; only while not Done.
    SiteRow NextRow();

    // Rows made so far, and their sums.
    std::int32_t NRec() const { return NRec_; }
    const SiteTotals& Totals() const { return totals_; }

private:
    void AccumulateSite(SiteRow& row);
    void ResolveSiteOrder();
    void AddBilledRecord(const SiteRecord& record, SiteRow& row);
    void AddPaidRecord(const SiteRecord& record, SiteRow& row);
    void SkipToZone(SiteStream& stream) const;
    QString SiteName(const SiteKey& key);

    SiteStream& billed_;
    SiteStream& paid_;
    SiteMasters& masters_;
    std::optional<QString> zone_;

    // Each stream's look-ahead site: the key of its current record, or of its last consumed one
    // once it has run out; none before its first record is consumed.
    std::optional<SiteKey> billKey_;
    std::optional<SiteKey> payKey_;
    // The look-ahead keys differ and both streams have records: the next row takes one of them,
    // the paid stream's when IsBillSkipped_, else the billed stream's.
    bool IsEmptySite_ = false;
    bool IsBillSkipped_ = false;
    // The client of the last client line; none forces a client line.
    std::optional<std::int32_t> PrevClnID_;
    std::int32_t NRec_ = 0;
    SiteTotals totals_;
};
