#include "platform/table/database_error.h"
#include "platform/table/sqlite_statement.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "platform/table/table_internal.h"

#include <algorithm>
#include <sqlite3.h>

using namespace table_internal;

namespace {

// Runs a write in the caller's transaction, or in one of its own that a failure rolls back.
template <typename Write> void inTransaction(TableDatabase& db, Write write)
{
    const bool own = !db.inTransaction();
    if (own)
        db.startTransaction();
    try {
        write();
        if (own)
            db.commit();
    } catch (...) {
        if (own) {
            try {
                db.rollback();
            } catch (...) {
            }
        }
        throw;
    }
    db.noteWrite();
}

} // namespace

bool Table::canModify() const
{
    return active() && !readOnly_;
}

void Table::edit()
{
    checkActive();
    if (state() == DataSetState::Edit || state() == DataSetState::Insert)
        return;
    if (!canModify())
        throw EDatabaseError(
            QStringLiteral("%1: Cannot modify a read-only dataset").arg(objectName()));
    checkBrowseMode();
    if (current_ < 0) {
        insert();
        return;
    }
    editRow_.clear();
    editRow_.appendRow(window_, current_);
    assigned_.assign(size_t(editRow_.columns()), false);
    setState(DataSetState::Edit);
}

void Table::insert()
{
    checkActive();
    if (!canModify())
        throw EDatabaseError(
            QStringLiteral("%1: Cannot modify a read-only dataset").arg(objectName()));
    checkBrowseMode();
    editRow_.clear();
    editRow_.appendNullRow();
    assigned_.assign(size_t(editRow_.columns()), false);
    // A new detail record belongs to the master's current record.
    DataSet* master = masterSource() ? masterSource()->dataSet() : nullptr;
    const QStringList names = splitNames(masterFields_);
    if (master && master->active() && !master->isEmpty())
        for (int i = 0; i < names.size() && size_t(i) < order_.size(); ++i) {
            const int slot = slotOfColumn_[size_t(order_[size_t(i)])];
            editRow_.set(0, slot, master->fieldByName(names[i])->cell());
            assigned_[size_t(slot)] = true;
        }
    calculatedValid_ = false;
    setState(DataSetState::Insert);
    notify(DataEvent::DataSetChanged);
}

void Table::append()
{
    insert();
}

void Table::cancel()
{
    if (state() == DataSetState::Browse || state() == DataSetState::Inactive)
        return;
    const bool wasEditing = state() != DataSetState::SetKey;
    setState(DataSetState::Browse);
    if (wasEditing)
        notify(DataEvent::DataSetChanged);
}

void Table::post()
{
    checkActive();
    if (state() != DataSetState::Edit && state() != DataSetState::Insert)
        throw EDatabaseError(
            QStringLiteral("%1: Dataset not in edit or insert mode").arg(objectName()));
    if (beforePost_)
        beforePost_(*this);
    TableDatabase& db = *openDatabase_;
    SqliteConnection& connection = db.connection();
    const bool inserting = state() == DataSetState::Insert;
    const QByteArray table = quoteIdentifier(tableName_);
    std::int64_t rowid = editRow_.cell(0, 0).integer;
    inTransaction(db, [&] {
        SqlBuilder sql;
        bool anyColumn = false;
        if (inserting) {
            QByteArray columns;
            SqlBuilder values;
            const TableSchema& s = schema();
            for (size_t c = 0; c < s.columns.size(); ++c) {
                const int slot = slotOfColumn_[c];
                const QByteArray name = s.columns[c].quoted;
                SqlValue value;
                bool given = slot >= 0 && assigned_[size_t(slot)];
                if (given)
                    value = SqlValue::ofCell(editRow_.cell(0, slot));
                if (s.columns[c].type == FieldType::AutoInc
                    && (!given || value.isNull()
                        || (value.kind == StorageKind::Integer && value.integer == 0))) {
                    // Auto-increment: the next number after the largest in use.
                    StatementScope next(connection.statement(
                        "SELECT ifnull(max(" + name + "), 0) + 1 FROM " + table));
                    if (sqlite3_step(next.get()) != SQLITE_ROW)
                        connection.fail(tableName_);
                    value = SqlValue::ofInteger(sqlite3_column_int64(next.get(), 0));
                    given = true;
                }
                if (!given)
                    continue;
                columns += (anyColumn ? ", " : "") + name;
                if (anyColumn)
                    values << ", ";
                values.bind(value);
                anyColumn = true;
            }
            if (anyColumn) {
                sql << "INSERT INTO " << table << " (" << columns << ") VALUES (";
                sql.append(values);
                sql << ")";
            } else {
                sql << "INSERT INTO " << table << " DEFAULT VALUES";
                anyColumn = true;
            }
        } else {
            sql << "UPDATE " << table << " SET ";
            for (size_t c = 0; c < selected_.size(); ++c) {
                const int slot = int(c) + 1;
                if (!assigned_[size_t(slot)])
                    continue;
                sql << (anyColumn ? ", " : "") << schema().columns[size_t(selected_[c])].quoted
                    << " = ";
                sql.bind(SqlValue::ofCell(editRow_.cell(0, slot)));
                anyColumn = true;
            }
            sql << " WHERE rowid = ";
            sql.bind(SqlValue::ofInteger(rowid));
        }
        if (anyColumn) {
            StatementScope write(connection.statement(sql.sql()));
            sql.bindTo(write.get());
            if (sqlite3_step(write.get()) != SQLITE_DONE)
                connection.fail(tableName_);
            if (inserting)
                rowid = sqlite3_last_insert_rowid(connection.handle());
        }
    });
    setState(DataSetState::Browse);
    positionOnRowid(rowid);
    notify(DataEvent::DataSetChanged);
}

void Table::deleteRecord()
{
    checkActive();
    if (state() == DataSetState::Insert) {
        cancel();
        return;
    }
    if (!canModify())
        throw EDatabaseError(
            QStringLiteral("%1: Cannot modify a read-only dataset").arg(objectName()));
    if (state() != DataSetState::Browse)
        setState(DataSetState::Browse);
    if (current_ < 0)
        throw EDatabaseError(QStringLiteral("%1: Cannot perform this operation on an empty dataset")
                                 .arg(objectName()));
    const std::vector<SqlValue> key = rowKey(window_, current_);
    TableDatabase& db = *openDatabase_;
    SqliteConnection& connection = db.connection();
    inTransaction(db, [&] {
        StatementScope remove(connection.statement(
            "DELETE FROM " + quoteIdentifier(tableName_) + " WHERE rowid = ?"));
        sqlite3_bind_int64(remove.get(), 1, key.back().integer);
        if (sqlite3_step(remove.get()) != SQLITE_DONE)
            connection.fail(tableName_);
    });
    if (!searchForward(&key, Seek::Greater, nullptr, {}, kFirstBatch))
        positionLast();
    notify(DataEvent::DataSetChanged);
}
