// Corlith end to end: the demo folders, a chained start through the passed-variable block, the
// program body, the criteria set through the form's own controls (one month, by jurisdiction),
// Generate Report to a PDF file and Export to xlsx and csv, each read back, against figures
// computed here with SQL from the database; and the real program started by the launcher, ended
// by the suite's close broadcast.
#include "foundation/project_vars/project_var.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/app/application.h"
#include "platform/core/currency.h"
#include "platform/report/report_ui.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/picture_fields.h"
#include "programs/sales_report/corlith_form.h"
#include "programs/sales_report/corlith_program.h"
#include "support/built_programs.h"
#include "support/database_locks.h"
#include "support/launcher_run.h"
#include "support/pdf_text.h"
#include "support/qt_printers.h"
#include "support/report_programs/chained_start.h"
#include "support/report_programs/dialog_driver.h"
#include "support/scripted_prompts.h"
#include "support/scripted_report_ui.h"
#include "support/spreadsheet_files.h"
#include "support/sqlite_rows.h"
#include "support/typed_entry.h"
#include "ui_corlith_form.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kFrom = QStringLiteral("2026-10-01");
const QString kTo = QStringLiteral("2026-10-31");

QString corlithPath()
{
    return builtProgram(QStringLiteral("programs/sales_report/Corlith"));
}

QString amount(qint64 cents)
{
    return Currency::fromRaw(cents * 100).toText();
}

// The report's figures for October 2026 by jurisdiction, computed from the database in cents.
struct Expected {
    QStringList breakdown; // "<jurisdiction> non-taxable taxable subtotal taxes1 adjustment total"
    QStringList summary; // "Label: value", in the summary's order
};

Expected expectedReport(const QString& database)
{
    const SqliteHandle db = openSqlite(database);
    const QString inRange
        = QStringLiteral("a.AdjustmentDate BETWEEN '%1' AND '%2'").arg(kFrom, kTo);
    const QString cents = QStringLiteral("CAST(ROUND(%1 * 100) AS INTEGER)");
    const QList<QStringList> rows = sqliteRows(db.get(),
        QStringLiteral(
            "SELECT TRIM(i.TaxJurisdiction1), COUNT(*), SUM(%1),"
            " SUM((SELECT COALESCE(SUM(%2), 0) FROM InvoiceDetails d WHERE d.InvID = i.InvId AND"
            "   UPPER(TRIM(d.Tax1Ind)) = 'Y' AND i.TaxRate1 > 0)),"
            " SUM(%3 - (SELECT COALESCE(SUM(%4), 0) FROM InvoiceAdjustments a WHERE a.InvID ="
            "   i.InvId AND ABS(a.AdjustmentAmount) > 0.001 AND NOT (%5))),"
            " SUM(CASE WHEN EXISTS (SELECT 1 FROM InvoiceAdjustments a WHERE a.InvID = i.InvId AND"
            "   ABS(a.AdjustmentAmount) > 0.001) THEN (SELECT COALESCE(SUM(%6), 0) FROM"
            "   InvoiceAdjustments a WHERE a.InvID = i.InvId AND ABS(a.AdjustmentAmount) > 0.001"
            "   AND %5) ELSE %7 END)"
            " FROM InvoiceMaster i WHERE i.InvDate BETWEEN '%8' AND '%9'"
            " GROUP BY UPPER(TRIM(i.TaxJurisdiction1)) ORDER BY UPPER(TRIM(i.TaxJurisdiction1))")
            .arg(cents.arg(QStringLiteral("i.SubTotal")),
                cents.arg(QStringLiteral("d.ExtendedCharge")),
                cents.arg(QStringLiteral("i.Taxes1")),
                cents.arg(QStringLiteral("a.InvTaxes1ChgAmt")), inRange,
                cents.arg(QStringLiteral("a.AdjustmentAmount")),
                cents.arg(QStringLiteral("i.AdjustmentAmount")), kFrom, kTo));
    Expected e;
    qint64 count = 0, sub = 0, taxable = 0, taxes = 0, total = 0;
    for (const QStringList& r : rows) {
        const qint64 s = r[2].toLongLong(), t = r[3].toLongLong(), t1 = r[4].toLongLong(),
                     a = r[5].toLongLong();
        const qint64 rowTotal = s + t1 + a;
        e.breakdown << QStringList{ r[0].isEmpty() ? QStringLiteral("<empty>") : r[0],
            amount(s - t), amount(t), amount(s), amount(t1), amount(a), amount(rowTotal) }
                           .join(u' ');
        count += r[1].toLongLong();
        sub += s;
        taxable += t;
        taxes += t1;
        total += rowTotal;
    }
    const qint64 adjustments = sqliteValue(db.get(),
        QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM InvoiceAdjustments a WHERE %2 AND "
                       "ABS(a.AdjustmentAmount) > 0.001")
            .arg(cents.arg(QStringLiteral("a.AdjustmentAmount")), inRange))
                                   .toLongLong();
    e.summary = { QStringLiteral("No of Invoices: %1").arg(count),
        QStringLiteral("Non-Taxable Sales: ") + amount(sub - taxable),
        QStringLiteral("Taxable Sales: ") + amount(taxable),
        QStringLiteral("Sales Before Tax: ") + amount(sub),
        QStringLiteral("Adjustments: ") + amount(adjustments),
        QStringLiteral("Taxes1: ") + amount(taxes), QStringLiteral("Total: ") + amount(total) };
    return e;
}

