/*
 * Provides the Qt widget windows a report run uses (setup dialog, status window, preview and print
 * dialog) behind the ReportUi interface. A second ReportUi runs with no windows and writes
 * previews and print jobs as files into a folder. The process-wide installed ReportUi is created
 * lazily as the widget one and can be swapped by install. installFromEnvironment swaps in the
 * unattended one when an environment variable names a folder. Status windows show progress and
 * report a cancel only when the run polls them.
 */
#include "platform/report/report_ui.h"

#include "platform/app/application.h"
#include "platform/app/title_bar.h"
#include "platform/files/atomic_file_writer.h"
#include "platform/report/pdf_output.h"
#include "platform/report/preview_window.h"
#include "platform/report/print_dialog.h"
#include "platform/report/setup_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

ReportStatus::~ReportStatus() = default;

// Does nothing by default, so a status with no width to manage, such as the silent one, need not
// override it.
void ReportStatus::makeRoomFor(const QStringList&)
{
}
ReportUi::~ReportUi() = default;

ReportSetupDialog::ReportSetupDialog(
    const QString& title, const ReportSetupChoice& choice, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    // Every widget is parented to the dialog and is deleted with it.
    auto* destination = new QGroupBox(tr("Report Destination"), this);
    printer_ = new QRadioButton(tr("Printer"), destination);
    preview_ = new QRadioButton(tr("Preview"), destination);
    file_ = new QRadioButton(tr("File"), destination);
    auto* destinationLayout = new QVBoxLayout(destination);
    destinationLayout->addWidget(printer_);
    destinationLayout->addWidget(preview_);
    destinationLayout->addWidget(file_);

    auto* fileBox = new QGroupBox(tr("File"), this);
    format_ = new QComboBox(fileBox);
    // Each item's data holds the enum as an int; choice() casts it back.
    format_->addItem(tr("Adobe Acrobat (PDF)"), static_cast<int>(RenderFormat::Pdf));
    format_->addItem(tr("Web page (HTML)"), static_cast<int>(RenderFormat::Html));
    fileName_ = new QLineEdit(choice.fileName, fileBox);
    auto* fileLayout = new QFormLayout(fileBox);
    fileLayout->addRow(tr("Format:"), format_);
    fileLayout->addRow(tr("File name:"), fileName_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(destination);
    layout->addWidget(fileBox);
    layout->addWidget(buttons);
    makeRoomForTitle(*this);

    switch (choice.destination) {
    case ReportDestination::Printer:
        printer_->setChecked(true);
        break;
    case ReportDestination::Preview:
        preview_->setChecked(true);
        break;
    case ReportDestination::File:
        file_->setChecked(true);
        break;
    }
    // Any format but Html, None included, selects PDF at index 0, so an accepted dialog turns a
    // None format into Pdf.
    format_->setCurrentIndex(choice.format == RenderFormat::Html ? 1 : 0);
    // toggled fires on both check and uncheck, so the file fields follow the File button; the call
    // below sets them for the starting choice.
    connect(file_, &QRadioButton::toggled, this, &ReportSetupDialog::updateEnabled);
    updateEnabled();
}

ReportSetupChoice ReportSetupDialog::choice() const
{
    ReportSetupChoice result;
    // When neither Printer nor File is checked, the choice falls back to Preview.
    result.destination = printer_->isChecked() ? ReportDestination::Printer
        : file_->isChecked()                   ? ReportDestination::File
                                               : ReportDestination::Preview;
    result.format = static_cast<RenderFormat>(format_->currentData().toInt());
    // Trimmed here, so surrounding spaces never reach the file name that is written.
    result.fileName = fileName_->text().trimmed();
    return result;
}

void ReportSetupDialog::updateEnabled()
{
    format_->setEnabled(file_->isChecked());
    fileName_->setEnabled(file_->isChecked());
}

namespace {

// A small window with the status text and a Cancel button. Pending events run at the first
// text and then whenever kPumpIntervalMs have passed since they last ran, so that the button
// can be pressed and every window repaints while the report is made, and a run of many short
// steps does not spend its time repainting the text. The label is kept as wide as the longest
// text it was given room for or has shown (its minimum width: the layout widens the window to
// it), so a text is never cut at the window's edge and the window never narrows under a shorter
// one.
class StatusWindow final : public ReportStatus {
public:
    explicit StatusWindow(const QString& title)
    {
        dialog_.setWindowTitle(title);
        // Other windows take no input while the report is made.
        dialog_.setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(&dialog_);
        label_ = new QLabel(&dialog_);
        // A floor of 240 pixels; widenFor only ever raises it.
        label_->setMinimumWidth(240);
        auto* cancel = new QPushButton(QObject::tr("Cancel"), &dialog_);
        layout->addWidget(label_);
        layout->addWidget(cancel);
        makeRoomForTitle(dialog_);
        // Both the Cancel button and closing the window (reject) set the flag. The run sees it
        // only at its next cancelled() call.
        QObject::connect(cancel, &QPushButton::clicked, [this] { cancelled_ = true; });
        QObject::connect(&dialog_, &QDialog::rejected, [this] { cancelled_ = true; });
        dialog_.show();
    }

    ~StatusWindow() override
    {
        // The main window repaints where the status window stood before the next step begins.
        Application::instance().hideAndRepaintUncovered(dialog_);
    }

    void setText(const QString& text) override
    {
        text_ = text;
        // The text is always stored but is shown only when a pump is due.
        pumpWhenDue();
    }

    bool cancelled() override
    {
        // Polling pumps too, so a Cancel click is processed even between texts.
        pumpWhenDue();
        return cancelled_;
    }

    void makeRoomFor(const QStringList& texts) override
    {
        for (const QString& text : texts)
            widenFor(text);
    }

private:
    static constexpr qint64 kPumpIntervalMs = 40;

    void pumpWhenDue()
    {
        // An invalid timer means this is the first call, so it pumps at once. With calls at 0, 10
        // and 45 ms, the first and third pump and the second returns here.
        if (sincePump_.isValid() && !sincePump_.hasExpired(kPumpIntervalMs))
            return;
        // An unchanged text is not set again, which avoids a repaint.
        if (label_->text() != text_) {
            widenFor(text_);
            label_->setText(text_);
        }
        // The Cancel click's slot runs inside this call, during the run's own step.
        QApplication::processEvents();
        sincePump_.start();
    }

    void widenFor(const QString& text)
    {
        // The width is measured in the label's own font, so the minimum only ever grows.
        const int width = label_->fontMetrics().horizontalAdvance(text);
        if (width <= label_->minimumWidth())
            return;
        label_->setMinimumWidth(width);
        // The window widens now, before the text is painted in it.
        dialog_.layout()->activate();
    }

    QDialog dialog_;
    QLabel* label_ = nullptr;
    QString text_;
    QElapsedTimer sincePump_;
    bool cancelled_ = false;
};

class WidgetReportUi final : public ReportUi {
public:
    bool runSetup(const QString& title, ReportSetupChoice& choice) override
    {
        ReportSetupDialog dialog(title, choice, QApplication::activeWindow());
        // The caller's choice is written only on Accept, so a cancel leaves it as it was.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        choice = dialog.choice();
        return true;
    }

    std::unique_ptr<ReportStatus> openStatus(const QString& title) override
    {
        return std::make_unique<StatusWindow>(title);
    }

    void showPreview(const QString& title, const PageModel& pages, const PreviewSettings& settings,
        const std::function<void()>& print) override
    {
        PreviewWindow window(title, pages, settings, print, QApplication::activeWindow());
        // exec blocks until the preview closes; the preview's print button runs inside this call.
        window.exec();
    }

    bool choosePrinter(QPrinter& printer, int pageCount) override
    {
        ReportPrintDialog dialog(&printer, pageCount, QApplication::activeWindow());
        // The dialog configures the printer in place.
        return dialog.exec() == QDialog::Accepted;
    }
};

} // namespace

std::shared_ptr<ReportUi> widgetReportUi()
{
    return std::make_shared<WidgetReportUi>();
}

namespace {

std::shared_ptr<ReportUi>& installedUi()
{
    // A function-local static: it stays empty until current() or install fills it.
    static std::shared_ptr<ReportUi> ui;
    return ui;
}

} // namespace

std::shared_ptr<ReportUi> ReportUi::current()
{
    if (!installedUi())
        installedUi() = widgetReportUi();
    return installedUi();
}

std::shared_ptr<ReportUi> ReportUi::install(std::shared_ptr<ReportUi> ui)
{
    // The previous UI is returned, so a caller can put it back.
    return std::exchange(installedUi(), std::move(ui));
}

namespace {

class UnattendedReportUi final : public ReportUi {
public:
    explicit UnattendedReportUi(QString folder)
        : folder_(std::move(folder))
    {
    }

    // Accepts the given choice unchanged.
    bool runSetup(const QString&, ReportSetupChoice&) override { return true; }

    std::unique_ptr<ReportStatus> openStatus(const QString&) override
    {
        struct Silent final : ReportStatus {
            void setText(const QString&) override { }
            bool cancelled() override { return false; }
        };
        return std::make_unique<Silent>();
    }

    void showPreview(const QString& title, const PageModel& pages, const PreviewSettings&,
        const std::function<void()>&) override
    {
        // The count is shared by previews and prints: with folder "out", the first preview is
        // "out/1-preview" and a print after it is "out/2-printed.pdf".
        const QString stem = nextStem(QStringLiteral("preview"));
        writeFileAtomically(stem + QStringLiteral(".pdf"),
            [&](QIODevice& device) { writePdf(pages, device, title); });
        writeFileAtomically(stem + QStringLiteral(".txt"),
            [&](QIODevice& device) { device.write(pageTranscript(pages).toUtf8()); });
    }

    bool choosePrinter(QPrinter& printer, int) override
    {
        // A print goes to a PDF file instead of a device, and the call answers as if the dialog
        // had been accepted.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(nextStem(QStringLiteral("printed")) + QStringLiteral(".pdf"));
        return true;
    }

private:
    QString nextStem(const QString& kind)
    {
        // The pre-increment makes the numbering start at 1.
        return QStringLiteral("%1/%2-%3").arg(folder_).arg(++count_).arg(kind);
    }

    QString folder_;
    int count_ = 0;
};

} // namespace

bool ReportUi::installFromEnvironment()
{
    const QString folder = qEnvironmentVariable("VYX_REPORT_OUTPUT_DIR");
    // With the variable unset or empty, nothing is installed and the current UI stays.
    if (folder.isEmpty())
        return false;
    install(std::make_shared<UnattendedReportUi>(folder));
    return true;
}
