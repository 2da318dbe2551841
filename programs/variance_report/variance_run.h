#pragma once

#include <QString>

#include <memory>

class ReadSnapshotScope;
class SiteDirectory;
class SiteMerge;
class SiteMasters;
class SiteRankSortSource;
class SiteStream;
class TMabrenn_Dm;
class TzTempDbIndex;
class VarianceReport;
class VarianceSelection;

// One run of the variance report (Generate Report or Export) up to the report: it owns both
// sorted streams and their merge from the sorts to the run's end, also when the run fails, and
// lends the merge to the report.
class VarianceRun {
public:
    VarianceRun(TMabrenn_Dm& dm, const VarianceSelection& selection, VarianceReport& report);
    ~VarianceRun();
    VarianceRun(const VarianceRun&) = delete;
    VarianceRun& operator=(const VarianceRun&) = delete;

    // Selects and sorts the billing and payroll records and stands each stream on its first
    // record of the chosen zone. False when the run stops: nothing selected or left after the
    // zone skip (after "No records to print"), or a sort cancelled (quietly).
    bool Prepare(const QString& tempPath);

    TzTempDbIndex* TempBilledIndex() const { return TempBilledIndex_.get(); }
    TzTempDbIndex* TempPaidIndex() const { return TempPaidIndex_.get(); }

private:
    TMabrenn_Dm& dm_;
    const VarianceSelection& selection_;
    VarianceReport& report_;
    // The run only reads: its reads, from the sorts to the last page, share one snapshot.
    std::unique_ptr<ReadSnapshotScope> snapshot_;
    std::unique_ptr<SiteDirectory> directory_;
    std::unique_ptr<SiteRankSortSource> billedSource_;
    std::unique_ptr<SiteRankSortSource> paidSource_;
    std::unique_ptr<TzTempDbIndex> TempBilledIndex_;
    std::unique_ptr<TzTempDbIndex> TempPaidIndex_;
    std::unique_ptr<SiteStream> billed_;
    std::unique_ptr<SiteStream> paid_;
    std::unique_ptr<SiteMasters> masters_;
    std::unique_ptr<SiteMerge> merge_;
};
