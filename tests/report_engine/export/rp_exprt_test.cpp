// Export of a report through the type form, the save dialog and the replace question, driven
// offscreen with scripted prompts.
#include "platform/report/report_system.h"
#include "report_engine/export/rp_exprt.h"
#include "report_engine/report_program/report_export.h"
#include "support/modal_script.h"
#include "support/qt_printers.h"
#include "support/sample_report.h"
#include "support/scripted_prompts.h"
#include "support/spreadsheet_files.h"
#include "support/temp_folder.h"
#include "ui_rp_exprt_form.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace sample_report;

// A step of the type form: checks the item and clicks OK (or Cancel).
ModalScript::Step chooseType(int item, bool ok = true, int* shownItem = nullptr)
{
    // The step runs while the type form is modal and reaches it through the global RpExprtForm. It
    // checks one radio button and then closes the form with OK or Cancel.
    return [=](QWidget&) {
        Ui::TRpExprtForm& ui = *RpExprtForm->ui();
        // This is read before any click, so it is the item the form had selected when it opened.
        if (shownItem)
            *shownItem = RpExprtForm->ItemIndex();
        // The item argument indexes this order: 0 is the PDF item, 1 the Excel item and 2 the Csv
        // item.
        QRadioButton* items[] = { ui.PdfItem, ui.ExcelItem, ui.CsvItem };
        clickButton(items[item]);
        clickButton(ok ? ui.OKBtn : ui.CancelBtn);
    };
}

// Each test gets a fresh temporary program folder, whose path is what TzRpExprt receives. It also
// gets scripted answers for file dialogs and message boxes, a queue of steps for modal windows,
// and a sample report to export.
class RpExprtTest : public ::testing::Test {
public:
    TempFolder program;
    ScopedScriptedPrompts prompts;
    ModalScript modals;
    SampleReport report;

    // Builds the path the exporter is expected to use, which is the Reports subfolder of the
    // program folder.
    QString reportsFile(const QString& name) const
    {
        return program.path(QStringLiteral("Reports/") + name);
    }
    // Keeps only the file-dialog requests among the prompts shown so far, in the order they
    // appeared. After prompts->clear() the list starts empty again.
    QList<FileDialogRequest> fileDialogs() const
    {
        QList<FileDialogRequest> requests;
        for (const ShownPrompt& prompt : prompts->shown())
            if (prompt.isFileDialog)
                requests << prompt.fileRequest;
        return requests;
    }

    // A modal window that appears with no queued step left counts as unexpected. That makes any
    // test fail in which the exporter opens a window it was not scripted for.
    void TearDown() override { EXPECT_EQ(modals.unexpected(), 0) << "a window nobody expected"; }
};

} // namespace

TEST_F(RpExprtTest, EveryExportStartsOnPdfAndCreatesTheReportsFolderBeforeTheSaveDialog)
{
    // The folder must be absent here so that the isDir check at the end proves the exporter
    // created it.
    ASSERT_FALSE(QFile::exists(program.path(QStringLiteral("Reports"))));
    int firstShown = -1;
    int secondShown = -1;
    // There are two exports in a row, the first choosing Excel and the second PDF. Each records
    // which item its form showed on opening.
    modals.then(chooseType(1, true, &firstShown)).then(chooseType(0, true, &secondShown));
    // One cancelled save dialog is scripted per export. Neither export gets a name, so
    // GetReportExportFileName returns false both times.
    prompts->scriptCancelFile();
    prompts->scriptCancelFile();
    {
        TzRpExprt exporter(program.path());
        EXPECT_FALSE(exporter.GetReportExportFileName({ eftAll }));
        EXPECT_EQ(exporter.ExportFileType, QStringLiteral("xlsx"));
        // This is checked inside the scope, because the form still exists while the exporter lives
        // and keeps the index chosen there.
        EXPECT_EQ(RpExprtForm->iExportFileType, 1);
    }
    // Leaving the scope destroys the exporter and its form, and the global pointer goes back to
    // null.
    EXPECT_EQ(RpExprtForm, nullptr);
    {
        TzRpExprt exporter(program.path());
        EXPECT_FALSE(exporter.GetReportExportFileName({ eftAll }));
        EXPECT_EQ(exporter.ExportFileType, QStringLiteral("pdf"));
    }
    // Both are 0 even though the first export chose Excel. So each new form starts on PDF rather
    // than on the previous choice.
    EXPECT_EQ(firstShown, 0);
    EXPECT_EQ(secondShown, 0);
    EXPECT_EQ(modals.seen(),
        (QStringList{ QStringLiteral("Export File Type Selection"),
            QStringLiteral("Export File Type Selection") }));
    ASSERT_EQ(fileDialogs().size(), 2);
    EXPECT_EQ(fileDialogs()[0].mode, FileDialogRequest::Mode::Save);
    // The save dialog opens in the Reports folder, path with a trailing slash, which is why the
    // folder must exist before the dialog is shown.
    EXPECT_EQ(fileDialogs()[0].folder, program.path(QStringLiteral("Reports/")));
    // The filter follows the chosen type: Excel gives the xlsx filter and PDF the pdf filter.
    EXPECT_EQ(fileDialogs()[0].filter, QStringLiteral("Excel Files (*.xlsx *.XLSX)"));
    EXPECT_EQ(fileDialogs()[1].filter, QStringLiteral("PDF Files (*.pdf *.PDF)"));
    EXPECT_TRUE(QFileInfo(program.path(QStringLiteral("Reports"))).isDir());
}

