// Picture fields, the calendar and the attached button.
#include "platform/core/exceptions.h"
#include "platform/widgets/attached_button.h"
#include "platform/widgets/month_calendar.h"
#include "platform/widgets/picture_fields.h"
#include "support/scripted_prompts.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(DatePictureField, ReadsThePictureText)
{
    struct Case {
        const char* shown;
        std::optional<QDate> expected;
    };
    const Case cases[] = {
        { "05 Mar 2024", QDate(2024, 3, 5) },
        { "29 feb 2020", QDate(2020, 2, 29) },
        { "01 Jan 26  ", QDate(2026, 1, 1) }, // two-digit year: 2000-2099
        { "31 Dec 99  ", QDate(2099, 12, 31) },
        { "01 Jan 0001", QDate(1, 1, 1) },
        { "31 Dec 9999", QDate(9999, 12, 31) },
        { "           ", QDate() }, // blank: the empty date
        { "29 Feb 2021", std::nullopt },
        { "31 Apr 2024", std::nullopt },
        { "12 Foo 2024", std::nullopt },
        { "12     2024", std::nullopt },
        { "   Mar 2024", std::nullopt },
        { "01 Jan 0000", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(DatePictureField::parse(QString::fromLatin1(c.shown)), c.expected);
    }
}

TEST(DatePictureField, ShowsAndReturnsDates)
{
    DatePictureField field;
    EXPECT_TRUE(field.isEmpty());
    field.setDate(QDate(2024, 3, 5));
    EXPECT_EQ(field.displayText(), "05 Mar 2024");
    EXPECT_EQ(field.date(), QDate(2024, 3, 5));
    field.setDate(QDate(7, 11, 9));
    EXPECT_EQ(field.displayText(), "09 Nov 0007");
    field.setDate(QDate());
    EXPECT_TRUE(field.isEmpty());
}

TEST(DatePictureField, TypedEntryIsReadAndABadOneIsRefusedWithAMessage)
{
    ScopedScriptedPrompts prompts;
    DatePictureField field;
    field.setDate(QDate(2024, 3, 5));
    field.show();
    field.setFocus();
    field.selectAll();
    QTest::keyClicks(&field, "07jun26");
    EXPECT_EQ(field.displayText(), "07 Jun 26  ");
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(field.date(), QDate(2026, 6, 7));
    EXPECT_TRUE(prompts->shownTexts().isEmpty());

    field.selectAll();
    QTest::keyClicks(&field, "31feb2021");
    EXPECT_FALSE(field.date().isValid()); // no date the user did not choose
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(prompts->shownTexts(), QStringList{ "Invalid date: 31 Feb 2021" });
    EXPECT_EQ(field.displayText(), "31 Feb 2021");
    EXPECT_FALSE(field.date().isValid());
}

TEST(DatePictureField, LeavingWithTextThatIsNoDateKeepsTheFocusUntilCorrected)
{
    ScopedScriptedPrompts prompts;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new DatePictureField;
    auto* next = new DatePictureField;
    layout->addWidget(field);
    layout->addWidget(next);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setDate(QDate(2026, 3, 1));

    for (const char* typed : { "31feb2026", "00jan2026", "12xyz2026" }) {
        SCOPED_TRACE(typed);
        prompts->clear();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, typed);
        const QString shown = field->displayText();
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_EQ(prompts->shownTexts(), QStringList{ "Invalid date: " + shown });
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(field->displayText(), shown);
        EXPECT_FALSE(field->date().isValid());
    }

    // Another window taking the focus is no leaving of the field: nothing is said yet.
    prompts->clear();
    QFocusEvent deactivated(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(field, &deactivated);
    EXPECT_TRUE(prompts->shownTexts().isEmpty());
    EXPECT_EQ(field->displayText(), "12 Xyz 2026");

    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "28feb2026");
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_TRUE(prompts->shownTexts().isEmpty());
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(field->date(), QDate(2026, 2, 28));

    // A cleared field is the empty date and may be left.
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_TRUE(prompts->shownTexts().isEmpty());
    EXPECT_TRUE(field->isEmpty());
}

