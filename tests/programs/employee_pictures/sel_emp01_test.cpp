// "Select Employee" over the fixture's employees, driven offscreen: where each showing starts,
// what OK, a double click and Cancel give back, the active-only option and the branch
// restriction.
#include "foundation/project_vars/project_var.h"
#include "foundation/startup/vyx_glb.h"
#include "pix_fixture.h"
#include "platform/widgets/data/db_grid.h"
#include "programs/employee_pictures/controls/db_index_select.h"
#include "programs/employee_pictures/sel_emp01.h"
#include "support/demo_vyx_database.h"
#include "support/grid_clicks.h"
#include "support/shown_in_full.h"
#include "support/modal_script.h"
#include "ui_sel_emp01.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class SelEmp01Test : public ::testing::Test, protected PixFixture {
protected:
    void TearDown() override { EXPECT_EQ(modals.unexpected(), 0); }

    DbGrid* grid() const { return dialog->ui()->EmpMastGrid; }
    // The Emp ID column of the rows the grid shows.
    QStringList ids() const
    {
        QApplication::processEvents();
        QStringList texts;
        for (int row = 0; row < grid()->shownRowCount(); ++row)
            texts << grid()->cellText(row, 1);
        return texts;
    }
    QStringList sortEntries() const
    {
        QStringList names;
        const TzDbIndexSelect* chooser = dialog->ui()->EmpMastSortBy;
        for (int i = 0; i < chooser->count(); ++i)
            names << chooser->Info(i)->IndexName();
        return names;
    }

    ModalScript modals;
    std::unique_ptr<TSelEmp01Form> dialog = std::make_unique<TSelEmp01Form>();
};

TEST_F(SelEmp01Test, OkDoubleClickAndCancel)
{
    // EmpId 0 finds nothing: the list starts on its first record, by last and first name.
    QStringList titles, listed;
    QString current;
    modals.then([&](QWidget&) {
        titles = grid()->titles();
        listed = ids();
        current = QString::number(id(dialog->EmpMast));
        clickButton(dialog->ui()->OKBtn);
    });
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(titles,
        (QStringList{ "Status", "Emp ID", "First Name", "Last Name", "Address 1", "Phone No", "SSN",
            "Other Emp Id", "Branch Id" }));
    ASSERT_EQ(listed.size(), 7);
    EXPECT_EQ(current, listed.first());
    EXPECT_EQ(QString::number(dialog->EmpId), listed.first());
    EXPECT_EQ(dialog->ui()->EmpMastSortBy->SelectedInfo()->IndexName(), " 2 - LastName+FirstName");

    // An incoming EmpId is the starting row; a double click takes a row as OK does.
    dialog->EmpId = 21;
    qint32 startedOn = 0;
    QString namesAtStart = "unset";
    modals.then([&](QWidget&) {
        startedOn = id(dialog->EmpMast);
        namesAtStart = dialog->EmpFirstName + dialog->EmpLastName + dialog->EmpStatus;
        doubleClickGridRow(grid(), listed.indexOf("20"));
    });
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(startedOn, 21);
    EXPECT_EQ(namesAtStart, "");
    EXPECT_EQ(dialog->EmpId, 20);
    EXPECT_EQ(dialog->EmpFirstName, "Eve");
    EXPECT_EQ(dialog->EmpLastName, "Baker");
    EXPECT_EQ(dialog->EmpStatus, "A");

    // Cancel: false, the incoming id, the names and status of the opening (empty).
    dialog->EmpId = 22;
    modals.then([&](QWidget&) {
        ASSERT_TRUE(dialog->EmpMast->locate("EmpID", { 10 }));
        clickButton(dialog->ui()->CancelBtn);
    });
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(dialog->EmpId, 22);
    EXPECT_EQ(dialog->EmpFirstName, "");
    EXPECT_EQ(dialog->EmpLastName, "");
    EXPECT_EQ(dialog->EmpStatus, "");
}

