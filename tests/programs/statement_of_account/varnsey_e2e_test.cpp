// Varnsey end to end: the demo folders, a chained start through the passed-variable block, the
// program body, the criteria set through the form's own controls, Generate Report to a PDF file
// read back with pdftotext, against totals computed here from the database, also as the first
// click on a window that was never activated; and the real program started by the launcher, ended
// by the suite's close broadcast.
#include "foundation/project_vars/project_var.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/app/application.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/picture_fields.h"
#include "programs/statement_of_account/varnsey_form.h"
#include "programs/statement_of_account/varnsey_program.h"
#include "support/browser_print.h"
#include "support/built_programs.h"
#include "support/database_locks.h"
#include "support/html_read_back.h"
#include "support/launcher_run.h"
#include "support/pdf_text.h"
#include "support/qt_printers.h"
#include "support/report_programs/chained_start.h"
#include "support/report_programs/dialog_driver.h"
#include "support/report_programs/early_clicks.h"
#include "support/scripted_prompts.h"
#include "support/spreadsheet_files.h"
#include "support/sqlite_rows.h"
#include "support/temp_folder.h"
#include "support/typed_entry.h"
#include "ui_varnsey_form.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace {

const QDate kStatementDate(2026, 6, 30);
// A site name wider than its column: printed, it is cut to the column; exported, it is whole.
const QString kLongSiteName = QStringLiteral("Gomez Partners - Warehouse 2 North Loading Dock");

QString varnseyPath()
{
    return builtProgram(QStringLiteral("programs/statement_of_account/Varnsey"));
}

// The statement's figures computed straight from the database: every invoice open at the
// statement date, restated to it, and its client.
struct ExpectedStatement {
    std::array<int, 5> counts{};
    std::array<double, 5> balances{};
    QStringList clients;
    int firstClient = 0;
};

// The statement of one client (all clients for 0).
ExpectedStatement expectedStatement(const QString& database, const QDate& date, int clnId = 0)
{
    const SqliteHandle db = openSqlite(database);
    const QString d = date.toString(Qt::ISODate);
    const QList<QStringList> rows = sqliteRows(db.get(),
        QStringLiteral(
            "SELECT i.InvDate, i.Balance"
            " - COALESCE((SELECT SUM(a.InvTotalChgAmt) FROM InvoiceAdjustments a WHERE a.InvID = "
            "i.InvId AND a.AdjustmentDate > '%1' AND ABS(a.AdjustmentAmount) > 0.001), 0)"
            " + COALESCE((SELECT SUM(p.Amount) FROM PaymentDetail p JOIN PaymentMaster m ON "
            "m.PymID = p.PymID JOIN DepositMaster s ON s.DpsID = m.DpsID WHERE p.InvID = i.InvId "
            "AND s.DepositDate > '%1'), 0),"
            " c.Name, c.ClnID FROM InvoiceMaster i JOIN ClientMaster c ON c.ClnID = i.ClnId"
            " WHERE i.InvDate <= '%1' AND (i.Status = 'O' OR (i.Status = 'C' AND i.LastDatePaid "
            ">= '%1'))")
            .arg(d));
    ExpectedStatement e;
    for (const QStringList& row : rows) {
        const double balance = row[1].toDouble();
        if (std::fabs(balance) < 0.001 || (clnId != 0 && row[3].toInt() != clnId))
            continue;
        const int days = int(QDate::fromString(row[0], Qt::ISODate).daysTo(date));
        const int bucket = days <= 30 ? 1 : days <= 60 ? 2 : days <= 90 ? 3 : 4;
        for (int i : { 0, bucket }) {
            ++e.counts[size_t(i)];
            e.balances[size_t(i)] += balance;
        }
        if (!e.clients.contains(row[2]))
            e.clients << row[2];
        if (e.firstClient == 0)
            e.firstClient = row[3].toInt();
    }
    return e;
}

