#pragma once

#include <QString>

#include <memory>

class ReadSnapshotScope;
class SalesSelection;
class TCorlith_Dm;
class TzTempDbIndex;

// One run of the sales report (Generate Report or Export) up to the report: it prepares the
// selection, owns the jurisdiction sort from its start to the end of the run, also when the run
// fails, and walks the selected invoices for the report, which only borrows them.
class SalesRun {
public:
    SalesRun(TCorlith_Dm& dm, SalesSelection& selection, QString tempPath);
    ~SalesRun();
    SalesRun(const SalesRun&) = delete;
    SalesRun& operator=(const SalesRun&) = delete;

    // The selection preparation, the index and range of InvMast, the jurisdiction sort when asked
    // for, and the first invoice of the chosen zone. False when the run stops: a refused date
    // (its message shown), or a cancelled or failed sort (quietly).
    bool Prepare();
    // Prepare in two steps, for work that may wait between them: the selection preparation and
    // InvMast's index and range (false after a refused date), then Start.
    bool Select();
    // Starts the walk on the first invoice of the zone, through a new jurisdiction sort when
    // sorting by jurisdiction. False when that sort was cancelled or failed.
    bool Start();

    // No invoice is left to print: none was selected, or the walk is past the last one.
    bool AtEnd() const;
    // The next selected invoice of the chosen zone.
    void Next();

    // The breakdown pass: sorts the selection again into a fresh index and stands on its first
    // invoice of the zone. False when the sort was cancelled or failed; the run is then at its
    // end.
    bool Resort();

    // The adjustments section: sorts the adjustments InvAdjt shows into a fresh index; null when
    // the sort was cancelled or failed. The index lives until FreeAdjustmentSort or the run's end.
    TzTempDbIndex* SortAdjustments();
    TzTempDbIndex* AdjustmentSort() const { return adjIndex_.get(); }
    void FreeAdjustmentSort();

    bool Sorted() const;
    TzTempDbIndex* TempDbIndex() const { return index_.get(); }

private:
    TCorlith_Dm& dm_;
    SalesSelection& selection_;
    QString tempPath_;
    // The run only reads: its reads, from the sorts to the last page, share one snapshot.
    std::unique_ptr<ReadSnapshotScope> snapshot_;
    std::unique_ptr<TzTempDbIndex> index_;
    std::unique_ptr<TzTempDbIndex> adjIndex_;
    bool empty_ = true;
};
