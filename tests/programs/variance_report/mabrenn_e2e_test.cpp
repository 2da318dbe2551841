// Mabrenn end to end: the demo folders, a chained start through the passed-variable block, the
// program body, a one-month range set through the form's own controls, Generate Report to a PDF
// file and Export to xlsx and csv, each read back and held against the same report computed by
// SQLite from the database, also as the first click on a window that was never activated; and the
// real program started by the launcher, ended by the suite's close broadcast.
#include "foundation/project_vars/project_var.h"
#include "foundation/startup/module_main.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/app/application.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/picture_fields.h"
#include "programs/variance_report/mabrenn_form.h"
#include "programs/variance_report/mabrenn_program.h"
#include "programs/variance_report/variance_report.h"
#include "support/built_programs.h"
#include "support/database_locks.h"
#include "support/launcher_run.h"
#include "support/pdf_text.h"
#include "support/qt_printers.h"
#include "support/report_programs/chained_start.h"
#include "support/report_programs/dialog_driver.h"
#include "support/report_programs/early_clicks.h"
#include "support/scripted_prompts.h"
#include "support/scripted_report_ui.h"
#include "support/spreadsheet_files.h"
#include "support/sqlite_rows.h"
#include "support/typed_entry.h"
#include "support/variance_peer.h"
#include "tools/launcher/suite_folders.h"
#include "ui_mabrenn_form.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString mabrennPath()
{
    return builtProgram(QStringLiteral("programs/variance_report/Mabrenn"));
}

// The report of a range (June 2026 unless given) as SQLite computes it: each site row's six figures
// as printed, then the TOTAL row's, and the clients in the order of their first row.
struct ExpectedReport {
    QStringList rows;
    QStringList clients;
};

ExpectedReport expectedReport(const QString& database,
    const QString& from = QStringLiteral("2026-06-01"),
    const QString& to = QStringLiteral("2026-06-30"))
{
    const SqliteHandle db = openSqlite(database);
    ExpectedReport e;
    double t[4] = {};
    for (const QStringList& row : sqliteRows(db.get(), variancePeerSql(from, to))) {
        double v[4];
        for (int i = 0; i < 4; ++i)
            t[i] += v[i] = row[4 + i].toDouble();
        e.rows << varianceFigures(v[0], v[1], v[2], v[3]);
        if (!e.clients.contains(row[1]))
            e.clients << row[1];
    }
    e.rows << varianceFigures(t[0], t[1], t[2], t[3]);
    return e;
}

// An amount as printed; in a PDF's text it may follow a wrapped site name without a blank.
const QRegularExpression kAmount(QStringLiteral("-?[0-9][0-9,]*\\.[0-9]{2}(?![0-9])"));

// The amounts of a written report in the order written: the six figures of each site row, then
// those of the TOTAL row. (A long site name may wrap within its cell, so rows are not lines.)
QStringList amounts(const QStringList& lines)
{
    QStringList found;
    for (const QString& line : lines)
        for (const QRegularExpressionMatch& m : kAmount.globalMatch(line))
            found << m.captured();
    return found;
}

QStringList pdfLines(const QString& file)
{
    return pdfLayoutText(file).split(u'\n');
}

QStringList xlsxLines(const QString& file)
{
    QStringList lines;
    for (const QList<XlsxCell>& row : readXlsxSheet(file)) {
        QStringList cells;
        for (const XlsxCell& cell : row)
            if (cell.present)
                cells << cell.shown();
        lines << cells.join(u' ');
    }
    return lines;
}

QStringList csvLines(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QStringList& record : parseCsv(f.readAll()))
        lines << record.join(u' ');
    return lines;
}

// The figures and the record count of a written report, and where its client lines stand.
void expectReportOfTheDatabase(const QStringList& lines, const ExpectedReport& expected)
{
    EXPECT_EQ(amounts(lines), expected.rows.join(u' ').split(u' '))
        << lines.join(u'\n').toStdString();
    const QString text = lines.join(u' ').simplified();
    const QRegularExpressionMatch records
        = QRegularExpression(QStringLiteral("Total records: ?(\\d+)")).match(text);
    ASSERT_TRUE(records.hasMatch()) << text.toStdString();
    EXPECT_EQ(records.captured(1).toInt(), expected.rows.size() - 1);
    // The clients in the order of the names without regard to case: the small-letter
    // brands stand among the others.
    qsizetype at = 0;
    for (const QString& client : expected.clients) {
        const qsizetype found = text.indexOf(client, at);
        EXPECT_GE(found, at) << client.toStdString();
        at = std::max(at, found);
    }
}

class MabrennEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        folders_ = WriteSuiteFolders({ dir_.path(), { { mabrennPath(), {} } },
            DemoDataOptions{ 1, 500, QDate(2026, 11, 30) } });
    }

    QTemporaryDir dir_;
    SuiteFolders folders_;
};

struct OutputCase {
    const char* name;
    bool exportRun; // Export instead of Generate Report (to a PDF file through the setup)
    int exportType; // 0 PDF, 1 Excel, 2 Csv
    const char* file;
    QStringList (*read)(const QString& file);
};

class MabrennOutputTest : public MabrennEndToEnd,
                          public ::testing::WithParamInterface<OutputCase> { };

