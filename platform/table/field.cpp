/*
 * Gives typed access to one column of a dataset's current record. Every reader fetches the stored
 * CellView through cell(), which asks the owning DataSet, and then converts it by the field's
 * type. Every writer converts its argument with storageValue through toStorage and hands the
 * result to the DataSet through store(). Both paths raise EDatabaseError while the field has no
 * dataset. Date-time values are written as ISO text and read back as day numbers, and the setters
 * of visibility, label and width tell an active dataset that its layout changed.
 */
#include "platform/table/field.h"

#include "platform/core/checked_int.h"
#include "platform/core/currency.h"
#include "platform/datetime/calendar.h"
#include "platform/datetime/date_time_format.h"
#include "platform/table/data_set.h"
#include "platform/table/database_error.h"
#include "platform/table/date_text.h"
#include "platform/text/number_format.h"

#include <QDate>
#include <QDateTime>

#include <cmath>
#include <limits>

namespace {

[[noreturn]] void invalidInteger(const QString& text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

[[noreturn]] void invalidFloat(const QString& text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

[[noreturn]] void invalidDate(const QString& text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
}

std::int64_t parseInteger(const QString& text)
{
    bool ok = false;
    // Surrounding spaces are allowed. A fraction such as "1.5", or a value beyond 64 bits, fails
    // and raises EConvertError.
    const std::int64_t value = text.trimmed().toLongLong(&ok);
    if (!ok)
        invalidInteger(text);
    return value;
}

double parseFloat(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        invalidFloat(text);
    return value;
}

double daysOf(const QDateTime& moment)
{
    // Milliseconds since midnight become a fraction of a day, so noon is 43200000 / 86400000 =
    // 0.5.
    const double time = moment.time().msecsSinceStartOfDay() / 86400000.0;
    return combineDateTime(fromQDate(moment.date()), time);
}

// The date-time number a value stands for: a number, a date or date-time, or text in the
// stored form ('YYYY-MM-DD', 'HH:MM:SS') or as a number.
double toDays(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return daysOf(value.toDate().startOfDay());
    case QMetaType::QDateTime:
        return daysOf(value.toDateTime());
    case QMetaType::QString: {
        const QByteArray text = value.toString().trimmed().toUtf8();
        // The stored text form is tried first, then a plain day number such as "45000.5". Empty or
        // other text raises EConvertError quoting the untrimmed text.
        if (const auto days = dateTimeFromStorage(text.constData(), int(text.size())))
            return *days;
        bool ok = false;
        const double days = text.toDouble(&ok);
        if (!ok)
            invalidDate(value.toString());
        return days;
    }
    default: {
        bool ok = false;
        const double days = value.toDouble(&ok);
        if (!ok)
            invalidDate(value.toString());
        return days;
    }
    }
}

bool isTextVariant(const QVariant& value)
{
    // Lets storageValue tell a null QString or QByteArray from an absent value, so empty text is
    // converted instead of stored as NULL.
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray;
}

} // namespace

Field::Field(const QString& fieldName, FieldType type, int size, FieldKind kind)
    : fieldName_(fieldName)
    , type_(type)
    , size_(size)
    , kind_(kind)
{
}

void Field::setVisible(bool value)
{
    visible_ = value;
    layoutChanged();
}

void Field::setDisplayLabel(const QString& label)
{
    displayLabel_ = label;
    layoutChanged();
}

void Field::layoutChanged()
{
    // Only an active dataset is told; otherwise the new setting is just kept.
    if (dataSet_ && dataSet_->active())
        dataSet_->fieldLayoutChanged();
}

int Field::displayWidth() const
{
    // A value of -1 means unset, and the default then comes from the type and size.
    return displayWidth_ >= 0 ? displayWidth_ : defaultDisplayWidth(type_, size_);
}

void Field::setDisplayWidth(int width)
{
    displayWidth_ = width;
    layoutChanged();
}

Qt::Alignment Field::alignment() const
{
    if (alignment_ >= 0)
        return Qt::Alignment(alignment_);
    return isNumericType(type_) ? Qt::AlignRight : Qt::AlignLeft;
}

void Field::setAlignment(Qt::Alignment alignment)
{
    alignment_ = int(alignment);
}

void Field::setLookup(const QString& keyFields, DataSet* lookupDataSet,
    const QString& lookupKeyFields, const QString& lookupResultField)
{
    keyFields_ = keyFields;
    lookupDataSet_ = lookupDataSet;
    lookupKeyFields_ = lookupKeyFields;
    lookupResultField_ = lookupResultField;
}

CellView Field::cell() const
{
    if (!dataSet_)
        throw EDatabaseError(QStringLiteral("Field '%1' has no dataset").arg(fieldName_));
    return dataSet_->fieldCell(*this);
}

bool Field::isNull() const
{
    return cell().isNull();
}

QString Field::asString() const
{
    const CellView value = cell();
    if (value.isNull())
        return QString();
    switch (type_) {
    case FieldType::Boolean:
        return value.integer ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Float:
    case FieldType::Currency: {
        double number = 0;
        value.toReal(&number);
        // Fifteen significant digits, so 0.1 reads "0.1" rather than its full binary expansion.
        return QString::number(number, 'g', 15);
    }
    default:
        return value.text();
    }
}

std::int64_t Field::asLargeInt() const
{
    const CellView value = cell();
    if (value.isNull())
        return 0;
    // A stored real is rounded through roundedToInt64. One that does not fit raises ERangeError
    // naming the field and the record.
    if (value.kind == StorageKind::Real) {
        if (const auto rounded = roundedToInt64(value.real))
            return *rounded;
        raiseBeyondRange(value.real, QStringLiteral("a 64-bit whole number"));
    }
    if (isDateTimeType(type_))
        return std::int64_t(asDateTime());
    std::int64_t number = 0;
    if (!value.toInteger(&number))
        invalidInteger(value.text());
    return number;
}

std::int32_t Field::asInteger() const
{
    return std::int32_t(asLargeInt());
}

double Field::asFloat() const
{
    const CellView value = cell();
    if (value.isNull())
        return 0;
    // Date-time fields go through asDateTime, so their ISO text reads as a day number.
    if (isDateTimeType(type_))
        return asDateTime();
    double number = 0;
    if (!value.toReal(&number))
        invalidFloat(value.text());
    return number;
}

double Field::asDateTime() const
{
    const CellView value = cell();
    // A null value reads as day 0, not as kNullDate.
    if (value.isNull())
        return 0;
    // Text that is not a stored date or time raises EConvertError.
    if (value.kind == StorageKind::Text) {
        if (const auto days = dateTimeFromStorage(value.bytes, value.length))
            return *days;
        invalidDate(value.text());
    }
    double number = 0;
    value.toReal(&number);
    return number;
}

std::int64_t Field::asCurrency() const
{
    const double amount = asFloat();
    // The amount is held as a count of 1/10000, so 12.34 becomes 123400. An infinity, NaN or an
    // amount beyond the range raises ERangeError through raiseBeyondRange.
    if (const auto money = Currency::tryFromDouble(amount))
        return money->raw();
    raiseBeyondRange(amount, Currency::rangeText());
}

void Field::raiseBeyondRange(double value, const QString& range) const
{
    throw ERangeError(
        QStringLiteral("The value %1 of field %2 (%3) is outside the range of %4.")
            .arg(formatFloatGeneral(value), fieldName_,
                dataSet_ ? dataSet_->recordPlace() : QStringLiteral("no dataset"), range));
}

bool Field::asBoolean() const
{
    const CellView value = cell();
    // "True" or "False" in any case counts directly, and blank text is false. Other text, and
    // every non-text value, goes through asLargeInt, so a null cell reads false.
    if (value.kind == StorageKind::Text) {
        const QString text = value.text().trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || text.isEmpty())
            return false;
    }
    return asLargeInt() != 0;
}

