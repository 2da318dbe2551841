/*
 * Chooses and orders the statement's invoices. PrepareRun clears any range, refreshes InvMast and
 * checks that the chosen client can be found. BuildInvoiceSort then feeds two ranges of InvMast
 * into the temporary index: the open range is sorted first and the closed range is appended.
 * Accepts acts as the table's record filter throughout; it applies the client, site and branch
 * criteria, and, only while the closed range is taken, a date test switched on by a scoped flag.
 * SkipToZone passes the Sector field and the zone code to the shared zone skip.
 */
#include "programs/statement_of_account/invoice_selection.h"

#include "foundation/routines/date_routines.h"
#include "platform/table/field.h"
#include "platform/table/table.h"
#include "report_engine/report_program/report_messages.h"
#include "report_engine/report_program/zone_skip.h"
#include "report_engine/sorting/temp_db_index.h"

#include <cmath>

namespace {

// Reads a field of the current record as an integer, looked up by its Latin-1 name.
std::int32_t intField(const Table& table, const char* name)
{
    return table.fieldByName(QString::fromLatin1(name))->asInteger();
}

// Clears the closed-range test however the sort ends.
struct ClosedRangeScope {
    bool& flag;
    explicit ClosedRangeScope(bool& f)
        : flag(f)
    {
        // Set on construction, so Accepts applies the date test from here on; the destructor
        // clears it on every return from the enclosing function.
        flag = true;
    }
    ~ClosedRangeScope() { flag = false; }
};

} // namespace

bool InvoiceSelection::Accepts(const Table& invMast) const
{
    // Each All flag that is off narrows the filter to one id: with AllClients false and ClientID
    // 12, an invoice of client 13 is rejected.
    if (!Criteria.AllClients && intField(invMast, "ClnId") != Criteria.ClientID)
        return false;
    if (!Criteria.AllSites && intField(invMast, "SitId") != Criteria.SiteID)
        return false;
    if (!Criteria.AllBranches && intField(invMast, "BrnId") != Criteria.BranchId)
        return false;
    // The invoice date is truncated, so the time of day does not count: InvDate 45000.75 against
    // DueCalcDt 45000 truncates to 45000, which is not greater, and the invoice is accepted.
    if (closedRangeOnly_
        && std::trunc(invMast.fieldByName(QStringLiteral("InvDate"))->asDateTime())
            > Criteria.DueCalcDt)
        return false;
    return true;
}

bool InvoiceSelection::PrepareRun(Table& invMast)
{
    // The filter starts without the date test, so the emptiness check below counts every invoice
    // that passes the client, site and branch tests.
    closedRangeOnly_ = false;
    invMast.cancelRange();
    invMast.refresh();
    invMast.first();
    // Only a message: the run goes on, and BuildInvoiceSort reports again if both ranges are
    // empty.
    if (invMast.isEmpty())
        ShowReportInfo(QStringLiteral("No records to print"));
    if (!Criteria.AllClients) {
        // Looks up the key made of "O" and the chosen client on the index named "5". This index
        // stays selected until BuildInvoiceSort sets its own.
        invMast.setIndexName(QStringLiteral("5"));
        if (!invMast.findKey({ QStringLiteral("O"), Criteria.ClientID })) {
            ShowReportInfo(QStringLiteral("Requested Client Id not found"));
            return false;
        }
    }
    return true;
}

bool InvoiceSelection::BuildInvoiceSort(
    TzTempDbIndex& index, Table& invMast, const QString& tempPath)
{
    // The temporary index is built over InvMast's index "0", with InvId as the key column, and
    // stored under tempPath.
    index.UseTtbTable(&invMast, QStringLiteral("0"), QStringLiteral("InvId"),
        QStringLiteral("Invoice Sort"), tempPath);
    // Ordering by client, then site, keeps each client's invoices together, which is what
    // MasterShell1GroupAfter relies on to close a block when the client or site changes.
    index.SortByCI(QStringLiteral("ClnId;SitId;InvDate;InvId"));

    invMast.cancelRange();
    invMast.setIndexName(QStringLiteral("11"));
    // Range A: keys from "O" with MinDate to "O" with the statement date, on the index named "11".
    invMast.setRange(
        { QStringLiteral("O"), MinDate() }, { QStringLiteral("O"), Criteria.DueCalcDt });
    // Tested after filtering. When range A is empty nothing is sorted here, and range B starts the
    // sort instead of being appended.
    const bool openEmpty = invMast.isEmpty();
    if (!openEmpty && !index.Sort(true))
        return false;

    // Switched on after range A has been sorted but before range B is tested, so closedEmpty
    // counts only closed invoices dated on or before the statement date.
    ClosedRangeScope closedOnly(closedRangeOnly_);
    invMast.cancelRange();
    invMast.setIndexName(QStringLiteral("10"));
    // Range B: keys from "C" with the statement date to "C" with MaxDate, on the index named "10".
    invMast.setRange(
        { QStringLiteral("C"), Criteria.DueCalcDt }, { QStringLiteral("C"), MaxDate() });
    const bool closedEmpty = invMast.isEmpty();
    if (openEmpty && closedEmpty) {
        ShowReportInfo(QStringLiteral("No records to print"));
        return false;
    }
    // Sort starts a new sort; AddMoreRecsToSort appends to range A's sort. Either one returns
    // false when cancelled.
    if (openEmpty)
        return index.Sort(true);
    return index.AddMoreRecsToSort(true);
}

// The :: qualifier calls the shared free function, not this member again.
void InvoiceSelection::SkipToZone(TzTempDbIndex& index, const Table& invMast) const
{
    ::SkipToZone(index, *invMast.fieldByName(QStringLiteral("Sector")), Criteria.ZoneCode);
}
