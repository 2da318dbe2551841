#include "programs/variance_report/variance_run.h"

#include "platform/table/field.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "programs/variance_report/mabrenn_dm.h"
#include "programs/variance_report/site_merge.h"
#include "programs/variance_report/variance_report.h"
#include "programs/variance_report/variance_selection.h"
#include "report_engine/report_program/report_messages.h"
#include "report_engine/report_program/zone_skip.h"
#include "report_engine/sorting/temp_db_index.h"

namespace {

// A sorted temporary index as a stream of source records: the table stands on the index's
// current record.
class IndexSiteStream final : public SiteStream {
public:
    IndexSiteStream(TzTempDbIndex& index, const Table& table, const char* amountField)
        : index_(index)
        , clnName_(field(table, "ClnName"))
        , clnId_(field(table, "ClnId"))
        , sitName_(field(table, "SitName"))
        , sitId_(field(table, "SitId"))
        , sector_(field(table, "Sector"))
        , quantity_(field(table, "Quantity"))
        , amount_(field(table, amountField))
    {
    }
    bool Eof() const override { return index_.Eof(); }
    SiteRecord Current() const override
    {
        return { { clnName_.asString(), clnId_.asInteger(), sitName_.asString(),
                     sitId_.asInteger() },
            sector_.asString(), quantity_.asFloat(), amount_.asFloat() };
    }
    void Next() override { index_.Next(); }
    void SkipToZone(const QString& zone) override { ::SkipToZone(index_, sector_, zone); }

private:
    static const Field& field(const Table& table, const char* name)
    {
        return *table.fieldByName(QString::fromLatin1(name));
    }

    TzTempDbIndex& index_;
    const Field& clnName_;
    const Field& clnId_;
    const Field& sitName_;
    const Field& sitId_;
    const Field& sector_;
    const Field& quantity_;
    const Field& amount_;
};

// The client and site masters of the data module, searched by id.
class TableSiteMasters final : public SiteMasters {
public:
    explicit TableSiteMasters(TMabrenn_Dm& dm)
        : dm_(dm)
    {
    }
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
    report_.Merge = nullptr;
}

bool VarianceRun::Prepare(const QString& tempPath)
{
    if (!snapshot_)
        snapshot_ = std::make_unique<ReadSnapshotScope>(dm_.BllDetl->database());
    if (!selection_.SelectRecords(dm_))
        return false;
    const VarianceCriteria& c = selection_.Criteria;
    Table& bllDetl = *dm_.BllDetl;
    Table& prlMast = *dm_.PrlMast;
    masters_ = std::make_unique<TableSiteMasters>(dm_);

    TempBilledIndex_ = std::make_unique<TzTempDbIndex>();
    if (!selection_.BuildBilledSort(*TempBilledIndex_, bllDetl, tempPath))
        return false;
    billed_ = std::make_unique<IndexSiteStream>(*TempBilledIndex_, bllDetl, "Total");
    TempPaidIndex_ = std::make_unique<TzTempDbIndex>();
    paid_ = std::make_unique<IndexSiteStream>(*TempPaidIndex_, prlMast, "PayAmount");
    merge_ = std::make_unique<SiteMerge>(
        *billed_, *paid_, *masters_, c.AllZones ? std::nullopt : std::optional(c.ZonCodeLb));
    // An empty table is never given First: its index stays at its end from the sort.
    if (!bllDetl.isEmpty())
        TempBilledIndex_->First();
    merge_->SkipBilledToZone();

    if (!selection_.BuildPaidSort(*TempPaidIndex_, prlMast, tempPath))
        return false;
    if (!prlMast.isEmpty())
        TempPaidIndex_->First();
    merge_->SkipPaidToZone();
    if (merge_->Done()) {
        ShowReportInfo(QStringLiteral("No records to print"));
        return false;
    }
    report_.Merge = merge_.get();
    return true;
}
