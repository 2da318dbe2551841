/*
 * Chooses the billing and payroll records for the variance report and sorts them by client and
 * site. SelectRecords sets date-led key ranges on BllDetl and PrlMast from Criteria and leaves
 * both tables on their first record. Accepts then narrows single records by branch, client and
 * site, reading only the fields AcceptsFields names. The two Build...Sort methods hand a table to
 * a temporary index and sort its records on client and site rank keys.
 */
#include "programs/variance_report/variance_selection.h"

#include "platform/table/field.h"
#include "platform/table/table.h"
#include "programs/variance_report/mabrenn_dm.h"
#include "report_engine/report_program/report_messages.h"
#include "report_engine/sorting/temp_db_index.h"

#include <limits>

namespace {

// The upper bound of an open key part: an "all" choice spans 0 up to this value.
constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();

// Reads the named field of the table's current record as an integer.
std::int32_t intField(const Table& table, const char* name)
{
    return table.fieldByName(QString::fromLatin1(name))->asInteger();
}

} // namespace

bool VarianceSelection::Accepts(const Table& record) const
{
    // Each test applies only while its "all" flag is off, and the first mismatch rejects the
    // record, so a record of branch 3 under branch 2 is rejected before its client is read.
    if (!Criteria.AllBranches && intField(record, "BrnId") != Criteria.BrnId)
        return false;
    if (!Criteria.AllClients && intField(record, "ClnId") != Criteria.ClnId)
        return false;
    if (!Criteria.AllSites && intField(record, "SitId") != Criteria.SitId)
        return false;
    return true;
}

// Must name every field Accepts reads, in the same spelling.
QString VarianceSelection::AcceptsFields()
{
    return QStringLiteral("BrnId;ClnId;SitId");
}

bool VarianceSelection::SelectRecords(TMabrenn_Dm& dm) const
{
    const VarianceCriteria& c = Criteria;
    Table& billed = *dm.BllDetl;
    Table& paid = *dm.PrlMast;
    // Drops the ranges of any earlier call before the indexes and new bounds are set.
    billed.cancelRange();
    paid.cancelRange();
    // All clients gives the client part 0 to kMaxInt; one client puts its id at both ends, so
    // client 42 gives 42 to 42. Sites follow the same rule.
    const std::int32_t clnLow = c.AllClients ? 0 : c.ClnId;
    const std::int32_t clnHigh = c.AllClients ? kMaxInt : c.ClnId;
    const std::int32_t sitLow = c.AllSites ? 0 : c.SitId;
    const std::int32_t sitHigh = c.AllSites ? kMaxInt : c.SitId;
    billed.setIndexName(QStringLiteral("7"));
    paid.setIndexName(QStringLiteral("13"));
    // Key ranges compare left to right: the client and site bounds only narrow the first and
    // last day; the record filter does the rest.
    billed.setRange({ c.StartDate, clnLow, sitLow, 0 }, { c.EndDate, clnHigh, sitHigh, kMaxInt });
    // Only the dates come from the criteria here; the other key parts have fixed bounds, so client
    // and site are left to the record filter.
    paid.setRange({ c.StartDate, 0, 0, 0, 0.0 }, { c.EndDate, kMaxInt, kMaxInt, 32767, 99999.99 });
    billed.refresh();
    paid.refresh();
    // Stops only when both tables are empty; one empty side still lets the run go on with the
    // other.
    if (billed.isEmpty() && paid.isEmpty()) {
        ShowReportInfo(QStringLiteral("No records to print"));
        return false;
    }
    billed.first();
    paid.first();
    return true;
}

bool VarianceSelection::BuildBilledSort(
    TzTempDbIndex& index, SortTable& bllDetl, const QString& tempPath) const
{
    index.UseTtbTable(&bllDetl, QStringLiteral("0"), QStringLiteral("BllDtlId"),
        QStringLiteral("Cln/Sit Sort"), tempPath);
    index.SortByCI(QStringLiteral("ClnNameRank;ClnId;SitNameRank;SitId;BllDtlId;Quantity;Total"));
    return index.Sort(true);
}

bool VarianceSelection::BuildPaidSort(
    TzTempDbIndex& index, SortTable& prlMast, const QString& tempPath) const
{
    // The same steps as the billed sort, over index "5" with PrlId as record id and PayAmount in
    // place of Total.
    index.UseTtbTable(&prlMast, QStringLiteral("5"), QStringLiteral("PrlId"),
        QStringLiteral("Cln/Sit Sort"), tempPath);
    index.SortByCI(QStringLiteral("ClnNameRank;ClnId;SitNameRank;SitId;PrlId;Quantity;PayAmount"));
    return index.Sort(true);
}
