/*
 * Prepares one report run. It selects the records, loads the client and site directory, and sorts
 * the billed and paid tables into temporary indexes. It wraps each index as a SiteStream, builds
 * the SiteMerge over the two streams, and lends that merge to the report. Prepare must return true
 * before the report prints. The run owns the merge, and the destructor clears report_.Merge so the
 * report cannot keep it after the run is gone.
 */
#include "programs/variance_report/variance_run.h"

#include "foundation/routines/string_routines.h"
#include "platform/table/field.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "programs/variance_report/mabrenn_dm.h"
#include "programs/variance_report/site_directory.h"
#include "programs/variance_report/site_merge.h"
#include "programs/variance_report/site_rank_sort_source.h"
#include "programs/variance_report/variance_report.h"
#include "programs/variance_report/variance_selection.h"
#include "report_engine/report_program/report_messages.h"
#include "report_engine/sorting/temp_db_index.h"

namespace {

// A sorted temporary index as a stream of source records, read from its keys alone (client and
// site ids, hours and amount; the names and the sector from the directory): the table is not put
// on each record.
class IndexSiteStream final : public SiteStream {
public:
    // The field positions are looked up once, so the index must already be built with these fields
    // among its keys. amountField picks the amount: "Total" for billed, "PayAmount" for paid.
    IndexSiteStream(TzTempDbIndex& index, const SiteDirectory& directory, const char* amountField)
        : index_(index)
        , directory_(directory)
        , clnId_(position(index, "ClnId"))
        , sitId_(position(index, "SitId"))
        , quantity_(position(index, "Quantity"))
        , amount_(position(index, amountField))
    {
    }
    bool Eof() const override { return index_.Eof(); }
    // Ids, quantity and amount come from the current key. The client name, site name and sector
    // come from the directory by id.
    SiteRecord Current() const override
    {
        const std::int32_t clnId = value(clnId_).toInt();
        const std::int32_t sitId = value(sitId_).toInt();
        const SiteDirectory::Entry& site = directory_.Site(sitId);
        return { { directory_.Client(clnId).Name, clnId, site.Name, sitId }, site.Sector,
            value(quantity_).toDouble(), value(amount_).toDouble() };
    }
    void Next() override { index_.NextRaw(); }
    // A current record already in the zone stays put. Otherwise it steps with NextRaw until
    // SameTrimmed matches or the index ends.
    void SkipToZone(const QString& zone) override
    {
        while (!Eof() && !SameTrimmed(directory_.Site(value(sitId_).toInt()).Sector, zone))
            Next();
    }

private:
    static qint32 position(const TzTempDbIndex& index, const char* name)
    {
        return index.IndexedFields().IndexByFieldName(QString::fromLatin1(name));
    }
    // Reads one key value at the current index position, by its place among the indexed fields.
    QVariant value(qint32 field) const
    {
        QVariant v;
        index_.GetSortedFieldValue(v, field);
        return v;
    }

    TzTempDbIndex& index_;
    const SiteDirectory& directory_;
    const qint32 clnId_;
    const qint32 sitId_;
    const qint32 quantity_;
    const qint32 amount_;
};

// The client and site masters of the data module, searched by id.
class TableSiteMasters final : public SiteMasters {
public:
    explicit TableSiteMasters(TMabrenn_Dm& dm)
        : dm_(dm)
    {
    }
    // findKey positions ClnMast on the client before Name is read. An unknown client gives no name
    // at all, rather than an empty one.
    std::optional<QString> ClientName(std::int32_t clnId) override
    {
        if (!dm_.ClnMast->findKey({ clnId }))
            return std::nullopt;
        return dm_.ClnMast->fieldByName(QStringLiteral("Name"))->asString();
    }
    bool SiteExists(std::int32_t sitId) override { return dm_.SitMastLu->findKey({ sitId }); }

private:
    TMabrenn_Dm& dm_;
};

} // namespace

VarianceRun::VarianceRun(
    TMabrenn_Dm& dm, const VarianceSelection& selection, VarianceReport& report)
    : dm_(dm)
    , selection_(selection)
    , report_(report)
{
}

VarianceRun::~VarianceRun()
{
    // Cleared while merge_ still exists, so the report never holds a pointer to a destroyed merge.
    report_.Merge = nullptr;
}

bool VarianceRun::Prepare(const QString& tempPath)
{
    // Made once and kept for the life of the run, even if Prepare is called again.
    if (!snapshot_)
        snapshot_ = std::make_unique<ReadSnapshotScope>(dm_.BllDetl->database());
    if (!selection_.SelectRecords(dm_))
        return false;
    const VarianceCriteria& c = selection_.Criteria;
    Table& bllDetl = *dm_.BllDetl;
    Table& prlMast = *dm_.PrlMast;
    masters_ = std::make_unique<TableSiteMasters>(dm_);
    directory_ = std::make_unique<SiteDirectory>();
    const auto lookupSize = [&bllDetl](const char* name) {
        return bllDetl.fieldByName(QString::fromLatin1(name))->size();
    };
    // Loaded with the sizes of BllDetl's ClnName, SitName and Sector fields.
    directory_->Load(*dm_.ClnMast, *dm_.SitMastLu,
        { lookupSize("ClnName"), lookupSize("SitName"), lookupSize("Sector") });
    // Both sources and both streams share the one directory, which lives as long as the run.
    billedSource_ = std::make_unique<SiteRankSortSource>(bllDetl, *directory_);
    paidSource_ = std::make_unique<SiteRankSortSource>(prlMast, *directory_);

    // An empty table is never given First: its index stays at its end from the sort.
    TempBilledIndex_ = std::make_unique<TzTempDbIndex>();
    if (!selection_.BuildBilledSort(*TempBilledIndex_, *billedSource_, tempPath))
        return false;
    if (!bllDetl.isEmpty())
        TempBilledIndex_->First();
    TempPaidIndex_ = std::make_unique<TzTempDbIndex>();
    if (!selection_.BuildPaidSort(*TempPaidIndex_, *paidSource_, tempPath))
        return false;
    if (!prlMast.isEmpty())
        TempPaidIndex_->First();

    // The streams read the keys by the sort fields' places, known once the sorts are built.
    billed_ = std::make_unique<IndexSiteStream>(*TempBilledIndex_, *directory_, "Total");
    paid_ = std::make_unique<IndexSiteStream>(*TempPaidIndex_, *directory_, "PayAmount");
    // With a zone chosen, the two skips place each stream on its first record of that zone, as
    // SiteMerge requires before Begin.
    merge_ = std::make_unique<SiteMerge>(
        *billed_, *paid_, *masters_, c.AllZones ? std::nullopt : std::optional(c.ZonCodeLb));
    merge_->SkipBilledToZone();
    merge_->SkipPaidToZone();
    // Both streams are at their end, so no record passed the selection and the zone. The user is
    // told, and report_.Merge stays null.
    if (merge_->Done()) {
        ShowReportInfo(QStringLiteral("No records to print"));
        return false;
    }
    // The report calls Begin later, in its ReportBefore event.
    report_.Merge = merge_.get();
    return true;
}