// The cells of the first sheet in order, row by row, separated by blanks, as printed.
QString xlsxText(const QString& file)
{
    QStringList cells;
    for (const QList<XlsxCell>& row : readXlsxSheet(file))
        for (const XlsxCell& cell : row)
            if (cell.present)
                cells << cell.shown();
    return cells.join(u' ').simplified();
}

class CorlithEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        folders_ = WriteSuiteFolders({ dir_.path(), { { corlithPath(), {} } },
            DemoDataOptions{ 1, 400, QDate(2026, 11, 30) } });
    }

    QTemporaryDir dir_;
    SuiteFolders folders_;
};

// The report's outputs: Generate Report writes sales.pdf, the Exports (Excel, then csv) write
// sales.xlsx and sales.csv, which the prompt script gives their file dialogs.
class CorlithOutputs : public CorlithEndToEnd {
protected:
    void SetUp() override
    {
        CorlithEndToEnd::SetUp();
        prompts->scriptFile(xlsx);
        prompts->scriptFile(csv);
    }

    ScopedScriptedPrompts prompts;
    const QString pdf = dir_.filePath(QStringLiteral("sales.pdf"));
    const QString xlsx = dir_.filePath(QStringLiteral("sales.xlsx"));
    const QString csv = dir_.filePath(QStringLiteral("sales.csv"));
};

// Generate Report: the setup window sends the report to the PDF file `pdf`.
void generateToPdf(Ui::TCorlithForm& ui, const QString& pdf)
{
    auto reportUi = std::make_shared<ScriptedReportUi>();
    reportUi->answerSetupWithPdf(pdf);
    const auto previous = ReportUi::install(reportUi);
    QTest::mouseClick(ui.PrintBtn, Qt::LeftButton);
    ReportUi::install(previous);
}

// Export to Excel, then to csv, to the files the prompt script names.
void exportToXlsxAndCsv(Ui::TCorlithForm& ui, DialogDriver& driver)
{
    driver.exportType = 1;
    QTest::mouseClick(ui.ExportBtn, Qt::LeftButton);
    driver.exportType = 2;
    QTest::mouseClick(ui.ExportBtn, Qt::LeftButton);
}

