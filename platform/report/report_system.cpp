/*
 * Runs one report from start to end. Execute and ExportPages pick the windows, open one status
 * window and call generate, which runs the print event into lastPages_. They then hand the pages
 * to the preview, printPages, writeFile or the caller's writer. Progress goes through a
 * WorkProgress from progressIn, which sets the status text and throws RunCancelled on a cancel;
 * each output step catches that and returns false. Status texts are built from patterns with %p
 * and %c.
 */
#include "platform/report/report_system.h"

#include "platform/app/prompt_service.h"
#include "platform/report/report_output.h"

#include <QFileInfo>
#include <QPrinter>

namespace {

// Thrown from the page hooks when the user cancels in the status window; caught by Execute.
struct RunCancelled { };

// Only the suffix counts, compared lower-case: "Report.PDF" gives Pdf, "out.htm" gives Html, and
// no suffix or any other suffix gives None.
RenderFormat formatFromSuffix(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return RenderFormat::Pdf;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return RenderFormat::Html;
    return RenderFormat::None;
}

} // namespace

// The pattern is copied, so the caller's pattern is left unchanged. "Writing page %p of %c" with 3
// and 10 gives "Writing page 3 of 10"; a code missing from the pattern simply does not appear.
QString statusText(const QString& pattern, qint64 page, qint64 pageCount)
{
    QString text = pattern;
    return text.replace(QLatin1String("%p"), QString::number(page))
        .replace(QLatin1String("%c"), QString::number(pageCount));
}

namespace {

QString megabytes(qint64 bytes)
{
    // Binary megabytes with one decimal: 1,572,864 bytes gives "1.5".
    return QString::number(double(bytes) / (1024 * 1024), 'f', 1);
}

} // namespace

QString ReportSystem::StatusFor(WorkPhase phase, qint64 done, qint64 total) const
{
    switch (phase) {
    case WorkPhase::Generating:
        return statusText(StatusGenerating, done, total);
    case WorkPhase::Printing:
        return statusText(StatusPrinting, done, total);
    case WorkPhase::Writing:
        return statusText(StatusWriting, done, total);
    case WorkPhase::Columns:
        return statusText(StatusColumns, done, total);
    case WorkPhase::Rows:
        return statusText(StatusRows, done, total);
    case WorkPhase::Compressing:
        // Only `done` is shown here; `total` is not used.
        return QStringLiteral("Packing the workbook: %1 MB").arg(megabytes(done));
    case WorkPhase::Saving:
        return QStringLiteral("Saving the file: %1 of %2 MB")
            .arg(megabytes(done), megabytes(total));
    }
    // Reached only for a value outside the enum.
    return QString();
}

QStringList ReportSystem::LongestStatusTexts() const
{
    // The same maximum is passed as done and total, so both %p and %c get the widest number, for
    // example "Writing page 999999 of 999999".
    constexpr qint64 kMostPages = 999999;
    constexpr qint64 kMostBytes = qint64(999999) * 1024 * 1024;
    QStringList texts;
    for (const WorkPhase phase : kWorkPhases) {
        const bool bytes = phase == WorkPhase::Compressing || phase == WorkPhase::Saving;
        const qint64 most = bytes ? kMostBytes : kMostPages;
        texts << StatusFor(phase, most, most);
    }
    return texts;
}

std::unique_ptr<ReportStatus> ReportSystem::openStatus(ReportUi& ui) const
{
    std::unique_ptr<ReportStatus> status = ui.openStatus(StatusTitle);
    status->makeRoomFor(LongestStatusTexts());
    return status;
}

WorkProgress ReportSystem::progressIn(ReportStatus& status) const
{
    // The lambda captures status by reference, so it must not be called after that status window
    // is destroyed.
    return [this, &status](WorkPhase phase, qint64 done, qint64 total) {
        status.setText(StatusFor(phase, done, total));
        // Cancellation is checked after each text. The throw unwinds through the print event or
        // the writer to the catch of the step that made the call.
        if (status.cancelled())
            throw RunCancelled{};
    };
}

ReportSystem::ReportSystem()
    : metrics_(defaultTextMetrics())
{
}

bool ReportSystem::Execute()
{
    // The windows of this run: the system's own, else the ones installed for the process.
    const std::shared_ptr<ReportUi> ui = ui_ ? ui_ : ReportUi::current();
    ReportSetupChoice choice;
    choice.destination = DefaultDest;
    choice.fileName = OutputFileName;
    // An explicit Render wins over the suffix. None is allowed here; writeFile resolves the format
    // again after setup has run.
    choice.format = Render != RenderFormat::None ? Render : formatFromSuffix(OutputFileName);
    // With AllowSetup off, the defaults go straight through. A cancelled setup returns before the
    // print event runs.
    if (AllowSetup && !ui->runSetup(SetupTitle, choice))
        return false;

    // One status window from the first page generated to the last written; the preview and
    // the print dialog come after it has closed.
    std::unique_ptr<ReportStatus> status = openStatus(*ui);
    // On a cancel, lastPages_ still holds the pages made so far.
    if (!generate(status.get()))
        return false;
    const PageModel& pages = lastPages_;

    switch (choice.destination) {
    case ReportDestination::Preview:
        // The preview runs with no status window open. Its print button calls printPages, which
        // opens a status window of its own. `pages` refers to lastPages_.
        status.reset();
        ui->showPreview(
            PreviewTitle, pages, Preview, [this, &ui, &pages] { printPages(*ui, pages); });
        return true;
    case ReportDestination::Printer:
        status.reset();
        return printPages(*ui, pages);
    case ReportDestination::File:
        // A file keeps the same status window, so writing follows generating in one window.
        return writeFile(*status, pages, choice);
    }
    return false;
}

