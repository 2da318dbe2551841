#include "platform/report/report_system.h"

#include "platform/app/prompt_service.h"
#include "platform/report/report_output.h"

#include <QFileInfo>
#include <QPrinter>

namespace {

// Thrown from the page hooks when the user cancels in the status window; caught by Execute.
struct RunCancelled { };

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

QString statusText(const QString& pattern, int page)
{
    QString text = pattern;
    return text.replace(QLatin1String("%p"), QString::number(page));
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
    choice.format = Render != RenderFormat::None ? Render : formatFromSuffix(OutputFileName);
    if (AllowSetup && !ui->runSetup(SetupTitle, choice))
        return false;

    if (!generate(ui.get()))
        return false;
    const PageModel& pages = lastPages_;

    switch (choice.destination) {
    case ReportDestination::Preview:
        ui->showPreview(
            PreviewTitle, pages, Preview, [this, &ui, &pages] { printPages(*ui, pages); });
        return true;
    case ReportDestination::Printer:
        return printPages(*ui, pages);
    case ReportDestination::File:
        writeFile(pages, choice);
        return true;
    }
    return false;
}

const PageModel& ReportSystem::GeneratePages()
{
    generate(nullptr);
    return lastPages_;
}

bool ReportSystem::generate(ReportUi* ui)
{
    ReportPrinter printer(Page, metrics_);
    const std::unique_ptr<ReportStatus> status = ui ? ui->openStatus(StatusTitle) : nullptr;
    const auto pageBegun = [this, &status](int page) {
        if (!status)
            return;
        status->setText(statusText(StatusGenerating, page));
        if (status->cancelled())
            throw RunCancelled{};
    };
    try {
        pageBegun(1);
        printer.SetPageBegunHandler(pageBegun);
        if (OnPrint)
            OnPrint(printer);
        if (status && status->cancelled())
            throw RunCancelled{};
    } catch (const RunCancelled&) {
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
    const qsizetype prefixEnd = PreviewTitle.indexOf(QLatin1String(": "));
    return prefixEnd < 0 ? PreviewTitle : PreviewTitle.mid(prefixEnd + 2);
}

bool ReportSystem::printPages(ReportUi& ui, const PageModel& pages)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(DocumentTitle());
    if (!ui.choosePrinter(printer, pages.pageCount()))
        return false;
    const std::unique_ptr<ReportStatus> status = ui.openStatus(StatusTitle);
    try {
        printModel(pages, printer, [this, &status](int page) {
            status->setText(statusText(StatusPrinting, page));
            if (status->cancelled())
                throw RunCancelled{};
        });
    } catch (const RunCancelled&) {
        printer.abort();
        return false;
    } catch (const EStreamError& e) {
        // The reason as one sentence: some end with their own full stop.
        const QString reason = e.message();
        PromptService::current().showError(QStringLiteral("%1 was not printed.\r%2%3")
                                               .arg(DocumentTitle(), reason,
                                                   reason.endsWith(QLatin1Char('.'))
                                                       ? QString()
                                                       : QStringLiteral(".")));
        return false;
    }
    return true;
}

void ReportSystem::writeFile(const PageModel& pages, const ReportSetupChoice& choice)
{
    if (choice.fileName.trimmed().isEmpty())
        throw EReportError(QStringLiteral("No output file name is set for the report"));
    RenderFormat format = choice.format;
    if (format == RenderFormat::None)
        format = formatFromSuffix(choice.fileName);
    if (format == RenderFormat::None)
        throw EReportError(
            QStringLiteral("No render format (PDF or HTML) is set for the output file %1")
                .arg(choice.fileName));
    writeFileAtomically(choice.fileName, [&](QIODevice& device) {
        if (format == RenderFormat::Pdf)
            writePdf(pages, device, DocumentTitle());
        else
            writeHtml(pages, device, DocumentTitle());
    });
}