TEST_F(CorlithOutputs, OneMonthByJurisdictionToPdfXlsxAndCsv)
{
    ChainedStart start(folders_, QStringLiteral("Corlith"));
    ASSERT_TRUE(start.Start()) << prompts->shownTexts().join(u'|').toStdString();
    const QString companyName = ProjectVar->CompanyName1;
    const Expected expected = expectedReport(folders_.dataFolder + QStringLiteral("VYX.db"));
    ASSERT_GE(expected.breakdown.size(), 3);
    {
        Application app;
        CorlithProgramBody(app);
        ASSERT_TRUE(QTest::qWaitForWindowActive(CorlithForm));
        Ui::TCorlithForm& ui = *CorlithForm->ui();
        DialogDriver driver;
        ui.InvDtFromBof->click();
        ui.InvDtToEof->click();
        typeOverAndLeave(ui.XEd_StartDate, QStringLiteral("1 Oct 2026"));
        typeOverAndLeave(ui.XEd_EndDate, QStringLiteral("31 Oct 2026"));
        ASSERT_EQ(ui.XEd_StartDate->date(), QDate(2026, 10, 1));
        ASSERT_EQ(ui.XEd_EndDate->date(), QDate(2026, 10, 31));
        ui.SortByJurisCb->click();

        generateToPdf(ui, pdf);
        ASSERT_TRUE(QFile::exists(pdf)) << prompts->shownTexts().join(u'|').toStdString();

        exportToXlsxAndCsv(ui, driver);
        EXPECT_EQ(prompts->pendingAnswers(), 0);
        // The jurisdiction sort of each Export ran after its type and file were chosen.
        EXPECT_EQ(driver.sortsAtTypeForm, (QList<int>{ 0, 0 }));
        EXPECT_EQ(prompts->shownTexts(),
            (QStringList{ QStringLiteral("Export File: sales.xlsx\rcreated successfully."),
                QStringLiteral("Export File: sales.csv\rcreated successfully.") }));
        // Nothing in the run opened the database's files behind SQLite's back.
        expectDatabaseLocksKept(QCoreApplication::applicationPid(),
            folders_.dataFolder + QStringLiteral("VYX.db"),
            QStringLiteral("the report and its exports"));
        CorlithForm->close();
    }

    const struct {
        const char* name;
        QString text;
    } outputs[]
        = { { "pdf", pdfText(pdf) }, { "xlsx", xlsxText(xlsx) }, { "csv", csvFileText(csv) } };
    for (const auto& output : outputs) {
        SCOPED_TRACE(output.name);
        const QString& text = output.text;
        EXPECT_TRUE(text.contains(QStringLiteral("Sales Report")));
        EXPECT_FALSE(companyName.isEmpty());
        EXPECT_TRUE(text.contains(companyName));
        EXPECT_TRUE(text.contains(QStringLiteral("Date Range: from 01Oct2026 to 31Oct2026")));
        const qsizetype breakdown = text.indexOf(QStringLiteral("Breakdown by Jurisdiction"));
        ASSERT_GT(breakdown, 0) << text.left(2000).toStdString();
        for (const QString& line : expected.breakdown)
            EXPECT_TRUE(text.indexOf(line, breakdown) > 0) << line.toStdString();
        const QString summary = text.mid(text.lastIndexOf(QStringLiteral("Report Summary")));
        for (const QString& figure : expected.summary)
            EXPECT_TRUE(summary.contains(figure)) << figure.toStdString() << "\n"
                                                  << summary.toStdString();
    }
}

// Two invoices each within the currency's range whose sum is not: Generate Report and both
// Exports each stop with the message that names the report's total, the amount and its invoice,
// and write no file.
TEST_F(CorlithOutputs, ASumBeyondTheCurrencyNamesItsTotalAndInvoiceAndWritesNothing)
{
    // The two invoices last in the report's order (by date, then number), on different days.
    QString last, before;
    {
        const SqliteHandle db = openSqlite(folders_.dataFolder + QStringLiteral("VYX.db"));
        last = sqliteValue(db.get(),
            QStringLiteral("SELECT InvId FROM InvoiceMaster ORDER BY InvDate DESC, InvId DESC"));
        before = sqliteValue(db.get(),
            QStringLiteral("SELECT InvId FROM InvoiceMaster WHERE InvDate < (SELECT InvDate FROM "
                           "InvoiceMaster WHERE InvId = %1) ORDER BY InvDate DESC")
                .arg(last));
        execSqlite(db.get(),
            QStringLiteral("UPDATE InvoiceMaster SET SubTotal = 9e14 WHERE InvId IN (%1, %2)")
                .arg(last, before));
    }
    ChainedStart start(folders_, QStringLiteral("Corlith"));
    ASSERT_TRUE(start.Start()) << prompts->shownTexts().join(u'|').toStdString();
    {
        Application app;
        CorlithProgramBody(app);
        ASSERT_TRUE(QTest::qWaitForWindowActive(CorlithForm));
        Ui::TCorlithForm& ui = *CorlithForm->ui();
        DialogDriver driver;
        generateToPdf(ui, pdf);
        exportToXlsxAndCsv(ui, driver);
        CorlithForm->close();
    }
    const QStringList shown = prompts->shownTexts();
    ASSERT_EQ(shown.size(), 3) << shown.join(u'|').toStdString();
    for (const QString& message : shown) {
        EXPECT_TRUE(message.startsWith(QStringLiteral("The report's Sales Before Tax (")))
            << message.toStdString();
        EXPECT_TRUE(message.endsWith(
            QStringLiteral(") plus the value 900,000,000,000,000.00 of field SubTotal (table "
                           "InvoiceMaster, record InvId %1) is outside the range of a currency "
                           "value (-922,337,203,685,477.58 to 922,337,203,685,477.58).")
                .arg(last)))
            << message.toStdString();
    }
    for (const QString& file : { pdf, xlsx, csv })
        EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
}

// The real program, started by the launcher as the menu would, runs until the suite's close.
TEST_F(CorlithEndToEnd, StartedByTheLauncherEndsOnTheSystemClose)
{
    ExpectLauncherRunEndsOnTheSystemClose(
        folders_.programFolder + QStringLiteral("Corlith"), dir_.path());
}

} // namespace
