// The main form's criteria as a user sets them: which fields and buttons are open, what the labels
// show and what a run's snapshot then holds; the system's branch settings; and the run control
// (a second request, an activation and a cancelled sort during a run).
#include "foundation/project_vars/project_var.h"
#include "platform/datetime/calendar.h"
#include "platform/report/report_ui.h"
#include "platform/table/table.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/value_labels.h"
#include "programs/sales_report/corlith_form.h"
#include "report_engine/sorting/tdb_idx_form.h"
#include "sales_fixture.h"
#include "support/qt_printers.h"
#include "support/report_programs/scripted_criteria_dialogs.h"
#include "support/scripted_report_ui.h"
#include "support/shown_in_full.h"
#include "ui_corlith_form.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Noon of 7 April 2026. The Defaults case expects the start date to be the whole day dayOf(2026,
// 4, 7), so the half-day fraction must not reach the criteria.
const double kToday = dayOf(2026, 4, 7) + 0.5;

// The form over a small database, shown and activated as the program body leaves it.
class CorlithFormTest : public ::testing::Test {
public:
    // Builds a small database before the form exists: site 11 in zone EAST, tax rates for New York
    // and Ohio, and three invoices in early March 2026, two with status "O" and one with "C". The
    // fixture's data module goes into the global Corlith_Dm before the form is constructed, and
    // TearDown destroys the form before clearing that pointer, so the form never outlives it.
    void SetUp() override
    {
        f.addSite(11, 1, QStringLiteral("EAST"));
        f.addTaxRate(QStringLiteral("New York"), 8.875);
        f.addTaxRate(QStringLiteral("Ohio"), 5.75);
        f.addInvoice({ 1, "2026-03-02", 1, 11, "O", "Ohio" });
        f.addInvoice({ 2, "2026-03-03", 1, 11, "O", "New York" });
        f.addInvoice({ 3, "2026-03-04", 1, 11, "C", "" });
        f.open();
        Corlith_Dm = &f.dm();
        vars.BranchesEnabled = true;
        form = std::make_unique<TCorlithForm>(vars);
        form->Dialogs = &dialogs;
        // The invoice lookup always writes 42 but returns the scripted accept flag. The
        // CancelInAnyDialogChangesNothing case relies on the form ignoring the id whenever the
        // lookup returns false; there the From number must stay 0.
        form->SelectInvoice = [this](std::int32_t& id) {
            id = 42;
            return dialogs.accept;
        };
        form->TempPath = f.tempPath();
        ui = form->ui();
        form->show();
        // Waiting for activation matters because the first activation fills the form's defaults.
        // The Defaults case checks the start date it sets, and
        // ActivationDuringARunKeepsTheIndexAndRange checks the invoice-date order it sets.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override
    {
        form.reset();
        Corlith_Dm = nullptr;
    }
    // In Qt, setCurrentIndex alone does not emit activated, since that signal stands for a user's
    // choice. The helper therefore emits it itself so the form's handler runs. A failed findText
    // ends only this helper, so the calling case goes on and fails on its own expectations.
    void chooseJurisdiction(const QString& state)
    {
        const int index = ui->XEd_TaxJurisdiction1->findText(state);
        ASSERT_GE(index, 0);
        ui->XEd_TaxJurisdiction1->setCurrentIndex(index);
        emit ui->XEd_TaxJurisdiction1->activated(index);
    }

    // The clock override is the first member, so it is constructed before the fixture and the form
    // and destroyed after both. Every read of today during setup and teardown therefore sees
    // kToday.
    ClockOverride clock{ kToday };
    SalesFixture f;
    tProjectVar vars;
    ScriptedCriteriaDialogs dialogs;
    std::unique_ptr<TCorlithForm> form;
    Ui::TCorlithForm* ui = nullptr;
};

// The order here matches kAllLabels and every case's expected list: client id and name, site id
// and name, zone code and description, branch id and name, then the tax rate. The rate label is
// empty while all jurisdictions are selected.
QStringList labels(const Ui::TCorlithForm& ui)
{
    return { ui.ClnIdLb->text(), ui.ClnNameLb->text(), ui.SitIdLb->text(), ui.SitNameLb->text(),
        ui.ZonCodeLb->text(), ui.ZonDescLb->text(), ui.BrnIdLb->text(), ui.BrnNameLb->text(),
        ui.XLb_TaxRate1->text() };
}

const QStringList kAllLabels{ "All", "All Clients", "All", "All Sites", "All", "All Zones", "All",
    "All Branches", "" };

// A click as the user's: the button's signals and events run, wherever the layout put it.
void click(QAbstractButton* button)
{
    button->click();
}

// A parameterised case of the label tests. Its name becomes the test's parameter name through the
// lambda at the end of INSTANTIATE_TEST_SUITE_P. The steps act on the activated form, and expect
// receives the snapshot that ReadCriteria returns after them.
struct FormCase {
    const char* name;
    std::function<void(CorlithFormTest&, Ui::TCorlithForm&)> steps;
    QStringList labels;
    std::function<void(Ui::TCorlithForm&, const SalesCriteria&)> expect;
};

class CorlithFormCases : public CorlithFormTest, public ::testing::WithParamInterface<FormCase> { };

// The order is steps first, then the labels, then the snapshot. This way each case checks both
// what the user sees and what a run would receive.
TEST_P(CorlithFormCases, EnablesLabelsAndSnapshots)
{
    GetParam().steps(*this, *ui);
    EXPECT_EQ(labels(*ui), GetParam().labels);
    GetParam().expect(*ui, form->ReadCriteria());
}

auto noSteps = [](CorlithFormTest&, Ui::TCorlithForm&) {};

INSTANTIATE_TEST_SUITE_P(Clicks, CorlithFormCases,
    ::testing::Values(FormCase{ "Defaults", noSteps, kAllLabels,
                          [](Ui::TCorlithForm& ui, const SalesCriteria& c) {
                              // With every open-end box checked, the date and invoice-number
                              // fields and their buttons are closed. The site choice is closed
                              // too, because all clients are selected.
                              for (QWidget* w : std::initializer_list<QWidget*>{ ui.XEd_StartDate,
                                       ui.XEd_StartDateBtn, ui.XEd_EndDate, ui.XEd_EndDateBtn,
                                       ui.XEd_FromId, ui.XEd_FromIdBtn, ui.XEd_ToId, ui.XEd_ToIdBtn,
                                       ui.SelAllSitCb, ui.SelSitBtn })
                                  EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
                              EXPECT_TRUE(ui.SortByJurisCb->isEnabled());
                              EXPECT_TRUE(c.FromDtBof && c.ToDtEof && c.FromIdBof && c.ToIdEof);
                              EXPECT_EQ(c.StartDate, dayOf(2026, 4, 7))
                                  << "today, from the first activation";
                              EXPECT_EQ(c.Status, InvoiceStatus::All);
                              EXPECT_TRUE(c.AllJurisdictions && c.AllClients && c.AllSites
                                  && c.AllZones && c.AllBranches);
                              // ClientID is -1 together with AllClients in the untouched state.
                              // AllClientsAgainChecksAndLocksAllSites expects -1 again after a
                              // client was chosen and then dropped.
                              EXPECT_EQ(c.ClientID, -1);
                          } },
        FormCase{ "OpenEndsEnableTheirFields",
            [](CorlithFormTest&, Ui::TCorlithForm& ui) {
                // Each of the four open-end boxes starts checked, so one click unchecks it and
                // opens its field. Choosing the open-status option turns the snapshot's status
                // from All into Open.
                for (QAbstractButton* box :
                    { ui.InvDtFromBof, ui.InvDtToEof, ui.InvIdFromBof, ui.InvIdToEof })
                    click(box);
                click(ui.OptSelectByOpen);
            },
            kAllLabels,
            [](Ui::TCorlithForm& ui, const SalesCriteria& c) {
                for (QWidget* w : std::initializer_list<QWidget*>{ ui.XEd_StartDate,
                         ui.XEd_StartDateBtn, ui.XEd_EndDate, ui.XEd_EndDateBtn, ui.XEd_FromId,
                         ui.XEd_FromIdBtn, ui.XEd_ToId, ui.XEd_ToIdBtn })
                    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
                EXPECT_FALSE(c.FromDtBof || c.ToDtEof || c.FromIdBof || c.ToIdEof);
                EXPECT_EQ(c.Status, InvoiceStatus::Open);
            } },
        FormCase{ "InvoiceButtonsFillTheNumbers",
            [](CorlithFormTest&, Ui::TCorlithForm& ui) {
                // The From number's button opens only once its open-end box is unchecked. The ToId
                // stays 0 because only the From side was looked up.
                click(ui.InvIdFromBof);
                click(ui.XEd_FromIdBtn);
            },
            kAllLabels,
            [](Ui::TCorlithForm& ui, const SalesCriteria& c) {
                EXPECT_EQ(ui.XEd_FromId->value(), 42);
                EXPECT_EQ(c.FromId, 42);
                EXPECT_EQ(c.ToId, 0);
            } },
        FormCase{ "SiteChosenUnchecksBoth",
            [](CorlithFormTest&, Ui::TCorlithForm& ui) {
                // The client and site come from the scripted dialogs' answers, "5 Five Ltd" and
                // "51 Office". Picking a site unchecks both "all" boxes but leaves the all-sites
                // box enabled, so the user can go back to every site.
                click(ui.SelClnBtn);
                click(ui.SelSitBtn);
            },
            { "5", "Five Ltd", "51", "Office", "All", "All Zones", "All", "All Branches", "" },
            [](Ui::TCorlithForm& ui, const SalesCriteria& c) {
                EXPECT_FALSE(ui.SelAllClnCb->isChecked());
                EXPECT_FALSE(ui.SelAllSitCb->isChecked());
                EXPECT_TRUE(ui.SelAllSitCb->isEnabled());
                EXPECT_FALSE(c.AllClients || c.AllSites);
                EXPECT_EQ(c.ClientID, 5);
                EXPECT_EQ(c.SiteID, 51);
                EXPECT_EQ(c.SiteLabel + c.SiteNameLabel, QStringLiteral("51Office"));
            } },
        FormCase{ "AllClientsAgainChecksAndLocksAllSites",
            [](CorlithFormTest&, Ui::TCorlithForm& ui) {
                // Rechecking all clients resets both the client and the site choice. All-sites
                // becomes checked and locked, and its button is closed again.
                click(ui.SelClnBtn);
                click(ui.SelSitBtn);
                click(ui.SelAllClnCb);
            },
            kAllLabels,
            [](Ui::TCorlithForm& ui, const SalesCriteria& c) {
                EXPECT_TRUE(ui.SelAllSitCb->isChecked());
                EXPECT_FALSE(ui.SelAllSitCb->isEnabled());
                EXPECT_FALSE(ui.SelSitBtn->isEnabled());
                EXPECT_TRUE(c.AllClients && c.AllSites);
                EXPECT_EQ(c.ClientID, -1);
            } },
        FormCase{ "JurisdictionShowsItsRateAndLocksTheBreakdown",
            [](CorlithFormTest& t, Ui::TCorlithForm& ui) {
                // The breakdown is switched on first so the case can see that choosing a single
                // jurisdiction unchecks it as well as disabling it. The rate label shows 8.875 at
                // two decimals, as 8.88.
                click(ui.SortByJurisCb);
                t.chooseJurisdiction(QStringLiteral("New York"));
            },
            { "All", "All Clients", "All", "All Sites", "All", "All Zones", "All", "All Branches",
                "8.88" },
            [](Ui::TCorlithForm& ui, const SalesCriteria& c) {
                EXPECT_FALSE(ui.SelAllTxrCb->isChecked());
                EXPECT_FALSE(ui.SortByJurisCb->isEnabled());
                EXPECT_FALSE(ui.SortByJurisCb->isChecked());
                EXPECT_FALSE(c.AllJurisdictions || c.SortByJurisdiction);
                EXPECT_EQ(c.Jurisdiction, QStringLiteral("New York"));
            } },
        FormCase{ "AllJurisdictionsOffersTheBreakdownAgain",
            [](CorlithFormTest& t, Ui::TCorlithForm& ui) {
                // Going back to all jurisdictions empties the rate label and reopens the breakdown
                // box. The box stays unchecked, so a single-jurisdiction choice does not restore
                // an earlier breakdown setting.
                t.chooseJurisdiction(QStringLiteral("Ohio"));
                click(ui.SelAllTxrCb);
            },
            kAllLabels,
            [](Ui::TCorlithForm& ui, const SalesCriteria& c) {
                EXPECT_TRUE(ui.SortByJurisCb->isEnabled());
                EXPECT_FALSE(ui.SortByJurisCb->isChecked());
                EXPECT_TRUE(c.AllJurisdictions);
            } },
        FormCase{ "ZoneAndBranch",
            [](CorlithFormTest&, Ui::TCorlithForm& ui) {
                // The zone "EAST East side" and branch "2 Uptown" are the scripted dialogs'
                // answers. They turn off the two "all" flags in the snapshot.
                click(ui.SelZonBtn);
                click(ui.SelBrnBtn);
            },
            { "All", "All Clients", "All", "All Sites", "EAST", "East side", "2", "Uptown", "" },
            [](Ui::TCorlithForm&, const SalesCriteria& c) {
                EXPECT_FALSE(c.AllZones || c.AllBranches);
                EXPECT_EQ(c.ZoneCode, QStringLiteral("EAST"));
                EXPECT_EQ(c.BranchID, 2);
            } },
        FormCase{ "CancelInAnyDialogChangesNothing",
            [](CorlithFormTest& t, Ui::TCorlithForm& ui) {
                // With every dialog refusing, the From number's box is unchecked first so its
                // button can be clicked at all. Each refused lookup must leave its labels and
                // value as they were.
                t.dialogs.accept = false;
                click(ui.InvIdFromBof);
                for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
                         ui.SelClnBtn, ui.SelZonBtn, ui.SelBrnBtn, ui.XEd_FromIdBtn })
                    click(button);
            },
            kAllLabels,
            [](Ui::TCorlithForm& ui, const SalesCriteria& c) {
                EXPECT_TRUE(c.AllClients && c.AllSites && c.AllZones && c.AllBranches);
                EXPECT_EQ(ui.XEd_FromId->value(), 0);
            } }),
    [](const auto& info) { return std::string(info.param.name); });

