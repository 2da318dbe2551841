#include "platform/widgets/picture_fields.h"

#include "platform/app/prompt_service.h"
#include "platform/core/checked_int.h"
#include "platform/core/exceptions.h"
#include "platform/datetime/date_time_format.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include <limits>

namespace {

// Day, month and year stand at fixed places of the picture "dd nnn yyyy".
constexpr int kDayAt = 0, kDayLength = 2;
constexpr int kMonthAt = 3, kMonthLength = 3;
constexpr int kYearAt = 7, kYearLength = 4;
constexpr int kTwoDigitYearBase = 2000;
// The first year of a date the field holds: a shorter year is a slip, never a date.
constexpr int kFirstYear = 1000;

bool allDigits(const QString& text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return !text.isEmpty();
}

// What a user types between the parts of a date.
bool isPartSeparator(QChar c)
{
    return c == u' ' || c == u'/' || c == u'-' || c == u'.' || c == u',';
}

// A key that types its one character, with no command modifier held.
bool typesOneCharacter(const QKeyEvent& event)
{
    return event.text().size() == 1
        && !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

PictureField::PictureField(QWidget* parent)
    : Edit(parent)
{
    connect(this, &QLineEdit::returnPressed, this, [this] { settle(Qt::OtherFocusReason); });
}

void PictureField::keepShownText()
{
    m_lastGoodText = text();
}

void PictureField::settle(Qt::FocusReason reason)
{
    if (readable(displayText()))
        acceptShownText();
    else
        refuseShownText(reason);
}

void PictureField::refuseShownText(Qt::FocusReason)
{
    setText(m_lastGoodText);
}

void PictureField::focusOutEvent(QFocusEvent* event)
{
    settle(event->reason());
    Edit::focusOutEvent(event);
}

DatePictureField::DatePictureField(QWidget* parent)
    : PictureField(parent)
{
    setInputMask("00 >a<aa 0000");
    setDate(QDate());
}

std::optional<QDate> DatePictureField::parse(const QString& shown)
{
    const QString day = shown.mid(kDayAt, kDayLength).trimmed();
    const QString month = shown.mid(kMonthAt, kMonthLength).trimmed();
    const QString year = shown.mid(kYearAt, kYearLength).trimmed();
    if (day.isEmpty() && month.isEmpty() && year.isEmpty())
        return QDate();
    if (!allDigits(day) || !allDigits(year))
        return std::nullopt;
    int monthNo = 0;
    for (int i = 1; i <= 12; ++i)
        if (month.compare(shortMonthName(i), Qt::CaseInsensitive) == 0)
            monthNo = i;
    if (monthNo == 0)
        return std::nullopt;
    int yearNo = year.toInt();
    if (year.size() == 2)
        yearNo += kTwoDigitYearBase;
    else if (year.size() != kYearLength || yearNo < kFirstYear)
        return std::nullopt;
    const QDate date(yearNo, monthNo, day.toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString DatePictureField::format(const QDate& date)
{
    if (!date.isValid() || date.year() < kFirstYear || date.year() > 9999)
        return QString();
    return QStringLiteral("%1 %2 %3")
        .arg(date.day(), 2, 10, QChar(u'0'))
        .arg(shortMonthName(date.month()))
        .arg(date.year(), 4, 10, QChar(u'0'));
}

QDate DatePictureField::date() const
{
    return parse(displayText()).value_or(QDate());
}

void DatePictureField::keyPressEvent(QKeyEvent* event)
{
    if (!isReadOnly() && typesOneCharacter(*event)) {
        const QChar typed = event->text().front();
        // Left to the input mask, a blank would fill the digit place at the cursor and push the
        // rest of the date along.
        if (isPartSeparator(typed)) {
            endPartForSeparator();
            event->accept();
            return;
        }
        // A letter after the day's first digit begins the month ("1jun2026").
        if (typed.isLetter() && !hasSelectedText())
            endDayAt(cursorPosition());
    }
    PictureField::keyPressEvent(event);
}

bool DatePictureField::endDayAt(int at)
{
    if (at <= kDayAt || at > kDayAt + kDayLength)
        return false;
    const QString day = displayText().mid(kDayAt, at - kDayAt).trimmed();
    if (day.isEmpty())
        return false;
    if (day.size() == 1 && allDigits(day)) {
        setSelection(kDayAt, kDayLength);
        insert(QStringLiteral("0") + day);
    }
    setCursorPosition(kMonthAt);
    return true;
}

void DatePictureField::endPartForSeparator()
{
    // The key replaces a selection, as any other key does.
    if (hasSelectedText())
        del();
    const int at = cursorPosition();
    // At the start of a part nothing of it is typed yet: "01 Jun" has moved on to the month
    // after its second digit, and its blank ends nothing.
    if (!endDayAt(at) && at > kMonthAt && at <= kMonthAt + kMonthLength)
        setCursorPosition(kYearAt);
}

void DatePictureField::acceptShownText()
{
    // The date in full, as it is used: a two-digit year or a day without its zero is shown as
    // read. What the user typed stays the user's change (the data-aware field stores it).
    const QDate shown = date();
    if (shown.isValid() && format(shown) != displayText()) {
        const bool modified = isModified();
        setText(format(shown));
        setModified(modified);
    }
    keepShownText();
}

void DatePictureField::refuseShownText(Qt::FocusReason reason)
{
    // Another window or a popup taking the focus is no leaving of the field: the text stays
    // and is judged when the user leaves the field within its form.
    if (m_refusing || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    m_refusing = true;
    PromptService::current().showError(
        QStringLiteral("Invalid date: %1").arg(displayText().simplified()));
    m_refusing = false;
    // Back to the field, with the text as typed, so that the user corrects or clears it.
    setFocus(Qt::OtherFocusReason);
}

void DatePictureField::setDate(const QDate& date)
{
    setText(format(date));
    keepShownText();
}

LongIntField::LongIntField(QWidget* parent)
    : PictureField(parent)
{
    setMaxLength(10);
    setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,10}"), this));
    keepShownText();
}

bool LongIntField::readable(const QString& shown) const
{
    return shown.isEmpty()
        || (allDigits(shown) && shown.toLongLong() <= std::numeric_limits<qint32>::max());
}

qint32 LongIntField::value() const
{
    return (readable(text()) ? text() : lastGoodText()).toInt();
}

void LongIntField::setValue(qint32 value)
{
    if (value < 0)
        throw ERangeError(QString::fromLatin1(kRangeCheckMessage));
    setText(QString::number(value));
    keepShownText();
}
