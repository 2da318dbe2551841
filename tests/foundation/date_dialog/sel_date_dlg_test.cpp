// The "Select Date" dialog driven as a user would, through the attached button of a date field.
#include "foundation/date_dialog/sel_date_dlg.h"
#include "platform/datetime/calendar.h"
#include "platform/table/data_set.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "platform/widgets/attached_button.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/data/db_fields.h"
#include "platform/widgets/month_calendar.h"
#include "platform/widgets/picture_fields.h"
#include "support/modal_script.h"
#include "support/qt_printers.h"
#include "support/scripted_prompts.h"
#include "support/sqlite_fixture.h"
#include "ui_sel_date_dlg.h"

#include <QRandomGenerator>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Steps = std::function<void(Ui::TSelDateDlg&)>;

// The sign picks the key and the size picks the count: -1 presses Up once, moving March to
// February, and 0 presses nothing.
void chooseMonth(Ui::TSelDateDlg& ui, int months)
{
    // The arrow keys move the closed list as a user's choice does.
    for (int i = 0; i < std::abs(months); ++i)
        QTest::keyClick(ui.SelMth, months > 0 ? Qt::Key_Down : Qt::Key_Up);
}

// The year box typed as a user does: its text selected, then the keys; "" clears it.
void typeYear(Ui::TSelDateDlg& ui, const QString& year)
{
    // Focus and select-all make the typed keys replace the whole year. For "" the Backspace
    // deletes the selection and leaves the box empty.
    ui.SelYear->setFocus();
    ui.SelYear->selectAll();
    if (year.isEmpty())
        QTest::keyClick(ui.SelYear, Qt::Key_Backspace);
    else
        QTest::keyClicks(ui.SelYear, year);
}

void click(QAbstractButton* button)
{
    // A real mouse click through QTest, so the button reacts as it would to a user.
    QTest::mouseClick(button, Qt::LeftButton);
}

class SelDateDlgTest : public ::testing::Test {
protected:
    // Opens the dialog from the field's attached button, runs the steps once the dialog is
    // active, then leaves it with OK (or the button the steps name).
    void runDialog(const Steps& steps, bool cancel = false)
    {
        // The step runs once the modal dialog is active, which is the only point where the
        // dialog's controls can be driven.
        ModalScript script;
        script.then([&](QWidget&) {
            steps(*dialog.ui());
            // The day text and the calendar's visibility are read before the click that ends the
            // dialog.
            shownDay = dialog.ui()->SelDay->text();
            calendarShown = dialog.ui()->OvcCalendar1->isVisible();
            click(cancel ? dialog.ui()->CancelBtn : dialog.ui()->OKBtn);
        });
        // This call is modal and returns only after the step has pressed OK or Cancel.
        dialog.SetAttachedBtnDate(&button, "Statement Date");
    }

    // The dialog, field and button are reused by every case in a test, so each case must set the
    // field's date first.
    TSelDateDlg dialog;
    DatePictureField field;
    AttachedButton button;
    QString shownDay;
    bool calendarShown = false;

    // The dialog reaches the date field through the button's attached control.
    void SetUp() override { button.setAttachedControl(&field); }
};

// A null fieldDate means the field starts empty. A null stored date means the field must end with
// no date.
struct DialogCase {
    const char* name;
    QDate fieldDate;
    Steps steps;
    QDate stored;
};

const QDate kToday = QDate::currentDate();

