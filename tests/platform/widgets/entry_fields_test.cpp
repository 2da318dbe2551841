// Picture fields, the calendar and the attached button.
#include "platform/core/exceptions.h"
#include "platform/widgets/attached_button.h"
#include "platform/widgets/date_field_checks.h"
#include "platform/widgets/month_calendar.h"
#include "platform/widgets/picture_fields.h"
#include "support/qt_printers.h"
#include "support/scripted_prompts.h"
#include "support/typed_entry.h"

#include <QApplication>
#include <QFocusEvent>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <random>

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
        { " 1 Jun 2026", QDate(2026, 6, 1) },
        { "1  Jun 2026", QDate(2026, 6, 1) },
        { "01 Jan 1000", QDate(1000, 1, 1) },
        { "31 Dec 9999", QDate(9999, 12, 31) },
        { "           ", QDate() }, // blank: the empty date
        { "29 Feb 2021", std::nullopt },
        { "31 Apr 2024", std::nullopt },
        { "12 Foo 2024", std::nullopt },
        { "12     2024", std::nullopt },
        { "   Mar 2024", std::nullopt },
        // A year of one or three digits, or below 1000, is a slip and no date.
        { "01 Jun 202 ", std::nullopt },
        { "01 Jun  202", std::nullopt },
        { "01 Jun 2   ", std::nullopt },
        { "01 Jun 0202", std::nullopt },
        { "31 Dec 0999", std::nullopt },
        { "01 Jan 0001", std::nullopt },
        { "01 Jan 0000", std::nullopt },
        { "01 Jun 2 26", std::nullopt },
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
    field.setDate(QDate(1000, 11, 9));
    EXPECT_EQ(field.displayText(), "09 Nov 1000");
    // A date the field cannot hold is shown as none, never as a date of another year.
    field.setDate(QDate(999, 11, 9));
    EXPECT_TRUE(field.isEmpty());
    EXPECT_EQ(field.displayText().trimmed(), "");
    field.setDate(QDate(2024, 3, 5));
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
    EXPECT_EQ(field.displayText(), "07 Jun 2026"); // the year as it is read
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

namespace {

// A window with a date field and a field after it, and the messages shown meanwhile.
class TypedDate : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(next);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Types over the field's whole text, as a user who selects it does, then leaves the field
    // with Tab; what the field shows then.
    QString typeAndLeave(const QString& typed)
    {
        prompts->clear();
        typeOverAndLeave(field, typed);
        return field->displayText();
    }

    void expectShownIsUsed(const QString& typed)
    {
        ::expectShownIsUsed(*field, *next, prompts->shownTexts(), typed);
    }

    ScopedScriptedPrompts prompts;
    QWidget window;
    DatePictureField* field = new DatePictureField;
    DatePictureField* next = new DatePictureField;
};

} // namespace

