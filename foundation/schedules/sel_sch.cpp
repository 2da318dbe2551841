/*
 * Builds the schedule selection dialog and wires it to ScheduleSelectionModel. The constructor
 * connects activation, the buttons and the list view to the model's handlers. The overrides give
 * the model the list view's row, the select button, the calendar and the modal result. The model
 * decides what is selected; this class only shows it. The padlock is drawn once per dialog and
 * marks each locked entry whenever the list is shown. SelSchForm points at the first dialog built
 * and is cleared when that dialog is destroyed.
 */
#include "foundation/schedules/sel_sch.h"

#include "platform/datetime/calendar.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/list_view.h"
#include "platform/widgets/month_calendar.h"
#include "ui_sel_sch.h"

#include <QPainter>
#include <QPixmap>
#include <QTextCharFormat>

TSelSchForm* SelSchForm = nullptr;

namespace {

// A small padlock: the picture of a locked schedule.
QIcon lockPicture()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(96, 96, 96), 2));
    // Qt angles are in sixteenths of a degree, so 180 * 16 draws the upper half circle of the
    // shackle.
    painter.drawArc(QRectF(4, 1.5, 8, 9), 0, 180 * 16);
    painter.drawLine(QPointF(4, 6), QPointF(4, 8));
    painter.drawLine(QPointF(12, 6), QPointF(12, 8));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 150, 20));
    painter.drawRoundedRect(QRectF(2, 7.5, 12, 8), 1.5, 1.5);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(7, 10, 2, 2.5));
    return QIcon(picture);
}

// Day names maroon and the month and year blue; the calendar itself already shows the active
// day and weekends red and the neighbouring months' days gray.
void colourCalendar(MonthCalendar& calendar)
{
    QTextCharFormat dayNames;
    dayNames.setForeground(QColor(128, 0, 0));
    calendar.setHeaderTextFormat(dayNames);
    calendar.setStyleSheet(QStringLiteral("QToolButton#qt_calendar_monthbutton, "
                                          "QToolButton#qt_calendar_yearbutton { color: blue; }"));
}

} // namespace

TSelSchForm::TSelSchForm(QWidget* parent)
    : FormBase(parent)
    , m_ui(std::make_unique<Ui::TSelSchForm>())
    , m_lockPicture(lockPicture())
{
    m_ui->setupUi(this);
    setPosition(Position::ScreenCenter);
    setBorderStyle(BorderStyle::Dialog);
    m_ui->SchListView->setColumns({ QStringLiteral("Schedule Date") });
    m_ui->SchCalendar->setReadOnly(true);
    colourCalendar(*m_ui->SchCalendar);
    m_ui->CancelBtn->setModalResult(mrCancel);
    setDefaultButton(m_ui->SelCurrSchBtn);
    setCancelButton(m_ui->CancelBtn);

    // Loading only on the first activation keeps the list and the selection when the window is
    // activated again.
    OnActivate = [this] {
        if (firstActivation())
            FormActivate();
    };
    m_ui->SelCurrSchBtn->OnClick = [this] {
        // The dialog closes only when the model could take the selected schedule; a locked or
        // invalid row leaves it open.
        if (SelCurrSchBtnClick())
            closeWithResult(mrOk);
    };
    m_ui->SelMastSchBtn->OnClick = [this] {
        SelMastSchBtnClick();
        // Choosing the planning schedule cannot fail, so the dialog closes at once with OK.
        closeWithResult(mrOk);
    };
    m_ui->RefreshBtn->OnClick = [this] { RefreshBtnClick(); };
    m_ui->SchListView->OnClick = [this] { SchListViewClick(); };
    created();
    if (!SelSchForm)
        SelSchForm = this;
}

TSelSchForm::~TSelSchForm()
{
    if (SelSchForm == this)
        SelSchForm = nullptr;
}

void TSelSchForm::SelSch(bool WithMaster)
{
    m_ui->SelMastSchBtn->setVisible(WithMaster);
    exec();
}

void TSelSchForm::showSchList()
{
    ListView& view = *m_ui->SchListView;
    view.clearItems();
    for (const ScheduleListEntry& entry : SchList())
        view.addItem(entry.caption, entry.object && entry.object->Locked ? m_lockPicture : QIcon());
}

int TSelSchForm::selectedRow() const
{
    return m_ui->SchListView->itemIndex();
}

void TSelSchForm::selectRow(int row)
{
    m_ui->SchListView->setItemIndex(row);
}

void TSelSchForm::enableSelectButton(bool enabled)
{
    m_ui->SelCurrSchBtn->setEnabled(enabled);
}

void TSelSchForm::showSchDate(double date)
{
    // The day number is converted to a QDate for the calendar, which is read-only and only shows
    // the date.
    m_ui->SchCalendar->setDate(toQDate(date));
}

bool TSelSchForm::dialogClosedWithOk() const
{
    return modalResult() == mrOk;
}