const DialogCase kCases[] = {
    { "an empty field starts at today", QDate(), [](Ui::TSelDateDlg&) {}, kToday },
    { "31 Mar then February gives 1 Feb", QDate(2024, 3, 31),
        [](Ui::TSelDateDlg& ui) { chooseMonth(ui, -1); }, QDate(2024, 2, 1) },
    { "a day that exists in the chosen month is kept", QDate(2024, 3, 29),
        [](Ui::TSelDateDlg& ui) { chooseMonth(ui, -1); }, QDate(2024, 2, 29) },
    { "29 Feb 2020 then typing 2021 gives 1 Feb 2021", QDate(2020, 2, 29),
        [](Ui::TSelDateDlg& ui) { typeYear(ui, "2021"); }, QDate(2021, 2, 1) },
    { "No Date then OK stores no date", QDate(2024, 5, 6),
        [](Ui::TSelDateDlg& ui) { click(ui.NoDay1Btn); }, QDate() },
    { "spinners step month, day and year", QDate(2024, 1, 31),
        [](Ui::TSelDateDlg& ui) {
            click(ui.MnthSpin->upButton()); // 29 Feb 2024
            click(ui.DaySpin->upButton()); // 1 Mar 2024
            click(ui.YearSpin->downButton()); // 1 Mar 2023
        },
        QDate(2023, 3, 1) },
    { "steps before 1 Jan 1000, the field's first day, are ignored", QDate(1000, 1, 1),
        [](Ui::TSelDateDlg& ui) {
            // Each step would go before 1 Jan 1000, to 31 Dec 999 or earlier, so all three are
            // ignored.
            click(ui.DaySpin->downButton());
            click(ui.MnthSpin->downButton());
            click(ui.YearSpin->downButton());
        },
        QDate(1000, 1, 1) },
    { "a year before 1900 is a date like any other", QDate(2024, 5, 6),
        [](Ui::TSelDateDlg& ui) { typeYear(ui, "1850"); }, QDate(1850, 5, 6) },
    { "a field's date before 1900 is where the calendar starts", QDate(1850, 5, 6),
        [](Ui::TSelDateDlg& ui) { click(ui.DaySpin->upButton()); }, QDate(1850, 5, 7) },
    { "steps past 31 Dec 9999 are ignored", QDate(9999, 12, 31),
        [](Ui::TSelDateDlg& ui) {
            // Each step would go past 31 Dec 9999, so all three are ignored.
            click(ui.DaySpin->upButton());
            click(ui.MnthSpin->upButton());
            click(ui.YearSpin->upButton());
        },
        QDate(9999, 12, 31) },
    { "Today's Date", QDate(2001, 7, 4), [](Ui::TSelDateDlg& ui) { click(ui.TodayBtn); }, kToday },
    { "after No Date a month starts from today", QDate(2024, 5, 6),
        [](Ui::TSelDateDlg& ui) {
            click(ui.NoDay1Btn);
            // After No Date no month is selected (the index is -1), so Down picks the first,
            // January. Today's day always exists in January.
            QTest::keyClick(ui.SelMth, Qt::Key_Down);
        },
        QDate(kToday.year(), 1, kToday.day()) },
    { "after No Date a typed year starts from today", QDate(2024, 5, 6),
        [](Ui::TSelDateDlg& ui) {
            click(ui.NoDay1Btn);
            // The year comes from the typed text and the month from today. The day falls back to 1
            // when today's day does not exist in that month of 2030, as 29 Feb would not.
            typeYear(ui, "2030");
        },
        QDate(2030, kToday.month(),
            QDate::isValid(2030, kToday.month(), kToday.day()) ? kToday.day() : 1) },
    { "after No Date a spinner starts from today", QDate(2024, 5, 6),
        [](Ui::TSelDateDlg& ui) {
            click(ui.NoDay1Btn);
            // The spinner steps from today, so one day up gives tomorrow.
            click(ui.DaySpin->upButton());
        },
        kToday.addDays(1) },
};

} // namespace

TEST_F(SelDateDlgTest, StoresTheChosenDateInTheField)
{
    for (const DialogCase& c : kCases) {
        SCOPED_TRACE(c.name);
        field.setDate(c.fieldDate);
        runDialog(c.steps);
        EXPECT_EQ(field.date(), c.stored);
        // The title is "Select " followed by the caption passed to SetAttachedBtnDate.
        EXPECT_EQ(dialog.windowTitle(), "Select Statement Date");
    }
}

