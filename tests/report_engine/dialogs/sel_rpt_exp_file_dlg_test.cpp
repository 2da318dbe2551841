// "Select Report Export File" driven offscreen: its memory in [ExportReport], its three
// questions and the loop that shows it again.
#include "foundation/routines/file_routines.h"
#include "foundation/startup/vyx_glb.h"
#include "report_engine/dialogs/sel_rpt_exp_file_dlg.h"
#include "support/faulty_file_system.h"
#include "support/modal_script.h"
#include "support/qt_printers.h"
#include "support/scripted_prompts.h"
#include "support/temp_folder.h"
#include "ui_sel_rpt_exp_file_dlg.h"

#include <gtest/gtest.h>

// Digits are dropped only where they end the part before the last dot and follow a letter;
// otherwise the result is empty. "stmt.v2.html" has the base "stmt.v2", so it gives "stmt.v.html";
// "Report.h5" has its digit in the extension and "2024.html" has no letter before its digits, so
// both give "".
TEST(DropTrailingDigits, DropsTheDigitsThatEndABaseWithALetter)
{
    const struct {
        const char* name;
        const char* dropped;
    } cases[] = {
        { "Report12.html", "Report.html" },
        { "Q3Report7.htm", "Q3Report.htm" },
        { "Report12", "Report" },
        { "R2D2.html", "R2D.html" },
        { "stmt.v2.html", "stmt.v.html" },
        { " Report1.html", " Report.html" },
        { "2024.html", "" },
        { "Report.html", "" },
        { "Report.h5", "" },
        { ".html", "" },
        { "", "" },
        { "   ", "" },
    };
    // The input name is added to the failure message, so a failing row can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(TSelRptExpFileDlg::DropTrailingDigits(QString::fromLatin1(c.name)),
            QString::fromLatin1(c.dropped))
            << c.name;
}

namespace {

class SelRptExpFileDlgTest : public ::testing::Test {
public:
    // The temporary folder holds the ini file and every chosen file of the tests.
    TempFolder data;
    ScopedScriptedPrompts prompts;
    ModalScript modals;
    TSelRptExpFileDlg dialog;

    // Labels as the dialog showed them on its first activation, one entry per showing.
    QStringList shownLabels;

    void SetUp() override
    {
        // The global ini path points into the temporary folder, so [ExportReport] is read and
        // written there; TearDown clears it again so no later test writes into a deleted folder.
        SysVarsIniFile = data.path(QStringLiteral("VyxSys.ini"));
        // The unit name starts each ini key, followed by the type: VarnseyPDF, VarnseyHTM,
        // VarnseyCSV. Type 1 is PDF here, 2 is HTML and 3 is CSV.
        dialog.UnitName = QStringLiteral("Varnsey");
        dialog.OutTypIdx = 1;
    }
    void TearDown() override
    {
        EXPECT_EQ(modals.unexpected(), 0) << "a window nobody expected";
        SysVarsIniFile.clear();
    }

    // Empty when the key is absent, so a test can compare with an empty name.
    QString stored(const QString& key) const
    {
        return IniReadString(SysVarsIniFile, QStringLiteral("ExportReport"), key);
    }
    QString file(const QString& name) const { return data.path(name); }

    // One showing: notes the labels, chooses `select` with "Select" unless it is empty, then
    // clicks OK (or Cancel). The file is scripted now, so script later answers after it.
    ModalScript::Step show(const QString& select = {}, bool ok = true)
    {
        // Scripted before the step is returned, so the file answer is queued ahead of any button
        // answer a test scripts after calling show.
        if (!select.isEmpty())
            prompts->scriptFile(select);
        // select and ok are captured by value because the step runs later, inside Execute.
        return [this, select, ok](QWidget&) {
            Ui::TSelRptExpFileDlg& ui = *dialog.ui();
            // Both labels joined with '|', so a showing with nothing remembered notes just "|".
            shownLabels << ui.DirLb->text() + QLatin1Char('|') + ui.FileNameLb->text();
            if (!select.isEmpty())
                clickButton(ui.SelFileBtn);
            clickButton(ok ? ui.OKBtn : ui.CancelBtn);
        };
    }
};

} // namespace

