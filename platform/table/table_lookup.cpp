/*
 * Reads field values for the record that the fields currently show, stores assigned values, and
 * resolves lookup fields through other tables and calculated fields through the onCalcFields
 * handler. fieldCell picks its source by field kind and dataset state: the candidate row under
 * test, the edit buffer, the key buffer in SetKey state, or the cursor window. Lookup results are
 * cached per field and reused until the database's write generation changes or the key values
 * differ. Calculated values are cached per record and store. independentLookup and largestStored
 * query the table directly, apart from the cursor and its restrictions.
 */
#include "platform/table/database_error.h"
#include "platform/table/sqlite_statement.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "platform/table/table_internal.h"
#include "platform/table/table_key_sql.h"

#include <algorithm>
#include <sqlite3.h>

using namespace table_internal;

// Returns resultField from one record whose keyFields equal keyValues, or null when none matches.
// When resultField is itself a lookup field, its key fields are read instead and the lookup
// continues in that field's own lookup table, one query per table in the chain. Throws when the
// key count differs from the value count or a field name is unknown.
SqlValue Table::independentLookup(
    const QString& keyFields, const std::vector<SqlValue>& keyValues, const QString& resultField)
{
    TableDatabase& db = requireDatabase();
    const TableSchema& s = db.schema(tableName_);
    const QStringList keys = splitNames(keyFields);
    if (size_t(keys.size()) != keyValues.size())
        throw EDatabaseError(
            QStringLiteral("%1: Lookup needs one value per key field").arg(objectName()));
    const Field* declared = findField(resultField);
    const bool chained = declared && declared->fieldKind() == FieldKind::Lookup;
    const QStringList wanted
        = chained ? splitNames(declared->keyFields()) : QStringList{ resultField };
    SqlBuilder sql;
    sql << "SELECT ";
    for (int i = 0; i < wanted.size(); ++i) {
        const int column = s.columnIndex(wanted[i]);
        if (column < 0)
            throw EDatabaseError(
                QStringLiteral("%1: Field '%2' not found").arg(objectName(), wanted[i]));
        sql << (i ? ", " : "") << s.columns[size_t(column)].quoted;
    }
    sql << " FROM " << quoteIdentifier(tableName_) << " WHERE ";
    for (int i = 0; i < keys.size(); ++i) {
        const int column = s.columnIndex(keys[i]);
        if (column < 0)
            throw EDatabaseError(
                QStringLiteral("%1: Field '%2' not found").arg(objectName(), keys[i]));
        if (i)
            sql << " AND ";
        appendEquals(sql, s.columns[size_t(column)].quoted, keyValues[size_t(i)]);
    }
    sql << " LIMIT 1";
    RowStore row(int(wanted.size()));
    {
        SqliteConnection& connection = db.connection();
        StatementScope scope(connection.statement(sql.sql()));
        sql.bindTo(scope.get());
        const int rc = sqlite3_step(scope.get());
        // No matching record: the lookup yields null rather than an error.
        if (rc == SQLITE_DONE)
            return SqlValue::null();
        if (rc != SQLITE_ROW)
            connection.fail(tableName_);
        row.appendFromStatement(scope.get());
    }
    if (!chained)
        return SqlValue::ofCell(row.cell(0, 0));
    Table* next = qobject_cast<Table*>(declared->lookupDataSet());
    if (!next)
        throw EDatabaseError(QStringLiteral("%1: Lookup field '%2' has no lookup table")
                                 .arg(objectName(), resultField));
    std::vector<SqlValue> nextKeys;
    for (int i = 0; i < wanted.size(); ++i)
        nextKeys.push_back(SqlValue::ofCell(row.cell(0, i)));
    return next->independentLookup(
        declared->lookupKeyFields(), nextKeys, declared->lookupResultField());
}

// Returns the largest stored value of one column over the whole table, with no range or master
// restriction applied. The result is null when the table is empty or the column holds only nulls.
SqlValue Table::largestStored(const QString& fieldName)
{
    TableDatabase& db = requireDatabase();
    const TableSchema& s = db.schema(tableName_);
    const int column = s.columnIndex(fieldName);
    if (column < 0)
        throw EDatabaseError(
            QStringLiteral("%1: Field '%2' not found").arg(objectName(), fieldName));
    SqlBuilder sql;
    sql << "SELECT max(" << s.columns[size_t(column)].quoted << ") FROM "
        << quoteIdentifier(tableName_);
    RowStore row(1);
    SqliteConnection& connection = db.connection();
    StatementScope scope(connection.statement(sql.sql()));
    if (sqlite3_step(scope.get()) != SQLITE_ROW)
        connection.fail(tableName_);
    row.appendFromStatement(scope.get());
    return SqlValue::ofCell(row.cell(0, 0));
}

// Describes the current record for messages: the table name, then each data field of index number
// 0 with its value, as in "table T, record Id 42". Gives only the table name when no database is
// open, there is no such index, or none of its fields is a data field.
QString Table::recordPlace() const
{
    const QString table = QStringLiteral("table ") + tableName_;
    const IndexDef* primary = openDatabase_ ? schema().indexByNumber(0) : nullptr;
    if (!primary)
        return table;
    QStringList key;
    for (const QString& name : primary->fieldNames) {
        if (const Field* field = findField(name); field && field->fieldKind() == FieldKind::Data)
            key << name + u' ' + field->asString();
    }
    return key.isEmpty() ? table
                         : table + QStringLiteral(", record ") + key.join(QStringLiteral(", "));
}