// Typed as the field shows it, with or without its blanks: a blank or separator moves on to the
// next part and never fills a digit place; a year of one or three digits is refused.
TEST_F(TypedDate, ReadsWhatTheUserTyped)
{
    struct Case {
        const char* typed;
        std::optional<QDate> expected; // nullopt: refused as no date
        const char* shown;
    };
    const Case cases[] = {
        { "1 Jun 2026", QDate(2026, 6, 1), "01 Jun 2026" },
        { "01 Jun 2026", QDate(2026, 6, 1), "01 Jun 2026" },
        { "01jun2026", QDate(2026, 6, 1), "01 Jun 2026" },
        { "1jun2026", QDate(2026, 6, 1), "01 Jun 2026" },
        { "30 Jun 2026", QDate(2026, 6, 30), "30 Jun 2026" },
        { "1  Jun  2026", QDate(2026, 6, 1), "01 Jun 2026" },
        { " 1 jun 2026", QDate(2026, 6, 1), "01 Jun 2026" },
        { "1-Jun-2026", QDate(2026, 6, 1), "01 Jun 2026" },
        { "1/jun/2026", QDate(2026, 6, 1), "01 Jun 2026" },
        { "1.JUN.2026", QDate(2026, 6, 1), "01 Jun 2026" },
        { "1 Jun 26", QDate(2026, 6, 1), "01 Jun 2026" },
        { "1 Jan 1000", QDate(1000, 1, 1), "01 Jan 1000" },
        { "1 Jun 202", std::nullopt, "01 Jun 202 " },
        { "1 Jun 2", std::nullopt, "01 Jun 2   " },
        { "1 Jun 0202", std::nullopt, "01 Jun 0202" },
        { "31 Feb 2026", std::nullopt, "31 Feb 2026" },
        { "1 Jun 2o26", std::nullopt, "01 Jun 226 " }, // a letter in the year is refused
        { "1 Jun yyyy", std::nullopt, "01 Jun     " },
        { "1 Ju 2026", std::nullopt, "01 Ju  2026" },
        { "", QDate(), "           " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(typeAndLeave(QString::fromLatin1(c.typed)), QString::fromLatin1(c.shown));
        EXPECT_EQ(field->date(), c.expected.value_or(QDate()));
        expectShownIsUsed(QString::fromLatin1(c.typed));
        field->setDate(QDate()); // ends a refused entry
    }
}

// Every way of typing a date as shown gives that date, over dates of many years, months and days.
TEST_F(TypedDate, EveryWayOfTypingADateGivesIt)
{
    const QStringList ways = { "d MMM yyyy", "dd MMM yyyy", "ddMMMyyyy", "dMMMyyyy", "d-MMM-yyyy",
        "dd/MMM/yyyy", "d MMM yy" };
    QList<QDate> dates = { QDate(1000, 1, 1), QDate(9999, 12, 31), QDate(2000, 2, 29) };
    for (QDate d(1995, 1, 1); d.year() < 2035; d = d.addDays(19))
        dates << d;
    const QLocale english(QLocale::English);
    for (const QDate& date : dates)
        for (const QString& way : ways) {
            const bool twoDigitYear = !way.endsWith("yyyy");
            if (twoDigitYear && date.year() / 100 != 20)
                continue;
            const QString typed = english.toString(date, way);
            typeAndLeave(typed);
            ASSERT_EQ(field->date(), date) << typed.toStdString();
            ASSERT_EQ(field->displayText(), DatePictureField::format(date)) << typed.toStdString();
            ASSERT_TRUE(prompts->shownTexts().isEmpty()) << typed.toStdString();
        }
}

// Whatever is typed, what the field shows once left is what it returns: a date in full, or no
// date and a message (or a blank field).
TEST_F(TypedDate, WhatIsShownIsWhatIsUsedForAnyKeys)
{
    const QString keys = QStringLiteral("0123456789012345 /-.,jJunNoOvdDecFbyx");
    std::mt19937 random(43);
    std::uniform_int_distribution<int> length(0, 14);
    std::uniform_int_distribution<int> key(0, int(keys.size()) - 1);
    for (int i = 0; i < 3000; ++i) {
        QString typed;
        for (int n = length(random); n > 0; --n)
            typed += keys.at(key(random));
        typeAndLeave(typed);
        expectShownIsUsed(typed);
        if (HasFailure())
            return;
        field->setDate(QDate());
    }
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

// Blanks, separators and letters typed among the digits are refused: once the entry is settled
// the number shown is the value, for any keys.
TEST(LongIntField, WhatIsShownIsTheValueForAnyKeys)
{
    LongIntField field;
    field.show();
    field.setFocus();
    const QString keys = QStringLiteral("01234567890123456789 -.,/ax");
    std::mt19937 random(44);
    std::uniform_int_distribution<int> length(0, 13);
    std::uniform_int_distribution<int> key(0, int(keys.size()) - 1);
    const QRegularExpression digits(QStringLiteral("^[0-9]{0,10}$"));
    for (int i = 0; i < 2000; ++i) {
        QString typed;
        for (int n = length(random); n > 0; --n)
            typed += keys.at(key(random));
        field.selectAll();
        QTest::keyClicks(&field, typed);
        QTest::keyClick(&field, Qt::Key_Return);
        const QString shown = field.displayText();
        ASSERT_TRUE(digits.match(shown).hasMatch()) << typed.toStdString();
        ASSERT_EQ(field.value(), shown.toLongLong()) << typed.toStdString();
    }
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

// A calendar given a narrower range keeps to it as to its widest one: a date or step outside is
// ignored, not moved to the range's end.
TEST(MonthCalendar, StaysWithinANarrowerRange)
{
    MonthCalendar calendar;
    calendar.setDateRange(QDate(1000, 1, 1), QDate(9999, 12, 31));
    calendar.setDate(QDate(1000, 1, 5));
    int changes = 0;
    calendar.OnChange = [&] { ++changes; };
    calendar.setDate(QDate(999, 12, 31));
    calendar.incDays(-5);
    calendar.incMonths(-1);
    calendar.incYears(-1);
    EXPECT_EQ(calendar.date(), QDate(1000, 1, 5));
    EXPECT_EQ(changes, 0);
    calendar.incDays(-4);
    EXPECT_EQ(calendar.date(), QDate(1000, 1, 1));
}

// The year in the navigation bar opens no editor: a year typed there that the range refuses
// would be dropped without a word.
TEST(MonthCalendar, TheTitlesYearIsShownNotEdited)
{
    MonthCalendar calendar;
    calendar.resize(300, 220);
    calendar.show();
    calendar.setDate(QDate(2026, 3, 13));
    auto* year = calendar.findChild<QWidget*>(QStringLiteral("qt_calendar_yearbutton"));
    auto* editor = calendar.findChild<QWidget*>(QStringLiteral("qt_calendar_yearedit"));
    ASSERT_NE(year, nullptr);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(year->isVisible());
    QTest::mouseClick(year, Qt::LeftButton);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(year->isVisible());
    EXPECT_EQ(calendar.date(), QDate(2026, 3, 13));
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
