// Varnsey end to end: the demo folders, a chained start through the passed-variable block, the
// program body, the criteria set through the form's own controls, Generate Report to a PDF file
// read back with pdftotext, against totals computed here from the database; and the real program
// started by the launcher, ended by the suite's close broadcast.
#include "foundation/project_vars/project_var.h"
#include "foundation/startup/module_main.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/app/application.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/picture_fields.h"
#include "programs/statement_of_account/varnsey_dialogs.h"
#include "programs/statement_of_account/varnsey_form.h"
#include "programs/statement_of_account/varnsey_program.h"
#include "support/scripted_prompts.h"
#include "support/sqlite_rows.h"
#include "tools/launcher/suite_folders.h"
#include "ui_varnsey_form.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

const QDate kStatementDate(2026, 6, 30);

QString binaryDir()
{
    return qEnvironmentVariable("VYX_TEST_BINARY_DIR");
}

QString varnseyPath()
{
    return binaryDir() + QStringLiteral("/programs/statement_of_account/Varnsey");
}

QString launcherPath()
{
    return binaryDir() + QStringLiteral("/tools/launcher/vyx-launcher");
}

// Answers the output-file dialog with a fixed file.
class OutputFileDialogs : public VarnseyDialogs {
public:
    QString file;
    bool SelectSite(Site&) override { return false; }
    bool SelectZone(Zone&) override { return false; }
    bool SelectBranch(Branch&) override { return false; }
    bool ChooseOutputFile(const QString&, int, QString& fileName) override
    {
        fileName = file;
        return true;
    }
};

// The statement's figures computed straight from the database: every invoice open at the
// statement date, restated to it, and its client.
struct ExpectedStatement {
    std::array<int, 5> counts{};
    std::array<double, 5> balances{};
    QStringList clients;
};

ExpectedStatement expectedStatement(const QString& database, const QDate& date)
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
            " c.Name FROM InvoiceMaster i JOIN ClientMaster c ON c.ClnID = i.ClnId"
            " WHERE i.InvDate <= '%1' AND (i.Status = 'O' OR (i.Status = 'C' AND i.LastDatePaid "
            ">= '%1'))")
            .arg(d));
    ExpectedStatement e;
    for (const QStringList& row : rows) {
        const double balance = row[1].toDouble();
        if (std::fabs(balance) < 0.001)
            continue;
        const int days = int(QDate::fromString(row[0], Qt::ISODate).daysTo(date));
        const int bucket = days <= 30 ? 1 : days <= 60 ? 2 : days <= 90 ? 3 : 4;
        for (int i : { 0, bucket }) {
            ++e.counts[size_t(i)];
            e.balances[size_t(i)] += balance;
        }
        if (!e.clients.contains(row[2]))
            e.clients << row[2];
    }
    return e;
}

QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString money(double value)
{
    QString text = QString::number(std::fabs(value), 'f', 2);
    for (qsizetype i = text.indexOf(u'.') - 3; i > 0; i -= 3)
        text.insert(i, u',');
    return value < -0.005 ? u'-' + text : text;
}

class VarnseyEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        folders_ = WriteSuiteFolders({ dir_.path(), { { varnseyPath(), {} } },
            DemoDataOptions{ 1, 400, QDate(2026, 11, 30) } });
    }

    // The menu's part: the setup files read, the user signed on, the block published and held.
    void publishPassedBlock()
    {
        ProjectVar = new tProjectVar;
        ProjectVar->ExePath = folders_.programFolder;
        MainIniFile = folders_.programFolder + QStringLiteral("VYX.ini");
        LoadMainIni();
        ProjectVar->Passed = true;
        ProjectVar->PgmNameWoExe = QStringLiteral("Varnsey");
        ProjectVar->UserId = QStringLiteral("DEMO");
        ProjectVar->AuthStr = QStringLiteral("Y");
        ProjectVar->SavePvar();
        blockHolder_ = std::make_unique<tProjectVar>();
        FinalizeVyxGlb();
    }

    QTemporaryDir dir_;
    SuiteFolders folders_;
    std::unique_ptr<tProjectVar> blockHolder_;
};

