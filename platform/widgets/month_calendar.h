#pragma once
// A month calendar limited to 1 Jan 0001 .. 31 Dec 9999 (or the narrower range setDateRange gives
// it), with English month and day names: short day names, the year in the title, days of the
// neighbouring months greyed, navigation buttons, weekends and the active day in red.
//
// OnChange runs after every change of the date, by the user or by code. The calendar can also
// hold no date (clearDate); date() is then a null QDate.
// The step operations move by days, months or years (a month or year step keeps the day when it
// exists in the new month, else takes the month's last day); a step that would leave the range
// is ignored, and without a date a step does nothing.
//
// The year in the navigation bar is shown, not edited: a year typed there that the range refuses
// would be dropped without a word when the editor closes, so the year is chosen by the arrows, the
// steps and the owner's own controls, which can say why a year is refused.
//
// A read-only calendar shows its date and takes no input: clicks, keys and the mouse wheel do
// nothing, also on the navigation bar; code still sets the date.
#include "platform/forms/event.h"

#include <QCalendarWidget>

class MonthCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit MonthCalendar(QWidget* parent = nullptr);

    Event<> OnChange;

    // The widest range a calendar takes.
    static QDate firstDate() { return QDate(1, 1, 1); }
    static QDate lastDate() { return QDate(9999, 12, 31); }
    // Whether the date lies in the calendar's range (its minimumDate() to maximumDate()).
    bool inRange(const QDate& date) const;

    QDate date() const { return m_hasDate ? selectedDate() : QDate(); }
    // Sets the date; a null or out-of-range date is ignored.
    void setDate(const QDate& date);
    void clearDate();

    void incDays(int days);
    void incMonths(int months);
    void incYears(int years);

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stepTo(const QDate& target);

    bool m_hasDate = true;
    bool m_readOnly = false;
    // The navigation bar's year, which opens Qt's year editor when clicked.
    QWidget* m_yearButton = nullptr;
};
