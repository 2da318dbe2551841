// The main form's criteria as a user sets them: which boxes and buttons are open, what the labels
// show and what the invoice filter then reads, the branch settings of the system, and the
// unapplied-deposits choice kept in the system setup ini.
#include "foundation/project_vars/project_var.h"
#include "foundation/routines/file_routines.h"
#include "platform/datetime/calendar.h"
#include "platform/widgets/controls.h"
#include "programs/statement_of_account/varnsey_form.h"
#include "report_engine/dialogs/sel_rpt_exp_file_dlg.h"
#include "statement_fixture.h"
#include "support/report_programs/scripted_criteria_dialogs.h"
#include "support/scripted_report_ui.h"
#include "support/shown_in_full.h"
#include "ui_varnsey_form.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Steps = std::function<void(Ui::TVarnseyForm&)>;

struct FormState {
    bool allSitesEnabled;
    bool bySiteEnabled;
    bool bySiteChecked;
    QStringList labels; // client id and name, site id and name, zone, branch id and name
};

struct CriteriaCase {
    const char* name;
    Steps steps;
    FormState state;
    StatementCriteria criteria;
};

QStringList labels(Ui::TVarnseyForm& ui)
{
    return { ui.ClnIdLb->text(), ui.ClnNameLb->text(), ui.SitIdLb->text(), ui.SitNameLb->text(),
        ui.ZonCodeLb->text(), ui.ZonDescLb->text(), ui.BrnIdLb->text(), ui.BrnNameLb->text() };
}

void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

StatementCriteria criteria(
    bool allClients, int clnId, bool allSites, int sitId, bool bySite = false)
{
    StatementCriteria c;
    c.AllClients = allClients;
    c.ClientID = clnId;
    c.AllSites = allSites;
    c.SiteID = sitId;
    c.ZoneCode = QStringLiteral("All");
    c.PrintBySite = bySite;
    return c;
}

const QStringList kAllLabels{ "All", "All Clients", "All", "All Sites", "All", "All Zones", "All",
    "All Branches" };

class VarnseyCriteriaTest : public ::testing::TestWithParam<CriteriaCase> { };

TEST_P(VarnseyCriteriaTest, EnablesAndLabelsTheCriteria)
{
    tProjectVar vars;
    vars.BranchesEnabled = true;
    ScriptedCriteriaDialogs dialogs;
    TVarnseyForm form(vars);
    form.Dialogs = &dialogs;
    GetParam().steps(*form.ui());

    Ui::TVarnseyForm& ui = *form.ui();
    const FormState& expected = GetParam().state;
    EXPECT_EQ(ui.SelAllSitCb->isEnabled(), expected.allSitesEnabled);
    EXPECT_EQ(ui.SelSitBtn->isEnabled(), expected.allSitesEnabled);
    EXPECT_EQ(ui.StmtPrnBySitCb->isEnabled(), expected.bySiteEnabled);
    EXPECT_EQ(ui.StmtPrnBySitCb->isChecked(), expected.bySiteChecked);
    EXPECT_EQ(labels(ui), expected.labels);
    const StatementCriteria c = form.ReadCriteria();
    const StatementCriteria& e = GetParam().criteria;
    EXPECT_EQ(c.AllClients, e.AllClients);
    EXPECT_EQ(c.ClientID, e.ClientID);
    EXPECT_EQ(c.AllSites, e.AllSites);
    EXPECT_EQ(c.SiteID, e.SiteID);
    EXPECT_EQ(c.AllZones, e.AllZones);
    EXPECT_EQ(c.ZoneCode, e.ZoneCode);
    EXPECT_EQ(c.AllBranches, e.AllBranches);
    EXPECT_EQ(c.BranchId, e.BranchId);
    EXPECT_EQ(c.PrintBySite, e.PrintBySite);
}

StatementCriteria zoneAndBranch()
{
    StatementCriteria c = criteria(true, 0, true, -1);
    c.AllZones = false;
    c.ZoneCode = QStringLiteral("EAST");
    c.AllBranches = false;
    c.BranchId = 2;
    return c;
}

