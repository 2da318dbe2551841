#include "platform/widgets/month_calendar.h"

#include <QEvent>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>

MonthCalendar::MonthCalendar(QWidget* parent)
    : QCalendarWidget(parent)
{
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    setDateRange(firstDate(), lastDate());
    setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setNavigationBarVisible(true);
    // The locale's first day of the week moves the days to other cells; the active cell does not
    // follow by itself, so the day it starts on is selected again in its new cell.
    setSelectedDate(selectedDate());
    // The active day in red; the navigation bar keeps the normal colours.
    if (auto* days = findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"))) {
        QPalette palette = days->palette();
        palette.setColor(QPalette::Highlight, Qt::red);
        palette.setColor(QPalette::HighlightedText, Qt::white);
        days->setPalette(palette);
    }
    QTextCharFormat weekend;
    weekend.setForeground(Qt::red);
    setWeekdayTextFormat(Qt::Saturday, weekend);
    setWeekdayTextFormat(Qt::Sunday, weekend);
    m_yearButton = findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    if (m_yearButton)
        m_yearButton->installEventFilter(this);
    connect(this, &QCalendarWidget::selectionChanged, this, [this] {
        m_hasDate = true;
        OnChange.fire();
    });
}

bool MonthCalendar::inRange(const QDate& date) const
{
    return date.isValid() && date >= minimumDate() && date <= maximumDate();
}

void MonthCalendar::setDate(const QDate& date)
{
    if (!inRange(date))
        return;
    if (m_hasDate && date == selectedDate())
        return;
    if (date == selectedDate()) {
        // The calendar held no date and shows this one again: a change all the same.
        m_hasDate = true;
        OnChange.fire();
        return;
    }
    setSelectedDate(date);
}

void MonthCalendar::clearDate()
{
    if (!m_hasDate)
        return;
    m_hasDate = false;
    OnChange.fire();
}

void MonthCalendar::stepTo(const QDate& target)
{
    if (inRange(target))
        setSelectedDate(target);
}

void MonthCalendar::incDays(int days)
{
    if (m_hasDate)
        stepTo(selectedDate().addDays(days));
}

void MonthCalendar::incMonths(int months)
{
    if (m_hasDate)
        stepTo(selectedDate().addMonths(months));
}

void MonthCalendar::incYears(int years)
{
    if (m_hasDate)
        stepTo(selectedDate().addYears(years));
}

void MonthCalendar::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // The input arrives at the calendar's inner widgets (day table, navigation buttons).
    for (QWidget* child : findChildren<QWidget*>()) {
        child->removeEventFilter(this);
        if (readOnly || child == m_yearButton)
            child->installEventFilter(this);
    }
}

bool MonthCalendar::eventFilter(QObject* watched, QEvent* event)
{
    if (m_readOnly || watched == m_yearButton) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            return true;
        default:
            break;
        }
    }
    return QCalendarWidget::eventFilter(watched, event);
}
