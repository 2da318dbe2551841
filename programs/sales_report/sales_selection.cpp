/*
 * Turns one criteria snapshot into what the run reads by. ReadRanges must come first: it derives
 * the status letter, the whole-day date range and the invoice id range that ChooseIndex, Accepts
 * and AdjustmentSelected compare against. ChooseIndex picks one InvMast index and key range by a
 * fixed priority, and ApplyIndex installs them. Accepts then re-checks, per record, only what that
 * index name does not already bound. The sort builders and zone skips hand the same tables to the
 * temp index and the shared zone-skip routine.
 */
#include "programs/sales_report/sales_selection.h"

#include "foundation/routines/date_routines.h"
#include "foundation/routines/string_routines.h"
#include "platform/datetime/calendar.h"
#include "platform/datetime/date_time_format.h"
#include "platform/table/field.h"
#include "platform/table/table.h"
#include "report_engine/report_program/report_messages.h"
#include "report_engine/report_program/zone_skip.h"
#include "report_engine/sorting/temp_db_index.h"

#include <QDate>

#include <cmath>
#include <limits>

namespace {

const QString kBeginning = QStringLiteral("Beginning of File");
const QString kEnd = QStringLiteral("End of File");

std::int32_t intField(const Table& table, const char* name)
{
    return table.fieldByName(QString::fromLatin1(name))->asInteger();
}

QString textField(const Table& table, const char* name)
{
    return table.fieldByName(QString::fromLatin1(name))->asString();
}

// A restricted end must have a date: it has no whole-day part to report from otherwise.
bool restrictedDateEntered(bool openEnd, double date, const QString& fieldName)
{
    // An open end needs no date and short-circuits. Otherwise a value at or below the null date is
    // passed as a null QDate, so DateEntered judges it as blank.
    return openEnd || DateEntered(date <= NullDateValue() ? QDate() : toQDate(date), fieldName);
}

} // namespace

bool SalesSelection::ReadRanges()
{
    const SalesCriteria& c = Criteria;
    switch (c.Status) {
    case InvoiceStatus::Open:
        StatusLetter = QStringLiteral("O");
        StatusDesc = QStringLiteral("Open");
        break;
    case InvoiceStatus::Closed:
        StatusLetter = QStringLiteral("C");
        StatusDesc = QStringLiteral("Closed");
        break;
    case InvoiceStatus::All:
        StatusLetter.clear();
        StatusDesc = QStringLiteral("All");
        break;
    }
    if (!restrictedDateEntered(c.FromDtBof, c.StartDate, QStringLiteral("From Date"))
        || !restrictedDateEntered(c.ToDtEof, c.EndDate, QStringLiteral("To Date")))
        return false;
    // Truncating drops the time of day, so both ends are whole days; for example a start of
    // 45000.75 becomes 45000. An open start becomes 0 and an open end MaxDate.
    FromDt = c.FromDtBof ? 0.0 : std::trunc(c.StartDate);
    FromDtDesc = c.FromDtBof ? kBeginning : formatDateTime(QStringLiteral("ddmmmyyyy"), FromDt);
    ToDt = c.ToDtEof ? MaxDate() : std::trunc(c.EndDate);
    ToDtDesc = c.ToDtEof ? kEnd : formatDateTime(QStringLiteral("ddmmmyyyy"), ToDt);
    // Checked only once both ends are resolved, so an open end takes part as 0 or MaxDate.
    if (FromDt > ToDt) {
        ShowReportInfo(QStringLiteral("From Date cannot be Greater Than To Date"));
        return false;
    }
    FromInvoiceID = c.FromIdBof ? 0 : c.FromId;
    FromIdDesc = c.FromIdBof ? kBeginning : QString::number(c.FromId);
    ToInvoiceID = c.ToIdEof ? std::numeric_limits<std::int32_t>::max() : c.ToId;
    ToIdDesc = c.ToIdEof ? kEnd : QString::number(c.ToId);
    return true;
}

SalesSelection::IndexChoice SalesSelection::ChooseIndex() const
{
    const SalesCriteria& c = Criteria;
    // The jurisdiction sort reorders the invoices itself, so it reads index "0" without a range
    // and leaves every restriction to Accepts. Example: a date range with status Open skips this
    // rule and takes rule 2, index "11" from {"O", FromDt} to {"O", ToDt}.
    if (c.SortByJurisdiction)
        return { 1, QStringLiteral("0"), {}, {} };
    if (c.DateRestricted() && c.StatusChosen())
        return { 2, QStringLiteral("11"), { StatusLetter, FromDt }, { StatusLetter, ToDt } };
    if (c.DateRestricted())
        return { 3, QStringLiteral("1"), { FromDt }, { ToDt } };
    if (c.NumberRestricted())
        return { 4, QStringLiteral("0"), { FromInvoiceID }, { ToInvoiceID } };
    if (!c.AllSites)
        return { 5, QStringLiteral("3"), { c.SiteID }, { c.SiteID } };
    if (!c.AllClients)
        return { 6, QStringLiteral("2"), { c.ClientID }, { c.ClientID } };
    if (!c.StatusChosen())
        return { 7, QStringLiteral("1"), {}, {} };
    // Only a chosen status is left, so index "11" spans that status over every date.
    return { 8, QStringLiteral("11"), { StatusLetter, MinDate() }, { StatusLetter, MaxDate() } };
}

