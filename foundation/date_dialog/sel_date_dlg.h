#pragma once
// "Select Date": the suite's modal calendar dialog for choosing a date, or no date, for a date
// entry field. One instance per program (SelDateDlg), created by the program body.
//
// It offers the days a date field holds, 1 Jan 1000 to 31 Dec 9999: the calendar goes no
// further, and OK refuses, with a message, a year typed into the year box that is none of them,
// so that OK never gives the field another date than the one shown, or none.
#include "platform/forms/form_base.h"
#include "platform/widgets/arrow_buttons.h"

#include <QDate>

#include <memory>

class AttachedButton;
class DataSource;
class DbComboDlgEdit;
class MonthCalendar;
class DatePictureField;

namespace Ui {
class TSelDateDlg;
}

class TSelDateDlg : public FormBase {
    Q_OBJECT
public:
    explicit TSelDateDlg(QWidget* parent = nullptr);
    ~TSelDateDlg() override;

    // The date chosen, or the null date (NullDateValue) when no date is chosen.
    double SelectedDate;

    // Sets the date of the picture field attached to the button; the title is "Select " + what.
    void SetAttachedBtnDate(AttachedButton* button, const QString& whatToSelect);
    // Sets the date field behind the data-aware picture field attached to the button; the title is
    // "Select " + the field's display label. After "No Date" the field is cleared.
    void SetAttachedBtnDBDate(AttachedButton* button);
    // The same for the date field behind a data-aware combo edit.
    void SetTwwDBComboDlgDate(DbComboDlgEdit* combo);
    // Opens on the given date (today when the dialog does not offer it) with the given title; true
    // when closed with OK, the choice is then in SelectedDate.
    bool GetDate(const QString& title, double date);

    Ui::TSelDateDlg* ui() const { return m_ui.get(); }

private:
    // Resets the choice, opens the dialog on startDate (today when it is null or outside the
    // calendar's range) and tells whether it was closed with OK.
    bool showFor(const QString& title, const QDate& startDate);
    // Where the calendar starts for a control's date value: a value below 1.0 (on or before
    // 30 Dec 1899) counts as empty, and the calendar starts at today.
    static QDate startOf(double value);
    // The data-aware variants: checks the field, opens the dialog and stores the choice.
    void chooseForField(DataSource* source, const QString& fieldName);

    void ShowSelection();
    void FormActivate();
    void OvcCalendar1Change();
    void MnthSpinClick(SpinDirection direction);
    void DaySpinClick(SpinDirection direction);
    void YearSpinClick(SpinDirection direction);
    void SelMthClick();
    void SelYearChange();
    void TodayBtnClick();
    void NoDayBtnClick();
    // Closes with OK unless the year box shows another year than the calendar's date.
    void OKBtnClick();
    bool hasSelection() const;

    // The calendar's date, or today when it holds none (after "No Date"): where a month, year or
    // step chosen then starts from.
    QDate baseDate() const;
    // A spinner's step of the calendar, from baseDate().
    void stepCalendar(void (MonthCalendar::*step)(int), SpinDirection direction);
    void setCalendarVisible(bool visible);
    // Sets the calendar to year, month and the calendar's day when it exists then, else day 1.
    void moveTo(int year, int month, int day);

    std::unique_ptr<Ui::TSelDateDlg> m_ui;
    // Set while the dialog itself writes its controls, so their change handlers stay out.
    bool m_showing = false;
};

// The program's one instance: the first dialog created, until it is destroyed.
extern TSelDateDlg* SelDateDlg;
