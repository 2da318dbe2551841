#include "foundation/date_dialog/sel_date_dlg.h"

#include "foundation/routines/date_routines.h"
#include "foundation/routines/string_routines.h"
#include "platform/app/prompt_service.h"
#include "platform/datetime/calendar.h"
#include "platform/table/data_set.h"
#include "platform/widgets/attached_button.h"
#include "platform/widgets/data/db_fields.h"
#include "platform/widgets/month_calendar.h"
#include "platform/widgets/picture_fields.h"
#include "ui_sel_date_dlg.h"

#include <QApplication>
#include <QIntValidator>

TSelDateDlg* SelDateDlg = nullptr;

namespace {
constexpr const char* kInvalidRequest = "Invalid Request to display Calendar to set date";
// The years of the days a date field holds (DatePictureField, DbDatePictureField).
constexpr int kFirstYear = DatePictureField::kFirstYear;
constexpr int kLastYear = DatePictureField::kLastYear;
} // namespace

TSelDateDlg::TSelDateDlg(QWidget* parent)
    : FormBase(parent)
    , SelectedDate(NullDateValue())
    , m_ui(std::make_unique<Ui::TSelDateDlg>())
{
    m_ui->setupUi(this);
    setPosition(Position::ScreenCenter);
    setBorderStyle(BorderStyle::Dialog);
    hideTitleBarButtons();
    // The dialog fills date fields, which hold the years 1000 to 9999: the calendar offers no
    // other day, and the year box is checked at OK.
    m_ui->OvcCalendar1->setDateRange(QDate(kFirstYear, 1, 1), QDate(kLastYear, 12, 31));
    m_ui->SelYear->setValidator(new QIntValidator(kFirstYear, kLastYear, this));
    m_ui->CancelBtn->setModalResult(mrCancel);
    setDefaultButton(m_ui->OKBtn);
    setCancelButton(m_ui->CancelBtn);

    OnActivate = [this] { FormActivate(); };
    m_ui->OvcCalendar1->OnChange = [this] { OvcCalendar1Change(); };
    m_ui->MnthSpin->OnClick = [this](SpinDirection d) { MnthSpinClick(d); };
    m_ui->DaySpin->OnClick = [this](SpinDirection d) { DaySpinClick(d); };
    m_ui->YearSpin->OnClick = [this](SpinDirection d) { YearSpinClick(d); };
    m_ui->SelMth->OnClick = [this] { SelMthClick(); };
    m_ui->SelYear->OnChange = [this] { SelYearChange(); };
    m_ui->TodayBtn->OnClick = [this] { TodayBtnClick(); };
    m_ui->NoDay1Btn->OnClick = [this] { NoDayBtnClick(); };
    m_ui->OKBtn->OnClick = [this] { OKBtnClick(); };
    created();
    // The program body creates the one instance, which the forms then reach as SelDateDlg.
    if (!SelDateDlg)
        SelDateDlg = this;
}

TSelDateDlg::~TSelDateDlg()
{
    if (SelDateDlg == this)
        SelDateDlg = nullptr;
}

bool TSelDateDlg::showFor(const QString& title, const QDate& startDate)
{
    setWindowTitle(title);
    SelectedDate = NullDateValue();
    MonthCalendar* calendar = m_ui->OvcCalendar1;
    calendar->setDate(calendar->inRange(startDate) ? startDate : QDate::currentDate());
    // Nothing of a former "No Date" carries over, whether or not the window gets activated.
    setCalendarVisible(true);
    return exec() == mrOk;
}

void TSelDateDlg::SetAttachedBtnDate(AttachedButton* button, const QString& whatToSelect)
{
    QWidget* control = button ? button->attachedControl() : nullptr;
    auto* field = qobject_cast<DatePictureField*>(control);
    if (!field || qobject_cast<DbDatePictureField*>(control)) {
        PromptService::current().showMessage(kInvalidRequest);
        return;
    }
    // The field's own date, whatever its year; a field that holds none starts at today.
    if (!showFor("Select " + whatToSelect, field->date()))
        return;
    field->setDate(hasSelection() ? toQDate(SelectedDate) : QDate());
}

void TSelDateDlg::SetAttachedBtnDBDate(AttachedButton* button)
{
    auto* field = qobject_cast<DbDatePictureField*>(button ? button->attachedControl() : nullptr);
    chooseForField(field ? field->dataSource() : nullptr, field ? field->dataField() : QString());
}

void TSelDateDlg::SetTwwDBComboDlgDate(DbComboDlgEdit* combo)
{
    chooseForField(combo ? combo->dataSource() : nullptr, combo ? combo->dataField() : QString());
}

void TSelDateDlg::chooseForField(DataSource* source, const QString& fieldName)
{
    DataSet* dataSet = source ? source->dataSet() : nullptr;
    Field* field = dataSet && !fieldName.isEmpty() ? dataSet->findField(fieldName) : nullptr;
    if (!field
        || (field->dataType() != FieldType::Date && field->dataType() != FieldType::DateTime)) {
        PromptService::current().showMessage(kInvalidRequest);
        return;
    }
    if (dataSet->isEmpty() && dataSet->state() != DataSetState::Insert)
        return;
    const double start = field->isNull() ? 0.0 : field->asDateTime();
    if (!showFor("Select " + field->displayLabel(), startOf(start)))
        return;
    if (dataSet->state() != DataSetState::Edit && dataSet->state() != DataSetState::Insert)
        dataSet->edit();
    // "No Date" empties the field; the null date value itself is never stored.
    if (!hasSelection())
        field->clear();
    else
        field->setAsDateTime(SelectedDate);
}

