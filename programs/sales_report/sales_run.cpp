/*
 * Carries one report run over InvMast. Select reads the ranges, opens the run tables under a read
 * snapshot and sets InvMast's filter, index and range. Start then stands on the first invoice of
 * the chosen zone, either on InvMast itself or through the jurisdiction sort kept in index_. AtEnd
 * and Next walk whichever of the two Sorted picks, skipping forward to the zone after each step,
 * and Resort builds the sort again for the breakdown pass. The adjustment sort is held apart in
 * adjIndex_ and freed on its own.
 */
#include "programs/sales_report/sales_run.h"

#include "platform/app/screen_cursor.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "programs/sales_report/corlith_dm.h"
#include "programs/sales_report/sales_selection.h"
#include "report_engine/sorting/temp_db_index.h"

SalesRun::SalesRun(TCorlith_Dm& dm, SalesSelection& selection, QString tempPath)
    : dm_(dm)
    , selection_(selection)
    , tempPath_(std::move(tempPath))
{
}

SalesRun::~SalesRun() = default;

bool SalesRun::Sorted() const
{
    return selection_.Criteria.SortByJurisdiction;
}

bool SalesRun::Prepare()
{
    return Select() && Start();
}

bool SalesRun::Select()
{
    empty_ = true;
    // Made only when absent, so a later Select of the same run keeps the snapshot its earlier
    // reads used.
    if (!snapshot_)
        snapshot_ = std::make_unique<ReadSnapshotScope>(dm_.InvMast->database());
    if (!selection_.ReadRanges())
        return false;
    {
        ScopedScreenCursor hourglass(CursorShape::HourGlass);
        dm_.OpenRunTables();
    }
    // A previous run may have ended inside its adjustments section.
    dm_.LinkAdjustments();
    dm_.InvMast->setFiltered(true);
    selection_.ApplyIndex(*dm_.InvMast);
    dm_.InvMast->refresh();
    return true;
}

bool SalesRun::Start()
{
    Table& invMast = *dm_.InvMast;
    const bool allZones = selection_.Criteria.AllZones;
    if (!Sorted()) {
        invMast.first();
        if (!allZones)
            selection_.SkipToZone(invMast);
        // Unsorted, the walk is empty exactly when the table already stands past its end, for
        // example when the zone skip ran past the last invoice.
        empty_ = invMast.eof();
        return true;
    }
    // The index is made before the empty check, so TempDbIndex is non-null even with nothing
    // selected; empty_ stays true from Select or Resort, and AtEnd never reaches the unsorted
    // index.
    index_ = std::make_unique<TzTempDbIndex>();
    // Nothing selected: no sort, whose First would raise "Zero Records Sorted".
    if (invMast.isEmpty())
        return true;
    if (!selection_.BuildJurisdictionSort(*index_, invMast, tempPath_))
        return false;
    index_->First();
    if (!allZones)
        selection_.SkipSortedToZone(*index_, invMast);
    empty_ = index_->Eof();
    return true;
}

bool SalesRun::AtEnd() const
{
    if (empty_)
        return true;
    return Sorted() ? index_->Eof() : dm_.InvMast->eof();
}

void SalesRun::Next()
{
    if (empty_)
        return;
    Table& invMast = *dm_.InvMast;
    const bool allZones = selection_.Criteria.AllZones;
    if (Sorted()) {
        index_->Next();
        if (!allZones)
            selection_.SkipSortedToZone(*index_, invMast);
    } else {
        invMast.next();
        if (!allZones)
            selection_.SkipToZone(invMast);
    }
}

bool SalesRun::Resort()
{
    // Set first so that an early return from Start, on an empty table or a failed sort, leaves
    // AtEnd reporting the end.
    empty_ = true;
    index_.reset();
    // The sort reads what the first one read: index "0", no range, the filter on.
    dm_.InvMast->setFiltered(true);
    selection_.ApplyIndex(*dm_.InvMast);
    if (!Start()) {
        empty_ = true;
        return false;
    }
    return true;
}

TzTempDbIndex* SalesRun::SortAdjustments()
{
    adjIndex_ = std::make_unique<TzTempDbIndex>();
    // On failure the half-built index is dropped, so AdjustmentSort also answers null afterwards.
    if (!selection_.BuildAdjustmentSort(*adjIndex_, *dm_.InvAdjt, tempPath_)) {
        adjIndex_.reset();
        return nullptr;
    }
    return adjIndex_.get();
}

void SalesRun::FreeAdjustmentSort()
{
    adjIndex_.reset();
}