TEST_F(SelRptExpFileDlgTest, RemembersTheFileOfEachReportAndTypeAcrossShowings)
{
    QDir().mkpath(file(QStringLiteral("Out")));
    // The chosen "stmt.txt" comes back as "stmt.pdf": the extension follows the export type.
    modals.then(show(file(QStringLiteral("Out/stmt.txt"))));
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.OutFileName, file(QStringLiteral("Out/stmt.pdf")));
    EXPECT_EQ(stored(QStringLiteral("VarnseyPDF")), file(QStringLiteral("Out/stmt.pdf")));

    // The second showing starts on that file, and its file dialog too.
    prompts->clear();
    // Emptied, so the labels and the file dialog can only start from what the ini holds.
    dialog.OutFileName.clear();
    modals.then(show(file(QStringLiteral("Out/other"))));
    ASSERT_TRUE(dialog.Execute());
    // First showing: nothing stored yet. Second: the folder, ending in a slash, and the file name
    // stored under VarnseyPDF.
    EXPECT_EQ(shownLabels,
        (QStringList{
            QStringLiteral("|"), file(QStringLiteral("Out/")) + QStringLiteral("|stmt.pdf") }));
    ASSERT_EQ(prompts->shown().size(), 1);
    const FileDialogRequest& request = prompts->shown()[0].fileRequest;
    EXPECT_EQ(request.folder, file(QStringLiteral("Out/")));
    EXPECT_EQ(request.fileName, QStringLiteral("stmt.pdf"));
    EXPECT_EQ(request.filter, QStringLiteral("PDF files (*.PDF *.pdf)"));
    // A name chosen without an extension gets ".pdf".
    EXPECT_EQ(dialog.OutFileName, file(QStringLiteral("Out/other.pdf")));

    // HTML has its own key; a value the program wrote on Windows counts as none.
    IniWriteString(SysVarsIniFile, QStringLiteral("ExportReport"), QStringLiteral("VarnseyHTM"),
        QStringLiteral("C:\\Out\\stmt.html"));
    dialog.OutTypIdx = 2;
    modals.then(show(file(QStringLiteral("Out/page.htm"))));
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(shownLabels.last(), QStringLiteral("|"));
    EXPECT_EQ(prompts->shown().last().fileRequest.fileName, QString());
    EXPECT_EQ(prompts->shown().last().fileRequest.folder, QString());
    // "page.htm" is stored as "page.html", and the PDF key is left as the previous run wrote it.
    EXPECT_EQ(stored(QStringLiteral("VarnseyHTM")), file(QStringLiteral("Out/page.html")));
    EXPECT_EQ(stored(QStringLiteral("VarnseyPDF")), file(QStringLiteral("Out/other.pdf")));
}

TEST_F(SelRptExpFileDlgTest, AsksAboutTrailingDigitsOnlyForHtml)
{
    // The exact question text, with the dialog's carriage returns.
    const QString question
        = QStringLiteral("Do you wish to drop trailing digits of\rHTML file name: Report12.html?");
    const struct {
        const char* name;
        int type;
        QList<PromptButton> answers; // to the question, asked once per answer
        QString result;
    } cases[] = {
        { "HTML, Yes", 2, { PromptButton::Yes }, QStringLiteral("Report.html") },
        { "HTML, No", 2, { PromptButton::No }, QStringLiteral("Report12.html") },
        { "HTML, Cancel keeps the dialog open, then Yes", 2,
            { PromptButton::Cancel, PromptButton::Yes }, QStringLiteral("Report.html") },
        { "PDF never asks", 1, {}, QStringLiteral("Report12.pdf") },
        { "CSV never asks", 3, {}, QStringLiteral("Report12.csv") },
    };
    // The file dialog always returns Report12.html, whatever the type, so only the type decides
    // the extension and whether the question is asked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts->clear();
        dialog.OutTypIdx = static_cast<SmallInt>(c.type);
        prompts->scriptFile(file(QStringLiteral("Report12.html")));
        modals.then([&](QWidget&) {
            clickButton(dialog.ui()->SelFileBtn);
            // Each answer is scripted just before its OK click; Cancel leaves the dialog showing
            // so OK can be tried again, while Yes and No close it.
            for (const PromptButton answer : c.answers) {
                prompts->scriptButton(answer);
                clickButton(dialog.ui()->OKBtn);
                EXPECT_EQ(dialog.isVisible(), answer == PromptButton::Cancel);
            }
            // Without the question a single OK closes the dialog.
            if (c.answers.isEmpty())
                clickButton(dialog.ui()->OKBtn);
        });
        ASSERT_TRUE(dialog.Execute());
        EXPECT_EQ(dialog.OutFileName, file(c.result));
        EXPECT_EQ(prompts->shownTexts(), QStringList(c.answers.size(), question));
    }
    // The last HTML case, Cancel and then Yes, is the one the ini keeps; the CSV key keeps the
    // digits.
    EXPECT_EQ(stored(QStringLiteral("VarnseyHTM")), file(QStringLiteral("Report.html")));
    EXPECT_EQ(stored(QStringLiteral("VarnseyCSV")), file(QStringLiteral("Report12.csv")));
}