// The program's only window can be minimised, not maximised.
TEST(CorlithForm, TheWindowCanBeMinimisedButNotMaximised)
{
    tProjectVar vars;
    TCorlithForm form(vars);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

// A login branch holds the user to it from the first activation; without branches the group is
// gone and the form shorter by its height.
TEST(CorlithForm, BranchSettingsOfTheSystem)
{
    // The form is constructed but not shown here. The branch lock and branch 3 are already in the
    // snapshot that ReadCriteria returns.
    tProjectVar login;
    login.BranchesEnabled = true;
    login.LoginBrnId = 3;
    login.LoginBrnName = QStringLiteral("Harbour");
    TCorlithForm locked(login);
    Ui::TCorlithForm& ui = *locked.ui();
    EXPECT_FALSE(ui.SelAllBrnCb->isChecked());
    EXPECT_FALSE(ui.SelAllBrnCb->isEnabled());
    EXPECT_FALSE(ui.SelBrnBtn->isEnabled());
    EXPECT_EQ(ui.BrnIdLb->text() + ui.BrnNameLb->text(), QStringLiteral("3Harbour"));
    EXPECT_EQ(locked.ReadCriteria().BranchID, 3);
    EXPECT_FALSE(locked.ReadCriteria().AllBranches);

    tProjectVar without;
    without.BranchesEnabled = false;
    tProjectVar with;
    with.BranchesEnabled = true;
    TCorlithForm shorter(without);
    TCorlithForm full(with);
    // Both forms are sized to their contents before the comparison. The heights then differ by
    // exactly the hidden branch group, and without branches the snapshot always holds all
    // branches.
    full.adjustSize();
    shorter.adjustSize();
    EXPECT_TRUE(shorter.ui()->BranchGrpBx->isHidden());
    EXPECT_EQ(shorter.height(), full.height() - full.ui()->BranchGrpBx->height());
    EXPECT_TRUE(shorter.ReadCriteria().AllBranches);
}

// Runs the form's Generate Report with the report windows scripted; `duringPreview` runs while
// the preview is up.
// Long choices keep the labels' widths: a value that does not fit shows its start and an
// ellipsis, with the whole value in the tool tip, and the label still holds the whole value.
TEST_F(CorlithFormTest, LongChoicesShowAnEllipsisAndTheWholeValueInTheToolTip)
{
    const QString client = QStringLiteral("Commonwealth Shopping Plaza Management Company");
    const QString site = QStringLiteral("Commonwealth Shopping Plaza - East Entrance Gate");
    dialogs.site = { 7, client, QStringLiteral("70012"), site };
    dialogs.zone = { QStringLiteral("HOUSTON NORTH"),
        QStringLiteral("Houston north of I-10 and the Ship Channel, Greenspoint and Aldine") };
    dialogs.branch = { 3, QStringLiteral("Dallas-Fort Worth Metroplex and North Texas Branch") };
    // The width is taken before any choice, so the later check shows that long values never widen
    // the label.
    const int widthBefore = ui->SitNameLb->width();
    click(ui->SelClnBtn);
    click(ui->SelSitBtn);
    click(ui->SelZonBtn);
    click(ui->SelBrnBtn);
    // Pending events are processed so the labels' relayout and elision have run before anything is
    // measured.
    QApplication::processEvents();
    EXPECT_EQ(valueLabelFaults(*form), QStringList());
    EXPECT_EQ(ui->SitNameLb->width(), widthBefore);
    EXPECT_EQ(ui->SitNameLb->text(), site);
    EXPECT_EQ(ui->SitNameLb->toolTip(), site);
    // The shown text ends in the ellipsis character U+2026, while text() still returns the whole
    // value.
    EXPECT_TRUE(shownValueText(ui->SitNameLb).endsWith(QChar(0x2026)));
    // A value that fits again shows whole, without the tool tip.
    click(ui->SelAllClnCb);
    QApplication::processEvents();
    EXPECT_EQ(valueLabelFaults(*form), QStringList());
    EXPECT_EQ(ui->SitNameLb->text(), QStringLiteral("All Sites"));
    EXPECT_EQ(ui->SitNameLb->toolTip(), QString());

    // The same for every value label of the form, with texts short and long.
    EXPECT_EQ(valueLabelFaultsForTexts(*form, kValueLabelTexts), QStringList());
}

class CorlithRunTest : public CorlithFormTest {
protected:
    // Installs a scripted report UI for one Generate Report and puts the previous one back
    // afterwards. The list returned is what the scripted UI recorded; previews appear as entries
    // that start with "preview:". duringPreview runs from inside the preview callback, while the
    // run is still active.
    QStringList generate(const std::function<void()>& duringPreview = {})
    {
        auto reportUi = std::make_shared<ScriptedReportUi>();
        reportUi->onPreview = [&](const PageModel&, const PreviewSettings&, const auto&) {
            if (duringPreview)
                duringPreview();
        };
        const auto previous = ReportUi::install(reportUi);
        click(ui->PrintBtn);
        ReportUi::install(previous);
        return reportUi->shown;
    }
    // Sort work files are the *.Srt files in the fixture's temp folder. A quietly ended run must
    // leave none behind.
    QStringList workFiles() const
    {
        return QDir(f.tempPath()).entryList({ QStringLiteral("*.Srt") }, QDir::Files);
    }
};

// A second Generate Report while the jurisdiction sort runs is ignored.
TEST_F(CorlithRunTest, SecondRequestDuringTheSortIsIgnored)
{
    // Sorting by jurisdiction makes the run show the sorting window, TzTDbIdxForm, which is the
    // moment the filter waits for.
    click(ui->SortByJurisCb);
    bool runningWhileSorting = false;
    struct ClickWhenSorting : QObject {
        std::function<void()> action;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show && qobject_cast<TzTDbIdxForm*>(watched) && action) {
                // The action is moved out and cleared before it runs. A second Show, including one
                // caused by the nested click, then finds no action and cannot run it again.
                auto once = std::move(action);
                action = nullptr;
                once();
            }
            // Returning false lets every event continue to its target, so the sorting window still
            // shows and works.
            return false;
        }
    } filter;
    filter.action = [&] {
        runningWhileSorting = form->Running();
        ui->PrintBtn->click();
    };
    qApp->installEventFilter(&filter);
    const QStringList shown = generate();
    qApp->removeEventFilter(&filter);
    EXPECT_TRUE(runningWhileSorting);
    // Exactly one preview shows that the nested click started no second run. No message shows that
    // it was not refused with a prompt either.
    EXPECT_EQ(shown.filter(QStringLiteral("preview:")).size(), 1);
    EXPECT_TRUE(f.messages().isEmpty());
    EXPECT_FALSE(form->Running());
}