TEST_F(SelDateDlgTest, CancelLeavesTheField)
{
    field.setDate(QDate(2024, 5, 6));
    // Clearing with No Date and then cancelling must leave the stored date as it was.
    runDialog([](Ui::TSelDateDlg& ui) { click(ui.NoDay1Btn); }, /*cancel=*/true);
    EXPECT_EQ(field.date(), QDate(2024, 5, 6));
    runDialog([](Ui::TSelDateDlg& ui) { click(ui.TodayBtn); }, /*cancel=*/true);
    EXPECT_EQ(field.date(), QDate(2024, 5, 6));
}

TEST_F(SelDateDlgTest, ShowsTheSelectionAndHidesTheCalendarForNoDate)
{
    field.setDate(QDate(2024, 5, 6));
    runDialog([](Ui::TSelDateDlg& ui) {
        EXPECT_EQ(ui.SelMth->currentText(), "May");
        EXPECT_EQ(ui.SelYear->text(), "2024");
        click(ui.NoDay1Btn);
        // No Date empties the month list's selection and shows "0" in the year box.
        EXPECT_EQ(ui.SelMth->currentIndex(), -1);
        EXPECT_EQ(ui.SelYear->text(), "0");
        EXPECT_TRUE(ui.NoDateCaption->isVisible());
    });
    // The day box is blank and the calendar is hidden while there is no date.
    EXPECT_EQ(shownDay, "");
    EXPECT_FALSE(calendarShown);

    field.setDate(QDate(2024, 5, 6));
    runDialog([](Ui::TSelDateDlg&) {});
    EXPECT_EQ(shownDay, "06"); // two digits, and the calendar is back for the next use
    EXPECT_TRUE(calendarShown);
}

TEST_F(SelDateDlgTest, GetDateReportsOkAndTheChoice)
{
    ModalScript script;
    script
        .then([&](QWidget&) {
            // The first GetDate takes this step: one day up, then OK, gives 45001.
            click(dialog.ui()->DaySpin->upButton());
            click(dialog.ui()->OKBtn);
        })
        .then([&](QWidget&) { QTest::keyClick(dialog.ui()->SelYear, Qt::Key_Escape); })
        .then([&](QWidget&) {
            click(dialog.ui()->DaySpin->downButton());
            // The step back from 1 Jan 1000 was ignored, so the calendar still shows that day.
            EXPECT_EQ(dialog.ui()->OvcCalendar1->date(), QDate(1000, 1, 1));
            click(dialog.ui()->OKBtn);
        })
        .then([&](QWidget&) {
            // This runs for the call given a day the dialog does not offer.
            EXPECT_EQ(dialog.ui()->OvcCalendar1->date(), kToday);
            click(dialog.ui()->OKBtn);
        });
    // 45000 is 14 Mar 2023.
    EXPECT_TRUE(dialog.GetDate("Pick", 45000.0));
    EXPECT_EQ(dialog.SelectedDate, 45001.0);
    EXPECT_EQ(dialog.windowTitle(), "Pick");

    EXPECT_FALSE(dialog.GetDate("Pick", 45000.0));

    // From 1 Jan 1000 a step back is ignored, and that day is a date, not "no date".
    EXPECT_TRUE(dialog.GetDate("Pick", encodeDate(1000, 1, 1)));
    EXPECT_EQ(dialog.SelectedDate, encodeDate(1000, 1, 1));
    // A day the dialog does not offer (1 Jan 0001) opens at today.
    EXPECT_TRUE(dialog.GetDate("Pick", -693593.0));
    EXPECT_EQ(dialog.SelectedDate, fromQDate(kToday));
    // All four steps were used, one for each GetDate call.
    EXPECT_EQ(script.pending(), 0);
}