bool TSelDateDlg::GetDate(const QString& title, double date)
{
    return showFor(title, toQDate(date));
}

QDate TSelDateDlg::startOf(double value)
{
    return value >= 1.0 ? toQDate(value) : QDate::currentDate();
}

void TSelDateDlg::ShowSelection()
{
    m_showing = true;
    const QDate date = m_ui->OvcCalendar1->date();
    if (date.isValid()) {
        m_ui->SelDay->setText(RightChars("0" + QString::number(date.day()), 2));
        m_ui->SelMth->setCurrentIndex(date.month() - 1);
        // The year the user is typing stays as typed while it names the calendar's year.
        if (m_ui->SelYear->text().toInt() != date.year() || m_ui->SelYear->text().isEmpty())
            m_ui->SelYear->setText(QString::number(date.year()));
        SelectedDate = fromQDate(date);
    } else {
        m_ui->SelDay->setText(QString());
        m_ui->SelMth->setCurrentIndex(-1);
        m_ui->SelYear->setText(QStringLiteral("0"));
        SelectedDate = NullDateValue();
    }
    m_ui->SelDay->repaint();
    m_ui->SelMth->repaint();
    m_ui->SelYear->repaint();
    m_showing = false;
    QApplication::processEvents();
}

void TSelDateDlg::FormActivate()
{
    // Once per showing: activation after the user came back from another window must not
    // bring back a calendar that "No Date" hid.
    if (!firstActivation())
        return;
    setCalendarVisible(true);
    ShowSelection();
}

void TSelDateDlg::OvcCalendar1Change()
{
    ShowSelection();
}

QDate TSelDateDlg::baseDate() const
{
    const QDate date = m_ui->OvcCalendar1->date();
    return date.isValid() ? date : QDate::currentDate();
}

void TSelDateDlg::stepCalendar(void (MonthCalendar::*step)(int), SpinDirection direction)
{
    setCalendarVisible(true);
    m_ui->OvcCalendar1->setDate(baseDate());
    (m_ui->OvcCalendar1->*step)(direction == SpinDirection::Up ? 1 : -1);
    ShowSelection();
}

void TSelDateDlg::MnthSpinClick(SpinDirection direction)
{
    stepCalendar(&MonthCalendar::incMonths, direction);
}

void TSelDateDlg::DaySpinClick(SpinDirection direction)
{
    stepCalendar(&MonthCalendar::incDays, direction);
}

void TSelDateDlg::YearSpinClick(SpinDirection direction)
{
    stepCalendar(&MonthCalendar::incYears, direction);
}

void TSelDateDlg::moveTo(int year, int month, int day)
{
    setCalendarVisible(true);
    m_ui->OvcCalendar1->setDate(QDate(year, month, IsValidDate(year, month, day) ? day : 1));
}

void TSelDateDlg::SelMthClick()
{
    const int month = m_ui->SelMth->currentIndex() + 1;
    if (month < 1)
        return;
    const QDate from = baseDate();
    moveTo(from.year(), month, from.day());
}

void TSelDateDlg::SelYearChange()
{
    if (m_showing)
        return;
    bool isNumber = false;
    const int year = m_ui->SelYear->text().toInt(&isNumber);
    // A year that is no year of a date field (empty, 202 on the way to 2026) leaves the calendar
    // as it is; OK then refuses it.
    if (!isNumber || year < kFirstYear || year > kLastYear)
        return;
    const QDate from = baseDate();
    const int month
        = m_ui->SelMth->currentIndex() >= 0 ? m_ui->SelMth->currentIndex() + 1 : from.month();
    moveTo(year, month, from.day());
}

void TSelDateDlg::TodayBtnClick()
{
    setCalendarVisible(true);
    m_ui->OvcCalendar1->setDate(QDate::currentDate());
}

void TSelDateDlg::NoDayBtnClick()
{
    m_ui->OvcCalendar1->clearDate();
    setCalendarVisible(false);
    ShowSelection();
}

bool TSelDateDlg::hasSelection() const
{
    return SelectedDate != NullDateValue();
}

void TSelDateDlg::OKBtnClick()
{
    // The year box is what the user reads as the year chosen: a year typed there that the
    // calendar could not take is refused, rather than OK giving the calendar's other year or no
    // date. After "No Date" the box shows 0.
    const QDate date = m_ui->OvcCalendar1->date();
    const QString typed = m_ui->SelYear->text().trimmed();
    const int shownYear = date.isValid() ? date.year() : 0;
    if (typed.toInt() == shownYear && (!typed.isEmpty() || !date.isValid())) {
        closeWithResult(mrOk);
        return;
    }
    const QString range = QStringLiteral("The year must be from %1 to %2.")
                              .arg(QString::number(kFirstYear), QString::number(kLastYear));
    PromptService::current().showError(
        typed.isEmpty() ? range : QStringLiteral("Invalid year: %1\r%2").arg(typed, range));
    m_ui->SelYear->setFocus();
    m_ui->SelYear->selectAll();
}

void TSelDateDlg::setCalendarVisible(bool visible)
{
    m_ui->OvcCalendar1->setVisible(visible);
    m_ui->NoDateCaption->setVisible(!visible);
}