TEST_F(RpExprtTest, TheTypeComesFromTheFormOrFromTheSetWithoutAsking)
{
    // With eftAll in the set the form is shown, even when other flags are present. Without eftAll
    // the type is taken from the flags and no form is asked: PDF and Excel together give xlsx. The
    // Csv filter text differs between Csv chosen on the form and Csv given by the flag alone.
    const struct {
        const char* name;
        TzExportFileTypes types;
        int formItem; // -1: no form
        QString type;
        QString filter;
    } cases[] = {
        { "form: Excel", { eftAll }, 1, "xlsx", "Excel Files (*.xlsx *.XLSX)" },
        { "form: Csv", { eftAll, eftPDF }, 2, "csv", "Excel Files (*.Csv *.csv *.CSV)" },
        { "PDF and Excel without All", { eftPDF, eftExcel }, -1, "xlsx",
            "Excel Files (*.xlsx *.XLSX)" },
        { "PDF alone", { eftPDF }, -1, "pdf", "PDF Files (*.pdf *.PDF)" },
        { "csv by the flag", { eftCsv }, -1, "csv", "Excel Files (*.csv *.CSV)" },
        { "no type", {}, -1, "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing resets the shown prompts, so fileDialogs() counts only this case's dialog.
        prompts->clear();
        // A form step is queued only when the form is expected. If the form appeared anyway,
        // TearDown would count it as unexpected.
        if (c.formItem >= 0)
            modals.then(chooseType(c.formItem));
        prompts->scriptCancelFile();
        // seen() keeps growing across cases, so this case's forms are counted as the difference
        // from this snapshot.
        const QStringList seenBefore = modals.seen();
        TzRpExprt exporter(program.path());
        EXPECT_FALSE(exporter.GetReportExportFileName(c.types));
        EXPECT_EQ(exporter.ExportFileType, c.type);
        EXPECT_EQ(modals.seen().size() - seenBefore.size(), c.formItem >= 0 ? 1 : 0);
        // An empty type means no save dialog at all; the export ends before asking for a file.
        EXPECT_EQ(fileDialogs().size(), c.type.isEmpty() ? 0 : 1);
        if (!fileDialogs().isEmpty()) {
            EXPECT_EQ(fileDialogs()[0].filter, c.filter);
        }
        // Every queued form step has been used, so a form appeared exactly in the cases that set
        // formItem.
        EXPECT_EQ(modals.pending(), 0);
    }
}

TEST_F(RpExprtTest, CancelOrNoEndsTheExportWithNoNameAndNoFile)
{
    const QString existing = reportsFile(QStringLiteral("old.xlsx"));
    const struct {
        const char* name;
        std::function<void(RpExprtTest&)> script;
        bool chosen;
        QString name_;
    } cases[] = {
        { "type form cancelled", [](RpExprtTest& t) { t.modals.then(chooseType(1, false)); }, false,
            {} },
        { "save dialog cancelled",
            [](RpExprtTest& t) {
                t.modals.then(chooseType(1));
                t.prompts->scriptCancelFile();
            },
            false, {} },
        { "existing file, No",
            [existing](RpExprtTest& t) {
                t.modals.then(chooseType(1));
                t.prompts->scriptFile(existing);
                t.prompts->scriptButton(PromptButton::No);
            },
            false, {} },
        { "existing file, Yes",
            [existing](RpExprtTest& t) {
                t.modals.then(chooseType(1));
                t.prompts->scriptFile(existing);
                t.prompts->scriptButton(PromptButton::Yes);
            },
            true, existing },
    };
    // The folder is made up front so the existing file can be written into it before each exporter
    // runs.
    QDir().mkpath(program.path(QStringLiteral("Reports")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The target is rewritten each case, so every case starts with a file that the replace
        // question has to cover.
        ASSERT_TRUE(writeFileBytes(existing, "earlier"));
        prompts->clear();
        c.script(*this);
        TzRpExprt exporter(program.path());
        // A name is settled only when every prompt went through, including a Yes to the replace
        // question for an existing file.
        EXPECT_EQ(exporter.GetReportExportFileName({ eftAll }), c.chosen);
        EXPECT_EQ(exporter.GetExportFileName(), c.name_);
        // RunExport gives the same answer as the name choice and runs the report only when a name
        // was chosen. The name is the same after the run.
        EXPECT_EQ(exporter.RunExport(report.system), c.chosen);
        EXPECT_EQ(exporter.GetExportFileName(), c.name_);
        // The file still holds "earlier" in every case but Yes. So the question comes before
        // anything is written, and No leaves the old file alone.
        EXPECT_EQ(readFileBytes(existing) == "earlier", !c.chosen) << "replaced only after Yes";
        // The shared report.system is restored between cases, because an export changes its
        // destination and output settings.
        TzRpExprt::ResetReportSystemDefaults(report.system);
        // Every scripted answer was used, so the No or Yes button was really asked for.
        EXPECT_EQ(prompts->pendingAnswers(), 0);
    }
    // The replace message uses \r as its line break.
    EXPECT_TRUE(prompts->shownTexts().contains(
        QStringLiteral("File: %1 already exists!\rReplace it?").arg(existing)));
    // Only the Yes case runs the report, so across the four cases the print event fires once.
    EXPECT_EQ(report.printEvents, 1) << "the report runs only for the export made";
}

TEST_F(RpExprtTest, ANameTypedWithoutExtensionGetsItAndTheTableExportsAreWrittenAtOnce)
{
    // A typed name without an extension gets the chosen type's extension, as in statement becoming
    // statement.xlsx or statement.csv. A name that already has one keeps it, even .txt for Csv,
    // and a relative path is placed under Reports.
    const struct {
        int item;
        QString typed;
        QString file;
    } cases[] = {
        { 1, QStringLiteral("statement"), QStringLiteral("statement.xlsx") },
        { 2, QStringLiteral("statement"), QStringLiteral("statement.csv") },
        { 2, QStringLiteral("sub/list.txt"), QStringLiteral("sub/list.txt") },
    };
    // Makes Reports/sub so the relative name sub/list.txt points into a folder that exists.
    QDir().mkpath(program.path(QStringLiteral("Reports/sub")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        modals.then(chooseType(c.item));
        prompts->scriptFile(c.typed);
        const int runsBefore = report.printEvents;
        TzRpExprt exporter(program.path());
        ASSERT_TRUE(exporter.GetReportExportFileName({ eftAll }));
        EXPECT_EQ(exporter.ExportFileName, reportsFile(c.file));
        // Choosing the name writes nothing yet; the file appears only once the report runs.
        EXPECT_FALSE(QFile::exists(reportsFile(c.file)));
        // For xlsx and csv this call runs the report and writes the table itself. That is why
        // printEvents rises by one here, unlike the PDF case, where the caller runs the report.
        EXPECT_TRUE(exporter.SetReportSystemToExport(report.system));
        EXPECT_EQ(report.printEvents, runsBefore + 1);
        // The status window shows the pages generated and written; no setup or preview window.
        EXPECT_EQ(report.ui->shown.first(), QStringLiteral("status: Status: Sample"));
        EXPECT_EQ(report.ui->shown.filter(QStringLiteral("status: ")).size(), 1);
        EXPECT_EQ(report.ui->shown.filter(QRegularExpression(QStringLiteral("^(setup|preview):"))),
            QStringList());
        // The table writer reports its progress page by page in the same single status window.
        EXPECT_TRUE(report.ui->shown.contains(QStringLiteral("Writing the rows: page 3 of 3")));
        // Cleared so the next case's check on the first shown window sees only its own windows.
        report.ui->shown.clear();
        // The xlsx file must parse as a non-empty sheet with no error. The other cases, the .txt
        // one included, are read as CSV.
        if (c.file.endsWith(QLatin1String(".xlsx"))) {
            QString error;
            const auto sheet = readXlsxSheet(reportsFile(c.file), &error);
            EXPECT_EQ(error, QString());
            ASSERT_FALSE(sheet.isEmpty());
        } else {
            const auto rows = parseCsv(readFileBytes(reportsFile(c.file)));
            ASSERT_FALSE(rows.isEmpty());
            EXPECT_TRUE(rows.first().contains(QStringLiteral("Sample Report")));
        }
        TzRpExprt::ResetReportSystemDefaults(report.system);
    }
}

TEST_F(RpExprtTest, PdfIsWrittenByTheReportSystemWithoutSetupAndTheResetBringsThePreviewBack)
{
    modals.then(chooseType(0));
    prompts->scriptFile(QStringLiteral("statement"));
    TzRpExprt exporter(program.path());
    ASSERT_TRUE(exporter.GetReportExportFileName({ eftAll }));
    const QString pdf = reportsFile(QStringLiteral("statement.pdf"));
    ASSERT_EQ(exporter.ExportFileName, pdf);

    // For PDF the call only configures the report system: file destination, PDF render, the output
    // name and no setup window. The report itself is not run.
    ASSERT_TRUE(exporter.SetReportSystemToExport(report.system));
    EXPECT_EQ(report.printEvents, 0) << "the caller runs the report";
    EXPECT_EQ(report.system.DefaultDest, ReportDestination::File);
    EXPECT_FALSE(report.system.NativeOutput);
    EXPECT_EQ(report.system.Render, RenderFormat::Pdf);
    EXPECT_EQ(report.system.OutputFileName, pdf);
    EXPECT_FALSE(report.system.AllowSetup);
    // Switched back on by hand, so the test proves that RunExport turns setup off again before
    // running.
    report.system.AllowSetup = true; // what RunExport must undo again
    EXPECT_TRUE(exporter.RunExport(report.system));
    EXPECT_EQ(exporter.GetExportFileName(), pdf);
    // The file begins with the PDF header bytes, so the report system wrote a real PDF.
    EXPECT_TRUE(readFileBytes(pdf).startsWith("%PDF"));
    EXPECT_FALSE(report.ui->shown.join(QLatin1Char('\n')).contains(QStringLiteral("setup:")));

    TzRpExprt::ResetReportSystemDefaults(report.system);
    EXPECT_EQ(report.system.DefaultDest, ReportDestination::Preview);
    EXPECT_TRUE(report.system.NativeOutput);
    EXPECT_EQ(report.system.Render, RenderFormat::None);
    EXPECT_EQ(report.system.OutputFileName, QString());
    EXPECT_TRUE(report.system.AllowSetup);
    report.ui->shown.clear();
    // With the defaults back, a plain run opens the setup window first and ends on the preview.
    ASSERT_TRUE(report.system.Execute());
    EXPECT_EQ(report.ui->shown.first(), QStringLiteral("setup: Report Setup"));
    EXPECT_TRUE(report.ui->shown.last().startsWith(QStringLiteral("preview: ")));
}

TEST_F(RpExprtTest, AFailedOrCancelledRunReportsNoExport)
{
    const struct {
        const char* name;
        int item;
        std::function<void(SampleReport&)> arrange;
        bool throws;
    } cases[] = {
        { "xlsx with an error in a row event", 1,
            [](SampleReport& r) {
                // Throws when the sample reaches the row event for block 2. RunExport lets the
                // error through to the caller instead of returning false.
                r.beforeRow = [](int block, int) {
                    if (block == 2)
                        throw EConvertError(QStringLiteral("bad row"));
                };
            },
            true },
        { "pdf cancelled in the status window", 0,
            [](SampleReport& r) { r.ui->cancelAtStatusText = 2; }, false },
        { "xlsx cancelled while its rows are written", 1,
            [](SampleReport& r) { r.ui->cancelAtStatusText = 3 + 3 + 2; }, false },
        { "csv cancelled while its columns are read", 2,
            [](SampleReport& r) { r.ui->cancelAtStatusText = 3 + 1; }, false },
    };
    QDir().mkpath(program.path(QStringLiteral("Reports")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh SampleReport per case keeps one case's row hook or cancel setting from reaching
        // the next.
        SampleReport run;
        c.arrange(run);
        modals.then(chooseType(c.item));
        prompts->scriptFile(QStringLiteral("failed"));
        TzRpExprt exporter(program.path());
        ASSERT_TRUE(exporter.GetReportExportFileName({ eftAll }));
        if (c.throws)
            EXPECT_THROW(exporter.RunExport(run.system), EConvertError);
        else
            EXPECT_FALSE(exporter.RunExport(run.system));
        // A failed or cancelled run clears the export name, although a name had been chosen before
        // the run.
        EXPECT_EQ(exporter.GetExportFileName(), QString());
        // No partial file is left in Reports, whether the run threw or was cancelled.
        EXPECT_EQ(
            QDir(program.path(QStringLiteral("Reports"))).entryList(QDir::Files), QStringList());
    }
}

// The Export of the report programs: the long work (`build`, the sorts) runs only once the type
// and the file are chosen, and nothing of it when the user stops before.
TEST_F(RpExprtTest, TheLongWorkOfAnExportWaitsForTheTypeAndTheFile)
{
    QDir().mkpath(program.path(QStringLiteral("Reports")));
    // The built flag only matters when the build step runs. In the two cancelled cases it is never
    // reached, so true there has no effect.
    const struct {
        const char* name;
        bool typeChosen;
        bool fileChosen;
        bool built;
        QStringList steps;
    } cases[] = {
        { "exported", true, true, true, { "prepare", "type", "file", "build" } },
        { "type form cancelled", false, true, true, { "prepare", "type" } },
        { "save dialog cancelled", true, false, true, { "prepare", "type", "file" } },
        { "build stopped", true, true, false, { "prepare", "type", "file", "build" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList steps;
        const qsizetype dialogsBefore = fileDialogs().size();
        // Adds the file step once a new file dialog has been shown since the case began. It is
        // called from the build hook and again after ExportReport, so the dialog is recorded
        // whether or not build runs.
        const auto fileDialogShown = [&] {
            if (fileDialogs().size() > dialogsBefore && !steps.contains(QStringLiteral("file")))
                steps << QStringLiteral("file");
        };
        // Logs "type" at the moment the form is shown, then chooses Csv and confirms or cancels it
        // as the case says.
        modals.then([&](QWidget& form) {
            steps << QStringLiteral("type");
            chooseType(2, c.typeChosen)(form);
        });
        // No file answer is scripted when the form is cancelled, because the save dialog must then
        // never open.
        if (c.typeChosen) {
            if (c.fileChosen)
                prompts->scriptFile(QStringLiteral("built"));
            else
                prompts->scriptCancelFile();
        }
        SampleReport run;
        // The prepare hook runs before the form and the build hook after the file is chosen.
        // Build's result decides whether the report is written and the name returned.
        const QString file = ExportReport(
            run.system, program.path(),
            [&] {
                steps << QStringLiteral("prepare");
                return true;
            },
            [&] {
                fileDialogShown();
                steps << QStringLiteral("build");
                return c.built;
            });
        fileDialogShown();
        EXPECT_EQ(steps, c.steps);
        // A file comes out only when the type, the file and the build all went through. Then the
        // report runs once and built.csv exists.
        const bool written = c.typeChosen && c.fileChosen && c.built;
        EXPECT_EQ(file.isEmpty(), !written);
        EXPECT_EQ(run.printEvents, written ? 1 : 0);
        EXPECT_EQ(QFile::exists(reportsFile(QStringLiteral("built.csv"))), written);
        // Removed so the next case's existence check starts with no file.
        QFile::remove(reportsFile(QStringLiteral("built.csv")));
    }
}
