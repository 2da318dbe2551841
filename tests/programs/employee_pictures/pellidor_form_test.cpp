// The main form over the fixture's employees with the picture form embedded: every way of moving
// to another employee (navigator, search, selection dialog) shows that employee's pictures from
// the first, and a cancelled selection changes nothing.
#include "foundation/project_vars/project_var.h"
#include "foundation/startup/vyx_glb.h"
#include "pix_form_fixture.h"
#include "platform/table/table.h"
#include "platform/widgets/data/db_grid.h"
#include "platform/widgets/data/db_search_controls.h"
#include "programs/employee_pictures/controls/db_nav_flat.h"
#include "programs/employee_pictures/pellidor_form.h"
#include "programs/employee_pictures/sel_emp01.h"
#include "support/modal_script.h"
#include "ui_emp_pix_form.h"
#include "ui_pellidor_form.h"
#include "ui_sel_emp01.h"

#include <QApplication>
#include <QFrame>
#include <QLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PellidorFormTest : public PixFormFixture {
protected:
    void SetUp() override
    {
        // Employees in index 0 order: 10, 11, 12, 13, 20, 21, 22; two pictures each but 12.
        for (int empId : { 10, 11, 13, 20, 21, 22 }) {
            addRecord(empId, 1, QStringLiteral("Front %1").arg(empId));
            addRecord(empId, 2, QStringLiteral("Side %1").arg(empId));
        }
        dm = std::make_unique<TPellidor_Dm>();
        viewForm = std::make_unique<TEmpViewForm>(*ProjectVar);
        form = std::make_unique<TEmpPixForm>(*dm, *viewForm);
        selection = std::make_unique<TSelEmp01Form>();
        main = std::make_unique<TPellidorForm>();
        Pellidor_Dm = dm.get();
        EmpPixForm = form.get();
        SelEmp01Form = selection.get();
        main->show();
        main->FormActivate();
    }
    void TearDown() override
    {
        EXPECT_EQ(modals.unexpected(), 0);
        // The picture form belongs to the panel now: it goes first, before the fixture's.
        form.reset();
        main.reset();
        selection.reset();
        Pellidor_Dm = nullptr;
        EmpPixForm = nullptr;
        SelEmp01Form = nullptr;
    }

    int current() const { return dm->EmpMast->fieldByName("EmpID")->asInteger(); }
    // The second picture is shown, so a re-show is seen going back to the first.
    void showSecondPicture()
    {
        if (listTexts().size() > 1)
            selectEntry(1);
    }
    // The picture form shows employee `empId` from its first picture.
    void expectShownFromFirst(int empId, const char* after)
    {
        EXPECT_EQ(form->MasterEmpID, empId) << after;
        EXPECT_EQ(form->CurrPicIndex, 0) << after;
        EXPECT_EQ(ui().DescList->currentRow(), 0) << after;
        if (empId != 12) {
            EXPECT_EQ(listTexts(),
                (QStringList{
                    QStringLiteral("Front %1").arg(empId), QStringLiteral("Side %1").arg(empId) }))
                << after;
        }
    }
    void clickNav(TNavigateBtn button)
    {
        QTest::mouseClick(main->ui()->EmpMastNav->Button(button), Qt::LeftButton);
        QApplication::processEvents();
    }

    ModalScript modals;
    std::unique_ptr<TSelEmp01Form> selection;
    std::unique_ptr<TPellidorForm> main;
};

TEST_F(PellidorFormTest, OpensOnTheFirstEmployeeWithThePictureFormEmbedded)
{
    EXPECT_EQ(form->parentWidget(), main->ui()->EmpPixPanel);
    EXPECT_FALSE(form->ui()->ExitBtn->isVisible());
    EXPECT_EQ(main->windowTitle(), "Employee Pictures");
    expectShownFromFirst(10, "first activation");
    EXPECT_EQ(main->ui()->XEd_FirstName->text(), "Anna");
    EXPECT_EQ(main->ui()->XEd_EmpID->text(), "10");
    EXPECT_TRUE(main->ui()->XEd_LastName->isReadOnly());
    EXPECT_EQ(main->ui()->EmpMastSortBy->currentText(), "PrimaryKey");
    // A second embedding changes nothing.
    main->EmbedPixForm();
    EXPECT_EQ(form->parentWidget(), main->ui()->EmpPixPanel);
}

