// A date typed over the date a field already holds, as a user types it after one click: the
// plain field and the data-aware one over a table's date.
#include "data_fixture.h"
#include "date_field_checks.h"
#include "platform/datetime/calendar.h"
#include "platform/widgets/data/db_fields.h"
#include "support/scripted_prompts.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace {

enum class DateFieldKind { Plain, DataAware };

// A window with a date field of one kind holding an opening date, and a field after it.
class DateFieldWindow : protected DataControlsFixture {
public:
    explicit DateFieldWindow(DateFieldKind kind)
    {
        if (kind == DateFieldKind::DataAware) {
            people_ = table("People", "0", false);
            people_->addField("PerId", FieldType::Integer);
            people_->addField("BirthDate", FieldType::Date);
            people_->open();
            auto* bound = new DbDatePictureField;
            bound->setDataSource(sourceOf(people_));
            bound->setDataField("BirthDate");
            field = bound;
        } else {
            field = new DatePictureField;
        }
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(next);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The field holds `date`, as when its form opens, and the focus is elsewhere.
    void open(const QDate& date)
    {
        prompts->clear();
        next->setFocus();
        if (people_) {
            people_->edit();
            people_->fieldByName("BirthDate")->setAsDateTime(fromQDate(date));
            people_->post();
        } else {
            field->setDate(date);
        }
        ASSERT_EQ(field->date(), date);
    }

    // Clicks into the field where its cursor stands at `position`.
    void clickAt(int position)
    {
        const QPoint place = placeOf(position);
        QTest::mouseClick(field, Qt::LeftButton, {}, place);
        ASSERT_TRUE(field->hasFocus());
        ASSERT_EQ(field->cursorPosition(), position);
        ASSERT_FALSE(field->hasSelectedText());
    }

    void leave() { QTest::keyClick(field, Qt::Key_Tab); }

    // The date the record holds (the data-aware kind).
    QDate stored() const
    {
        const Field* f = people_->fieldByName("BirthDate");
        return f->isNull() ? QDate() : toQDate(f->asDateTime());
    }

    // The point of the field a click at the cursor place `position` lands on.
    QPoint placeOf(int position)
    {
        const int was = field->cursorPosition();
        field->setCursorPosition(position);
        const QPoint place = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        field->setCursorPosition(was);
        return place;
    }

    ScopedScriptedPrompts prompts;
    QWidget window;
    DatePictureField* field = nullptr;
    DatePictureField* next = new DatePictureField;

private:
    Table* people_ = nullptr;
};

const char* nameOf(DateFieldKind kind)
{
    return kind == DateFieldKind::Plain ? "plain field" : "data-aware field";
}

constexpr DateFieldKind kKinds[] = { DateFieldKind::Plain, DateFieldKind::DataAware };

// Where a click at the start of each part puts the cursor.
constexpr int kDayStart = 0, kMonthStart = 3, kYearStart = 7;

} // namespace

// Typed from the start of a part after one click, a part is typed afresh: none of the old
// characters the typing does not reach are kept. Typed inside a part, a key mends one place.
TEST(DateTypedOver, ThePartsTypedAreTheDateTyped)
{
    struct Case {
        QDate opening;
        int clickAt; // cursor place the click puts the cursor at
        const char* keys; // typed one by one; "\b" is Backspace, "\x01" is End
        std::optional<QDate> expected; // nullopt: refused with "Invalid date"
    };
    const QDate dec13(2026, 12, 13), mar15(2025, 3, 15);
    const Case cases[] = {
        { dec13, kDayStart, "31 Oct 26", QDate(2026, 10, 31) },
        { dec13, kDayStart, "31oct26", QDate(2026, 10, 31) },
        { dec13, kDayStart, "31 Oct 2026", QDate(2026, 10, 31) },
        { dec13, kDayStart, "1 Jun 26", QDate(2026, 6, 1) },
        { dec13, kDayStart, "1-Jun-26", QDate(2026, 6, 1) },
        { dec13, kDayStart, "1jun26", QDate(2026, 6, 1) },
        { mar15, kDayStart, "1 Jun 26", QDate(2026, 6, 1) },
        { mar15, kDayStart, "31 Oct 26", QDate(2026, 10, 31) },
        { dec13, kDayStart, "1 Oct 2", std::nullopt },
        { dec13, kDayStart, "1 Oct 202", std::nullopt },
        { dec13, kDayStart, "1 Ju 2026", std::nullopt },
        { dec13, kDayStart, "7", QDate(2026, 12, 7) }, // a day of one digit, then Tab
        // One part typed afresh keeps the others.
        { dec13, kMonthStart, "Jun", QDate(2026, 6, 13) },
        { dec13, kMonthStart, "ja", std::nullopt },
        { dec13, kYearStart, "27", QDate(2027, 12, 13) },
        { dec13, kYearStart, "1999", QDate(1999, 12, 13) },
        { dec13, kYearStart, "2", std::nullopt },
        { dec13, kYearStart, "202", std::nullopt },
        // Mending one place inside a part, and End, Backspace and the year typed again.
        { mar15, 9, "26", QDate(2026, 3, 15) },
        { mar15, 1, "8", QDate(2025, 3, 18) },
        { mar15, 4, "ay", QDate(2025, 5, 15) },
        { dec13, kDayStart, "\x01\b\b27", QDate(2027, 12, 13) },
        { dec13, kDayStart, "\x01\b\b\b\b2027", QDate(2027, 12, 13) },
        { dec13, kDayStart, "\x01\b\b\b\b26", QDate(2026, 12, 13) },
        // A blank typed inside a day the user did not type steps over it and keeps it.
        { dec13, 1, " Jun 26", QDate(2026, 6, 13) },
        { dec13, 1, "jun", QDate(2026, 6, 13) },
    };
    for (DateFieldKind kind : kKinds) {
        DateFieldWindow form(kind);
        for (const Case& c : cases) {
            const QString keys = QString::fromLatin1(c.keys);
            SCOPED_TRACE(::testing::Message()
                << nameOf(kind) << ", from " << c.opening.toString().toStdString() << " at "
                << c.clickAt << ": " << keys.toStdString());
            form.open(c.opening);
            form.clickAt(c.clickAt);
            for (QChar key : keys) {
                if (key == u'\b')
                    QTest::keyClick(form.field, Qt::Key_Backspace);
                else if (key == u'\x01')
                    QTest::keyClick(form.field, Qt::Key_End);
                else
                    QTest::keyClicks(form.field, QString(key));
            }
            form.leave();
            EXPECT_EQ(form.field->date(), c.expected.value_or(QDate()));
            expectShownIsUsed(*form.field, *form.next, form.prompts->shownTexts(), keys);
            // A refused entry is never stored; a good one is stored as shown.
            if (kind == DateFieldKind::DataAware) {
                EXPECT_EQ(form.stored(), c.expected.value_or(c.opening));
            }
            form.field->setDate(QDate()); // ends a refused entry
        }
    }
}