// The cells of the first sheet in order, row by row, separated by blanks.
QString xlsxText(const QString& file)
{
    QStringList cells;
    for (const QList<XlsxCell>& row : readXlsxSheet(file))
        for (const XlsxCell& cell : row)
            if (cell.present)
                cells << cell.text;
    return cells.join(u' ').simplified();
}

// The text of a written web page: its runs in the order printed, tags dropped, entities read.
QString htmlText(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    text.remove(QRegularExpression(
        QStringLiteral("<style>.*</style>"), QRegularExpression::DotMatchesEverythingOption));
    text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text.simplified();
}

// Pairs of words of one page whose boxes overlap by more than a rounding's width.
QStringList overlappingWords(const QList<PdfWord>& words)
{
    constexpr double kSlack = 0.5; // points
    QStringList overlaps;
    for (qsizetype i = 0; i < words.size(); ++i) {
        for (qsizetype j = i + 1; j < words.size() && words[j].page == words[i].page; ++j) {
            const PdfWord& a = words[i];
            const PdfWord& b = words[j];
            const bool across = a.xMin + kSlack < b.xMax && b.xMin + kSlack < a.xMax;
            const bool down = a.yMin + kSlack < b.yMax && b.yMin + kSlack < a.yMax;
            if (across && down)
                overlaps
                    << QStringLiteral("page %1: \"%2\" and \"%3\"").arg(a.page).arg(a.text, b.text);
        }
    }
    return overlaps;
}

// The five figures that follow a label of the totals, however the output wrote the numbers.
QList<double> figuresAfter(const QString& text, const QString& label)
{
    QList<double> figures;
    const qsizetype at = text.indexOf(label);
    if (at < 0)
        return figures;
    const QStringList words = text.mid(at + label.size()).split(u' ', Qt::SkipEmptyParts);
    for (const QString& word : words.mid(0, 5)) {
        bool ok = false;
        const double value = QString(word).remove(u',').toDouble(&ok);
        if (ok)
            figures << value;
    }
    return figures;
}

// Types the statement date into its field, as a user does.
void typeStatementDate(Ui::TVarnseyForm& ui)
{
    typeOverAndLeave(ui.Xe_StatementDate, QStringLiteral("30jun2026"));
}

class VarnseyEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        folders_ = WriteSuiteFolders({ dir_.path(), { { varnseyPath(), {} } },
            DemoDataOptions{ 1, 400, QDate(2026, 11, 30) } });
        // The first open invoice of the statement gets a site name wider than its column.
        const SqliteHandle db = openSqlite(folders_.dataFolder + QStringLiteral("VYX.db"));
        execSqlite(db.get(),
            QStringLiteral("UPDATE InvoiceMaster SET SiteName = '%1' WHERE InvId = (SELECT InvId "
                           "FROM InvoiceMaster WHERE InvDate <= '%2' AND Status = 'O' AND "
                           "ABS(Balance) > 0.01 ORDER BY InvId LIMIT 1)")
                .arg(kLongSiteName, kStatementDate.toString(Qt::ISODate)));
    }

    // Starts Varnsey on the demo folders as the menu would, hands its active form to `use`, then
    // closes it; the scripted prompts answer meanwhile.
    void runVarnsey(
        ScriptedPromptService& prompts, const std::function<void(Ui::TVarnseyForm&)>& use)
    {
        ChainedStart start(folders_, QStringLiteral("Varnsey"));
        ASSERT_TRUE(start.Start()) << prompts.shownTexts().join(u'|').toStdString();
        Application app;
        VarnseyProgramBody(app);
        ASSERT_TRUE(QTest::qWaitForWindowActive(VarnseyForm));
        use(*VarnseyForm->ui());
        VarnseyForm->close();
    }

    QTemporaryDir dir_;
    SuiteFolders folders_;
};

struct OutputCase {
    const char* name;
    int outputType; // 0 Normal, 1 PDF, 2 HTML; PDF and HTML ask for their output file first
    bool exportRun; // Export instead of Generate Report
    bool oneClientBySite; // one client, chosen through "Select Client", printed by site
    int exportType;
    const char* file;
    QString (*read)(const QString& file);
};

