// The main form as a user drives it: which boxes and date fields are open and what the labels
// show after each click, the branch settings of the system, and the runs it starts (nothing to
// print, a blank date, a cancelled sort, a second request during a run).
#include "foundation/project_vars/project_var.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/picture_fields.h"
#include "programs/variance_report/mabrenn_form.h"
#include "report_engine/sorting/tdb_idx_form.h"
#include "support/report_programs/scripted_criteria_dialogs.h"
#include "support/scripted_report_ui.h"
#include "support/shown_in_full.h"
#include "ui_mabrenn_form.h"
#include "variance_fixture.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using ScriptedDialogs = ScriptedCriteriaDialogs;

using Steps = std::function<void(Ui::TMabrennForm&, ScriptedDialogs&)>;

struct ClickCase {
    const char* name;
    Steps steps;
    bool allClient;
    bool allSite;
    bool startOpen; // start date field and its button enabled
    bool endOpen;
    QStringList labels; // client id and name, site id and name, zone, branch id and name
};

void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

QStringList labels(const Ui::TMabrennForm& ui)
{
    return { ui.ClnIdLb->text(), ui.ClnNameLb->text(), ui.SitIdLb->text(), ui.NameLb->text(),
        ui.ZonCodeLb->text(), ui.ZonDescLb->text(), ui.BrnIdLb->text(), ui.BrnNameLb->text() };
}

const QStringList kAllLabels{ "All", "All Client", "All", "All Site", "All", "All Zones", "All",
    "All Branches" };
const QStringList kSiteLabels{ "5", "Five Ltd", "51", "Office", "All", "All Zones", "All",
    "All Branches" };

class MabrennClickTest : public ::testing::TestWithParam<ClickCase> { };

TEST_P(MabrennClickTest, EnablesAndLabelsTheCriteria)
{
    tProjectVar vars;
    vars.BranchesEnabled = true;
    ScriptedDialogs dialogs;
    TMabrennForm form(vars);
    form.Dialogs = &dialogs;
    Ui::TMabrennForm& ui = *form.ui();
    GetParam().steps(ui, dialogs);

    const ClickCase& c = GetParam();
    EXPECT_EQ(ui.AllCln->isChecked(), c.allClient);
    EXPECT_EQ(ui.AllSite->isChecked(), c.allSite);
    EXPECT_EQ(ui.XEd_StartDate->isEnabled(), c.startOpen);
    EXPECT_EQ(ui.XEd_StartDateBtn->isEnabled(), c.startOpen);
    EXPECT_EQ(ui.Xed_EndDate->isEnabled(), c.endOpen);
    EXPECT_EQ(ui.XEd_EndDateBtn->isEnabled(), c.endOpen);
    EXPECT_EQ(labels(ui), c.labels);
}

INSTANTIATE_TEST_SUITE_P(Clicks, MabrennClickTest,
    ::testing::Values(
        ClickCase{ "Start", [](auto&, auto&) {}, true, true, false, false, kAllLabels },
        ClickCase{ "SiteChosenUnchecksBoth",
            [](Ui::TMabrennForm& ui, auto&) { click(ui.SelSiteBtn); }, false, false, false, false,
            kSiteLabels },
        ClickCase{ "ClientChosenKeepsAllSite",
            [](Ui::TMabrennForm& ui, auto&) { click(ui.SelClnBtn); }, false, true, false, false,
            { "5", "Five Ltd", "All", "All Site", "All", "All Zones", "All", "All Branches" } },
        ClickCase{ "AllClientForcesAllSite",
            [](Ui::TMabrennForm& ui, auto&) {
                click(ui.SelSiteBtn);
                click(ui.AllCln);
            },
            true, true, false, false, kAllLabels },
        ClickCase{ "UncheckingAllSiteUnchecksAllClient",
            [](Ui::TMabrennForm& ui, auto&) {
                click(ui.SelClnBtn);
                click(ui.AllCln);
                click(ui.AllSite);
            },
            false, false, false, false, kSiteLabels },
        ClickCase{ "CancelledDialogChangesNothing",
            [](Ui::TMabrennForm& ui, ScriptedDialogs& d) {
                d.accept = false;
                click(ui.SelSiteBtn);
                click(ui.SelZonBtn);
                click(ui.SelBrnBtn);
            },
            true, true, false, false, kAllLabels },
        ClickCase{ "BeginningOfFileUnchecked", [](Ui::TMabrennForm& ui, auto&) { click(ui.BOFCb); },
            true, true, true, false, kAllLabels },
        ClickCase{ "EndOfFileUnchecked", [](Ui::TMabrennForm& ui, auto&) { click(ui.EOFCb); }, true,
            true, false, true, kAllLabels },
        ClickCase{ "ZoneAndBranch",
            [](Ui::TMabrennForm& ui, auto&) {
                click(ui.SelZonBtn);
                click(ui.SelBrnBtn);
            },
            true, true, false, false,
            { "All", "All Client", "All", "All Site", "EAST", "East side", "2", "Uptown" } },
        ClickCase{ "AllZonesAndBranchesAgain",
            [](Ui::TMabrennForm& ui, auto&) {
                click(ui.SelZonBtn);
                click(ui.SelBrnBtn);
                click(ui.SelAllZonCb);
                click(ui.SelAllBrnCb);
            },
            true, true, false, false, kAllLabels }),
    [](const auto& info) { return std::string(info.param.name); });

