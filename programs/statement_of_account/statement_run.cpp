/*
 * Prepares one statement run in a fixed order: it resets the report, opens a single read snapshot,
 * cuts the statement date to a whole day, and selects and sorts the invoices into an index that
 * the run owns and the report borrows. It then skips to the chosen zone when one is set, stops
 * with a message when nothing is left, and positions the report's client for the first page.
 */
#include "programs/statement_of_account/statement_run.h"

#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "programs/statement_of_account/invoice_selection.h"
#include "programs/statement_of_account/statement_report.h"
#include "programs/statement_of_account/varnsey_dm.h"
#include "report_engine/report_program/report_messages.h"
#include "report_engine/sorting/temp_db_index.h"

#include <cmath>

StatementRun::StatementRun(TVarnsey_Dm& dm, InvoiceSelection& selection, StatementReport& report)
    : dm_(dm)
    , selection_(selection)
    , report_(report)
{
}

StatementRun::~StatementRun()
{
    // The report only borrows the index, so its pointer is cleared here before the owned index is
    // destroyed with the run.
    report_.TempDbIndex = nullptr;
}

bool StatementRun::Prepare(double statementDate, const QString& tempPath)
{
    report_.BeginRun();
    // The snapshot is made once per run object. A second Prepare on the same run keeps the first
    // snapshot but replaces the index.
    if (!snapshot_)
        snapshot_ = std::make_unique<ReadSnapshotScope>(dm_.InvMast->database());
    selection_.Criteria.DueCalcDt = std::trunc(statementDate);
    if (!selection_.PrepareRun(*dm_.InvMast))
        return false;
    index_ = std::make_unique<TzTempDbIndex>();
    report_.TempDbIndex = index_.get();
    if (!selection_.BuildInvoiceSort(*index_, *dm_.InvMast, tempPath))
        return false;
    index_->First();
    if (!selection_.Criteria.AllZones)
        selection_.SkipToZone(*index_, *dm_.InvMast);
    if (index_->Eof()) {
        ShowReportInfo(QStringLiteral("No records to print"));
        return false;
    }
    report_.LocateClientAndSite();
    return true;
}