QVariant Field::value() const
{
    const CellView stored = cell();
    if (stored.isNull())
        return QVariant();
    // Integer types come back as qint64, and date-time types come back as day numbers in a double,
    // not as QDate.
    if (isIntegerType(type_))
        return QVariant::fromValue(asLargeInt());
    switch (type_) {
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return asFloat();
    case FieldType::Boolean:
        return asBoolean();
    case FieldType::Blob:
        return QByteArray(stored.bytes, stored.length);
    default:
        return asString();
    }
}

QString Field::displayText() const
{
    // A get-text event overrides everything, even for a null value, and is told that this is
    // display text.
    if (onGetText_) {
        QString text;
        onGetText_(const_cast<Field&>(*this), text, true);
        return text;
    }
    if (isNull())
        return QString();
    if (!displayFormat_.isEmpty()) {
        // Masks apply only to date-time and numeric types; other types ignore displayFormat_.
        if (isDateTimeType(type_))
            return formatDateTime(displayFormat_, asDateTime());
        if (isNumericType(type_))
            return formatFloat(displayFormat_, asFloat());
    }
    if (type_ == FieldType::Currency)
        return formatFloat(QStringLiteral("0.00"), asFloat());
    return asString();
}

QString Field::text() const
{
    if (onGetText_) {
        QString text;
        onGetText_(const_cast<Field&>(*this), text, false);
        return text;
    }
    return asString();
}