// An activation of the form during a run (here as the report's setup window closes, with the
// run standing on its first invoice) leaves InvMast's index and range alone.
TEST_F(CorlithRunTest, ActivationDuringARunKeepsTheIndexAndRange)
{
    // A start date of 1 March restricts the dates, so the run puts a range on InvMast that the
    // activation could disturb.
    click(ui->InvDtFromBof);
    ui->XEd_StartDate->setDate(QDate(2026, 3, 1));
    QString index, fieldNames;
    bool range = false;
    auto reportUi = std::make_shared<ScriptedReportUi>();
    // The setup answer runs while the run stands on its first invoice. It sends the activation at
    // that moment and records InvMast's index and range right after it.
    reportUi->setupAnswer = [&](ReportSetupChoice&) {
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(form.get(), &activate);
        index = f.dm().InvMast->indexName();
        fieldNames = f.dm().InvMast->indexFieldNames();
        range = f.dm().InvMast->rangeActive();
    };
    const auto previous = ReportUi::install(reportUi);
    click(ui->PrintBtn);
    ReportUi::install(previous);
    // Index "1" with no field names and an active range are the run's own settings. An activation
    // outside a run instead orders by InvDate, as checked below.
    EXPECT_EQ(index, QStringLiteral("1"));
    EXPECT_TRUE(fieldNames.isEmpty());
    EXPECT_TRUE(range);
    // Outside a run an activation sets the invoice-date order again.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(form.get(), &activate);
    EXPECT_EQ(f.dm().InvMast->indexFieldNames(), QStringLiteral("InvDate"));
}