TEST_F(VarnseyEndToEnd, GenerateReportWritesTheStatementAsPdf)
{
    ScopedScriptedPrompts prompts;
    publishPassedBlock();
    TModuleContext context;
    context.programFile = folders_.programFolder + QStringLiteral("Varnsey");
    context.parameters = { QStringLiteral("/CHAINED") };
    SetModuleContext(context);
    InitializeFoundationUnits();
    ASSERT_FALSE(ModuleEnded()) << prompts->shownTexts().join(u'|').toStdString();
    const QString companyName = ProjectVar->CompanyName1;
    {
        Application app;
        VarnseyProgramBody(app);
        ASSERT_TRUE(QTest::qWaitForWindowActive(VarnseyForm));
        Ui::TVarnseyForm& ui = *VarnseyForm->ui();
        OutputFileDialogs dialogs;
        dialogs.file = dir_.filePath(QStringLiteral("statement.pdf"));
        VarnseyForm->Dialogs = &dialogs;

        ui.Xe_StatementDate->setFocus();
        ui.Xe_StatementDate->selectAll();
        QTest::keyClicks(ui.Xe_StatementDate, QStringLiteral("30jun2026"));
        QTest::keyClick(ui.Xe_StatementDate, Qt::Key_Tab);
        ASSERT_EQ(ui.Xe_StatementDate->date(), kStatementDate);
        ui.OutTypPdf->click();
        QTest::mouseClick(ui.PrintBtn, Qt::LeftButton);

        ASSERT_TRUE(QFile::exists(dialogs.file)) << prompts->shownTexts().join(u'|').toStdString();
        const QString text = pdfText(dialogs.file);
        EXPECT_TRUE(text.contains(QStringLiteral("STATEMENT OF ACCOUNT")));
        EXPECT_FALSE(companyName.isEmpty());
        EXPECT_TRUE(text.contains(companyName));
        const ExpectedStatement expected
            = expectedStatement(folders_.dataFolder + QStringLiteral("VYX.db"), kStatementDate);
        ASSERT_FALSE(expected.clients.isEmpty());
        for (const QString& client : expected.clients)
            EXPECT_TRUE(text.contains(client)) << client.toStdString();
        const QString summary = text.mid(text.lastIndexOf(QStringLiteral("Report Summary")));
        const QString compact = summary.simplified();
        QStringList counts, balances;
        for (int i : { 1, 2, 3, 4, 0 }) {
            counts << QString::number(expected.counts[size_t(i)]);
            balances << money(expected.balances[size_t(i)]);
        }
        EXPECT_TRUE(compact.contains(QStringLiteral("No of Invoices: ") + counts.join(u' ')))
            << compact.toStdString();
        EXPECT_TRUE(compact.contains(QStringLiteral("Balances: ") + balances.join(u' ')))
            << compact.toStdString();
        EXPECT_EQ(prompts->shownTexts(), QStringList{});
        VarnseyForm->close();
    }
    FinalizeFoundationUnits();
}

// The real program, started by the launcher as the menu would, runs until the suite's close.
TEST_F(VarnseyEndToEnd, StartedByTheLauncherEndsOnTheSystemClose)
{
    QProcess launcher;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString log = dir_.filePath(QStringLiteral("prompts.log"));
    env.insert(QStringLiteral("VYX_PROMPT_LOG"), log);
    launcher.setProcessEnvironment(env);
    launcher.start(launcherPath(),
        { QStringLiteral("run"), folders_.programFolder + QStringLiteral("Varnsey"),
            QStringLiteral("--user"), QStringLiteral("DEMO") });
    ASSERT_TRUE(launcher.waitForStarted());
    // The launcher keeps running while the program's window is up.
    EXPECT_FALSE(launcher.waitForFinished(3000));
    QProcess close;
    close.setProcessEnvironment(env);
    close.start(launcherPath(), { QStringLiteral("close") });
    ASSERT_TRUE(close.waitForFinished(20000));
    ASSERT_TRUE(launcher.waitForFinished(20000));
    EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launcher.exitCode(), 0) << launcher.readAllStandardError().toStdString();
    QFile prompts(log);
    EXPECT_FALSE(prompts.exists() && prompts.size() > 0);
}

} // namespace
