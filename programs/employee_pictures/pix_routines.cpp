/*
 * Stateless helpers of the pictures program that read the project variables. The main path is
 * SetBranchRange. It switches a table to an index, then fills the range's start and end through
 * fillBranchRangeEnd. That asks MakeSetRangeRanges for each key field's type limit, replaces it
 * with an open bound and sets BrnId to the login branch. Any failure cancels the range. Float and
 * currency limits come from the packed-decimal bound of HighCobolComp3.
 */
#include "programs/employee_pictures/pix_routines.h"

#include "foundation/project_vars/project_var.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/string_routines.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/app/prompt_service.h"
#include "platform/core/checked_int.h"
#include "platform/datetime/calendar.h"
#include "platform/table/database_error.h"
#include "platform/table/table.h"
#include "platform/text/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The field that holds a record's branch.
QString branchField()
{
    return QStringLiteral("BrnId");
}

// The packed-decimal limit of a float-like field's size and precision.
long double packedLimit(const Field& field, bool isStart)
{
    // The low bound is the high one negated: for size 3 with 2 decimals the limits are -999.99 and
    // 999.99.
    return isStart ? LowCobolComp3(field.dataSize(), field.precision())
                   : HighCobolComp3(field.dataSize(), field.precision());
}

// The position of `field` among the table's current index fields; -1 when it is none of them.
int indexPositionOf(const Table& table, const Field& field)
{
    // Fields are compared as objects, not by name.
    for (int i = 0; i < table.indexFieldCount(); ++i)
        if (table.indexField(i) == &field)
            return i;
    return -1;
}

// Fills one end of the branch range: every index field at its open bound, "BrnId" at the login
// branch. False when MakeSetRangeRanges refuses a field.
bool fillBranchRangeEnd(Table& table, bool isStart)
{
    for (int i = 0; i < table.indexFieldCount(); ++i) {
        // The type limit written here is then overwritten by the open bound below. The call still
        // matters: it refuses unreachable fields and types without limits.
        if (!MakeSetRangeRanges(table, i, isStart))
            return false;
        // The type's limits would drop records (names above U+00FF, the empty text, floats above
        // the packed bound): the range runs between open bounds instead.
        table.setKeyBound(*table.indexField(i), isStart ? KeyBound::Lowest : KeyBound::Highest);
    }
    // BrnId must be one of the index's fields; otherwise EDatabaseError names the table and the
    // index.
    Field* branch = table.fieldByName(branchField());
    if (indexPositionOf(table, *branch) < 0)
        throw EDatabaseError(QStringLiteral("%1: Field '%2' not found in index '%3'")
                                 .arg(table.objectName(), branchField(), table.indexName()));
    // BrnId takes the same value at both ends, so only that branch passes while every other key
    // field stays open.
    branch->setAsInteger(ProjectVar->LoginBrnId);
    return true;
}

} // namespace

double MaxTime()
{
    return encodeTime(23, 59, 59, 999);
}

void StampChange(Field& ChangedBy, Field& ChangedDt, Field& ChangedTime)
{
    const double now = currentDateTime();
    // The day number and the fraction split one timestamp: 45000.75 stores 45000 as the date and
    // 0.75, that is 18:00, as the time.
    const double today = std::floor(now);
    ChangedBy.setAsString(ProjectVar->UserId);
    ChangedDt.setAsDateTime(today);
    ChangedTime.setAsDateTime(now - today);
}

bool HasUserRight(long long Right)
{
    // A right outside the signed 16-bit range raises ERangeError before any test.
    const SmallInt right = toSmallInt(Right);
    if (right == 0)
        return true;
    if (right < 0)
        return false;
    const QString& rights = ProjectVar->AuthStr;
    if (rights.startsWith(QLatin1Char('Y')))
        return true;
    // Right 3 with "NNY" tests the character at 2, "Y", and is granted. A right past the end of
    // the text is refused.
    return right <= rights.size() && rights.at(right - 1) == QLatin1Char('Y');
}

