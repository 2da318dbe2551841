#pragma once

#include "platform/core/work_progress.h"
#include "platform/report/page_model.h"
#include "platform/report/report_printer.h"
#include "platform/report/report_ui.h"

#include <QString>

#include <functional>
#include <memory>

// Runs one report: asks for the destination when allowed, calls the print event exactly once
// with a report printer that records every page, then sends the pages to the preview, the
// printer or a file (PDF or HTML).
class ReportSystem {
public:
    ReportSystem();

    ReportDestination DefaultDest = ReportDestination::Preview;
    // Kept as the programs set it. The page model is the only native form of the pages, so a
    // file is always written by a renderer: Render, or the one the file name's suffix names.
    bool NativeOutput = true;
    RenderFormat Render = RenderFormat::None;
    QString OutputFileName;
    bool AllowSetup = true;

    // The print job's and the written file's title; when empty, the preview title without the
    // window's own prefix ("Preview: Aging Report" gives "Aging Report").
    QString Title;
    QString SetupTitle = QStringLiteral("Report Setup");
    QString StatusTitle = QStringLiteral("Report Status");
    QString PreviewTitle = QStringLiteral("Report Preview");
    QString StatusGenerating = QStringLiteral("Generating page %p");
    QString StatusPrinting = QStringLiteral("Printing page %p");
    // The phases of a file: "%p" the page, "%c" the pages in all.
    QString StatusWriting = QStringLiteral("Writing page %p of %c");
    QString StatusColumns = QStringLiteral("Reading the columns: page %p of %c");
    QString StatusRows = QStringLiteral("Writing the rows: page %p of %c");

    PageSetup Page; // paper, orientation and margins (inches) of every run
    PreviewSettings Preview; // zoom, margin and shadow of the preview window

    // The print event: prints the report on the printer it is given.
    std::function<void(ReportPrinter&)> OnPrint;

    // Runs the report. True when the run completed: the pages were generated and sent to the
    // destination. A cancel in the setup or status window returns false and writes nothing; an
    // exception of the print event leaves no output file and reaches the caller. One status
    // window shows the pages generated and, for a file, the pages written.
    bool Execute();

    // Runs the print event once into pages and returns them, with no setup dialog, status window
    // or output. Exceptions reach the caller.
    const PageModel& GeneratePages();

    // Writes the report to a file by `write` (the table exports): runs the print event into
    // pages, then `write` with them, both under one status window whose progress `write` is
    // given. False when cancelled in the status window; a cancel raises out of the progress,
    // through `write`, which must then leave no file. The pages are let go at the end however
    // it ends.
    using PagesWriter = std::function<void(const PageModel&, const WorkProgress&)>;
    bool ExportPages(const PagesWriter& write);

    // The windows of this system's runs; the installed ones (ReportUi::current) when not set.
    void SetUi(std::shared_ptr<ReportUi> ui) { ui_ = std::move(ui); }
    // The metrics of the run's report printer; the fixed-resolution font metrics unless replaced.
    void SetMetrics(std::shared_ptr<const TextMetrics> metrics) { metrics_ = std::move(metrics); }

    // The title of the report's print jobs and files (see Title).
    QString DocumentTitle() const;

    // The pages of the last run, complete or as far as a failed or cancelled run got.
    const PageModel& LastPages() const { return lastPages_; }

    // The status window's text for a phase of the run, `done` of `total` steps.
    QString StatusFor(WorkPhase phase, qint64 done, qint64 total) const;
    // The longest text of each phase up to six-digit page counts and files of 999,999 MB: the
    // status window of every run has room for them from the start.
    QStringList LongestStatusTexts() const;

private:
    // Records the pages into lastPages_, showing them in `status` when there is one. False when
    // cancelled.
    bool generate(ReportStatus* status);
    // The run's status window, with room for LongestStatusTexts.
    std::unique_ptr<ReportStatus> openStatus(ReportUi& ui) const;
    // The progress that shows in `status` and raises when it is cancelled.
    WorkProgress progressIn(ReportStatus& status) const;
    // Prints the pages chosen in the print dialog. A printer that fails is reported in an error
    // box (the preview's button has no caller to raise to); false then and when cancelled.
    bool printPages(ReportUi& ui, const PageModel& pages);
    // False when cancelled in `status`.
    bool writeFile(ReportStatus& status, const PageModel& pages, const ReportSetupChoice& choice);

    std::shared_ptr<ReportUi> ui_;
    std::shared_ptr<const TextMetrics> metrics_;
    PageModel lastPages_;
};

// "%p" of a status text replaced by the page number, "%c" by the pages in all.
QString statusText(const QString& pattern, qint64 page, qint64 pageCount = 0);
