#pragma once

#include "platform/report/page_model.h"
#include "platform/report/text_metrics.h"
#include "programs/statement_of_account/invoice_selection.h"
#include "programs/statement_of_account/statement_report.h"
#include "programs/statement_of_account/varnsey_dm.h"
#include "support/scripted_prompts.h"
#include "support/sqlite_fixture.h"
#include "tools/demo_data/demo_data.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class TableDatabase;

// Rows of the statement's tables, written as SQL values in the order of the named columns.
struct InvoiceRow {
    int invId;
    int clnId;
    int sitId;
    const char* invDate; // 'YYYY-MM-DD', or nullptr for an empty date
    double total;
    double balance;
    const char* status = "O";
    const char* lastDatePaid = nullptr;
    int brnId = 1;
    double adjustmentAmount = 0;
};

// A data folder with the suite's schema and a few clients, sites and invoices, the database VYX
// connected, and the statement's data module, selection and report over it. Messages are
// answered by a scripted prompt service.
class StatementFixture {
public:
    StatementFixture();
    ~StatementFixture();

    // Runs SQL on the database (before the data module reads it).
    void exec(const QString& sql) const { db_.exec(sql); }
    void addClient(int clnId, const QString& name, const QString& address2 = {});
    void addSite(int sitId, int clnId, const QString& name, const QString& sector);
    void addInvoice(const InvoiceRow& row);
    void addDeposit(int dpsId, const char* date);
    void addPayment(int pymId, int dpsId, int clnId, const char* status, double amount,
        double balance, int seqNo = 0);
    void addPaymentDetail(int pymId, int invId, double amount);
    void addAdjustment(int invId, const char* date, double amount, double totalChange);
    // Replaces the database with the demo's (by default seed 1, 500 invoices, as the demo opens
    // it), and the company with the demo's, and tells what it holds; call before open().
    DemoDataSummary useDemoData(const DemoDataOptions& options = {});

    // Creates the data module (it opens its tables) and the report; call after the rows.
    void open();
    TVarnsey_Dm& dm() { return *dm_; }
    InvoiceSelection selection;
    // Chooses one client printed by site, with its unapplied credits.
    void chooseClientBySiteWithCredits(int clnId);
    StatementCompany company;

    // The invoice ids the run sorts, in order; empty when the run stops.
    QList<int> sortedInvoices(double statementDate);
    // Prepares a run and prints it against the printer with fixed metrics (or those given, such as
    // the installed fonts' the PDF uses); no pages when the run stops.
    PageModel print(double statementDate,
        std::shared_ptr<const TextMetrics> metrics = std::make_shared<FixedTextMetrics>());
    QStringList messages() const { return prompts_->shownTexts(); }
    StatementReport& report() { return *report_; }
    QString tempPath() const { return temp_.path() + u'/'; }

private:
    SqliteFixture db_;
    QTemporaryDir temp_;
    ScopedScriptedPrompts prompts_;
    std::unique_ptr<TableDatabase> database_;
    std::unique_ptr<TVarnsey_Dm> dm_;
    std::unique_ptr<StatementReport> report_;
};

// The rows of tab cells of a page: cells of equal top, left to right, each row's whole texts
// trimmed; the fixed metrics draw wider than Arial, so some labels are printed cut to their cells,
// which this reads past. The boxed rows are the layout engine's invoice rows and totals, without
// the client block, the unapplied totals and the headings printed straight on the page.
struct PrintedRow {
    int shade = 0;
    QStringList cells;
};
QList<PrintedRow> cellRows(const Page& page);
QList<PrintedRow> boxedRows(const Page& page);

// Days since 30 Dec 1899 of a calendar date.
double dateOf(int year, int month, int day);
