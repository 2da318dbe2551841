/*
 * Builds the statement tests' world: rows go into the SQLite file with SQL through exec, then
 * open() connects a TableDatabase named VYX to that file, creates the data module with the
 * selection as its invoice filter, opens its tables and builds the report over both.
 * sortedInvoices and print each prepare a fresh StatementRun writing into the temporary folder,
 * then walk its sorted index or render its pages. cellRows and boxedRows regroup a printed page's
 * tab cells into rows for the page checks.
 */
#include "statement_fixture.h"

#include "foundation/database/vyx_schema.h"
#include "platform/datetime/calendar.h"
#include "platform/report/report_system.h"
#include "platform/report/text_metrics.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "programs/statement_of_account/statement_run.h"
#include "report_engine/sorting/temp_db_index.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A null pointer stores SQL NULL, for an empty invoice date or a never-paid invoice; any other
// text goes in single quotes as given.
QString sqlDate(const char* date)
{
    return date ? QStringLiteral("'%1'").arg(QString::fromLatin1(date)) : QStringLiteral("NULL");
}

// Doubles each single quote, so Bob's is written as 'Bob''s'.
QString quoted(const QString& text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

} // namespace

namespace {

// A new row starts whenever a cell's top differs from the current row's by more than 1e-6, so rows
// follow the order of page.items. The row's shade is its first cell's. Items that are not tab
// cells, and with boxedOnly cells without box lines, are skipped.
QList<PrintedRow> rowsOfCells(const Page& page, bool boxedOnly)
{
    QList<PrintedRow> rows;
    // Only a start value: an empty list always opens the first row.
    double top = -1;
    for (const PageItem& item : page.items) {
        const auto* cell = std::get_if<TabCell>(&item);
        if (!cell || (boxedOnly && cell->boxLines == 0))
            continue;
        if (rows.isEmpty() || std::abs(cell->top - top) > 1e-6) {
            rows.append(PrintedRow{ cell->shadePercent, {} });
            top = cell->top;
        }
        rows.last().cells << cell->wholeText.trimmed();
    }
    return rows;
}

} // namespace

QList<PrintedRow> cellRows(const Page& page)
{
    return rowsOfCells(page, false);
}

QList<PrintedRow> boxedRows(const Page& page)
{
    return rowsOfCells(page, true);
}

double dateOf(int year, int month, int day)
{
    return encodeDate(year, month, day);
}

// The schema is created with the file; company is what the report prints unless useDemoData
// replaces it.
StatementFixture::StatementFixture()
    : db_(vyxSchemaSql())
{
    company = { QStringLiteral("Harbour Watch Security"), QStringLiteral("12 Quay Street"),
        QString(), QStringLiteral("Portsmouth"), QStringLiteral("Hampshire"),
        QStringLiteral("555-0100"), QStringLiteral("555-0199") };
}

// The report is built over the data module and the module over the connection, so they go in that
// order.
StatementFixture::~StatementFixture()
{
    report_.reset();
    dm_.reset();
    database_.reset();
}

void StatementFixture::addClient(int clnId, const QString& name, const QString& address2)
{
    // Only name and address2 vary; the city is stored with blanks and the state in lower case.
    exec(QStringLiteral("INSERT INTO ClientMaster (ClnID, Name, Status, Address1, Address2, City, "
                        "State, Zip, ContactName, ContactPhone) VALUES (%1, %2, 'A', %3, %4, "
                        "' Springfield ', 'il', '62701', 'Pat Doe', '555-0123')")
             .arg(clnId)
             .arg(quoted(name), quoted(QStringLiteral("%1 Main Street").arg(clnId)),
                 quoted(address2)));
}

void StatementFixture::addSite(int sitId, int clnId, const QString& name, const QString& sector)
{
    exec(QStringLiteral("INSERT INTO SiteMaster (SitId, Name, Status, Sector, ClnID) VALUES "
                        "(%1, %2, 'A', %3, %4)")
             .arg(sitId)
             .arg(quoted(name), quoted(sector))
             .arg(clnId));
}

void StatementFixture::addInvoice(const InvoiceRow& r)
{
    // Each arg fills the lowest placeholder left, so the calls follow %1 to %12, with %10 to %12
    // read as two-digit markers. AmountPaid is derived: total 100 and balance 40 store 60.
    exec(QStringLiteral("INSERT INTO InvoiceMaster (InvId, InvDate, ClnId, SitId, SiteName, "
                        "Total, Balance, AmountPaid, Status, LastDatePaid, BrnId, "
                        "AdjustmentAmount) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, '%9', %10, "
                        "%11, %12)")
             .arg(r.invId)
             .arg(sqlDate(r.invDate))
             .arg(r.clnId)
             .arg(r.sitId)
             .arg(quoted(QStringLiteral("Site %1").arg(r.sitId)))
             .arg(r.total, 0, 'f', 4)
             .arg(r.balance, 0, 'f', 4)
             .arg(r.total - r.balance, 0, 'f', 4)
             .arg(QString::fromLatin1(r.status))
             .arg(sqlDate(r.lastDatePaid))
             .arg(r.brnId)
             .arg(r.adjustmentAmount, 0, 'f', 4));
}