// The system's branch settings: no branch group without branches (the form shorter by it), and a
// login branch held in the label with the box and button locked.
TEST(MabrennForm, BranchSettingsOfTheSystem)
{
    tProjectVar withBranches;
    withBranches.BranchesEnabled = true;
    tProjectVar withoutBranches;
    TMabrennForm full(withBranches);
    TMabrennForm shorter(withoutBranches);
    full.adjustSize();
    shorter.adjustSize();
    EXPECT_TRUE(shorter.ui()->BranchGrpBx->isHidden());
    EXPECT_EQ(shorter.height(), full.height() - full.ui()->BranchGrpBx->height());

    tProjectVar login;
    login.BranchesEnabled = true;
    login.LoginBrnId = 3;
    login.LoginBrnName = QStringLiteral("Harbour");
    TMabrennForm held(login);
    Ui::TMabrennForm& ui = *held.ui();
    EXPECT_FALSE(ui.SelAllBrnCb->isChecked());
    EXPECT_FALSE(ui.SelAllBrnCb->isEnabled());
    EXPECT_FALSE(ui.SelBrnBtn->isEnabled());
    EXPECT_EQ(ui.BrnIdLb->text(), QStringLiteral("3"));
    EXPECT_EQ(ui.BrnNameLb->text(), QStringLiteral("Harbour"));
    EXPECT_FALSE(held.ReadCriteria().AllBranches);
    EXPECT_EQ(held.ReadCriteria().BrnId, 3);
    // The debug box stays hidden.
    EXPECT_TRUE(ui.DebugCb->isHidden());
}

// The program's only window, a fixed dialog, can be minimised but not maximised.
TEST(MabrennForm, TheWindowCanBeMinimisedButNotMaximised)
{
    tProjectVar vars;
    TMabrennForm form(vars);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

// The criteria a run takes from the form: a site id the dialog shows as no number filters and
// ranges on site 0; the date strings of the first page follow the boxes and fields.
TEST(MabrennForm, CriteriaOfARun)
{
    tProjectVar vars;
    ScriptedDialogs dialogs;
    dialogs.site.SitId = QStringLiteral("X1");
    TMabrennForm form(vars);
    form.Dialogs = &dialogs;
    Ui::TMabrennForm& ui = *form.ui();
    click(ui.SelSiteBtn);
    ui.XEd_StartDate->setDate(QDate(2026, 6, 1));
    click(ui.BOFCb);
    VarianceCriteria c = form.ReadCriteria();
    EXPECT_FALSE(c.AllSites);
    EXPECT_EQ(c.SitId, 0);
    EXPECT_EQ(c.SitIdLb, QStringLiteral("X1"));
    EXPECT_EQ(c.ClnId, 5);
    EXPECT_EQ(c.StartDate, dayOf(2026, 6, 1));
    EXPECT_EQ(c.StartDateStr, QStringLiteral("01Jun2026"));
    EXPECT_EQ(c.EndDate, MaxDate());
    EXPECT_EQ(c.EndDateStr, QStringLiteral("End of File"));
}

// The form over a small database, shown and activated as the program body leaves it.
class MabrennFormRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.addClient(1, QStringLiteral("Acme"));
        f.addSite(11, 1, QStringLiteral("Dock"), QStringLiteral("NORTH"));
        f.addBilled({ 1, "2026-06-10", 1, 11, 8, 200 });
        f.addPaid({ 2, "2026-06-12", 1, 11, 8, 120 });
        f.open();
        Mabrenn_Dm = &f.dm();
        vars.BranchesEnabled = true;
        form = std::make_unique<TMabrennForm>(vars);
        form->Dialogs = &dialogs;
        form->TempPath = f.tempPath();
        ui = form->ui();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        reportUi = std::make_shared<ScriptedReportUi>();
        previousUi = ReportUi::install(reportUi);
    }
    void TearDown() override
    {
        ReportUi::install(previousUi);
        form.reset();
        Mabrenn_Dm = nullptr;
    }
    QStringList workFiles() const
    {
        return QDir(f.tempPath()).entryList({ QStringLiteral("*.Srt") });
    }

    VarianceFixture f;
    tProjectVar vars;
    ScriptedDialogs dialogs;
    std::unique_ptr<TMabrennForm> form;
    Ui::TMabrennForm* ui = nullptr;
    std::shared_ptr<ScriptedReportUi> reportUi;
    std::shared_ptr<ReportUi> previousUi;
};