TEST_F(SelEmp01Test, ShowOnlyActiveKeepsExactlyCapitalA)
{
    QStringList all, active;
    modals.then([&](QWidget&) {
        all = ids();
        clickButton(dialog->ui()->CbShowOnlyActive);
        active = ids();
        clickButton(dialog->ui()->CancelBtn);
    });
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(all.size(), 7);
    all.sort();
    EXPECT_EQ(all, (QStringList{ "10", "11", "12", "13", "20", "21", "22" }));
    active.sort();
    EXPECT_EQ(active, (QStringList{ "10", "11", "20", "21" })) << "\"a\", \" A\" and \"I\" hidden";

    // A caller asking for active employees only gets the box checked before the showing.
    dialog->ui()->CbShowOnlyActive->setChecked(false);
    dialog->SelActiveOnly = true;
    QStringList shown;
    modals.then([&](QWidget&) {
        shown = ids();
        clickButton(dialog->ui()->CancelBtn);
    });
    EXPECT_FALSE(dialog->Execute());
    EXPECT_TRUE(dialog->ui()->CbShowOnlyActive->isChecked());
    EXPECT_EQ(shown.size(), 4);
}

TEST_F(SelEmp01Test, OkOnAnEmptyListChoosesNoOne)
{
    exec("DELETE FROM EmployeeMaster");
    dialog->EmpId = 11;
    modals.then([&](QWidget&) { clickButton(dialog->ui()->OKBtn); });
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->EmpId, 0);
    EXPECT_EQ(dialog->EmpFirstName, "");
    EXPECT_EQ(dialog->EmpStatus, "");
}

TEST_F(SelEmp01Test, BranchRestrictionListsTheLoginBranchByItsIndexes)
{
    dialog->UseBranchLoginId = true;
    QStringList entries, listed;
    QString selected, caption;
    modals.then([&](QWidget& window) {
        entries = sortEntries();
        selected = dialog->ui()->EmpMastSortBy->SelectedInfo()->IndexName();
        listed = ids();
        caption = window.windowTitle();
        clickButton(dialog->ui()->OKBtn);
    });
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(entries,
        (QStringList{ " 7 - BrnId+FirstName+LastName", " 8 - BrnId+SSN+EmpID",
            " 9 - BrnId+LastName+FirstName", "10 - BrnId+OtherEmpId+EmpID" }));
    EXPECT_EQ(selected, " 9 - BrnId+LastName+FirstName");
    listed.sort();
    EXPECT_EQ(listed, (QStringList{ "10", "11", "12", "13" }));
    EXPECT_EQ(caption, "Select Employee for Branch : 2 - Harbour");

    // Without a login branch the option changes nothing.
    auto plain = std::make_unique<TSelEmp01Form>();
    dialog.swap(plain);
    dialog->UseBranchLoginId = true;
    ProjectVar->LoginBrnId = 0;
    modals.then([&](QWidget& window) {
        entries = sortEntries();
        listed = ids();
        caption = window.windowTitle();
        clickButton(dialog->ui()->CancelBtn);
    });
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(entries.size(), 8);
    EXPECT_EQ(listed.size(), 7);
    EXPECT_EQ(caption, "Select Employee");
}

} // namespace

namespace {

// "Select Employee" on the demo data, sorted by each index the chooser offers: the columns keep
// their order and nothing ("Phone No", "SSN", the "Status" title) is cut while the grid has
// room, on every screen.
TEST(SelEmp01Fit, TheGridShowsItsContentWhileItHasRoom)
{
    DemoVyxDatabase demo;
    TSelEmp01Form dialog;
    ModalScript modals;
    const QStringList titles{ "Status", "Emp ID", "First Name", "Last Name", "Address 1",
        "Phone No", "SSN", "Other Emp Id", "Branch Id" };
    QStringList faults;
    modals.then([&](QWidget&) {
        TzDbIndexSelect* chooser = dialog.ui()->EmpMastSortBy;
        QTest::keyClick(chooser, Qt::Key_Home);
        for (int index = 0; index < chooser->count(); ++index) {
            if (index > 0)
                QTest::keyClick(chooser, Qt::Key_Down); // the user's choice of the next index
            for (const QString& fault :
                gridFitFaultsOnEveryScreen(*dialog.ui()->EmpMastGrid, titles))
                faults << chooser->currentText() + QStringLiteral(": ") + fault;
        }
        clickButton(dialog.ui()->CancelBtn);
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(modals.unexpected(), 0);
    EXPECT_EQ(faults, QStringList());
}

} // namespace
