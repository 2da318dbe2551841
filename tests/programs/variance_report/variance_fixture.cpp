/*
 * Supplies the variance-report tests with a SQLite database and the report objects built over it.
 * The add methods and useDemoData write rows straight into the database. open() then connects a
 * table database, builds the data module with a record filter tied to the public selection, and
 * builds the report. sortedStreams() and print() each prepare a new VarianceRun in the temporary
 * folder, so rows must be added before open() and open() must run before either call.
 */
#include "variance_fixture.h"

#include "foundation/database/vyx_schema.h"
#include "platform/datetime/calendar.h"
#include "platform/report/report_system.h"
#include "platform/report/text_metrics.h"
#include "platform/table/field.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "programs/variance_report/variance_run.h"
#include "report_engine/sorting/temp_db_index.h"
#include "tools/demo_data/demo_data.h"

namespace {

// Makes a SQL string literal by doubling each embedded quote, so O'Hara becomes 'O''Hara'.
QString quoted(const QString& text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Reads the id field of the table's current record once per index step until Eof, so the index is
// expected to move that table. A null index gives an empty list.
QList<int> walk(TzTempDbIndex* index, const Table& table, const char* idField)
{
    QList<int> ids;
    const Field* id = table.fieldByName(QString::fromLatin1(idField));
    for (; index && !index->Eof(); index->Next())
        ids << id->asInteger();
    return ids;
}

} // namespace

double dayOf(int year, int month, int day)
{
    return encodeDate(year, month, day);
}

VarianceFixture::VarianceFixture()
    : db_(vyxSchemaSql())
{
    // Tests that set only the numeric dates keep these labels for the date range.
    selection.Criteria.StartDateStr = QStringLiteral("Beginning of File");
    selection.Criteria.EndDateStr = QStringLiteral("End of File");
}

VarianceFixture::~VarianceFixture()
{
    // The report was built over the data module, and the module opened its tables after the
    // database was connected, so they are released in the reverse order of creation.
    report_.reset();
    dm_.reset();
    database_.reset();
}

DemoDataSummary VarianceFixture::useDemoData(const DemoDataOptions& options)
{
    return writeDemoDatabase(db_.filePath(), options);
}

void VarianceFixture::addClient(int clnId, const QString& name)
{
    db_.exec(QStringLiteral("INSERT INTO ClientMaster (ClnID, Name, Status) VALUES (%1, %2, 'A')")
                 .arg(clnId)
                 .arg(quoted(name)));
}

void VarianceFixture::addSite(int sitId, int clnId, const QString& name, const QString& sector)
{
    db_.exec(QStringLiteral("INSERT INTO SiteMaster (SitId, Name, Status, Sector, ClnID) VALUES "
                            "(%1, %2, 'A', %3, %4)")
                 .arg(sitId)
                 .arg(quoted(name), quoted(sector))
                 .arg(clnId));
}

void VarianceFixture::addBilled(const WorkRow& r)
{
    // The same id fills both BllDtlId and BllId, so each billed row is its own bill. Amounts are
    // written with four decimals, so 12345678.9 becomes 12345678.9000.
    db_.exec(QStringLiteral("INSERT INTO BillingDetails (BllDtlId, BllId, BillDate, BrnId, ClnId, "
                            "SitId, Quantity, Total) VALUES (%1, %1, '%2', %3, %4, %5, %6, %7)")
                 .arg(r.id)
                 .arg(QString::fromLatin1(r.date))
                 .arg(r.brnId)
                 .arg(r.clnId)
                 .arg(r.sitId)
                 .arg(r.quantity, 0, 'f', 4)
                 .arg(r.amount, 0, 'f', 4));
}

void VarianceFixture::addPaid(const WorkRow& r)
{
    db_.exec(QStringLiteral("INSERT INTO PayRollMaster (PrlID, PayDate, BrnId, ClnId, SitId, "
                            "EmpId, Quantity, PayAmount, PayRate) VALUES (%1, '%2', %3, %4, %5, "
                            "%6, %7, %8, %9)")
                 .arg(r.id)
                 .arg(QString::fromLatin1(r.date))
                 .arg(r.brnId)
                 .arg(r.clnId)
                 .arg(r.sitId)
                 .arg(r.empId)
                 .arg(r.quantity, 0, 'f', 4)
                 .arg(r.amount, 0, 'f', 4)
                 .arg(r.payRate, 0, 'f', 4));
}

void VarianceFixture::open()
{
    database_ = std::make_unique<TableDatabase>();
    database_->setDatabaseName(QStringLiteral("VYX"));
    db_.connect(*database_);
    dm_ = std::make_unique<TMabrenn_Dm>();
    // The lambda reads selection each time it is called, so criteria changed after open() still
    // filter later runs.
    dm_->setRecordFilter([this](const Table& t) { return selection.Accepts(t); },
        VarianceSelection::AcceptsFields());
    dm_->OpenAll();
    report_ = std::make_unique<VarianceReport>(*dm_, selection);
    report_->CompanyName1 = QStringLiteral("Harbour Watch Security");
    report_->CompanyName2 = QStringLiteral("Portsmouth");
    report_->ReportName = QStringLiteral("Variance Report (Billed vs. Paid)");
}

VarianceFixture::Streams VarianceFixture::sortedStreams()
{
    VarianceRun run(*dm_, selection, *report_);
    // When preparation fails, both lists come back empty and there are no streams to walk.
    if (!run.Prepare(tempPath()))
        return {};
    return { walk(run.TempBilledIndex(), *dm_->BllDetl, "BllDtlId"),
        walk(run.TempPaidIndex(), *dm_->PrlMast, "PrlID") };
}

PageModel VarianceFixture::print(std::shared_ptr<const TextMetrics> metrics)
{
    VarianceRun run(*dm_, selection, *report_);
    if (!run.Prepare(tempPath()))
        return {};
    ReportSystem system;
    system.SetMetrics(std::move(metrics));
    // The orientation is set before BindTo so the debug layout is bound against the landscape
    // page.
    if (selection.Criteria.IsDebug)
        system.Page.orientation = PageOrientation::Landscape;
    report_->BindTo(system);
    return system.GeneratePages();
}
