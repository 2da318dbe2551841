#pragma once

#include <QString>

#include <memory>

class InvoiceSelection;
class ReadSnapshotScope;
class StatementReport;
class TVarnsey_Dm;
class TzTempDbIndex;

// One run of the statement (Generate Report or Export) up to the report: it owns the sorted
// invoices from the sort to its end, also when the run fails, and lends them to the report.
class StatementRun {
public:
    StatementRun(TVarnsey_Dm& dm, InvoiceSelection& selection, StatementReport& report);
    ~StatementRun();
    StatementRun(const StatementRun&) = delete;
    StatementRun& operator=(const StatementRun&) = delete;

    // Selects and sorts the invoices, stands on the first one of the chosen zone and positions the
    // client for the first page. False when the run stops (its messages shown).
    bool Prepare(double statementDate, const QString& tempPath);

    TzTempDbIndex& TempDbIndex() const { return *index_; }

private:
    TVarnsey_Dm& dm_;
    InvoiceSelection& selection_;
    StatementReport& report_;
    // The run only reads: its reads, from the sort to the last page, share one snapshot.
    std::unique_ptr<ReadSnapshotScope> snapshot_;
    std::unique_ptr<TzTempDbIndex> index_;
};