// A year the date field cannot hold never reaches it: the calendar does not go there, OK (or
// Enter) says so and leaves the dialog open on the date shown, and a year then corrected is taken.
TEST_F(SelDateDlgTest, AYearTheFieldCannotHoldIsRefusedAtOk)
{
    struct Case {
        const char* name;
        bool noDateFirst;
        QString typed;
        bool byEnter;
        QString message;
    };
    // Every message ends with this range. Only the cleared box lacks the "Invalid year:" line,
    // since no digits were typed.
    const QString range = "The year must be from 1000 to 9999.";
    const Case cases[] = {
        { "three digits", false, "202", false, "Invalid year: 202\r" + range },
        { "three digits, Enter", false, "202", true, "Invalid year: 202\r" + range },
        { "the year before the first", false, "999", false, "Invalid year: 999\r" + range },
        { "zero", false, "0", false, "Invalid year: 0\r" + range },
        { "a cleared year box", false, "", true, range },
        { "after No Date", true, "202", false, "Invalid year: 202\r" + range },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Scoped to one case, so shownTexts holds only that case's single message.
        ScopedScriptedPrompts prompts;
        field.setDate(QDate(2026, 3, 13));
        ModalScript script;
        script.then([&](QWidget&) {
            Ui::TSelDateDlg& ui = *dialog.ui();
            if (c.noDateFirst)
                click(ui.NoDay1Btn);
            typeYear(ui, c.typed);
            if (c.byEnter)
                QTest::keyClick(ui.SelYear, Qt::Key_Return);
            else
                click(ui.OKBtn);
            // A refused OK leaves the dialog open with the year box focused, ready for the
            // correction typed below.
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(prompts->shownTexts(), QStringList{ c.message });
            EXPECT_TRUE(ui.SelYear->hasFocus());
            // The calendar never showed the year typed.
            EXPECT_GE(ui.OvcCalendar1->yearShown(), 1000);
            typeYear(ui, "2027");
            click(ui.OKBtn);
        });
        dialog.SetAttachedBtnDate(&button, "Statement Date");
        // A pending count of 0 shows that the step ran to its final OK.
        EXPECT_EQ(script.pending(), 0);
        EXPECT_EQ(script.unexpected(), 0);
        // After "No Date" the year typed starts from today.
        const QDate fromToday(2027, kToday.month(),
            QDate::isValid(2027, kToday.month(), kToday.day()) ? kToday.day() : 1);
        // Without No Date only the year changes, giving 13 Mar 2027. After No Date the month and
        // day come from today.
        EXPECT_EQ(field.date(), c.noDateFirst ? fromToday : QDate(2027, 3, 13));
    }
}

// Over every kind of year typed, OK gives the field that year's date or is refused with a
// message; the field never goes blank and never takes another year than the one typed.
TEST_F(SelDateDlgTest, EveryYearTypedIsTheFieldsOrRefused)
{
    // Fixed edge years are joined by 150 pseudo-random years from 0 to 9999. The fixed seed makes
    // each run repeat the same years.
    QList<int> years;
    for (int year :
        { 0, 1, 9, 10, 99, 100, 202, 999, 1000, 1001, 1850, 1899, 1900, 2026, 9998, 9999 })
        years << year;
    QRandomGenerator random(20260313);
    for (int i = 0; i < 150; ++i)
        years << random.bounded(10000);
    // One prompt recorder spans the whole loop, so each year is checked against the count taken
    // just before it.
    ScopedScriptedPrompts prompts;
    for (int year : years) {
        SCOPED_TRACE(year);
        // Starting on 29 Feb 2024 means a valid year keeps the 29th only in leap years. For
        // example, 2026 gives 1 Feb 2026 and 2000 gives 29 Feb 2000.
        const QDate start(2024, 2, 29);
        field.setDate(start);
        const qsizetype messagesBefore = prompts->shownTexts().size();
        ModalScript script;
        script.then([&](QWidget&) {
            typeYear(*dialog.ui(), QString::number(year));
            click(dialog.ui()->OKBtn);
            // A refused year leaves the dialog open, so Cancel is needed for the modal call to
            // return.
            if (dialog.isVisible())
                click(dialog.ui()->CancelBtn);
        });
        dialog.SetAttachedBtnDate(&button, "Statement Date");
        const bool fieldsYear = year >= 1000 && year <= 9999;
        // Exactly one message is added when the year is refused, and none when it is accepted.
        EXPECT_EQ(prompts->shownTexts().size(), messagesBefore + (fieldsYear ? 0 : 1));
        EXPECT_FALSE(field.isEmpty());
        EXPECT_EQ(
            field.date(), fieldsYear ? QDate(year, 2, QDate::isLeapYear(year) ? 29 : 1) : start);
    }
}