TEST_F(PellidorFormTest, TheWindowCanBeMinimisedAndMaximised)
{
    EXPECT_TRUE(main->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(main->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

// At every window height from the smallest the layout allows, each framed control (the bars, the
// list, the size grid, the status bar and its panels) is shown whole, uncut by the panel it sits
// in, inside the window above the layout's bottom margin; and nothing is painted in that margin:
// no frame's edge sits against the window's bottom border.
TEST_F(PellidorFormTest, NoFrameReachesTheBottomMarginAtAnyHeight)
{
    const int margin = main->layout()->contentsMargins().bottom();
    ASSERT_GT(margin, 0);
    const int smallest = main->minimumSizeHint().height();
    const QColor background = main->palette().color(QPalette::Window);
    for (int height = smallest; height <= smallest + 420; height += 35) {
        main->resize(main->width(), height);
        QApplication::processEvents();
        ASSERT_EQ(main->height(), height);
        const QRect inside = main->rect().adjusted(0, 0, 0, -margin);
        int framed = 0;
        for (const QFrame* frame : main->findChildren<QFrame*>()) {
            if (frame->frameShape() == QFrame::NoFrame || !frame->isVisibleTo(main.get()))
                continue;
            ++framed;
            const auto placedIn = [frame](const QWidget* widget) {
                return QRect(frame->mapTo(widget, QPoint(0, 0)), frame->size());
            };
            for (const QWidget* holder = frame->parentWidget(); holder != main.get();
                 holder = holder->parentWidget())
                EXPECT_TRUE(holder->rect().contains(placedIn(holder)))
                    << frame->objectName().toStdString() << " cut by "
                    << holder->objectName().toStdString() << " at height " << height;
            EXPECT_TRUE(inside.contains(placedIn(main.get())))
                << frame->objectName().toStdString() << " at height " << height << ": bottom "
                << placedIn(main.get()).bottom() << ", margin " << margin;
        }
        EXPECT_GE(framed, 8);
        const QImage shown = main->grab().toImage();
        int painted = 0;
        for (int y = height - margin; y < height; ++y)
            for (int x = 0; x < shown.width(); ++x)
                painted += shown.pixelColor(x, y) != background ? 1 : 0;
        EXPECT_EQ(painted, 0) << "pixels painted in the bottom margin at height " << height;
    }
}

TEST_F(PellidorFormTest, EveryNavigatorButtonShowsFromTheFirstPicture)
{
    const struct {
        TNavigateBtn button;
        int empId;
        const char* name;
    } steps[] = { { nbNext, 11, "Next" }, { nbNext, 12, "Next" }, { nbNext, 13, "Next" },
        { nbPrior, 12, "Prior" }, { nbLast, 22, "Last" }, { nbRefresh, 22, "Refresh at the end" },
        { nbNext, 22, "Next at the end" }, { nbFirst, 10, "First" }, { nbRefresh, 10, "Refresh" } };
    for (const auto& step : steps) {
        showSecondPicture();
        clickNav(step.button);
        EXPECT_EQ(current(), step.empId) << step.name;
        expectShownFromFirst(step.empId, step.name);
    }
}

TEST_F(PellidorFormTest, SearchShowsTheFoundOrTheSameEmployeeFromTheFirstPicture)
{
    DbIncrementalSearch* search = main->ui()->EmpMastIncSearchBy;
    QTest::keyClicks(search, "21");
    expectShownFromFirst(21, "found");
    showSecondPicture();
    search->clear();
    QTest::keyClicks(search, "99");
    EXPECT_EQ(current(), 21);
    expectShownFromFirst(21, "not found");
}

TEST_F(PellidorFormTest, SelectionGoesToIndexZeroAndCancelChangesNothing)
{
    // Sorted by last name, on 11 with its second picture.
    QComboBox* sortBy = main->ui()->EmpMastSortBy;
    const int byName = sortBy->findText("LastName;FirstName");
    ASSERT_GE(byName, 0);
    sortBy->setCurrentIndex(byName);
    emit sortBy->activated(byName);
    ASSERT_TRUE(dm->EmpMast->findKey({ QStringLiteral("Adams"), QStringLiteral("Bob") }));
    form->DisplayCurrentEmpPics();
    showSecondPicture();
    const QString sortedIndex = dm->EmpMast->indexName();
    ASSERT_NE(sortedIndex, " 0 - EmpID");

    modals.then([&](QWidget&) { clickButton(selection->ui()->CancelBtn); });
    QTest::mouseClick(main->ui()->SelEmpBtn, Qt::LeftButton);
    EXPECT_EQ(current(), 11);
    EXPECT_EQ(dm->EmpMast->indexName(), sortedIndex);
    EXPECT_EQ(form->CurrPicIndex, 1);

    modals.then([&](QWidget&) {
        ASSERT_TRUE(selection->EmpMast->locate("EmpID", { 20 }));
        clickButton(selection->ui()->OKBtn);
    });
    QTest::mouseClick(main->ui()->SelEmpBtn, Qt::LeftButton);
    EXPECT_EQ(current(), 20);
    EXPECT_EQ(dm->EmpMast->indexName(), "0");
    expectShownFromFirst(20, "selection");
    // The table walks by id from there.
    clickNav(nbNext);
    EXPECT_EQ(current(), 21);
}

TEST_F(PellidorFormTest, OkOnAnEmptyListLeavesTheMainFormAsItWas)
{
    clickNav(nbNext);
    db->exec("DELETE FROM EmployeeMaster WHERE EmpID <> 11");
    selection->ui()->CbShowOnlyActive->setChecked(true);
    db->exec("UPDATE EmployeeMaster SET Status = 'I'");
    modals.then([&](QWidget&) { clickButton(selection->ui()->OKBtn); });
    QTest::mouseClick(main->ui()->SelEmpBtn, Qt::LeftButton);
    EXPECT_EQ(selection->EmpId, 0);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(current(), 11);
}

} // namespace