INSTANTIATE_TEST_SUITE_P(Steps, VarnseyCriteriaTest,
    ::testing::Values(CriteriaCase{ "AllClients", [](Ui::TVarnseyForm&) {},
                          { false, false, false, kAllLabels }, criteria(true, 0, true, -1) },
        CriteriaCase{ "OneClient", [](Ui::TVarnseyForm& ui) { click(ui.SelClnBtn); },
            { true, true, false,
                { "5", "Five Ltd", "All", "All Sites", "All", "All Zones", "All",
                    "All Branches" } },
            criteria(false, 5, true, -1) },
        CriteriaCase{ "OneClientBySite",
            [](Ui::TVarnseyForm& ui) {
                click(ui.SelClnBtn);
                click(ui.StmtPrnBySitCb);
            },
            { true, true, true,
                { "5", "Five Ltd", "All", "All Sites", "All", "All Zones", "All",
                    "All Branches" } },
            criteria(false, 5, true, -1, true) },
        CriteriaCase{ "AllClientsAgainChecksAllSites",
            [](Ui::TVarnseyForm& ui) {
                click(ui.SelClnBtn);
                click(ui.SelSitBtn);
                click(ui.SelAllClnCb);
            },
            { false, false, false, kAllLabels }, criteria(true, 5, true, -1) },
        CriteriaCase{ "OneSiteLocksPrintingBySite",
            [](Ui::TVarnseyForm& ui) {
                click(ui.SelClnBtn);
                click(ui.StmtPrnBySitCb);
                click(ui.SelSitBtn);
            },
            { true, false, false,
                { "5", "Five Ltd", "51", "Office", "All", "All Zones", "All", "All Branches" } },
            criteria(false, 5, false, 51) },
        CriteriaCase{ "ZoneAndBranch",
            [](Ui::TVarnseyForm& ui) {
                click(ui.SelZonBtn);
                click(ui.SelBrnBtn);
            },
            { false, false, false,
                { "All", "All Clients", "All", "All Sites", "EAST", "East side", "2", "Uptown" } },
            zoneAndBranch() }),
    [](const auto& info) { return std::string(info.param.name); });

// The system's branch settings: no branch group without branches, and a locked login branch.
TEST(VarnseyForm, BranchSettingsOfTheSystem)
{
    {
        tProjectVar vars;
        vars.BranchesEnabled = false;
        TVarnseyForm form(vars);
        EXPECT_TRUE(form.ui()->BranchGrpBx->isHidden());
        EXPECT_TRUE(form.Selection().Criteria.AllBranches);
    }
    {
        tProjectVar vars;
        vars.BranchesEnabled = true;
        vars.LoginBrnId = 3;
        vars.LoginBrnName = QStringLiteral("Harbour");
        TVarnseyForm form(vars);
        Ui::TVarnseyForm& ui = *form.ui();
        EXPECT_FALSE(ui.SelAllBrnCb->isChecked());
        EXPECT_FALSE(ui.SelAllBrnCb->isEnabled());
        EXPECT_FALSE(ui.SelBrnBtn->isEnabled());
        EXPECT_EQ(ui.BrnIdLb->text(), QStringLiteral("3"));
        EXPECT_EQ(ui.BrnNameLb->text(), QStringLiteral("Harbour"));
        EXPECT_FALSE(form.Selection().Criteria.AllBranches);
        EXPECT_EQ(form.Selection().Criteria.BranchId, 3);
    }
}

// Without branches the shown form is shorter by the branch group alone: every other control
// keeps the room it has on the form with branches.
TEST(VarnseyForm, WithoutBranchesTheFormLosesOnlyTheBranchGroup)
{
    tProjectVar withBranches;
    withBranches.BranchesEnabled = true;
    tProjectVar withoutBranches;
    withoutBranches.BranchesEnabled = false;
    TVarnseyForm full(withBranches);
    TVarnseyForm shorter(withoutBranches);
    // Laid out at their designed size, as they are when shown.
    full.adjustSize();
    shorter.adjustSize();
    const int groupHeight = full.ui()->BranchGrpBx->height();
    EXPECT_EQ(shorter.height(), full.height() - groupHeight);
    EXPECT_EQ(shorter.ui()->ZoneGrpBx->height(), full.ui()->ZoneGrpBx->height());
    EXPECT_EQ(shorter.ui()->PrintBtn->height(), full.ui()->PrintBtn->height());
}