TEST_F(SelDateDlgTest, RefusesAButtonThatIsNotOnADateField)
{
    ScopedScriptedPrompts prompts;
    // A number field and a button with no control: each one gets the refusal message, and no
    // dialog appears.
    LongIntField numberField;
    AttachedButton numberButton;
    numberButton.setAttachedControl(&numberField);
    AttachedButton looseButton;
    dialog.SetAttachedBtnDate(&numberButton, "Invoice Date");
    dialog.SetAttachedBtnDate(&looseButton, "Invoice Date");
    EXPECT_EQ(
        prompts->shownTexts(), QStringList(2, "Invalid Request to display Calendar to set date"));
    EXPECT_FALSE(dialog.isVisible());
}

namespace {

// A table with a date field, for the data-aware variants.
class SelDateDlgDbTest : public SelDateDlgTest {
protected:
    // The fields are added by hand before open. The label "Visit Date" set on Seen becomes the
    // dialog title "Select Visit Date".
    SelDateDlgDbTest()
        : data(R"sql(
CREATE TABLE "Visits" ("VisId" INTEGER NOT NULL DEFAULT 0, "Seen" DATE, "Note" VARCHAR(10));
CREATE UNIQUE INDEX "Visits: 0 - VisId" ON "Visits"("VisId");
INSERT INTO "Visits" VALUES (1, '2024-05-06', 'a'), (2, NULL, 'b');
CREATE TABLE "NoVisits" ("VisId" INTEGER NOT NULL DEFAULT 0, "Seen" DATE);
CREATE UNIQUE INDEX "NoVisits: 0 - VisId" ON "NoVisits"("VisId");
)sql")
    {
        // This runs in the body, after data and database are both built in declaration order.
        data.connect(database);
        visits.setDatabase(&database);
        visits.setTableName("Visits");
        visits.addField("VisId", FieldType::Integer);
        visits.addField("Seen", FieldType::Date)->setDisplayLabel("Visit Date");
        visits.addField("Note", FieldType::String, 10);
        visits.open();
        source.setDataSet(&visits);
        // The plain-button field and the combo are both bound to Seen through the same source, so
        // both variants edit the current record.
        dbField.setDataSource(&source);
        dbField.setDataField("Seen");
        dbButton.setAttachedControl(&dbField);
        combo.setDataSource(&source);
        combo.setDataField("Seen");
    }

    // Runs the steps in the dialog opened by `open`, then OK (or Cancel).
    void runDb(const std::function<void()>& open, const Steps& steps, bool cancel = false)
    {
        ModalScript script;
        script.then([&](QWidget&) {
            steps(*dialog.ui());
            click(cancel ? dialog.ui()->CancelBtn : dialog.ui()->OKBtn);
        });
        open();
    }
    // Reads the current record's Seen field, whether or not it has been posted.
    QDate seen() const { return toQDate(visits.fieldByName("Seen")->asDateTime()); }

    SqliteFixture data;
    TableDatabase database;
    Table visits;
    DataSource source;
    DbDatePictureField dbField;
    AttachedButton dbButton;
    DbComboDlgEdit combo;
};

} // namespace

