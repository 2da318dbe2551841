// The criteria groups every report program's main form shares: the branch settings of the system
// and what the value labels show, over small forms with each program's "All" texts.
#include "foundation/project_vars/project_var.h"
#include "platform/widgets/controls.h"
#include "report_engine/report_program/criteria_groups.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Site = ReportCriteriaDialogs::Site;
using Zone = ReportCriteriaDialogs::Zone;
using Branch = ReportCriteriaDialogs::Branch;

// One group of a main form: a select button, an "All" box (checked) and the two value labels.
struct Group {
    // Every widget is a child of `box`, so hiding the box hides the whole group.
    QGroupBox* box;
    Button* select;
    CheckBox* all;
    // The id label and the name label, which the Show*Choice calls write into.
    ChoiceLabels labels;
};

// A main form with the client, site, zone and branch groups and a bottom bar.
class CriteriaForm : public QDialog {
public:
    // The order client, site, zone, branch is the order `labelTexts` reads and
    // `GroupsCase::labels` lists.
    Group client, site, zone, branch;

    CriteriaForm()
    {
        auto* layout = new QVBoxLayout(this);
        for (Group* g : { &client, &site, &zone, &branch }) {
            g->box = new QGroupBox(this);
            auto* grid = new QGridLayout(g->box);
            g->select = new Button(g->box);
            g->all = new CheckBox(g->box);
            // Each group starts with its "All" box checked, as the main form does.
            g->all->setChecked(true);
            g->labels = { new QLabel(g->box), new QLabel(g->box) };
            grid->addWidget(g->select, 0, 0);
            grid->addWidget(g->all, 0, 1);
            grid->addWidget(g->labels.id, 1, 0);
            grid->addWidget(g->labels.name, 1, 1);
            layout->addWidget(g->box);
        }
        // A bottom bar outside the groups, so the form has a height beyond its four groups.
        layout->addWidget(new Button(this));
    }

    QStringList labelTexts() const
    {
        // Id then name for each group, which gives eight texts in all.
        QStringList texts;
        for (const Group* g : { &client, &site, &zone, &branch })
            texts << g->labels.id->text() << g->labels.name->text();
        return texts;
    }
};

// The two "All" texts that differ between programs; kMabrenn uses the singular forms.
struct Texts {
    const char* clients;
    const char* sites;
};
const Texts kVarnsey{ "All Clients", "All Sites" };
const Texts kCorlith{ "All Clients", "All Sites" };
const Texts kMabrenn{ "All Client", "All Site" };

struct GroupsCase {
    const char* name;
    Texts texts;
    bool branchesEnabled;
    qint32 loginBrnId;
    // When false, the "All" boxes are unchecked after ApplyBranchSettings, so the labels show the
    // ids and names of kSite, kZone and kBranch.
    bool chooseAll; // every "All" box left checked, else the dialogs' choices are shown
    QStringList labels;
    // The value that ShowBranchChoice returns.
    int branchShown;
    // When true, the branch "All" box and select button must be disabled and the box unchecked.
    bool branchLocked;
};

// The "Chosen" case expects the client labels to show 5/"Five Ltd" and the site labels to show
// "51"/"Office", all drawn from this one site.
const Site kSite{ 5, QStringLiteral("Five Ltd"), QStringLiteral("51"), QStringLiteral("Office") };
const Zone kZone{ QStringLiteral("EAST"), QStringLiteral("East side") };
const Branch kBranch{ 2, QStringLiteral("Uptown") };

class CriteriaGroupsTest : public ::testing::TestWithParam<GroupsCase> { };