TEST_P(MabrennOutputTest, WritesTheVarianceOfTheDatabase)
{
    const OutputCase& c = GetParam();
    ScopedScriptedPrompts prompts;
    const QString file = dir_.filePath(QString::fromLatin1(c.file));
    if (c.exportRun)
        prompts->scriptFile(file);
    auto reportUi = std::make_shared<ScriptedReportUi>();
    reportUi->answerSetupWithPdf(file);
    const auto previousUi = ReportUi::install(reportUi);
    ChainedStart start(folders_, QStringLiteral("Mabrenn"));
    ASSERT_TRUE(start.Start()) << prompts->shownTexts().join(u'|').toStdString();
    const QString companyName = ProjectVar->CompanyName1;
    {
        Application app;
        MabrennProgramBody(app);
        ASSERT_TRUE(QTest::qWaitForWindowActive(MabrennForm));
        EXPECT_EQ(app.title(), QStringLiteral("Billing Detail Report"));
        Ui::TMabrennForm& ui = *MabrennForm->ui();
        DialogDriver driver;
        driver.exportType = c.exportType;

        QTest::mouseClick(ui.BOFCb, Qt::LeftButton);
        QTest::mouseClick(ui.EOFCb, Qt::LeftButton);
        typeOverAndLeave(ui.XEd_StartDate, QStringLiteral("1 Jun 2026"));
        typeOverAndLeave(ui.Xed_EndDate, QStringLiteral("30 Jun 2026"));
        // Typed with its blanks and a one-digit day, the date is shown and used in full.
        EXPECT_EQ(ui.XEd_StartDate->displayText(), QStringLiteral("01 Jun 2026"));
        ASSERT_EQ(ui.XEd_StartDate->date(), QDate(2026, 6, 1));
        ASSERT_EQ(ui.Xed_EndDate->date(), QDate(2026, 6, 30));
        QTest::mouseClick(c.exportRun ? ui.ExportBtn : ui.PrintBtn, Qt::LeftButton);

        EXPECT_EQ(prompts->pendingAnswers(), 0);
        // An Export's sorts ran after its type and file were chosen.
        EXPECT_EQ(driver.sortsAtTypeForm, c.exportRun ? QList<int>{ 0 } : QList<int>{});
        ASSERT_TRUE(QFile::exists(file)) << prompts->shownTexts().join(u'|').toStdString();
        const QStringList lines = c.read(file);
        const QString text = lines.join(u' ');
        EXPECT_TRUE(text.contains(companyName));
        EXPECT_TRUE(text.contains(QStringLiteral("Billing Period: 01Jun2026 to 30Jun2026")));
        const ExpectedReport expected
            = expectedReport(folders_.dataFolder + QStringLiteral("VYX.db"));
        ASSERT_GT(expected.rows.size(), 1);
        expectReportOfTheDatabase(lines, expected);
        const QStringList success = c.exportRun
            ? QStringList{ QStringLiteral("Export File: %1\rcreated successfully.")
                               .arg(QString::fromLatin1(c.file)) }
            : QStringList{};
        EXPECT_EQ(prompts->shownTexts(), success);
        // Nothing in the run opened the database's files behind SQLite's back.
        expectDatabaseLocksKept(QCoreApplication::applicationPid(),
            folders_.dataFolder + QStringLiteral("VYX.db"), QStringLiteral("the report run"));
        MabrennForm->close();
    }
    ReportUi::install(previousUi);
}

INSTANTIATE_TEST_SUITE_P(Outputs, MabrennOutputTest,
    ::testing::Values(OutputCase{ "GenerateReportPdf", false, 0, "variance.pdf", pdfLines },
        OutputCase{ "ExportXlsx", true, 1, "variance.xlsx", xlsxLines },
        OutputCase{ "ExportCsv", true, 2, "variance.csv", csvLines }),
    [](const auto& info) { return std::string(info.param.name); });

// A screen that never activates the window (no window manager): the very first click is Generate
// Report or Export, on the criteria the form opens with (the whole file), and writes the report
// of the database.
TEST_P(MabrennOutputTest, TheFirstClickOnAWindowNeverActivatedWritesTheWholeFile)
{
    const OutputCase& c = GetParam();
    const QString file = dir_.filePath(QString::fromLatin1(c.file));
    runFirstWithoutActivation(folders_,
        { QStringLiteral("Mabrenn"), MabrennProgramBody, [] { return MabrennForm; },
            [&c]() -> QAbstractButton* {
                return c.exportRun ? MabrennForm->ui()->ExportBtn : MabrennForm->ui()->PrintBtn;
            },
            c.exportRun, c.exportType, file });
    ASSERT_TRUE(QFile::exists(file));
    const ExpectedReport expected = expectedReport(folders_.dataFolder + QStringLiteral("VYX.db"),
        QStringLiteral("0001-01-01"), QStringLiteral("9999-12-31"));
    ASSERT_GT(expected.rows.size(), 1);
    expectReportOfTheDatabase(c.read(file), expected);
}

// The real program, started by the launcher as the menu would, runs until the suite's close.
TEST_F(MabrennEndToEnd, StartedByTheLauncherEndsOnTheSystemClose)
{
    ExpectLauncherRunEndsOnTheSystemClose(
        folders_.programFolder + QStringLiteral("Mabrenn"), dir_.path());
}

} // namespace