TEST(LongIntField, HoldsTenDigitsUpToTheLargestLongInteger)
{
    LongIntField field;
    EXPECT_EQ(field.value(), 0);
    field.setValue(2147483647);
    EXPECT_EQ(field.text(), "2147483647");
    EXPECT_THROW(field.setValue(-1), ERangeError);

    field.show();
    field.setFocus();
    field.selectAll();
    QTest::keyClicks(&field, "12a34567890123");
    EXPECT_EQ(field.text(), "1234567890"); // letters refused, ten digits at most
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(field.value(), 1234567890);
    field.selectAll();
    QTest::keyClicks(&field, "2147483648");
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(field.value(), 1234567890);
}

TEST(MonthCalendar, StaysWithinItsRange)
{
    MonthCalendar calendar;
    int changes = 0;
    calendar.OnChange = [&] { ++changes; };

    calendar.setDate(QDate(9999, 12, 31));
    const int afterSet = changes;
    calendar.incDays(1);
    calendar.incMonths(1);
    calendar.incYears(1);
    EXPECT_EQ(calendar.date(), QDate(9999, 12, 31));
    EXPECT_EQ(changes, afterSet);

    calendar.setDate(QDate(1, 1, 1));
    calendar.incDays(-1);
    calendar.incMonths(-1);
    calendar.incYears(-1);
    EXPECT_EQ(calendar.date(), QDate(1, 1, 1));

    calendar.setDate(QDate(2024, 1, 31));
    calendar.incMonths(1);
    EXPECT_EQ(calendar.date(), QDate(2024, 2, 29));
    EXPECT_EQ(calendar.monthShown(), 2);
    calendar.incYears(1);
    EXPECT_EQ(calendar.date(), QDate(2025, 2, 28));
}

TEST(MonthCalendar, HoldsNoDateUntilOneIsSet)
{
    MonthCalendar calendar;
    calendar.setDate(QDate(2024, 5, 6));
    QStringList log;
    calendar.OnChange = [&] { log << calendar.date().toString(Qt::ISODate); };
    calendar.clearDate();
    calendar.incDays(1); // nothing to step from
    calendar.setDate(QDate(2024, 5, 6));
    EXPECT_EQ(log, (QStringList{ "", "2024-05-06" }));
}

// The day drawn as active is the calendar's date: the one it starts on (today), shown again, and
// one set later.
TEST(MonthCalendar, ActiveCellIsItsDate)
{
    for (const QDate& date : { QDate::currentDate(), QDate(2024, 5, 6) }) {
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        MonthCalendar calendar;
        calendar.setDate(date);
        auto* days = calendar.findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
        ASSERT_NE(days, nullptr);
        EXPECT_EQ(days->currentIndex().data().toInt(), date.day());
        const QModelIndexList selected = days->selectionModel()->selectedIndexes();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected.front().data().toInt(), date.day());
    }
}

TEST(AttachedButton, KnowsItsFieldAndReportsClicks)
{
    DatePictureField field;
    AttachedButton button;
    button.setAttachedControl(&field);
    QWidget* clickedFor = nullptr;
    button.OnClick = [&] { clickedFor = button.attachedControl(); };
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clickedFor, &field);
}

namespace {

// The centre of the day table's cell that shows `day` of the month shown.
QPoint cellOf(QTableView& days, int day)
{
    QAbstractItemModel& model = *days.model();
    for (int row = 1; row < model.rowCount(); ++row)
        for (int column = 0; column < model.columnCount(); ++column) {
            const QModelIndex index = model.index(row, column);
            // Days of the neighbouring months sit in the first and last rows.
            if (index.data().toInt() == day && !(row == 1 && day > 20) && !(row > 4 && day < 15))
                return days.visualRect(index).center();
        }
    return {};
}

} // namespace

// A read-only calendar shows what code sets and refuses clicks and keys; made writable again, it
// takes them.
TEST(MonthCalendar, ReadOnlyRefusesTheUsersInput)
{
    MonthCalendar calendar;
    calendar.resize(300, 220);
    calendar.show();
    calendar.setReadOnly(true);
    calendar.setDate(QDate(2024, 3, 5));
    auto* days = calendar.findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(days, nullptr);

    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, cellOf(*days, 20));
    QTest::keyClick(days, Qt::Key_Right);
    EXPECT_EQ(calendar.date(), QDate(2024, 3, 5));

    calendar.setDate(QDate(2024, 3, 12));
    EXPECT_EQ(calendar.date(), QDate(2024, 3, 12));

    calendar.setReadOnly(false);
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, cellOf(*days, 20));
    EXPECT_EQ(calendar.date(), QDate(2024, 3, 20));
}
