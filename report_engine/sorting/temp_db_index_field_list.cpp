/*
 * Keeps the sort fields of a temporary index in the order they were added, each paired with its
 * name as TrimUpper gives it, so look-ups by name ignore letter case. Every access by number goes
 * through Checked, which raises TzTempDbIndexFieldListError naming the routine before any field is
 * touched. A field starts with default settings from AddField. SetFieldName must follow for
 * IndexByFieldName to find it.
 */
#include "foundation/routines/string_routines.h"
#include "report_engine/sorting/temp_db_index.h"

TzTempDbIndexFieldList::TzTempDbIndexFieldList() = default;
TzTempDbIndexFieldList::~TzTempDbIndexFieldList() = default;

void TzTempDbIndexFieldList::ClearFields()
{
    FFieldList.clear();
}

void TzTempDbIndexFieldList::Error(const QString& Msg) const
{
    // The message starts with the class name and a carriage return, the same separator Checked
    // puts before the routine name.
    throw TzTempDbIndexFieldListError(QStringLiteral("(TzTempDbIndexFieldList) Error:\r") + Msg);
}

TzTempDbIndexField& TzTempDbIndexFieldList::Checked(qint32 Index, const char* routine) const
{
    // Valid numbers run from 0 to FieldCount() - 1. On a two-field list, Index 2 raises, and with
    // no fields every number raises.
    if (Index < 0 || Index >= FieldCount())
        Error(QStringLiteral("Index out of bounds :") + QString::number(Index) + u'\r'
            + QStringLiteral("in rtn: ") + QLatin1String(routine));
    return *FFieldList[std::size_t(Index)].second;
}

qint32 TzTempDbIndexFieldList::AddField()
{
    FFieldList.emplace_back(QString(), std::make_unique<TzTempDbIndexField>());
    // The new field is last, so its number is the old count: the first AddField on an empty list
    // returns 0.
    return FieldCount() - 1;
}

void TzTempDbIndexFieldList::DeleteField(qint32 Index)
{
    // Checked runs only for its range test. Erasing shifts later fields down by one, so a number
    // held across this call may then name another field.
    Checked(Index, "DeleteField");
    FFieldList.erase(FFieldList.begin() + Index);
}

qint32 TzTempDbIndexFieldList::IndexByFieldName(const QString& FieldName) const
{
    const QString upper = TrimUpper(FieldName);
    for (qint32 i = 0; i < FieldCount(); ++i) {
        // Compares against the stored upper-cased key, not FieldName, and stops at the first
        // match, so a later field of the same name is never found by name.
        if (FFieldList[std::size_t(i)].first == upper)
            return i;
    }
    return -1;
}

TzTempDbIndexField& TzTempDbIndexFieldList::Get(qint32 Index) const
{
    return Checked(Index, "Get");
}

SortFieldType TzTempDbIndexFieldList::GetDataType(qint32 Index) const
{
    return Checked(Index, "GetDataType").DataType;
}

QString TzTempDbIndexFieldList::GetFieldName(qint32 Index) const
{
    return Checked(Index, "GetFieldName").FieldName;
}

qint32 TzTempDbIndexFieldList::GetDataSize(qint32 Index) const
{
    return Checked(Index, "GetDataSize").DataSize;
}

qint32 TzTempDbIndexFieldList::GetRecPosition(qint32 Index) const
{
    return Checked(Index, "GetRecPosition").RecPosition;
}

bool TzTempDbIndexFieldList::GetCaseInsensitive(qint32 Index) const
{
    return Checked(Index, "GetCaseInsensitive").CaseInsensitive;
}

void TzTempDbIndexFieldList::SetDataType(qint32 Index, SortFieldType Value)
{
    Checked(Index, "SetDataType").DataType = Value;
}

void TzTempDbIndexFieldList::SetFieldKind(qint32 Index, SortFieldKind Value)
{
    Checked(Index, "SetFieldKind").FieldKind = Value;
}

void TzTempDbIndexFieldList::SetFieldName(qint32 Index, const QString& Value)
{
    Checked(Index, "SetFieldName").FieldName = Value;
    // The look-up key is kept in step with FieldName only here. Changing FieldName through Get
    // leaves IndexByFieldName using the old key.
    FFieldList[std::size_t(Index)].first = TrimUpper(Value);
}

void TzTempDbIndexFieldList::SetDataSize(qint32 Index, qint32 Value)
{
    Checked(Index, "SetDataSize").DataSize = Value;
}

void TzTempDbIndexFieldList::SetRecPosition(qint32 Index, qint32 Value)
{
    Checked(Index, "SetRecPosition").RecPosition = Value;
}

void TzTempDbIndexFieldList::SetCaseInsensitive(qint32 Index, bool Value)
{
    Checked(Index, "CaseInsensitive").CaseInsensitive = Value;
}
