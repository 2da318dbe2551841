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

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Steps = std::function<void(Ui::TSelDateDlg&)>;

void chooseMonth(Ui::TSelDateDlg& ui, int months)
{
    // The arrow keys move the closed list as a user's choice does.
    for (int i = 0; i < std::abs(months); ++i)
        QTest::keyClick(ui.SelMth, months > 0 ? Qt::Key_Down : Qt::Key_Up);
}

void typeYear(Ui::TSelDateDlg& ui, const char* year)
{
    ui.SelYear->setFocus();
    ui.SelYear->selectAll();
    QTest::keyClicks(ui.SelYear, year);
}

void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

class SelDateDlgTest : public ::testing::Test {
protected:
    // Opens the dialog from the field's attached button, runs the steps once the dialog is
    // active, then leaves it with OK (or the button the steps name).
    void runDialog(const Steps& steps, bool cancel = false)
    {
        ModalScript script;
        script.then([&](QWidget&) {
            steps(*dialog.ui());
            shownDay = dialog.ui()->SelDay->text();
            calendarShown = dialog.ui()->OvcCalendar1->isVisible();
            click(cancel ? dialog.ui()->CancelBtn : dialog.ui()->OKBtn);
        });
        dialog.SetAttachedBtnDate(&button, "Statement Date");
    }

    TSelDateDlg dialog;
    DatePictureField field;
    AttachedButton button;
    QString shownDay;
    bool calendarShown = false;

    void SetUp() override { button.setAttachedControl(&field); }
};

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
    { "steps past 31 Dec 9999 are ignored", QDate(9999, 12, 31),
        [](Ui::TSelDateDlg& ui) {
            click(ui.DaySpin->upButton());
            click(ui.MnthSpin->upButton());
            click(ui.YearSpin->upButton());
        },
        QDate(9999, 12, 31) },
    { "Today's Date", QDate(2001, 7, 4), [](Ui::TSelDateDlg& ui) { click(ui.TodayBtn); }, kToday },
    { "after No Date a month starts from today", QDate(2024, 5, 6),
        [](Ui::TSelDateDlg& ui) {
            click(ui.NoDay1Btn);
            QTest::keyClick(ui.SelMth, Qt::Key_Down);
        },
        QDate(kToday.year(), 1, kToday.day()) },
    { "after No Date a typed year starts from today", QDate(2024, 5, 6),
        [](Ui::TSelDateDlg& ui) {
            click(ui.NoDay1Btn);
            typeYear(ui, "2030");
        },
        QDate(2030, kToday.month(),
            QDate::isValid(2030, kToday.month(), kToday.day()) ? kToday.day() : 1) },
    { "after No Date a spinner starts from today", QDate(2024, 5, 6),
        [](Ui::TSelDateDlg& ui) {
            click(ui.NoDay1Btn);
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
        EXPECT_EQ(dialog.windowTitle(), "Select Statement Date");
    }
}

TEST_F(SelDateDlgTest, CancelLeavesTheField)
{
    field.setDate(QDate(2024, 5, 6));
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
        EXPECT_EQ(ui.SelMth->currentIndex(), -1);
        EXPECT_EQ(ui.SelYear->text(), "0");
        EXPECT_TRUE(ui.NoDateCaption->isVisible());
    });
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
            click(dialog.ui()->DaySpin->upButton());
            click(dialog.ui()->OKBtn);
        })
        .then([&](QWidget&) { QTest::keyClick(dialog.ui()->SelYear, Qt::Key_Escape); })
        .then([&](QWidget&) {
            click(dialog.ui()->DaySpin->downButton());
            EXPECT_EQ(dialog.ui()->OvcCalendar1->date(), QDate(1, 1, 1));
            click(dialog.ui()->OKBtn);
        });
    // 45000 is 14 Mar 2023.
    EXPECT_TRUE(dialog.GetDate("Pick", 45000.0));
    EXPECT_EQ(dialog.SelectedDate, 45001.0);
    EXPECT_EQ(dialog.windowTitle(), "Pick");

    EXPECT_FALSE(dialog.GetDate("Pick", 45000.0));

    // From 1 Jan 0001 a step back is ignored; a date before 31 Dec 1899 is stored as no date.
    EXPECT_TRUE(dialog.GetDate("Pick", -693593.0));
    EXPECT_EQ(dialog.SelectedDate, -693594.0);
}

TEST_F(SelDateDlgTest, RefusesAButtonThatIsNotOnADateField)
{
    ScopedScriptedPrompts prompts;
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
    SelDateDlgDbTest()
        : data(R"sql(
CREATE TABLE "Visits" ("VisId" INTEGER NOT NULL DEFAULT 0, "Seen" DATE, "Note" VARCHAR(10));
CREATE UNIQUE INDEX "Visits: 0 - VisId" ON "Visits"("VisId");
INSERT INTO "Visits" VALUES (1, '2024-05-06', 'a'), (2, NULL, 'b');
CREATE TABLE "NoVisits" ("VisId" INTEGER NOT NULL DEFAULT 0, "Seen" DATE);
CREATE UNIQUE INDEX "NoVisits: 0 - VisId" ON "NoVisits"("VisId");
)sql")
    {
        data.connect(database);
        visits.setDatabase(&database);
        visits.setTableName("Visits");
        visits.addField("VisId", FieldType::Integer);
        visits.addField("Seen", FieldType::Date)->setDisplayLabel("Visit Date");
        visits.addField("Note", FieldType::String, 10);
        visits.open();
        source.setDataSet(&visits);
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
        visits.cancel();
        visits.findKey({ c.record });
        runDb(
            [&] {
                c.viaCombo ? dialog.SetTwwDBComboDlgDate(&combo)
                           : dialog.SetAttachedBtnDBDate(&dbButton);
            },
            c.steps);
        EXPECT_EQ(visits.state(), DataSetState::Edit);
        EXPECT_EQ(dialog.windowTitle(), "Select Visit Date");
        if (c.stored.isNull())
            EXPECT_TRUE(visits.fieldByName("Seen")->isNull());
        else
            EXPECT_EQ(seen(), c.stored.toDate());
    }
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