long double HighCobolComp3(long long Size, long long Decimals)
{
    const Word size = toWord(Size);
    const Word decimals = toWord(Decimals);
    const QString args = QStringLiteral("(%1.%2) HighCobolComp3").arg(size).arg(decimals);
    if (size < 2)
        throw EConvertError(QStringLiteral("Data size less than 2 :") + args);
    // Each byte holds two digits, less one half-byte for the sign. Size 3 gives 5 digits, and 2
    // decimals give the text "999.99".
    const int digits = 2 * int(size) - 1;
    if (decimals > digits)
        throw EConvertError(QStringLiteral("Data size cannot hold Decimal digits:") + args);
    QString text = CharString(digits - decimals, QLatin1Char('9'));
    if (decimals > 0)
        text += QLatin1Char('.') + CharString(decimals, QLatin1Char('9'));
    // Read with the C++ reader, which knows no locale: "0.999" is 0.999 under a comma locale too.
    const QByteArray ascii = text.toLatin1();
    long double value = 0;
    const auto [end, error] = std::from_chars(
        ascii.constData(), ascii.constData() + ascii.size(), value, std::chars_format::fixed);
    // The whole text must be read; a partial read or an overflow raises EConvertError.
    if (error != std::errc() || end != ascii.constData() + ascii.size())
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

long double LowCobolComp3(long long Size, long long Decimals)
{
    return HighCobolComp3(Size, Decimals) * -1;
}

QString BranchCaption()
{
    if (!ProjectVar->BranchLoginEnabled)
        return QString();
    return QStringLiteral("Branch : %1 - %2")
        .arg(ProjectVar->LoginBrnId)
        .arg(TrimControls(ProjectVar->LoginBrnName));
}

bool MakeSetRangeRanges(Table& table, qint32 IndexFieldNo, bool IsStart)
{
    Field* field = nullptr;
    try {
        field = table.indexField(IndexFieldNo);
    } catch (const EDatabaseError&) {
        PromptService::current().showMessage(
            QStringLiteral("Cannot get field to auto construct range in MakeSetRangeRanges"));
        return false;
    }
    switch (field->dataType()) {
    case FieldType::String:
        // Strings get a single character: code 0 at the start and 255 at the end.
        field->setAsString(QString(QChar(IsStart ? 0 : 255)));
        break;
    case FieldType::SmallInt:
        field->setAsInteger(IsStart ? std::numeric_limits<std::int16_t>::min()
                                    : std::numeric_limits<std::int16_t>::max());
        break;
    case FieldType::Integer:
    case FieldType::AutoInc:
        field->setAsInteger(IsStart ? std::numeric_limits<std::int32_t>::min()
                                    : std::numeric_limits<std::int32_t>::max());
        break;
    case FieldType::Word:
        field->setAsInteger(IsStart ? 0 : std::numeric_limits<std::uint16_t>::max());
        break;
    case FieldType::Float:
        field->setAsFloat(double(packedLimit(*field, IsStart)));
        break;
    case FieldType::Currency: {
        // Currency is stored in units of 1/10000, so the bound is scaled and rounded. Anything not
        // below 9.2e18, NaN included, raises ERangeError instead of overflowing the 64-bit value.
        const long double units = std::round(packedLimit(*field, IsStart) * 10000);
        if (!(std::fabs(units) < 9.2e18L))
            throw ERangeError(QString::fromLatin1(kRangeCheckMessage));
        field->setAsCurrency(std::int64_t(units));
        break;
    }
    case FieldType::Date:
        field->setAsDateTime(IsStart ? NullDateValue() : MaxDate());
        break;
    case FieldType::Time:
        field->setAsDateTime(IsStart ? NullDateValue() : MaxTime());
        break;
    case FieldType::DateTime:
        // The end of a date-time is the last date plus the last time of that day.
        field->setAsDateTime(IsStart ? NullDateValue() : MaxDate() + MaxTime());
        break;
    // Types outside the list show their message and give false, with nothing written.
    default:
        PromptService::current().showMessage(
            QStringLiteral("Unknown Datatype found to auto construct range in MakeSetRangeRanges"));
        return false;
    }
    return true;
}

bool SetBranchRange(Table* table, const QString& IndexName)
{
    // A missing or closed table gives false before anything about it is changed.
    if (!table || !table->active())
        return false;
    // Any earlier range is dropped before the index switches, so it cannot carry over.
    table->cancelRange();
    table->setIndexName(IndexName);
    if (table->indexFieldCount() == 0)
        return false;
    try {
        table->setRangeStart();
        if (!fillBranchRangeEnd(*table, true)) {
            table->cancelRange();
            return false;
        }
        table->setRangeEnd();
        if (!fillBranchRangeEnd(*table, false)) {
            table->cancelRange();
            return false;
        }
    } catch (...) {
        table->cancelRange();
        throw;
    }
    // The range is applied only after both ends are filled.
    table->applyRange();
    return true;
}

qint32 IndexNameToNo(const QString& IndexName)
{
    const QString name = TrimControls(IndexName);
    const qsizetype dash = name.indexOf(QLatin1Char('-'));
    // Without a "-" nothing stands before it: the empty text, which is no number.
    const QString number = dash < 0 ? QString() : TrimControls(name.left(dash));
    try {
        return strToInt(number);
    } catch (const EConvertError&) {
        PromptService::current().showMessage(
            QStringLiteral("error converting index name to integer : ") + IndexName);
        throw;
    }
}

QString EmpPictureFolder(qint32 EmpId)
{
    // DataPath is joined as it stands: id 42 gives DataPath + "Pictures/Employee/42/".
    return ProjectVar->DataPath + QStringLiteral("Pictures/Employee/") + QString::number(EmpId)
        + QLatin1Char('/');
}