void SalesSelection::ApplyIndex(Table& invMast) const
{
    // The old range is cancelled before the new index is named, so no bound of a previous choice
    // carries over.
    invMast.setIndexFieldNames(QStringLiteral("InvDate"));
    invMast.cancelRange();
    const IndexChoice choice = ChooseIndex();
    invMast.setIndexName(choice.IndexName);
    // Rules 1 and 7 give empty bounds: the table then stays unranged.
    if (!choice.From.isEmpty())
        invMast.setRange(choice.From, choice.To);
}

bool SalesSelection::Accepts(const Table& invMast) const
{
    const SalesCriteria& c = Criteria;
    const QString& index = invMast.indexName();
    // Index "1" carries a date range only under rule 3. Rule 7 also names "1" but only when no
    // date is restricted, so the skip never lets an unchecked date through.
    if (c.DateRestricted() && index != QLatin1String("1")) {
        const double date
            = std::trunc(invMast.fieldByName(QStringLiteral("InvDate"))->asDateTime());
        if (date < FromDt || date > ToDt)
            return false;
    }
    // Index "0" is ranged by id only under rule 4. Rule 1 names "0" too but without a range, hence
    // the extra SortByJurisdiction test.
    if (c.NumberRestricted() && (index != QLatin1String("0") || c.SortByJurisdiction)) {
        const std::int32_t id = intField(invMast, "InvId");
        if (id < FromInvoiceID || id > ToInvoiceID)
            return false;
    }
    if (!c.AllSites && index != QLatin1String("3") && intField(invMast, "SitId") != c.SiteID)
        return false;
    // With a site chosen the client is not compared here.
    if (!c.AllClients && c.AllSites && index != QLatin1String("2")
        && intField(invMast, "ClnId") != c.ClientID)
        return false;
    if (c.StatusChosen() && index != QLatin1String("11")
        && textField(invMast, "Status") != StatusLetter)
        return false;
    // No index covers branch or jurisdiction, so these are always checked when restricted.
    // Jurisdictions are compared trimmed.
    if (!c.AllBranches && intField(invMast, "BrnId") != c.BranchID)
        return false;
    if (!c.AllJurisdictions && !SameTrimmed(c.Jurisdiction, textField(invMast, "TaxJurisdiction1")))
        return false;
    return true;
}

bool SalesSelection::BuildJurisdictionSort(
    TzTempDbIndex& index, Table& invMast, const QString& tempPath) const
{
    index.UseTtbTable(&invMast, QStringLiteral("0"), QStringLiteral("InvID"),
        QStringLiteral("Invoice Jurisdiction Sort"), tempPath);
    index.SortByCI(QStringLiteral("TaxJurisdiction1;InvDate;InvID;InvID"));
    return index.Sort(true);
}

bool SalesSelection::BuildAdjustmentSort(
    TzTempDbIndex& index, Table& invAdjt, const QString& tempPath) const
{
    index.UseTtbTable(&invAdjt, QStringLiteral("0"), QStringLiteral("InvAdjtID"),
        QStringLiteral("Invoice Adjt Jurisdiction Sort"), tempPath);
    // Jurisdiction first matches the adjustments section, which closes a group whenever the
    // trimmed TaxJurisdiction1 changes.
    index.SortByCI(Criteria.SortByJurisdiction
            ? QStringLiteral("TaxJurisdiction1;InvID;AdjustmentDate;InvAdjtID")
            : QStringLiteral("InvID;AdjustmentDate;InvAdjtID"));
    return index.Sort(true);
}

void SalesSelection::SkipToZone(Table& invMast) const
{
    ::SkipToZone(invMast, *invMast.fieldByName(QStringLiteral("Sector")), Criteria.ZoneCode);
}

void SalesSelection::SkipSortedToZone(TzTempDbIndex& index, const Table& invMast) const
{
    ::SkipToZone(index, *invMast.fieldByName(QStringLiteral("Sector")), Criteria.ZoneCode);
}

bool SalesSelection::AdjustmentSelected(const Table& invAdjt) const
{
    const SalesCriteria& c = Criteria;
    const std::int32_t invId = intField(invAdjt, "InvID");
    // Uses the open-end flags rather than the range values. The adjustment's date is not tested
    // here; the report bounds InvAdjt's range by date before sorting.
    if (!c.FromIdBof && invId < FromInvoiceID)
        return false;
    if (!c.ToIdEof && invId > ToInvoiceID)
        return false;
    if (c.StatusChosen() && !SameTrimmed(textField(invAdjt, "Status"), StatusLetter))
        return false;
    if (!c.AllJurisdictions && !SameTrimmed(textField(invAdjt, "TaxJurisdiction1"), c.Jurisdiction))
        return false;
    // Site is tested only inside a chosen client; with all clients a chosen site does not restrict
    // adjustments.
    if (!c.AllClients) {
        if (intField(invAdjt, "ClnID") != c.ClientID)
            return false;
        if (!c.AllSites && intField(invAdjt, "SitID") != c.SiteID)
            return false;
    }
    if (!c.AllZones && !SameTrimmed(textField(invAdjt, "Sector"), c.ZoneCode))
        return false;
    // The last test gives the result directly: a chosen branch must match exactly.
    if (!c.AllBranches)
        return intField(invAdjt, "BrnID") == c.BranchID;
    return true;
}