TEST_F(SelRptExpFileDlgTest, AnExistingFileOrNoFileIsAskedAbout)
{
    // The file exists beforehand, so choosing it raises the replace question.
    ASSERT_TRUE(writeFileBytes(file(QStringLiteral("stmt.pdf")), "earlier"));
    const QString replace = file(QStringLiteral("stmt.pdf"))
        + QStringLiteral("\rThis file already exists.\r\rReplace existing file?");
    const QString select = QStringLiteral("Please select output file.");
    // File names are in the data folder; an empty one stays empty.
    const auto inData = [this](const QString& name) { return name.isEmpty() ? name : file(name); };
    const struct {
        const char* name;
        QString before; // stored before the showing
        std::function<void(SelRptExpFileDlgTest&)> script;
        bool chosen;
        QString result;
        QStringList texts;
        QString after; // stored after it
    } cases[] = {
        { "existing file, No: nothing chosen, the ini keeps what OK wrote", {},
            [&](SelRptExpFileDlgTest& t) {
                t.modals.then(t.show(inData(QStringLiteral("stmt.pdf"))));
                // No to replacing: Execute returns false and OutFileName stays empty, yet the ini
                // already holds stmt.pdf, written when OK was clicked.
                t.prompts->scriptButton(PromptButton::No);
            },
            false, {}, { replace }, QStringLiteral("stmt.pdf") },
        { "existing file, Yes", {},
            [&](SelRptExpFileDlgTest& t) {
                t.modals.then(t.show(inData(QStringLiteral("stmt.pdf"))));
                t.prompts->scriptButton(PromptButton::Yes);
            },
            true, QStringLiteral("stmt.pdf"), { replace }, QStringLiteral("stmt.pdf") },
        { "no file, OK shows the dialog again", {},
            [&](SelRptExpFileDlgTest& t) {
                t.modals.then(t.show());
                // Ok on "Please select output file." shows the dialog again, which is why a second
                // step is queued.
                t.prompts->scriptButton(PromptButton::Ok);
                t.modals.then(t.show(inData(QStringLiteral("new"))));
            },
            true, QStringLiteral("new.pdf"), { select }, QStringLiteral("new.pdf") },
        { "no file, Cancel", {},
            [&](SelRptExpFileDlgTest& t) {
                t.modals.then(t.show());
                // Cancel on that prompt ends Execute with false and stores nothing.
                t.prompts->scriptButton(PromptButton::Cancel);
            },
            false, {}, { select }, {} },
        { "Cancel button writes nothing", QStringLiteral("old.pdf"),
            [&](SelRptExpFileDlgTest& t) {
                // The Cancel button leaves the stored "old.pdf" as it was.
                t.modals.then(t.show(inData(QStringLiteral("new.pdf")), false));
            },
            false, {}, {}, QStringLiteral("old.pdf") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the PDF key before each case, so a value left by the previous case never decides
        // this one.
        IniWriteString(SysVarsIniFile, QStringLiteral("ExportReport"), QStringLiteral("VarnseyPDF"),
            inData(c.before));
        prompts->clear();
        c.script(*this);
        EXPECT_EQ(dialog.Execute(), c.chosen);
        EXPECT_EQ(dialog.OutFileName, inData(c.result));
        EXPECT_EQ(prompts->shownTexts(), c.texts);
        EXPECT_EQ(stored(QStringLiteral("VarnseyPDF")), inData(c.after));
        // Every scripted step and answer was used up, so nothing carries over into the next case.
        EXPECT_EQ(modals.pending(), 0);
        EXPECT_EQ(prompts->pendingAnswers(), 0);
    }
}

TEST_F(SelRptExpFileDlgTest, AnIniThatCannotBeWrittenStillClosesWithOkAndShowsTheError)
{
    FaultyFileSystem faulty;
    // Renames fail, so writing the ini fails while choosing the file still works.
    faulty.failOn(FaultyFileSystem::Operation::Rename);
    FileSystemOverride override(faulty);
    modals.then(show(file(QStringLiteral("stmt.pdf"))));
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.OutFileName, file(QStringLiteral("stmt.pdf")));
    // The scripted file dialog, then the error about the ini.
    ASSERT_EQ(prompts->shown().size(), 2);
    EXPECT_EQ(prompts->shown()[1].request.kind, PromptKind::Error);
}