TEST_F(SelDateDlgDbTest, StoresInTheBoundFieldOrClearsItForNoDate)
{
    struct Case {
        const char* name;
        bool viaCombo;
        int record;
        Steps steps;
        QVariant stored; // null: the field was cleared
    };
    const QDate today = QDate::currentDate();
    const Case cases[] = {
        { "attached button: a day later", false, 1,
            [](Ui::TSelDateDlg& ui) { click(ui.DaySpin->upButton()); }, QDate(2024, 5, 7) },
        { "attached button: No Date clears", false, 1,
            [](Ui::TSelDateDlg& ui) { click(ui.NoDay1Btn); }, QVariant() },
        { "attached button: an empty field starts at today", false, 2, [](Ui::TSelDateDlg&) {},
            today },
        { "combo: a month earlier", true, 1, [](Ui::TSelDateDlg& ui) { chooseMonth(ui, -1); },
            QDate(2024, 4, 6) },
        { "combo: No Date clears instead of storing the null date", true, 1,
            [](Ui::TSelDateDlg& ui) { click(ui.NoDay1Btn); }, QVariant() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops any edit left by the previous case before moving to its record. Record 2 has a
        // NULL Seen.
        visits.cancel();
        visits.findKey({ c.record });
        runDb(
            [&] {
                c.viaCombo ? dialog.SetTwwDBComboDlgDate(&combo)
                           : dialog.SetAttachedBtnDBDate(&dbButton);
            },
            c.steps);
        // The dialog puts the table into Edit and leaves it there without posting.
        EXPECT_EQ(visits.state(), DataSetState::Edit);
        EXPECT_EQ(dialog.windowTitle(), "Select Visit Date");
        // A null expected value means No Date must clear the field rather than store a date.
        if (c.stored.isNull())
            EXPECT_TRUE(visits.fieldByName("Seen")->isNull());
        else
            EXPECT_EQ(seen(), c.stored.toDate());
    }
}

// The data-aware variants take no year outside the field's either: OK refuses it, and after the
// user cancels, the stored date is as it was.
TEST_F(SelDateDlgDbTest, AYearTheFieldCannotHoldIsNeverStored)
{
    ScopedScriptedPrompts prompts;
    for (bool viaCombo : { false, true }) {
        SCOPED_TRACE(viaCombo ? "combo" : "attached button");
        visits.cancel();
        visits.findKey({ 1 });
        ModalScript script;
        script.then([&](QWidget&) {
            typeYear(*dialog.ui(), "202");
            click(dialog.ui()->OKBtn);
            EXPECT_TRUE(dialog.isVisible());
            // The refused year is abandoned with Cancel, so the table stays in Browse with 6 May
            // 2024.
            click(dialog.ui()->CancelBtn);
        });
        viaCombo ? dialog.SetTwwDBComboDlgDate(&combo) : dialog.SetAttachedBtnDBDate(&dbButton);
        EXPECT_EQ(script.pending(), 0);
        EXPECT_EQ(visits.state(), DataSetState::Browse);
        EXPECT_EQ(seen(), QDate(2024, 5, 6));
    }
    // One refusal message is shown for each of the two variants.
    EXPECT_EQ(prompts->shownTexts().size(), 2);
}

TEST_F(SelDateDlgDbTest, CancelEmptyTablesAndWrongFieldsChangeNothing)
{
    ScopedScriptedPrompts prompts;
    runDb([&] { dialog.SetAttachedBtnDBDate(&dbButton); },
        [](Ui::TSelDateDlg& ui) { click(ui.NoDay1Btn); }, /*cancel=*/true);
    EXPECT_EQ(visits.state(), DataSetState::Browse);
    EXPECT_EQ(seen(), QDate(2024, 5, 6));

    // A data-aware field given to the plain variant, and a field that holds no date.
    dialog.SetAttachedBtnDate(&dbButton, "Visit");
    combo.setDataField("Note");
    dialog.SetTwwDBComboDlgDate(&combo);
    dialog.SetTwwDBComboDlgDate(nullptr);
    EXPECT_EQ(
        prompts->shownTexts(), QStringList(3, "Invalid Request to display Calendar to set date"));

    // An empty table opens nothing and says nothing.
    Table empty;
    empty.setDatabase(&database);
    empty.setTableName("NoVisits");
    empty.open();
    DataSource emptySource;
    emptySource.setDataSet(&empty);
    combo.setDataSource(&emptySource);
    combo.setDataField("Seen");
    dialog.SetTwwDBComboDlgDate(&combo);
    EXPECT_EQ(prompts->shownTexts().size(), 3);
    EXPECT_FALSE(dialog.isVisible());
}