SqlValue storageValue(FieldType type, int size, const QVariant& value, bool cutToSize)
{
    // Only an absent non-text value becomes SQL NULL. A null QString continues and is converted as
    // text.
    if (value.isNull() && !isTextVariant(value))
        return SqlValue::null();
    if (isIntegerType(type) || type == FieldType::Boolean) {
        // Boolean fields accept "True" or "False" in any case. Any other text must be a whole
        // number, and "1" stores 1.
        if (isTextVariant(value)) {
            if (type == FieldType::Boolean) {
                const QString text = value.toString().trimmed();
                if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                    return SqlValue::ofInteger(1);
                if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                    return SqlValue::ofInteger(0);
            }
            return SqlValue::ofInteger(parseInteger(value.toString()));
        }
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            // Reals are rounded to a whole number. One beyond 64 bits raises EConvertError, not
            // ERangeError.
            if (const auto rounded = roundedToInt64(value.toDouble()))
                return SqlValue::ofInteger(*rounded);
            invalidInteger(value.toString());
        }
        bool ok = false;
        const std::int64_t number = value.toLongLong(&ok);
        if (!ok)
            invalidInteger(value.toString());
        return SqlValue::ofInteger(number);
    }
    switch (type) {
    case FieldType::Float:
    case FieldType::Currency: {
        if (isTextVariant(value))
            return SqlValue::ofReal(parseFloat(value.toString()));
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            invalidFloat(value.toString());
        return SqlValue::ofReal(number);
    }
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: {
        // Any accepted form becomes a day number and then the field type's text, so 0.5 in a Time
        // field stores "12:00:00". The null date stores NULL.
        const QByteArray text = dateTimeToStorage(toDays(value), type);
        return text.isEmpty() ? SqlValue::null() : SqlValue::ofText(text);
    }
    case FieldType::Blob: {
        SqlValue blob = SqlValue::ofText(value.toByteArray());
        blob.kind = StorageKind::Blob;
        return blob;
    }
    default: {
        QString text = value.toString();
        // Only String fields with a positive size are cut. The length is counted in UTF-16 units
        // before the UTF-8 encoding.
        if (cutToSize && type == FieldType::String && size > 0 && text.size() > size)
            text.truncate(size);
        return SqlValue::ofText(text.toUtf8());
    }
    }
}

void Field::store(const SqlValue& value)
{
    if (!dataSet_)
        throw EDatabaseError(QStringLiteral("Field '%1' has no dataset").arg(fieldName_));
    dataSet_->setFieldValue(*this, value);
}

void Field::setAsString(const QString& value)
{
    store(toStorage(value, true));
}

void Field::setAsInteger(std::int64_t value)
{
    store(toStorage(QVariant::fromValue(value), true));
}

void Field::setAsFloat(double value)
{
    store(toStorage(value, true));
}

void Field::setAsDateTime(double value)
{
    // Date-time fields take the number directly and skip toDays. Other fields store it as a plain
    // number.
    if (isDateTimeType(type_)) {
        const QByteArray text = dateTimeToStorage(value, type_);
        store(text.isEmpty() ? SqlValue::null() : SqlValue::ofText(text));
        return;
    }
    store(toStorage(value, true));
}

void Field::setAsCurrency(std::int64_t value)
{
    // Undoes the 1/10000 count: 123400 stores 12.34.
    store(toStorage(double(value) / 10000.0, true));
}

void Field::setAsBoolean(bool value)
{
    // A Boolean field receives integer 1 or 0. Other types convert the int as they would any
    // integer.
    store(toStorage(value ? 1 : 0, true));
}

void Field::setValue(const QVariant& value)
{
    store(toStorage(value, true));
}

void Field::clear()
{
    store(SqlValue::null());
}

void Field::setText(const QString& text)
{
    // A set-text event replaces the store completely. Without one, the text is converted as
    // setAsString does it.
    if (onSetText_)
        onSetText_(*this, text);
    else
        setAsString(text);
}