void StatementFixture::addDeposit(int dpsId, const char* date)
{
    exec(QStringLiteral("INSERT INTO DepositMaster (DpsID, DepositDate) VALUES (%1, %2)")
             .arg(dpsId)
             .arg(sqlDate(date)));
}

void StatementFixture::addPayment(
    int pymId, int dpsId, int clnId, const char* status, double amount, double balance, int seqNo)
{
    // seqNo defaults to 0.
    exec(QStringLiteral("INSERT INTO PaymentMaster (PymID, DpsID, SeqNo, Status, ClnID, Balance, "
                        "PaymentAmount) VALUES (%1, %2, %3, '%4', %5, %6, %7)")
             .arg(pymId)
             .arg(dpsId)
             .arg(seqNo)
             .arg(QString::fromLatin1(status))
             .arg(clnId)
             .arg(balance, 0, 'f', 4)
             .arg(amount, 0, 'f', 4));
}

void StatementFixture::addPaymentDetail(int pymId, int invId, double amount)
{
    // The id is the row count plus one, so ids run 1, 2, 3 while rows are only added here.
    exec(
        QStringLiteral("INSERT INTO PaymentDetail (PymDtlId, PymID, InvID, Amount) VALUES ((SELECT "
                       "COUNT(*) + 1 FROM PaymentDetail), %1, %2, %3)")
            .arg(pymId)
            .arg(invId)
            .arg(amount, 0, 'f', 4));
}

void StatementFixture::addAdjustment(int invId, const char* date, double amount, double totalChange)
{
    // Ids are numbered like the payment details.
    exec(QStringLiteral("INSERT INTO InvoiceAdjustments (InvAdjtID, InvID, AdjustmentDate, "
                        "AdjustmentAmount, InvTotalChgAmt) VALUES ((SELECT COUNT(*) + 1 FROM "
                        "InvoiceAdjustments), %1, %2, %3, %4)")
             .arg(invId)
             .arg(sqlDate(date))
             .arg(amount, 0, 'f', 4)
             .arg(totalChange, 0, 'f', 4));
}

DemoDataSummary StatementFixture::useDemoData(const DemoDataOptions& options)
{
    // Overwrites the same file open() will connect to, and copies the demo's company so open()
    // hands it to the report.
    const DemoDataSummary summary = writeDemoDatabase(db_.filePath(), options);
    const DemoCompanyIdentity& demo = summary.company;
    company = { demo.companyName1, demo.address1, demo.address2, demo.address3, demo.address4,
        demo.telephone1, demo.fax1 };
    return summary;
}

void StatementFixture::open()
{
    // Order matters: the connection must exist before OpenAll opens the tables, and the report
    // needs the opened module.
    database_ = std::make_unique<TableDatabase>();
    database_->setDatabaseName(QStringLiteral("VYX"));
    database_->setAliasName(db_.folder());
    database_->setFileName(db_.fileName());
    database_->connect();
    dm_ = std::make_unique<TVarnsey_Dm>();
    // The filter calls selection.Accepts each time it runs, so criteria set after open() still
    // narrow the invoices.
    dm_->setInvoiceFilter([this](Table& inv) { return selection.Accepts(inv); });
    dm_->OpenAll();
    report_ = std::make_unique<StatementReport>(*dm_, selection);
    report_->Company = company;
}

void StatementFixture::chooseClientBySiteWithCredits(int clnId)
{
    // Writes these criteria in place; the rest keep their values.
    StatementCriteria& c = selection.Criteria;
    c.AllClients = false;
    c.ClientID = clnId;
    c.PrintBySite = true;
    c.UnapplDpsEnabled = true;
}

QList<int> StatementFixture::sortedInvoices(double statementDate)
{
    StatementRun run(*dm_, selection, *report_);
    QList<int> ids;
    // A failed Prepare, whose messages go to the scripted prompts, gives an empty list.
    if (!run.Prepare(statementDate, temp_.path() + u'/'))
        return ids;
    Field* invId = dm_->InvMast->fieldByName(QStringLiteral("InvId"));
    // InvId is read from InvMast's current record at each step, relying on the index to move
    // InvMast. With zones narrowed, SkipToZone passes over entries of other zones after each Next.
    for (TzTempDbIndex& index = run.TempDbIndex(); !index.Eof();) {
        ids << invId->asInteger();
        index.Next();
        if (!selection.Criteria.AllZones)
            selection.SkipToZone(index, *dm_->InvMast);
    }
    return ids;
}

PageModel StatementFixture::print(double statementDate, std::shared_ptr<const TextMetrics> metrics)
{
    // As in sortedInvoices, a run that stops yields an empty PageModel; otherwise the metrics go
    // to a new ReportSystem and the bound report generates the pages.
    StatementRun run(*dm_, selection, *report_);
    if (!run.Prepare(statementDate, temp_.path() + u'/'))
        return {};
    ReportSystem system;
    system.SetMetrics(std::move(metrics));
    report_->BindTo(system);
    return system.GeneratePages();
}