// A whole date pasted is the date, wherever the cursor stands; a piece of one is typed at the
// cursor as its keys would be.
TEST(DateTypedOver, APastedDateIsTheDate)
{
    struct Case {
        const char* pasted;
        int clickAt;
        std::optional<QDate> expected;
    };
    const Case cases[] = {
        { "1 Jun 26", kDayStart, QDate(2026, 6, 1) },
        { "1 Jun 26", 5, QDate(2026, 6, 1) },
        { "1 Jun 26", 9, QDate(2026, 6, 1) },
        { "1 Jun 26", 11, QDate(2026, 6, 1) },
        { "  31-Oct-2026\n", kYearStart, QDate(2026, 10, 31) },
        { "31oct26", 1, QDate(2026, 10, 31) },
        { "1 Oct 202", kMonthStart, std::nullopt },
        { "27", kYearStart, QDate(2027, 12, 13) },
    };
    const QDate opening(2026, 12, 13);
    for (DateFieldKind kind : kKinds) {
        DateFieldWindow form(kind);
        for (const Case& c : cases) {
            SCOPED_TRACE(
                ::testing::Message() << nameOf(kind) << ", at " << c.clickAt << ": " << c.pasted);
            for (bool fromMenu : { false, true }) {
                SCOPED_TRACE(fromMenu ? "Paste of the menu" : "Ctrl+V");
                form.open(opening);
                form.clickAt(c.clickAt);
                QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
                if (fromMenu) {
                    // The field's own context menu, its Paste chosen.
                    bool pasted = false;
                    QTimer::singleShot(0, [&] {
                        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                        if (menu)
                            for (QAction* action : menu->actions())
                                if (action->text().startsWith("&Paste")) {
                                    action->trigger();
                                    pasted = true;
                                }
                        if (menu)
                            menu->close();
                    });
                    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2),
                        form.field->mapToGlobal(QPoint(2, 2)));
                    QApplication::sendEvent(form.field, &menuEvent);
                    ASSERT_TRUE(pasted);
                    // The closed menu gives the window back its focus, as a desktop does.
                    form.window.activateWindow();
                    ASSERT_TRUE(QTest::qWaitForWindowActive(&form.window));
                    ASSERT_TRUE(form.field->hasFocus());
                } else {
                    QTest::keyClick(form.field, Qt::Key_V, Qt::ControlModifier);
                }
                form.leave();
                EXPECT_EQ(form.field->date(), c.expected.value_or(QDate()));
                expectShownIsUsed(*form.field, *form.next, form.prompts->shownTexts(),
                    QString::fromLatin1(c.pasted));
                if (kind == DateFieldKind::DataAware) {
                    EXPECT_EQ(form.stored(), c.expected.value_or(opening));
                }
                form.field->setDate(QDate());
            }
        }
    }
}

// Whatever is typed after a click anywhere in a field holding a date, what the field shows once
// left is what it returns, and what the data-aware field stores.
TEST(DateTypedOver, WhatIsShownIsWhatIsUsedForAnyKeysAfterAnyClick)
{
    const QString keys = QStringLiteral("0123456789012345 /-.,jJunNoOvdDecFbyx");
    std::mt19937 random(35);
    std::uniform_int_distribution<int> length(0, 12);
    std::uniform_int_distribution<int> key(0, int(keys.size()) - 1);
    std::uniform_int_distribution<int> place(0, 11);
    std::uniform_int_distribution<int> day(0, 3000);
    for (DateFieldKind kind : kKinds) {
        DateFieldWindow form(kind);
        for (int i = 0; i < 1500; ++i) {
            const QDate opening = QDate(2020, 1, 1).addDays(day(random));
            form.open(opening);
            const int clickAt = place(random);
            QTest::mouseClick(form.field, Qt::LeftButton, {}, form.placeOf(clickAt));
            QString typed;
            for (int n = length(random); n > 0; --n)
                typed += keys.at(key(random));
            QTest::keyClicks(form.field, typed);
            form.leave();
            const QString name = QStringLiteral("%1 at %2: %3")
                                     .arg(DatePictureField::format(opening))
                                     .arg(clickAt)
                                     .arg(typed);
            expectShownIsUsed(*form.field, *form.next, form.prompts->shownTexts(), name);
            if (kind == DateFieldKind::DataAware) {
                EXPECT_EQ(
                    form.stored(), form.field->date().isValid() ? form.field->date() : opening)
                    << name.toStdString();
            }
            if (::testing::Test::HasFailure())
                return;
            form.field->setDate(QDate());
        }
    }
}