CellView Table::fieldCell(const Field& field) const
{
    // Not "active()": the record filter already reads fields while the table opens.
    if (!openDatabase_)
        return {};
    if (field.fieldKind() == FieldKind::Lookup) {
        std::vector<SqlValue> keys;
        for (const QString& name : splitNames(field.keyFields()))
            keys.push_back(SqlValue::ofCell(fieldByName(name)->cell()));
        // One cache slot per field index.
        LookupCache& cache = lookupCache_[size_t(field.index())];
        const quint64 generation = openDatabase_->writeGeneration();
        // A cache hit needs no write since the last fill (same generation) and exactly the same
        // key values as last time.
        const bool cached = cache.generation == generation && cache.keys.size() == keys.size()
            && std::equal(keys.begin(), keys.end(), cache.keys.begin(), sameValue);
        if (!cached) {
            Table* target = qobject_cast<Table*>(field.lookupDataSet());
            if (!target)
                throw EDatabaseError(QStringLiteral("%1: Lookup field '%2' has no lookup table")
                                         .arg(objectName(), field.fieldName()));
            SqlValue result = target->independentLookup(
                field.lookupKeyFields(), keys, field.lookupResultField());
            // A sized string lookup field keeps at most size() characters, counted after UTF-8
            // decoding: size 3 turns "abcdef" into "abc".
            if (field.dataType() == FieldType::String && field.size() > 0
                && result.kind == StorageKind::Text) {
                const QString text = QString::fromUtf8(result.bytes);
                if (text.size() > field.size())
                    result.bytes = text.left(field.size()).toUtf8();
            }
            cache.generation = generation;
            cache.keys = std::move(keys);
            cache.result = std::move(result);
        }
        return cache.result.view();
    }
    if (field.fieldKind() == FieldKind::Calculated)
        return calculatedCell(field);
    if (field.column < 0)
        return {};
    const int slot = slotOfColumn_[size_t(field.column)];
    // While a search tests a candidate row, fields read that row whatever the state.
    if (candidateStore_)
        return candidateStore_->cell(candidateRow_, slot);
    switch (state()) {
    case DataSetState::Edit:
    case DataSetState::Insert:
        return editRow_.cell(0, slot);
    // In SetKey state, key fields show the bound being edited: null until assigned. Fields outside
    // the key read as null.
    case DataSetState::SetKey: {
        const auto at = std::find(order_.begin(), order_.end(), field.column);
        if (at == order_.end())
            return {};
        const size_t position = size_t(at - order_.begin());
        return keyAssigned_[keyTarget_][position] ? keyBuffer_[keyTarget_][position].view()
                                                  : CellView{};
    }
    default:
        return current_ >= 0 ? window_.cell(current_, slot) : CellView{};
    }
}

// Runs onCalcFields at most once per record. Values are recomputed when the record's rowid or
// store changes, or after calculatedValid_ was cleared. While the handler runs, setFieldValue
// writes calculated fields into calculatedValues_.
CellView Table::calculatedCell(const Field& field) const
{
    // Calculated values belong to one record: the one the fields read now.
    const RowStore* store = candidateStore_;
    int row = candidateRow_;
    if (!store) {
        const bool editing = state() == DataSetState::Edit || state() == DataSetState::Insert;
        store = editing ? &editRow_ : &window_;
        row = editing ? 0 : current_;
    }
    if (row < 0)
        return {};
    const std::int64_t rowid = store->cell(row, 0).integer;
    if (!calculatedValid_ || calculatedRowid_ != rowid || calculatedStore_ != store) {
        calculatedValues_.assign(size_t(fieldCount()), SqlValue::null());
        calculatedValid_ = true;
        calculatedRowid_ = rowid;
        calculatedStore_ = store;
        if (onCalcFields_) {
            calculating_ = true;
            try {
                onCalcFields_(const_cast<Table&>(*this));
            } catch (...) {
                // On an exception the cache stays invalid, so the next read calls the handler
                // again.
                calculating_ = false;
                calculatedValid_ = false;
                throw;
            }
            calculating_ = false;
        }
    }
    return calculatedValues_[size_t(field.index())].view();
}

// Calculated fields accept values only while onCalcFields runs. Data fields go to the edit buffer
// in Edit or Insert state, where the slot is marked assigned, or to the key buffer in SetKey
// state. Any other state or field kind throws.
void Table::setFieldValue(Field& field, const SqlValue& value)
{
    if (field.fieldKind() == FieldKind::Calculated && calculating_) {
        calculatedValues_[size_t(field.index())] = value;
        return;
    }
    checkActive();
    // Any change may alter calculated values, so they are recomputed on the next read.
    calculatedValid_ = false;
    if (field.fieldKind() != FieldKind::Data || field.column < 0)
        throw EDatabaseError(QStringLiteral("%1: Field '%2' cannot be modified")
                                 .arg(objectName(), field.fieldName()));
    const int slot = slotOfColumn_[size_t(field.column)];
    switch (state()) {
    case DataSetState::Edit:
    case DataSetState::Insert:
        if (field.readOnly())
            throw EDatabaseError(QStringLiteral("%1: Field '%2' cannot be modified")
                                     .arg(objectName(), field.fieldName()));
        editRow_.set(0, slot, value.view());
        assigned_[size_t(slot)] = true;
        notify(DataEvent::RecordChanged, &field);
        break;
    case DataSetState::SetKey: {
        const auto at = std::find(order_.begin(), order_.end(), field.column);
        if (at == order_.end())
            return; // only key fields take part in a range
        const size_t position = size_t(at - order_.begin());
        keyBuffer_[keyTarget_][position] = value;
        keyAssigned_[keyTarget_][position] = true;
        // An explicit value replaces a Lowest or Highest bound set earlier on this field.
        keyOpen_[keyTarget_][position] = 0;
        break;
    }
    default:
        throw EDatabaseError(
            QStringLiteral("%1: Dataset not in edit or insert mode").arg(objectName()));
    }
}