// Every value label of the form keeps its width and shows its whole value, or its start with an
// ellipsis and the whole value in its tool tip.
TEST_F(MabrennFormRun, ValueLabelsShowTheirWholeValueOrAnEllipsisAndAToolTip)
{
    EXPECT_EQ(valueLabelFaultsForTexts(*form, kValueLabelTexts), QStringList());
}

TEST_F(MabrennFormRun, GenerateReportPreviewsTheReport)
{
    click(ui->PrintBtn);
    EXPECT_EQ(reportUi->shown.filter(QStringLiteral("preview:")),
        QStringList{ "preview: Preview: Variance Report (Billed vs. Paid) (1 pages)" });
    EXPECT_TRUE(f.messages().isEmpty());
    EXPECT_TRUE(workFiles().isEmpty());
}

// The hidden "Debug" box, clicked by the test, turns the next run landscape with the debug
// columns; unchecked again, the run after is portrait.
TEST_F(MabrennFormRun, DebugBoxTurnsTheReportLandscape)
{
    QList<PageOrientation> orientations;
    QStringList firstSites;
    reportUi->onPreview = [&](const PageModel& pages, const PreviewSettings&, const auto&) {
        orientations << pages.pages.at(0).orientation;
        firstSites << pageTexts(pages.pages.at(0)).filter(QStringLiteral("Dock")).value(0);
    };
    ui->DebugCb->click();
    EXPECT_TRUE(form->IsDebug);
    click(ui->PrintBtn);
    ui->DebugCb->click();
    click(ui->PrintBtn);
    EXPECT_EQ(orientations, (QList{ PageOrientation::Landscape, PageOrientation::Portrait }));
    EXPECT_EQ(firstSites, (QStringList{ "    Dock(-1/-1)", "    Dock" }));
}

// A zone that no site's sector matches leaves both streams empty after the skip.
TEST_F(MabrennFormRun, ZoneMatchingNoSectorHasNothingToPrint)
{
    dialogs.zone = { QStringLiteral("WEST"), QStringLiteral("West side") };
    click(ui->SelZonBtn);
    click(ui->PrintBtn);
    EXPECT_EQ(f.messages(), QStringList{ QStringLiteral("No records to print") });
    EXPECT_TRUE(reportUi->shown.filter(QStringLiteral("preview:")).isEmpty());
    EXPECT_TRUE(workFiles().isEmpty());
}

// A restricted date left blank is refused before anything is selected or sorted.
TEST_F(MabrennFormRun, BlankRestrictedDateIsRefused)
{
    click(ui->EOFCb);
    ui->Xed_EndDate->setDate(QDate());
    click(ui->PrintBtn);
    EXPECT_EQ(f.messages(), QStringList{ QStringLiteral("Please enter the End date") });
    EXPECT_TRUE(reportUi->shown.isEmpty());
}

// While the sort runs, a second Generate Report is ignored; Cancel in the "Sorting" window ends
// the run quietly and leaves no work file.
TEST_F(MabrennFormRun, CancelledSortEndsQuietlyAndASecondRequestIsIgnored)
{
    f.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE "
                          "i < 40000) INSERT INTO BillingDetails (BllDtlId, BillDate, ClnId, "
                          "SitId, Quantity, Total) SELECT i, '2026-06-11', 1, 11, 1, 10 FROM n"));
    bool locked = false;
    bool cancelled = false;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* sorting = qobject_cast<TzTDbIdxForm*>(QApplication::activeModalWidget());
        if (!sorting || !sorting->isVisible() || cancelled)
            return;
        locked = form->Running() && !form->isEnabled();
        ui->PrintBtn->click();
        sorting->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
        cancelled = true;
    });
    poll.start();
    click(ui->PrintBtn);
    poll.stop();

    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(locked);
    EXPECT_TRUE(f.messages().isEmpty());
    EXPECT_TRUE(reportUi->shown.isEmpty());
    EXPECT_TRUE(workFiles().isEmpty());
    EXPECT_FALSE(form->Running());
}

} // namespace