// A cancelled sort ends the run without a message, a report window or a work file.
TEST_F(CorlithRunTest, CancelledSortEndsQuietly)
{
    click(ui->SortByJurisCb);
    struct CancelSort : QObject {
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // The abort flag is raised as soon as the sorting window appears. That is the same
            // point where a user would cancel the sort.
            if (auto* sorting = qobject_cast<TzTDbIdxForm*>(watched);
                sorting && event->type() == QEvent::Show)
                sorting->AbortSortingSw = true;
            return false;
        }
    } cancel;
    qApp->installEventFilter(&cancel);
    const QStringList shown = generate();
    qApp->removeEventFilter(&cancel);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(f.messages().isEmpty());
    EXPECT_TRUE(workFiles().isEmpty());
    // The Print button is enabled again, so the cancelled run released the form.
    EXPECT_TRUE(ui->PrintBtn->isEnabled());
}

// A blank restricted date and a from-date after the to-date are refused before any work.
TEST_F(CorlithRunTest, RefusedDatesRunNothing)
{
    // The first refusal is a blank From date with its restriction on. The second is 8 April after
    // 1 April. Both produce no report window, and the messages come exactly once each, in that
    // order.
    click(ui->InvDtFromBof);
    ui->XEd_StartDate->setDate(QDate());
    EXPECT_TRUE(generate().isEmpty());
    ui->XEd_StartDate->setDate(QDate(2026, 4, 8));
    click(ui->InvDtToEof);
    ui->XEd_EndDate->setDate(QDate(2026, 4, 1));
    EXPECT_TRUE(generate().isEmpty());
    EXPECT_EQ(f.messages(),
        (QStringList{ QStringLiteral("Please enter the From Date"),
            QStringLiteral("From Date cannot be Greater Than To Date") }));
}

} // namespace
