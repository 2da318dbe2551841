#include "programs/variance_report/site_merge.h"

#include "foundation/routines/string_routines.h"

namespace {

template <typename T> int sign(T a, T b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

std::int32_t siteOf(const std::optional<SiteKey>& key)
{
    return key ? key->SitId : -1;
}

} // namespace

int CompareSiteKeys(const SiteKey& a, const SiteKey& b)
{
    if (const int c = CompareText(a.ClnName, b.ClnName))
        return c;
    if (const int c = sign(a.ClnId, b.ClnId))
        return c;
    if (const int c = CompareText(a.SitName, b.SitName))
        return c;
    return sign(a.SitId, b.SitId);
}

SiteMerge::SiteMerge(
    SiteStream& billed, SiteStream& paid, SiteMasters& masters, std::optional<QString> zone)
    : billed_(billed)
    , paid_(paid)
    , masters_(masters)
    , zone_(std::move(zone))
{
}

void SiteMerge::SkipToZone(SiteStream& stream) const
{
    if (zone_)
        stream.SkipToZone(*zone_);
}

void SiteMerge::SkipBilledToZone()
{
    SkipToZone(billed_);
}

void SiteMerge::SkipPaidToZone()
{
    SkipToZone(paid_);
}

void SiteMerge::Begin()
{
    // When the first records belong to different sites, the first row holds only the one that
    // comes first.
    if (billed_.Eof() || paid_.Eof())
        return;
    const SiteKey bill = billed_.Current().Key;
    const SiteKey pay = paid_.Current().Key;
    if (CompareSiteKeys(bill, pay) == 0)
        return;
    billKey_ = bill;
    payKey_ = pay;
    ResolveSiteOrder();
}

SiteRow SiteMerge::NextRow()
{
    SiteRow row;
    row.BillSitID = siteOf(billKey_);
    row.PaySitID = siteOf(payKey_);
    // The row's client is that of the stream that supplies it, the billed one when both do.
    const bool billedWaits = IsEmptySite_ && IsBillSkipped_;
    const bool billedSupplies = !billed_.Eof() && !billedWaits;
    row.ClnId = (billedSupplies ? billed_ : paid_).Current().Key.ClnId;
    if (!PrevClnID_ || row.ClnId != *PrevClnID_) {
        row.NewClient = true;
        PrevClnID_ = row.ClnId;
        // A client missing from the masters is named by its id, never by another client's name.
        row.ClientName = masters_.ClientName(row.ClnId).value_or(
            QStringLiteral("Client ") + QString::number(row.ClnId));
    }

    AccumulateSite(row);

    if (billKey_ && payKey_ && CompareSiteKeys(*billKey_, *payKey_) != 0)
        ResolveSiteOrder();
    else
        IsEmptySite_ = false;
    totals_.HrsBilled += row.HrsBilled;
    totals_.HrsPaid += row.HrsPaid;
    totals_.AmtBilled += row.AmtBilled;
    totals_.AmtPaid += row.AmtPaid;
    ++NRec_;
    return row;
}

void SiteMerge::AccumulateSite(SiteRow& row)
{
    // With IsEmptySite_ exactly one stream waits.
    bool billedDone = IsEmptySite_ && IsBillSkipped_;
    bool paidDone = IsEmptySite_ && !IsBillSkipped_;
    do {
        billedDone = billedDone || billed_.Eof();
        paidDone = paidDone || paid_.Eof();
        SiteRecord bill, pay;
        if (!billedDone) {
            bill = billed_.Current();
            // The stream has reached its next site: that is its new look-ahead.
            if (billKey_ && CompareSiteKeys(bill.Key, *billKey_) != 0) {
                billedDone = true;
                billKey_ = bill.Key;
            }
        }
        if (!paidDone) {
            pay = paid_.Current();
            if (payKey_ && CompareSiteKeys(pay.Key, *payKey_) != 0) {
                paidDone = true;
                payKey_ = pay.Key;
            }
        }
        if (!billedDone)
            AddBilledRecord(bill, row);
        if (!paidDone)
            AddPaidRecord(pay, row);
    } while (!(billedDone && paidDone));
}

void SiteMerge::ResolveSiteOrder()
{
    IsEmptySite_ = !billed_.Eof() && !paid_.Eof();
    if (billed_.Eof() || paid_.Eof()) {
        // A stream has run out: the other goes on alone, and its next row starts with a client
        // line even for the same client.
        (billed_.Eof() ? billKey_ : payKey_).reset();
        PrevClnID_.reset();
        return;
    }
    // The smaller key goes first; on equal keys both go together (never reached here).
    IsBillSkipped_ = CompareSiteKeys(*billKey_, *payKey_) > 0;
}

QString SiteMerge::SiteName(const SiteKey& key)
{
    // A site missing from the masters has no name in the records: it is named by its id.
    if (!key.SitName.trimmed().isEmpty() || masters_.SiteExists(key.SitId))
        return key.SitName;
    return QStringLiteral("Site ") + QString::number(key.SitId);
}

void SiteMerge::AddBilledRecord(const SiteRecord& record, SiteRow& row)
{
    billKey_ = record.Key;
    row.SitName = SiteName(record.Key);
    row.HrsBilled += record.Quantity;
    row.AmtBilled += record.Amount;
    billed_.Next();
    SkipBilledToZone();
}

void SiteMerge::AddPaidRecord(const SiteRecord& record, SiteRow& row)
{
    payKey_ = record.Key;
    row.SitName = SiteName(record.Key);
    row.HrsPaid += record.Quantity;
    row.AmtPaid += record.Amount;
    paid_.Next();
    SkipPaidToZone();
}
