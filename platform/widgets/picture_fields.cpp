#include "platform/widgets/picture_fields.h"

#include "platform/app/prompt_service.h"
#include "platform/core/checked_int.h"
#include "platform/core/exceptions.h"
#include "platform/datetime/date_time_format.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpressionValidator>

#include <limits>
#include <memory>

namespace {

// Day, month and year stand at fixed places of the picture "dd nnn yyyy".
constexpr int kDayAt = 0, kDayLength = 2;
constexpr int kMonthAt = 3, kMonthLength = 3;
constexpr int kYearAt = 7, kYearLength = 4;
constexpr int kTwoDigitYearBase = 2000;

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
    if (!date.isValid() || date.year() < kFirstYear || date.year() > kLastYear)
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
    if (!isReadOnly()) {
        if (event->matches(QKeySequence::Paste)) {
            pasteText(QGuiApplication::clipboard()->text());
            event->accept();
            return;
        }
        if (typesOneCharacter(*event) && event->text().front().isPrint()) {
            typeCharacter(event->text().front());
            event->accept();
            return;
        }
    }
    PictureField::keyPressEvent(event);
}

void DatePictureField::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the selection, as in every X11 entry field: read as typed.
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
        deselect();
        pasteText(clipboard->text(QClipboard::Selection));
        event->accept();
        return;
    }
    PictureField::mouseReleaseEvent(event);
}

void DatePictureField::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu's Paste reads the clipboard as typed, as Ctrl+V does.
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // Qt's menu names its entries only by their (translated) text.
    const QString pasteEntry = QLineEdit::tr("&Paste");
    for (QAction* action : menu->actions())
        if (action->text().section(u'\t', 0, 0) == pasteEntry) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this,
                [this] { pasteText(QGuiApplication::clipboard()->text()); });
        }
    menu->exec(event->globalPos());
}

void DatePictureField::pasteText(const QString& text)
{
    // A whole date replaces what the field holds, wherever the cursor stands; anything else is
    // typed at the cursor.
    static const QRegularExpression wholeDate(
        QStringLiteral("^[0-9]{1,2}[ /.,-]*[A-Za-z]{3}[ /.,-]*[0-9]{1,4}$"));
    const QString pasted = text.trimmed();
    if (wholeDate.match(pasted).hasMatch())
        selectAll();
    for (QChar c : pasted)
        if (c.isPrint())
            typeCharacter(c);
}

void DatePictureField::typeCharacter(QChar typed)
{
    // Left to the input mask, a blank would fill the digit place at the cursor and push the
    // rest of the date along.
    if (isPartSeparator(typed)) {
        endPartForSeparator();
        return;
    }
    if (!hasSelectedText()) {
        // A letter after the day's first digit begins the month ("1jun2026").
        if (typed.isLetter())
            endDayAt(cursorPosition());
        selectRestOfPartBegunBy(typed);
    }
    insert(QString(typed));
}

void DatePictureField::selectRestOfPartBegunBy(QChar typed)
{
    // The input mask overwrites place by place: a part typed from its start would keep the old
    // characters the typing does not reach ("31 Oct 26" over "13 Dec 2026" would read 2626).
    // The part is typed afresh instead; a key typed inside a part still mends one place.
    // The mask puts the key at the first place from the cursor that takes it: a digit typed
    // in the month goes to the year, a letter typed in the day to the month.
    const int at = cursorPosition();
    const bool digit = typed >= u'0' && typed <= u'9';
    if (digit && at == kDayAt)
        setSelection(kDayAt, kDayLength);
    else if (digit && at >= kDayAt + kDayLength && at <= kYearAt)
        setSelection(kYearAt, kYearLength);
    else if (typed.isLetter() && at <= kMonthAt)
        setSelection(kMonthAt, kMonthLength);
}

bool DatePictureField::endDayAt(int at)
{
    if (at <= kDayAt || at > kDayAt + kDayLength)
        return false;
    const QString shown = displayText();
    const QString day = shown.mid(kDayAt, at - kDayAt).trimmed();
    if (day.isEmpty())
        return false;
    // Only a day typed afresh, with nothing after its first digit, gets its leading zero; a
    // blank typed inside the day the field already held steps over it and keeps it whole.
    const bool typedAfresh = shown.mid(at, kDayAt + kDayLength - at).trimmed().isEmpty();
    if (typedAfresh && day.size() == 1 && allDigits(day)) {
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