TEST_P(CriteriaGroupsTest, BranchSettingsAndLabels)
{
    const GroupsCase& c = GetParam();
    tProjectVar vars;
    vars.BranchesEnabled = c.branchesEnabled;
    vars.LoginBrnId = c.loginBrnId;
    // "Harbour" is the name the LoginBranch case expects in the branch labels.
    vars.LoginBrnName = QStringLiteral("Harbour");
    CriteriaForm form;
    // Branch settings go first, so any locking they apply happens before the "All" boxes are
    // unchecked.
    ApplyBranchSettings(form, *form.branch.box, *form.branch.all, *form.branch.select, vars);
    if (!c.chooseAll)
        for (Group* g : { &form.client, &form.site, &form.zone, &form.branch })
            g->all->setChecked(false);

    ShowClientChoice(form.client.labels, form.client.all->isChecked(), kSite,
        QString::fromLatin1(c.texts.clients));
    ShowSiteChoice(
        form.site.labels, form.site.all->isChecked(), kSite, QString::fromLatin1(c.texts.sites));
    ShowZoneChoice(form.zone.labels, form.zone.all->isChecked(), kZone);
    // A branch locked to the login shows 3 with "Harbour" even while its "All" box was checked.
    const int shown
        = ShowBranchChoice(form.branch.labels, form.branch.all->isChecked(), kBranch, vars);

    EXPECT_EQ(form.labelTexts(), c.labels);
    EXPECT_EQ(shown, c.branchShown);
    // The branch group is hidden exactly when branches are disabled.
    EXPECT_EQ(form.branch.box->isHidden(), !c.branchesEnabled);
    EXPECT_EQ(form.branch.all->isEnabled(), !c.branchLocked);
    EXPECT_EQ(form.branch.select->isEnabled(), !c.branchLocked);
    if (c.branchLocked) {
        EXPECT_FALSE(form.branch.all->isChecked());
    }
}

// Every id label reads "All", and the name labels give each program's own texts.
QStringList allLabels(const Texts& t)
{
    return { "All", t.clients, "All", t.sites, "All", "All Zones", "All", "All Branches" };
}

INSTANTIATE_TEST_SUITE_P(Programs, CriteriaGroupsTest,
    ::testing::Values(
        GroupsCase{ "VarnseyAll", kVarnsey, true, 0, true, allLabels(kVarnsey), 0, false },
        GroupsCase{ "CorlithAll", kCorlith, true, 0, true, allLabels(kCorlith), 0, false },
        GroupsCase{ "MabrennAll", kMabrenn, true, 0, true, allLabels(kMabrenn), 0, false },
        GroupsCase{ "Chosen", kMabrenn, true, 0, false,
            { "5", "Five Ltd", "51", "Office", "EAST", "East side", "2", "Uptown" }, 2, false },
        // The login branch wins over a branch the dialog may hold, from the first labels on.
        GroupsCase{ "LoginBranch", kVarnsey, true, 3, true,
            { "All", "All Clients", "All", "All Sites", "All", "All Zones", "3", "Harbour" }, 3,
            true },
        GroupsCase{ "BranchesOff", kCorlith, false, 3, true, allLabels(kCorlith), 0, false }),
    [](const auto& info) { return std::string(info.param.name); });

// Without branches each program's form is shorter by the branch group alone.
TEST(CriteriaGroups, WithoutBranchesTheFormIsShorterByTheGroup)
{
    tProjectVar with;
    with.BranchesEnabled = true;
    // `without` keeps the defaults of tProjectVar, and the height check below expects its branch
    // group to take no space.
    tProjectVar without;
    CriteriaForm full;
    CriteriaForm shorter;
    ApplyBranchSettings(full, *full.branch.box, *full.branch.all, *full.branch.select, with);
    ApplyBranchSettings(
        shorter, *shorter.branch.box, *shorter.branch.all, *shorter.branch.select, without);
    for (CriteriaForm* form : { &full, &shorter }) {
        // The form is shown and exposed first, so that its layout has set real heights.
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    ASSERT_GT(full.branch.box->height(), 0);
    // `full` must be taller by exactly the height of its branch group.
    EXPECT_EQ(shorter.height(), full.height() - full.branch.box->height());
}

} // namespace