class VarnseyOutputTest : public VarnseyEndToEnd,
                          public ::testing::WithParamInterface<OutputCase> { };

TEST_P(VarnseyOutputTest, WritesTheStatementOfTheDatabase)
{
    const OutputCase& c = GetParam();
    ScopedScriptedPrompts prompts;
    const QString file = dir_.filePath(QString::fromLatin1(c.file));
    const QString outputFile = dir_.filePath(QStringLiteral("output.pdf"));
    if (c.outputType != 0 && c.exportRun)
        prompts->scriptFile(outputFile);
    prompts->scriptFile(file);
    ChainedStart start(folders_, QStringLiteral("Varnsey"));
    ASSERT_TRUE(start.Start()) << prompts->shownTexts().join(u'|').toStdString();
    const QString companyName = ProjectVar->CompanyName1;
    {
        Application app;
        VarnseyProgramBody(app);
        ASSERT_TRUE(QTest::qWaitForWindowActive(VarnseyForm));
        Ui::TVarnseyForm& ui = *VarnseyForm->ui();
        const QString database = folders_.dataFolder + QStringLiteral("VYX.db");
        const int client
            = c.oneClientBySite ? expectedStatement(database, kStatementDate).firstClient : 0;
        DialogDriver driver;
        driver.exportType = c.exportType;
        driver.clientId = client;
        if (c.oneClientBySite) {
            QTest::mouseClick(ui.SelClnBtn, Qt::LeftButton);
            ASSERT_EQ(ui.ClnIdLb->text(), QString::number(client));
            ui.StmtPrnBySitCb->click();
        }

        typeStatementDate(ui);
        ASSERT_EQ(ui.Xe_StatementDate->date(), kStatementDate);
        QAbstractButton* outputTypes[] = { ui.OutTypNormal, ui.OutTypPdf, ui.OutTypHtml };
        outputTypes[c.outputType]->click();
        QTest::mouseClick(c.exportRun ? ui.ExportBtn : ui.PrintBtn, Qt::LeftButton);
        // Every scripted file was asked for, in order; the export's own file replaces the output
        // file, which is not written.
        EXPECT_EQ(prompts->pendingAnswers(), 0);
        EXPECT_FALSE(QFile::exists(outputFile));

        ASSERT_TRUE(QFile::exists(file)) << prompts->shownTexts().join(u'|').toStdString();
        const QString text = c.read(file);
        EXPECT_TRUE(text.contains(QStringLiteral("STATEMENT OF ACCOUNT")));
        EXPECT_FALSE(companyName.isEmpty());
        EXPECT_TRUE(text.contains(companyName));
        const ExpectedStatement expected = expectedStatement(database, kStatementDate, client);
        ASSERT_FALSE(expected.clients.isEmpty());
        for (const QString& client : expected.clients)
            EXPECT_TRUE(text.contains(client)) << client.toStdString();
        if (QString::fromLatin1(c.file).endsWith(QStringLiteral(".pdf"))) {
            const QList<PdfWord> words = pdfWords(file);
            ASSERT_FALSE(words.isEmpty());
            EXPECT_EQ(overlappingWords(words), QStringList());
            EXPECT_FALSE(text.contains(kLongSiteName)) << "printed cut to its column";
        } else if (!c.oneClientBySite && c.exportRun) {
            EXPECT_TRUE(text.contains(kLongSiteName)) << "exports keep the whole site name";
        }
        const QString summary = text.mid(text.lastIndexOf(QStringLiteral("Report Summary")));
        const QList<double> counts = figuresAfter(summary, QStringLiteral("No of Invoices:"));
        const QList<double> balances = figuresAfter(summary, QStringLiteral("Balances:"));
        ASSERT_EQ(counts.size(), 5) << summary.toStdString();
        ASSERT_EQ(balances.size(), 5) << summary.toStdString();
        for (int k = 0; k < 5; ++k) {
            const size_t bucket = size_t(k == 4 ? 0 : k + 1); // printed 1, 2, 3, 4, then the total
            EXPECT_EQ(counts[k], expected.counts[bucket]) << k;
            EXPECT_NEAR(balances[k], expected.balances[bucket], 0.005) << k;
        }
        const QStringList success = c.exportRun
            ? QStringList{ QStringLiteral("Export File: %1\rcreated successfully.")
                               .arg(QString::fromLatin1(c.file)) }
            : QStringList{};
        EXPECT_EQ(prompts->shownTexts(), success);
        // Nothing in the run opened the database's files behind SQLite's back.
        expectDatabaseLocksKept(QCoreApplication::applicationPid(),
            folders_.dataFolder + QStringLiteral("VYX.db"), QStringLiteral("the report run"));
        VarnseyForm->close();
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, VarnseyOutputTest,
    ::testing::Values(
        OutputCase{ "GenerateReportPdf", 1, false, false, 0, "statement.pdf", pdfText },
        OutputCase{ "GenerateReportHtml", 2, false, false, 0, "statement.html", htmlText },
        OutputCase{ "ExportXlsx", 0, true, false, 1, "statement.xlsx", xlsxText },
        OutputCase{ "ExportCsv", 0, true, false, 2, "statement.csv", csvFileText },
        OutputCase{ "ExportPdfAfterTheOutputFile", 1, true, false, 0, "export.pdf", pdfText },
        OutputCase{ "OneClientBySitePdf", 1, false, true, 0, "client.pdf", pdfText }),
    [](const auto& info) { return std::string(info.param.name); });

// The statement date typed over the date the field opens with, after one click at the field's
// start (no selecting), is the date typed: the csv export's statement reads it.
TEST_F(VarnseyEndToEnd, AStatementDateTypedOverTheOpeningDateIsTheDateTyped)
{
    ScopedScriptedPrompts prompts;
    const QString file = dir_.filePath(QStringLiteral("typed.csv"));
    prompts->scriptFile(file);
    runVarnsey(*prompts, [](Ui::TVarnseyForm& ui) {
        DatePictureField* field = ui.Xe_StatementDate;
        ASSERT_EQ(field->displayText().size(), 11) << "the field opens with a date of four digits";
        QTest::mouseClick(field, Qt::LeftButton, {},
            QPoint(field->contentsRect().left() + 3, field->height() / 2));
        ASSERT_EQ(field->cursorPosition(), 0);
        ASSERT_FALSE(field->hasSelectedText());
        QTest::keyClicks(field, QStringLiteral("31 Oct 26"));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(field->displayText(), QStringLiteral("31 Oct 2026"));
        DialogDriver driver;
        driver.exportType = 2;
        QTest::mouseClick(ui.ExportBtn, Qt::LeftButton);
    });
    ASSERT_TRUE(QFile::exists(file)) << prompts->shownTexts().join(u'|').toStdString();
    const QString text = csvFileText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("31Oct2026"))) << text.left(400).toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("2626")));
}

