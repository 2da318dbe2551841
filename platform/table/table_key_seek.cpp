#include "platform/table/database_error.h"
#include "platform/table/table.h"
#include "platform/table/table_internal.h"
#include "platform/table/table_key_sql.h"

using namespace table_internal;

SqlValue Table::keyValue(int orderPosition, const QVariant& value) const
{
    const ColumnInfo& column = schema().columns[size_t(order_[size_t(orderPosition)])];
    return storageValue(column.type, column.size, value, false);
}

std::vector<SqlValue> Table::keyValues(const QVariantList& values) const
{
    if (order_.empty())
        throw EDatabaseError(QStringLiteral("%1: No index is selected").arg(objectName()));
    if (size_t(values.size()) > order_.size())
        throw EDatabaseError(
            QStringLiteral("%1: More key values than key fields").arg(objectName()));
    std::vector<SqlValue> key;
    for (int i = 0; i < values.size(); ++i)
        key.push_back(keyValue(i, values[i]));
    return key;
}

bool Table::startExcludesNulls() const
{
    // A record with a null in key column i is within the end bound only when its columns before i
    // equal the end's. When the start has non-null values up to column i that equal the end's
    // before it, that record sorts before the start (a null sorts first) and is outside anyway.
    for (size_t i = 0; i < rangeEnd_.size(); ++i) {
        if (schema().columns[size_t(order_[i])].notNull)
            continue;
        if (i >= rangeStart_.size())
            return false;
        for (size_t k = 0; k <= i; ++k)
            if (rangeStart_[k].isNull() || (k < i && !sameValue(rangeStart_[k], rangeEnd_[k])))
                return false;
    }
    return true;
}

void Table::appendSeek(SqlBuilder& sql, const std::vector<SqlValue>& values, bool withRowid,
    Seek seek, bool nullsOutside) const
{
    const size_t count = values.size();
    std::vector<QByteArray> names(count);
    std::vector<bool> nullable(count, false);
    for (size_t i = 0; i < count; ++i) {
        if (withRowid && i + 1 == count) {
            names[i] = "rowid";
        } else {
            const ColumnInfo& column = schema().columns[size_t(order_[i])];
            names[i] = column.quoted;
            nullable[i] = !column.notNull;
        }
    }
    appendKeySeek(sql, names, nullable, values, seek, nullsOutside);
}

std::vector<SqlValue> Table::rowKey(const RowStore& store, int row) const
{
    std::vector<SqlValue> key;
    key.reserve(order_.size() + 1);
    for (int column : order_)
        key.push_back(SqlValue::ofCell(store.cell(row, slotOfColumn_[size_t(column)])));
    key.push_back(SqlValue::ofCell(store.cell(row, 0)));
    return key;
}
