#include "platform/widgets/data/db_fields.h"

#include "platform/app/event_guard.h"
#include "platform/datetime/calendar.h"
#include "platform/table/field.h"

#include <QHBoxLayout>
#include <QToolButton>

#include <cmath>

namespace {

// Whether typing may go into the field now.
bool canStore(const FieldLink& link)
{
    Field* field = link.field();
    DataSet* set = link.dataSet();
    return field && set && set->active() && set->canModify() && !field->readOnly()
        && !(set->isEmpty() && set->state() != DataSetState::Insert);
}

// Whether the field's dataset is open on a record, so that the control shows a value.
bool showsRecord(const Field* field)
{
    return field && field->dataSet()->active() && !field->dataSet()->isEmpty();
}

QDate calendarDateOf(const Field& field)
{
    // Day 0 (30 Dec 1899, at any time) is the zero date and shows blank; earlier days are dates.
    if (field.isNull() || std::abs(field.asDateTime()) < 1.0)
        return QDate();
    return toQDate(field.asDateTime());
}

} // namespace

DbEdit::DbEdit(QWidget* parent)
    : Edit(parent)
    , FieldBinding([this] { showValue(); })
{
    connect(this, &QLineEdit::returnPressed, this,
        [this] { runEventHandler([this] { storeText(); }); });
}

DbEdit::~DbEdit() = default;

void DbEdit::showValue()
{
    Field* f = field();
    const bool hasRecord = showsRecord(f);
    setText(hasRecord ? f->text() : QString());
    setModified(false);
}

void DbEdit::storeText()
{
    if (!isModified() || !canStore(link()))
        return;
    // Going into edit mode shows the record again: keep what was typed first.
    const QString typed = text();
    link().beginEdit();
    field()->setText(typed);
    setModified(false);
}

void DbEdit::focusOutEvent(QFocusEvent* event)
{
    runEventHandler([this] { storeText(); });
    Edit::focusOutEvent(event);
}

DbDatePictureField::DbDatePictureField(QWidget* parent)
    : DatePictureField(parent)
    , FieldBinding([this] { showValue(); })
{
    connect(this, &QLineEdit::returnPressed, this,
        [this] { runEventHandler([this] { storeDate(); }); });
}

DbDatePictureField::~DbDatePictureField() = default;

void DbDatePictureField::showValue()
{
    Field* f = field();
    const bool hasRecord = showsRecord(f);
    setDate(hasRecord ? calendarDateOf(*f) : QDate());
    setModified(false);
}

void DbDatePictureField::storeDate()
{
    // Text that is no date stays in the field, unstored, until the user corrects it.
    if (!isModified() || !holdsValue() || !canStore(link()))
        return;
    const QDate typed = date();
    link().beginEdit();
    if (typed.isValid())
        field()->setAsDateTime(fromQDate(typed));
    else
        field()->clear();
    setModified(false);
}

void DbDatePictureField::focusOutEvent(QFocusEvent* event)
{
    // The picture field first refuses an entry that is no date, then a date is stored.
    DatePictureField::focusOutEvent(event);
    runEventHandler([this] { storeDate(); });
}

DbComboDlgEdit::DbComboDlgEdit(QWidget* parent)
    : QWidget(parent)
    , FieldBinding([this] { showValue(); })
    , m_edit(new QLineEdit(this))
    , m_button(new QToolButton(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit);
    layout->addWidget(m_button);
    m_edit->setReadOnly(true);
    m_button->setText(QStringLiteral("..."));
    m_button->setFocusPolicy(Qt::NoFocus);
    connect(m_button, &QToolButton::clicked, this, [this] { OnCustomDlg.fire(); });
}

DbComboDlgEdit::~DbComboDlgEdit() = default;

QString DbComboDlgEdit::text() const
{
    return m_edit->text();
}

void DbComboDlgEdit::showValue()
{
    Field* f = field();
    const bool hasRecord = showsRecord(f);
    m_edit->setText(hasRecord ? f->displayText() : QString());
}