// A screen that never activates the window (no window manager): the very first click is Generate
// Report (with "Normal" output, to a PDF file through the report's output window) or Export (to
// csv), on the criteria the form opens with (every client, as at today), and writes the statement.
struct FirstRunCase {
    const char* name;
    bool exportRun;
    const char* file;
    QString (*read)(const QString& file);
};

class VarnseyFirstRunTest : public VarnseyEndToEnd,
                            public ::testing::WithParamInterface<FirstRunCase> { };

TEST_P(VarnseyFirstRunTest, TheFirstClickOnAWindowNeverActivatedWritesTheStatement)
{
    const FirstRunCase& c = GetParam();
    const QString file = dir_.filePath(QString::fromLatin1(c.file));
    runFirstWithoutActivation(folders_,
        { QStringLiteral("Varnsey"), VarnseyProgramBody, [] { return VarnseyForm; },
            [&c]() -> QAbstractButton* {
                return c.exportRun ? VarnseyForm->ui()->ExportBtn : VarnseyForm->ui()->PrintBtn;
            },
            c.exportRun, 2, file });
    ASSERT_TRUE(QFile::exists(file));
    const QString text = c.read(file);
    EXPECT_TRUE(text.contains(QStringLiteral("STATEMENT OF ACCOUNT")));
    const ExpectedStatement expected
        = expectedStatement(folders_.dataFolder + QStringLiteral("VYX.db"), QDate::currentDate());
    ASSERT_FALSE(expected.clients.isEmpty());
    for (const QString& client : expected.clients)
        EXPECT_TRUE(text.contains(client)) << client.toStdString();
}

