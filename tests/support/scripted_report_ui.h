#pragma once

#include "platform/report/report_ui.h"

#include <QPrinter>
#include <QStringList>

#include <functional>
#include <memory>

// The windows of a report run as a script: what the setup dialog answers, after how many status
// texts the status window is cancelled, what the preview does, and where the print dialog sends
// the pages. It records every window and status text in `shown`. The common test main installs
// one for every test, so no report window waits for a person.
class ScriptedReportUi : public ReportUi {
public:
    bool setupAccepted = true;
    std::function<void(ReportSetupChoice&)> setupAnswer; // changes the choice when set
    int cancelAtStatusText = 0; // counted over every status window of the run; 0: never
    // The print dialog sends the pages to this PDF file; without one it is cancelled, so that no
    // test prints on paper.
    QString printToPdf;
    // What the user chooses in the print dialog besides the file (page range, copies, ...).
    std::function<void(QPrinter&)> printOptions;
    // The job name and page count the last print dialog was shown with.
    QString printJobName;
    int printPageCount = 0;
    std::function<void(const PageModel&, const PreviewSettings&, const std::function<void()>&)>
        onPreview;
    QStringList shown;

    // The setup dialog sends the report to `file` as a PDF.
    void answerSetupWithPdf(const QString& file)
    {
        setupAnswer = [file](ReportSetupChoice& choice) {
            choice.destination = ReportDestination::File;
            choice.format = RenderFormat::Pdf;
            choice.fileName = file;
        };
    }

    bool runSetup(const QString& title, ReportSetupChoice& choice) override
    {
        shown << QStringLiteral("setup: ") + title;
        if (setupAccepted && setupAnswer)
            setupAnswer(choice);
        return setupAccepted;
    }

    std::unique_ptr<ReportStatus> openStatus(const QString& title) override
    {
        shown << QStringLiteral("status: ") + title;
        return std::make_unique<Status>(*this);
    }

    void showPreview(const QString& title, const PageModel& pages, const PreviewSettings& settings,
        const std::function<void()>& print) override
    {
        shown << QStringLiteral("preview: %1 (%2 pages)").arg(title).arg(pages.pageCount());
        if (onPreview)
            onPreview(pages, settings, print);
    }

    bool choosePrinter(QPrinter& printer, int pageCount) override
    {
        shown << QStringLiteral("print dialog");
        printJobName = printer.docName();
        printPageCount = pageCount;
        if (printToPdf.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printToPdf);
        if (printOptions)
            printOptions(printer);
        return true;
    }

private:
    class Status : public ReportStatus {
    public:
        explicit Status(ScriptedReportUi& ui)
            : ui_(ui)
        {
        }
        void setText(const QString& text) override
        {
            ui_.shown << text;
            ++ui_.statusTexts_;
        }
        bool cancelled() override
        {
            return ui_.cancelAtStatusText > 0 && ui_.statusTexts_ >= ui_.cancelAtStatusText;
        }

    private:
        ScriptedReportUi& ui_;
    };
    int statusTexts_ = 0;
};
