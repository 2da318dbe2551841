#pragma once

#include "platform/report/page_model.h"
#include "platform/report/text_metrics.h"
#include "programs/variance_report/mabrenn_dm.h"
#include "programs/variance_report/variance_report.h"
#include "programs/variance_report/variance_selection.h"
#include "support/scripted_prompts.h"
#include "support/sqlite_fixture.h"
#include "tools/demo_data/demo_data.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class TableDatabase;

// A billing or payroll record: the dates are 'YYYY-MM-DD'.
struct WorkRow {
    int id;
    const char* date;
    int clnId;
    int sitId;
    double quantity;
    double amount;
    int brnId = 1;
    double payRate = 15; // payroll only
    int empId = 100; // payroll only
};

// A data folder with the suite's schema, the database VYX connected, and the variance report's
// data module, selection and report over it. Messages are answered by a scripted prompt service.
class VarianceFixture {
public:
    VarianceFixture();
    ~VarianceFixture();

    // Runs SQL on the database (before the data module reads it).
    void exec(const QString& sql) const { db_.exec(sql); }
    void addClient(int clnId, const QString& name);
    void addSite(int sitId, int clnId, const QString& name, const QString& sector = "NORTH");
    void addBilled(const WorkRow& row);
    void addPaid(const WorkRow& row);

    // Replaces the database with the demo's (by default seed 1, 500 invoices, as the demo opens
    // it), and tells what it holds; call before open().
    DemoDataSummary useDemoData(const DemoDataOptions& options = {});
    // Creates the data module (it opens its tables) and the report; call after the rows.
    void open();
    TMabrenn_Dm& dm() { return *dm_; }
    VarianceSelection selection;
    VarianceReport& report() { return *report_; }

    // The record ids of each sorted stream after a run's preparation, in order; both empty when
    // the run stops.
    struct Streams {
        QList<int> billed;
        QList<int> paid;
    };
    Streams sortedStreams();
    // Prepares a run and prints it against the printer with fixed metrics (or those given, such as
    // the installed fonts' the PDF uses); no pages when the run stops.
    PageModel print(
        std::shared_ptr<const TextMetrics> metrics = std::make_shared<FixedTextMetrics>());
    QStringList messages() const { return prompts_->shownTexts(); }
    QString tempPath() const { return temp_.path() + u'/'; }

private:
    SqliteFixture db_;
    QTemporaryDir temp_;
    ScopedScriptedPrompts prompts_;
    std::unique_ptr<TableDatabase> database_;
    std::unique_ptr<TMabrenn_Dm> dm_;
    std::unique_ptr<VarianceReport> report_;
};

// Days since 30 Dec 1899 of a calendar date.
double dayOf(int year, int month, int day);