const PageModel& ReportSystem::GeneratePages()
{
    // With no status there is no progress and no cancel check, so the result is always true and
    // can be ignored.
    generate(nullptr);
    return lastPages_;
}

bool ReportSystem::ExportPages(const PagesWriter& write)
{
    const std::shared_ptr<ReportUi> ui = ui_ ? ui_ : ReportUi::current();
    // The pages of an export are of no use after it, and a long report's are many.
    struct LetPagesGo {
        PageModel& pages;
        // Runs on every return and on exceptions, so LastPages is empty after any export.
        ~LetPagesGo() { pages = PageModel(); }
    } letGo{ lastPages_ };
    const std::unique_ptr<ReportStatus> status = openStatus(*ui);
    if (!generate(status.get()))
        return false;
    try {
        // Exceptions other than RunCancelled pass to the caller, after letGo has cleared the
        // pages.
        write(lastPages_, progressIn(*status));
    } catch (const RunCancelled&) {
        return false;
    }
    return true;
}

bool ReportSystem::generate(ReportStatus* status)
{
    ReportPrinter printer(Page, metrics_);
    // With no status the progress is empty, and pageBegun checks for that before calling it.
    const WorkProgress progress = status ? progressIn(*status) : WorkProgress();
    const auto pageBegun = [&progress](int page) {
        if (progress)
            progress(WorkPhase::Generating, page, 0);
    };
    try {
        // Page 1 is reported here, before the handler is set, so the first status text shows
        // before the print event starts.
        pageBegun(1);
        printer.SetPageBegunHandler(pageBegun);
        if (OnPrint)
            OnPrint(printer);
        // Catches a cancel that was pressed after the last page was begun.
        if (status && status->cancelled())
            throw RunCancelled{};
    } catch (const RunCancelled&) {
        // Pages are taken on every path, so LastPages holds a partial report after a cancel or an
        // exception.
        lastPages_ = printer.TakePages();
        return false;
    } catch (...) {
        lastPages_ = printer.TakePages();
        throw;
    }
    lastPages_ = printer.TakePages();
    return true;
}

QString ReportSystem::DocumentTitle() const
{
    if (!Title.trimmed().isEmpty())
        return Title;
    // With the default "Report Preview", indexOf gives -1 and the whole title is returned.
    const qsizetype prefixEnd = PreviewTitle.indexOf(QLatin1String(": "));
    return prefixEnd < 0 ? PreviewTitle : PreviewTitle.mid(prefixEnd + 2);
}

bool ReportSystem::printPages(ReportUi& ui, const PageModel& pages)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(DocumentTitle());
    // False when the print dialog is not accepted; this happens before any status window opens.
    if (!ui.choosePrinter(printer, pages.pageCount()))
        return false;
    const std::unique_ptr<ReportStatus> status = openStatus(ui);
    const WorkProgress progress = progressIn(*status);
    try {
        printModel(
            pages, printer, [&progress](int page) { progress(WorkPhase::Printing, page, 0); });
    } catch (const RunCancelled&) {
        // A print to a file is written atomically (printModel): a cancel leaves no part of it,
        // and a file of that name from before stays as it was.
        printer.abort();
        return false;
    } catch (const EStreamError& e) {
        // The reason as one sentence: some end with their own full stop.
        const QString reason = e.message();
        // \r separates the two lines. "Out of paper" ends up as "Out of paper." and "Disk full."
        // gets no second full stop.
        PromptService::current().showError(
            QStringLiteral("%1 was not printed.\r%2%3")
                .arg(DocumentTitle(), reason,
                    reason.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")));
        return false;
    }
    return true;
}

bool ReportSystem::writeFile(
    ReportStatus& status, const PageModel& pages, const ReportSetupChoice& choice)
{
    // Thrown rather than returned as false, so it reaches the caller of Execute.
    if (choice.fileName.trimmed().isEmpty())
        throw EReportError(QStringLiteral("No output file name is set for the report"));
    RenderFormat format = choice.format;
    // The format is resolved again from the name, which the setup dialog may have changed.
    if (format == RenderFormat::None)
        format = formatFromSuffix(choice.fileName);
    if (format == RenderFormat::None)
        throw EReportError(
            QStringLiteral("No render format (PDF or HTML) is set for the output file %1")
                .arg(choice.fileName));
    const WorkProgress progress = progressIn(status);
    try {
        writeFileAtomically(choice.fileName, [&](QIODevice& device) {
            if (format == RenderFormat::Pdf)
                writePdf(pages, device, DocumentTitle(), progress);
            else
                writeHtml(pages, device, DocumentTitle(), progress);
        });
    } catch (const RunCancelled&) {
        // Exceptions other than RunCancelled pass through to the caller.
        return false;
    }
    return true;
}
