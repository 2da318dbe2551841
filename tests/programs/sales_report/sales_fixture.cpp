/*
 * Builds an SQLite file from the suite's schema, fills it with the rows each add method inserts,
 * and on open() connects the VYX table database to that file and builds the data module and report
 * over it. Rows go in before open(). open() installs the selection as the data module's invoice
 * filter, so criteria changed afterwards still take effect on the next run. selectedInvoices and
 * print each prepare a new SalesRun with the temporary folder. print lends that run to the report
 * only while pages are generated. The destructor releases the report, then the data module, then
 * the database.
 */
#include "sales_fixture.h"

#include "foundation/database/vyx_schema.h"
#include "platform/datetime/calendar.h"
#include "platform/report/report_system.h"
#include "platform/report/text_metrics.h"
#include "platform/table/field.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "programs/sales_report/sales_run.h"
#include "tools/demo_data/demo_data.h"

namespace {

// Doubles each single quote inside the literal, so O'Hara is written as 'O''Hara'.
QString quoted(const QString& text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Fixed notation with four decimals keeps test values such as 10.005, 8.875 and -1.2399 exact in
// the SQL, and writes 9e14 as 900000000000000.0000.
QString money(double value)
{
    return QString::number(value, 'f', 4);
}

} // namespace

double dayOf(int year, int month, int day)
{
    return encodeDate(year, month, day);
}

SalesFixture::SalesFixture()
    : db_(vyxSchemaSql())
{
}

SalesFixture::~SalesFixture()
{
    report_.reset();
    dm_.reset();
    database_.reset();
}

void SalesFixture::addSite(int sitId, int clnId, const QString& sector)
{
    exec(QStringLiteral("INSERT INTO SiteMaster (SitId, Name, Status, Sector, ClnID) VALUES "
                        "(%1, 'Site %1', 'A', %2, %3)")
             .arg(sitId)
             .arg(quoted(sector))
             .arg(clnId));
}

void SalesFixture::addInvoice(const SalesInvoice& r)
{
    // Total and Balance both take this sum, so invoice 10 of the amounts test stores 100 + 8 + 2 +
    // 7 = 117.
    const double total = r.subTotal + r.taxes1 + r.taxes2 + r.adjustment;
    // The multi-argument arg() calls fill the lowest placeholders left in order, and %14 appears
    // twice so Total and Balance get the same figure.
    exec(
        QStringLiteral("INSERT INTO InvoiceMaster (InvId, InvDate, ClnId, ClnName, SitId, "
                       "SiteName, Status, TaxJurisdiction1, BrnId, SubTotal, Taxes1, Taxes2, "
                       "TaxRate1, TaxRate2, AdjustmentAmount, Total, Balance) VALUES (%1, '%2', "
                       "%3, 'Client %3', %4, 'Site %4', %5, %6, %7, %8, %9, %10, %11, %12, %13, "
                       "%14, %14)")
            .arg(r.invId)
            .arg(QString::fromLatin1(r.invDate))
            .arg(r.clnId)
            .arg(r.sitId)
            .arg(quoted(QString::fromLatin1(r.status)), quoted(QString::fromLatin1(r.jurisdiction)))
            .arg(r.brnId)
            .arg(money(r.subTotal), money(r.taxes1), money(r.taxes2), money(r.taxRate1),
                money(r.taxRate2), money(r.adjustment), money(total)));
}

void SalesFixture::addDetail(
    int invId, int lineNo, const char* tax1, const char* tax2, double charge)
{
    // Quantity is 1 and the unit price is the charge, so ExtendedCharge equals the charge given.
    exec(QStringLiteral("INSERT INTO InvoiceDetails (InvID, LineNo, Tax1Ind, Tax2Ind, Quantity, "
                        "UnitPrice, ExtendedCharge) VALUES (%1, %2, %3, %4, 1, %5, %5)")
             .arg(invId)
             .arg(lineNo)
             .arg(quoted(QString::fromLatin1(tax1)), quoted(QString::fromLatin1(tax2)),
                 money(charge)));
}

void SalesFixture::addAdjustment(
    int invId, const char* date, double amount, double taxes1Change, double taxes2Change)
{
    // The date goes into the SQL as a quoted literal, while addUndatedAdjustment passes NULL in
    // its place.
    insertAdjustment(
        invId, u'\'' + QString::fromLatin1(date) + u'\'', amount, taxes1Change, taxes2Change);
}

void SalesFixture::addUndatedAdjustment(
    int invId, double amount, double taxes1Change, double taxes2Change)
{
    insertAdjustment(invId, QStringLiteral("NULL"), amount, taxes1Change, taxes2Change);
}

void SalesFixture::insertAdjustment(
    int invId, const QString& dateSql, double amount, double taxes1Change, double taxes2Change)
{
    // Ids are the row count plus one, so adjustments are numbered 1, 2, 3 in insertion order,
    // which the tests' findKey({ 1 }) and findKey({ 2 }) rely on. InvTotalChgAmt is the amount
    // plus both tax changes, for example 5 + 0.4 + 0.1 = 5.5.
    exec(QStringLiteral("INSERT INTO InvoiceAdjustments (InvAdjtID, InvID, AdjustmentDate, "
                        "AdjustmentAmount, InvTaxes1ChgAmt, InvTaxes2ChgAmt, InvTotalChgAmt) "
                        "VALUES ((SELECT COUNT(*) + 1 FROM InvoiceAdjustments), %1, %2, %3, "
                        "%4, %5, %6)")
             .arg(invId)
             .arg(dateSql)
             .arg(money(amount), money(taxes1Change), money(taxes2Change),
                 money(amount + taxes1Change + taxes2Change)));
}

void SalesFixture::addTaxRate(const QString& state, double rate)
{
    // Numbered in insertion order the same way as the adjustments.
    exec(QStringLiteral("INSERT INTO TaxRateMaster (TxrID, State, TaxRate) VALUES ((SELECT "
                        "COUNT(*) + 1 FROM TaxRateMaster), %1, %2)")
             .arg(quoted(state), money(rate)));
}

DemoDataSummary SalesFixture::useDemoData(const DemoDataOptions& options)
{
    // Writes into the same file the fixture created, so call it before open() connects to that
    // file.
    return writeDemoDatabase(db_.filePath(), options);
}

void SalesFixture::open()
{
    database_ = std::make_unique<TableDatabase>();
    database_->setDatabaseName(QStringLiteral("VYX"));
    database_->setAliasName(db_.folder());
    database_->setFileName(db_.fileName());
    database_->connect();
    dm_ = std::make_unique<TCorlith_Dm>();
    // The filter captures this and reads selection at call time, so the fixture must outlive every
    // run of the data module.
    dm_->setInvoiceFilter([this](const Table& inv) { return selection.Accepts(inv); });
    report_ = std::make_unique<SalesReport>(*dm_, selection);
    report_->Settings.CompanyName1 = QStringLiteral("Harbour Watch Security");
    report_->Settings.CompanyName2 = QStringLiteral("Portsmouth Office");
    report_->Settings.BranchesEnabled = true;
}

QList<int> SalesFixture::selectedInvoices()
{
    // Each call builds a fresh run, so criteria changed since the last call apply here.
    SalesRun run(*dm_, selection, tempPath());
    QList<int> ids;
    if (!run.Prepare())
        return ids;
    // The run moves InvMast as it steps, and the InvId field is read from the current record at
    // each step.
    const Field* invId = dm_->InvMast->fieldByName(QStringLiteral("InvId"));
    for (; !run.AtEnd(); run.Next())
        ids << invId->asInteger();
    return ids;
}

PageModel SalesFixture::print(
    const std::function<void()>& duringRun, std::shared_ptr<const TextMetrics> metrics)
{
    SalesRun run(*dm_, selection, tempPath());
    if (!run.Prepare())
        return {};
    // Runs after Prepare and before BindTo, so a test can act between the run's preparation and
    // the report.
    if (duringRun)
        duringRun();
    ReportSystem system;
    system.Page.orientation = PageOrientation::Landscape;
    system.SetMetrics(std::move(metrics));
    report_->Run = &run;
    // The guard resets Run to nullptr on every exit, including an exception from GeneratePages, so
    // the report never keeps a pointer to this local run.
    struct Lend {
        SalesReport& report;
        ~Lend() { report.Run = nullptr; }
    } lend{ *report_ };
    report_->BindTo(system);
    return system.GeneratePages();
}