INSTANTIATE_TEST_SUITE_P(FirstRuns, VarnseyFirstRunTest,
    ::testing::Values(FirstRunCase{ "GenerateReport", false, "first.pdf", pdfText },
        FirstRunCase{ "Export", true, "first.csv", csvFileText }),
    [](const auto& info) { return std::string(info.param.name); });

// The real program, started by the launcher as the menu would, runs until the suite's close.
TEST_F(VarnseyEndToEnd, StartedByTheLauncherEndsOnTheSystemClose)
{
    ExpectLauncherRunEndsOnTheSystemClose(
        folders_.programFolder + QStringLiteral("Varnsey"), dir_.path());
}

// The statement written as a PDF file and as an HTML file through the form, the HTML printed
// from a browser: as many portrait sheets as the PDF has pages, each with the PDF's words where
// the PDF has them. A client's name holds a line break and markup: the PDF draws it on one line,
// and so does the HTML, well-formed.
TEST_F(VarnseyEndToEnd, TheHtmlStatementPrintsFromABrowserAsThePdf)
{
    const QString database = folders_.dataFolder + QStringLiteral("VYX.db");
    const int client = expectedStatement(database, kStatementDate).firstClient;
    {
        const SqliteHandle db = openSqlite(database);
        execSqlite(db.get(),
            QStringLiteral("UPDATE ClientMaster SET Name = 'Harbor <View>' || char(13, 10) || "
                           "'Annex & Co' WHERE ClnID = %1")
                .arg(client));
    }
    ScopedScriptedPrompts prompts;
    const QString pdf = dir_.filePath(QStringLiteral("statement.pdf"));
    const QString html = dir_.filePath(QStringLiteral("statement.html"));
    prompts->scriptFile(pdf);
    prompts->scriptFile(html);
    runVarnsey(*prompts, [&](Ui::TVarnseyForm& ui) {
        DialogDriver driver; // picks each output file in "Select Report Export File"
        typeStatementDate(ui);
        ASSERT_EQ(ui.Xe_StatementDate->date(), kStatementDate);
        ui.OutTypPdf->click();
        QTest::mouseClick(ui.PrintBtn, Qt::LeftButton);
        ui.OutTypHtml->click();
        QTest::mouseClick(ui.PrintBtn, Qt::LeftButton);
        EXPECT_EQ(prompts->pendingAnswers(), 0);
        EXPECT_EQ(prompts->shownTexts(), QStringList());
    });
    ASSERT_GE(pdfPageSizes(pdf).size(), 2);
    const QString drawnName = QStringLiteral("Harbor <View>Annex & Co");
    EXPECT_TRUE(pdfText(pdf).contains(drawnName));
    const HtmlReadBack back = readHtmlBack(readFileBytes(html));
    EXPECT_EQ(back.error, QString());
    EXPECT_EQ(back.pages.size(), pdfPageSizes(pdf).size());
    EXPECT_TRUE(std::any_of(back.pages.begin(), back.pages.end(),
        [&](const QStringList& texts) { return texts.contains(drawnName); }));
    expectBrowserPrintsAsThePdf(html, pdf);
}

} // namespace
