// The "Actual Schedule Selection" dialog shown offscreen and driven as a user would.
#include "foundation/schedules/sel_sch.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/list_view.h"
#include "platform/widgets/month_calendar.h"
#include "schedule_fixture.h"
#include "support/modal_script.h"
#include "ui_sel_sch.h"

#include <QTableView>
#include <QTest>

namespace {

// Fixture: three schedules one week apart, the earliest locked, and the form under test. The base
// SetUp must run before addSchedule.
class SelSchFormTest : public ScheduleFixture {
protected:
    void SetUp() override
    {
        ScheduleFixture::SetUp();
        addSchedule(QDate(2024, 1, 1), Lock::Locked);
        addSchedule(QDate(2024, 1, 8));
        addSchedule(QDate(2024, 1, 15));
    }

    // Clicks the centre of the item's rectangle in the viewport, so the selection goes through the
    // same mouse path a user takes instead of setting the index directly.
    static void clickItem(ListView& view, int index)
    {
        QTest::mouseClick(
            view.viewport(), Qt::LeftButton, {}, view.visualItemRect(view.item(index, 0)).center());
    }

    // Pins the clock to 20 January 2024, after all three schedules, so the test does not depend on
    // the real date.
    ClockOverride clock{ dayOf(2024, 1, 20) };
    TSelSchForm form;
};

TEST_F(SelSchFormTest, ShowsTheSchedulesAndTakesTheOneClicked)
{
    // The script runs once the modal dialog is shown, inside its event loop. SelSch returns only
    // after the script's last click closes the dialog.
    ModalScript script;
    script.then([&](QWidget&) {
        Ui::TSelSchForm& ui = *form.ui();
        ListView& view = *ui.SchListView;
        // Newest first: item 0 is 15 January and item 2 is 1 January. Only the locked schedule of
        // 1 January carries a picture.
        ASSERT_EQ(view.itemCount(), 3);
        EXPECT_EQ(view.itemCaption(0), "Mon, January 15, 2024");
        EXPECT_EQ(view.itemCaption(2), "Mon, January 1, 2024");
        EXPECT_EQ(
            (QList<bool>{ view.itemHasPicture(0), view.itemHasPicture(1), view.itemHasPicture(2) }),
            (QList<bool>{ false, false, true }));
        EXPECT_EQ(view.itemIndex(), 0);
        EXPECT_EQ(ui.SchCalendar->date(), QDate(2024, 1, 15));
        EXPECT_TRUE(ui.SelCurrSchBtn->isEnabled());
        EXPECT_TRUE(ui.SelMastSchBtn->isVisible());

        clickItem(view, 1);
        EXPECT_EQ(ui.SchCalendar->date(), QDate(2024, 1, 8));
        // The calendar only shows the date.
        auto* days
            = ui.SchCalendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
        ASSERT_NE(days, nullptr);
        // A click on a day cell of the calendar's internal table must leave the date at 8 January,
        // because only the list chooses the schedule.
        QTest::mouseClick(days->viewport(), Qt::LeftButton, {},
            days->visualRect(days->model()->index(3, 3)).center());
        EXPECT_EQ(ui.SchCalendar->date(), QDate(2024, 1, 8));

        QTest::mouseClick(ui.SelCurrSchBtn, Qt::LeftButton);
    });
    form.SelSch(true);

    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(script.seen(), QStringList{ "Actual Schedule Selection" });
    // OK takes the clicked schedule. Its file name is the date as year, month and day followed by
    // .SCH, and it is stored both in CurrSchDir and in the registry. The global SelSchForm points
    // at this form.
    EXPECT_EQ(form.modalResult(), mrOk);
    EXPECT_EQ(CurrSchDir, "20240108.SCH");
    EXPECT_EQ(registryValue(), "20240108.SCH");
    EXPECT_EQ(SelSchForm, &form);
}

TEST_F(SelSchFormTest, AFallbackOffersNoPlanningScheduleAndCancelTakesNothing)
{
    ModalScript script;
    script.then([&](QWidget&) {
        Ui::TSelSchForm& ui = *form.ui();
        EXPECT_FALSE(ui.SelMastSchBtn->isVisible());
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    // No schedule file of that name was added, so the dialog appears without the planning button.
    // Escape cancels it, and nothing is selected.
    EXPECT_FALSE(form.SelCurrSchUsingSchDir("20991231.SCH"));
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(form.modalResult(), mrCancel);
    EXPECT_FALSE(form.AnySchSelected());

    // Shown again with the planning schedule, which closes the dialog with OK.
    script.then([&](QWidget&) {
        EXPECT_TRUE(form.ui()->SelMastSchBtn->isVisible());
        QTest::mouseClick(form.ui()->SelMastSchBtn, Qt::LeftButton);
    });
    // Shown through SelSch, the planning button is visible again. Clicking it ends with OK and
    // marks the planning schedule as selected.
    form.SelSch(true);
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(form.modalResult(), mrOk);
    EXPECT_TRUE(form.MastSchSelected());
}

} // namespace
