#pragma once

#include "programs/statement_of_account/statement_criteria.h"

#include <QString>

class Table;
class TzTempDbIndex;

// How the statement picks its invoices: the record filter of InvMast, the two ranges sorted into
// the temporary index, and the zone skip over the sorted invoices. The main form keeps one and
// sets its criteria from the controls.
class InvoiceSelection {
public:
    StatementCriteria Criteria;

    // The record filter of InvMast: the chosen client, site and branch, tested in this order;
    // while the closed invoices are sorted, also dated on or before the statement date (a closed
    // invoice dated later did not exist at the statement date).
    bool Accepts(const Table& invMast) const;

    // The steps before the sort, shared by Generate Report and Export: "No records to print" when
    // no invoice passes the filter (the run goes on), and false after "Requested Client Id not
    // found" when the chosen client has no open invoice.
    bool PrepareRun(Table& invMast);

    // Sorts the open invoices dated up to the statement date (range A) and the closed invoices
    // last paid on or after it (range B) by client, site, invoice date and invoice id. False when
    // nothing is selected (after "No records to print") or the sort was cancelled.
    bool BuildInvoiceSort(TzTempDbIndex& index, Table& invMast, const QString& tempPath);

    // Moves the sorted index forward to the first invoice whose site's sector is the chosen zone
    // (the shared zone skip).
    void SkipToZone(TzTempDbIndex& index, const Table& invMast) const;

private:
    bool closedRangeOnly_ = false;
};
