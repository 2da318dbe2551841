#pragma once

#include "report_engine/sorting/key_records.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class SpillFile;

// Key records beyond the memory a sort may hold: runs sorted in memory and kept one after another
// in a temporary work file (SpillFile), merged into one run in key order when the sort's order is
// asked for. The merged run then stands as the first run for keys added later.
class SortRuns {
public:
    // The sign of key a against key b (see InsertionOrder::KeyOrder).
    using Order = std::function<int(const char16_t*, qint32, const char16_t*, qint32)>;

    // The work files go to `folder`.
    SortRuns(const QString& folder, std::size_t recordBytes);
    ~SortRuns();
    SortRuns(const SortRuns&) = delete;
    SortRuns& operator=(const SortRuns&) = delete;

    // Keeps a run, sorted by the sort's order, in the work file.
    void spill(const KeyRecords& sortedRun);
    // Merges the runs kept and `lastRun` (sorted, its arrivals after theirs) into one run and
    // gives each merged record's arrival number and the positions where a group of equal keys
    // starts. Equal keys stay in arrival order.
    void merge(const KeyRecords& lastRun, const Order& order, std::vector<qint32>& sortedArrivals,
        std::vector<qint32>& groupStarts);
    // The record at position `pos` of the merged run, borrowed until the next call.
    const unsigned char* record(qint64 pos);

private:
    struct Run {
        qint64 first; // records before it in the work file
        qint64 count;
    };

    QString folder_;
    std::size_t recordBytes_;
    std::unique_ptr<SpillFile> file_;
    std::vector<Run> runs_;
    // The records of the merged run last read, from `blockFirst_` on.
    std::vector<unsigned char> block_;
    qint64 blockFirst_ = 0;
    qint64 blockCount_ = 0;
};