// The form over a small database, shown and activated as the program body leaves it.
class VarnseyFormRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.addClient(1, QStringLiteral("Acme Storage"));
        f.addInvoice({ 1, 1, 11, "2026-06-01", 100, 100 });
        f.open();
        Varnsey_Dm = &f.dm();
        vars.BranchesEnabled = true;
        form = std::make_unique<TVarnseyForm>(vars);
        form->SysVarsIniFileName = ini.filePath(QStringLiteral("VyxSys.ini"));
        form->TempPath = ini.path() + u'/';
        ui = form->ui();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ui->Xe_StatementDate->setDate(QDate(2026, 6, 30));
    }
    void TearDown() override
    {
        form.reset();
        Varnsey_Dm = nullptr;
    }

    StatementFixture f;
    QTemporaryDir ini;
    tProjectVar vars;
    std::unique_ptr<TVarnseyForm> form;
    Ui::TVarnseyForm* ui = nullptr;
};

// The keyboard starts at the first criterion, Tab never stops in the read-only description, and
// no button is drawn as a default that Enter would not press.
// Every value label of the form keeps its width and shows its whole value, or its start with an
// ellipsis and the whole value in its tool tip.
TEST_F(VarnseyFormRun, ValueLabelsShowTheirWholeValueOrAnEllipsisAndAToolTip)
{
    EXPECT_EQ(valueLabelFaultsForTexts(*form, kValueLabelTexts), QStringList());
}

TEST_F(VarnseyFormRun, KeyboardStartsAtTheCriteria)
{
    EXPECT_EQ(form->focusWidget(), ui->OutTypNormal);
    ui->ExitBtn->setFocus();
    QTest::keyClick(ui->ExitBtn, Qt::Key_Tab);
    EXPECT_EQ(form->focusWidget(), ui->OutTypNormal);
    for (QPushButton* button : form->findChildren<QPushButton*>())
        EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
}

// An empty statement date is refused before anything is selected or sorted.
TEST_F(VarnseyFormRun, EmptyStatementDateIsRefused)
{
    auto reportUi = std::make_shared<ScriptedReportUi>();
    const auto previous = ReportUi::install(reportUi);
    ui->Xe_StatementDate->setDate(QDate());
    QTest::mouseClick(ui->PrintBtn, Qt::LeftButton);
    ReportUi::install(previous);

    EXPECT_EQ(f.messages(), QStringList{ QStringLiteral("Please enter the Statement Date") });
    EXPECT_TRUE(reportUi->shown.isEmpty());
    EXPECT_TRUE(QDir(ini.path()).entryList({ QStringLiteral("*.Srt") }).isEmpty());
}

// While the preview of a run is up, the form takes no input: a second Generate Report or an
// Export is ignored, and a close waits until the run has unwound.
TEST_F(VarnseyFormRun, RequestsDuringARunWaitOrAreIgnored)
{
    auto reportUi = std::make_shared<ScriptedReportUi>();
    bool lockedDuringRun = false;
    reportUi->onPreview = [&](const PageModel&, const PreviewSettings&, const auto&) {
        lockedDuringRun = form->Running() && !form->isEnabled();
        ui->PrintBtn->click();
        ui->ExportBtn->click();
        form->close();
        EXPECT_TRUE(form->isVisible());
    };
    const auto previous = ReportUi::install(reportUi);
    QTest::mouseClick(ui->PrintBtn, Qt::LeftButton);
    ReportUi::install(previous);

    EXPECT_TRUE(lockedDuringRun);
    EXPECT_EQ(reportUi->shown.filter(QStringLiteral("preview:")).size(), 1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->Running());
}

// The statement date starts at the day of the clock the reports read, which tests can fix.
TEST_F(VarnseyFormRun, StatementDateStartsAtTheClocksDay)
{
    form->close();
    const ClockOverride clock(encodeDate(2031, 2, 14) + 0.75);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(ui->Xe_StatementDate->date(), QDate(2031, 2, 14));
}

// The unapplied-deposits choice is written back at close only when it was changed.
TEST_F(VarnseyFormRun, UnappliedDepositsChoiceIsWrittenOnlyWhenChanged)
{
    for (bool change : { false, true }) {
        SCOPED_TRACE(change);
        QFile::remove(form->SysVarsIniFileName);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        if (change)
            ui->UnapplDpsCb->click();
        form->close();
        EXPECT_EQ(QFile::exists(form->SysVarsIniFileName), change);
        EXPECT_EQ(IniReadFlag(form->SysVarsIniFileName, QStringLiteral("AgingReport"),
                      QStringLiteral("UnappliedDeposits")),
            change);
    }
}

} // namespace
