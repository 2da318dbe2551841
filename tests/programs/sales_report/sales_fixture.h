#pragma once

#include "platform/report/page_model.h"
#include "platform/report/text_metrics.h"
#include "programs/sales_report/corlith_dm.h"
#include "programs/sales_report/sales_report.h"
#include "programs/sales_report/sales_selection.h"
#include "support/scripted_prompts.h"
#include "support/sqlite_fixture.h"
#include "tools/demo_data/demo_data.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class TableDatabase;

// One invoice of the fixture, written as SQL values.
struct SalesInvoice {
    int invId;
    const char* invDate; // 'YYYY-MM-DD'
    int clnId = 1;
    int sitId = 11;
    const char* status = "O";
    const char* jurisdiction = "";
    int brnId = 1;
    double subTotal = 100;
    double taxes1 = 0;
    double taxes2 = 0;
    double taxRate1 = 0;
    double taxRate2 = 0;
    double adjustment = 0;
};

// A data folder with the suite's schema, the rows a test writes, the database VYX connected, and
// the sales report's data module, selection and report over it. Messages are answered by a
// scripted prompt service.
class SalesFixture {
public:
    SalesFixture();
    ~SalesFixture();

    void exec(const QString& sql) const { db_.exec(sql); }
    void addSite(int sitId, int clnId, const QString& sector);
    void addInvoice(const SalesInvoice& row);
    void addDetail(int invId, int lineNo, const char* tax1, const char* tax2, double charge);
    void addAdjustment(int invId, const char* date, double amount, double taxes1Change = 0,
        double taxes2Change = 0);
    // An adjustment without a date (NULL AdjustmentDate).
    void addUndatedAdjustment(int invId, double amount, double taxes1Change, double taxes2Change);
    void addTaxRate(const QString& state, double rate);

    // Replaces the database with the demo's (by default seed 1, 500 invoices, as the demo opens
    // it), and tells what it holds; call before open().
    DemoDataSummary useDemoData(const DemoDataOptions& options = {});
    // Creates the data module and the report; call after the rows.
    void open();
    TCorlith_Dm& dm() { return *dm_; }
    SalesSelection selection;
    SalesReport& report() { return *report_; }

    // The invoice ids a run walks, in report order; empty when the run stops or selects none.
    QList<int> selectedInvoices();
    // Prepares a run and prints it against the printer with fixed metrics (or those given, such as
    // the installed fonts' the PDF uses); no pages when the run stops. `duringRun` runs after the
    // preparation, before the report.
    PageModel print(const std::function<void()>& duringRun = {},
        std::shared_ptr<const TextMetrics> metrics = std::make_shared<FixedTextMetrics>());
    QStringList messages() const { return prompts_->shownTexts(); }
    ScriptedPromptService& prompts() { return *prompts_; }
    QString tempPath() const { return temp_.path() + u'/'; }
    QString databaseFile() const { return db_.filePath(); }

private:
    void insertAdjustment(
        int invId, const QString& dateSql, double amount, double taxes1Change, double taxes2Change);

    SqliteFixture db_;
    QTemporaryDir temp_;
    ScopedScriptedPrompts prompts_;
    std::unique_ptr<TableDatabase> database_;
    std::unique_ptr<TCorlith_Dm> dm_;
    std::unique_ptr<SalesReport> report_;
};

// Days since 30 Dec 1899 of a calendar date.
double dayOf(int year, int month, int day);
