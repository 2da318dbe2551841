/*
 * Edits a table's records in SQLite. edit and insert fill editRow_, a one-row store shaped like
 * the window, with assigned_ marking the slots set since; post writes them with an INSERT or
 * UPDATE, and deleteRecord removes the current record. Updates and deletes match the record by
 * rowid and by every column value read, so a change made meanwhile touches no row and raises an
 * error saying whether it was changed or deleted. Each write runs in the caller's transaction or
 * one of its own, and the cursor then moves to the written record or, after a delete, the one that
 * followed it.
 */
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
    // Only a transaction started here is committed or rolled back here. A failed rollback is
    // ignored, so the write's own failure is what propagates.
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
    // The write count rises only after success, inside a caller's transaction as well.
    db.noteWrite();
}

} // namespace

bool Table::canModify() const
{
    return active() && !readOnly_;
}

void Table::checkModifiable() const
{
    if (!canModify())
        throw EDatabaseError(
            QStringLiteral("%1: Cannot modify a read-only dataset").arg(objectName()));
}

// Already editing or inserting does nothing; with no current record, edit starts an insert.
void Table::edit()
{
    checkActive();
    if (state() == DataSetState::Edit || state() == DataSetState::Insert)
        return;
    checkModifiable();
    checkBrowseMode();
    if (current_ < 0) {
        insert();
        return;
    }
    edit(recordAsRead());
}

// Copies the current row and lists, for each selected column, its schema index, or -1 for a column
// the narrow read left as NULL, which the conflict check then skips. Empty when inactive or
// without a current record.
TableRecordAsRead Table::recordAsRead() const
{
    TableRecordAsRead asRead;
    if (!active() || current_ < 0)
        return asRead;
    asRead.row_.reset(window_.columns());
    asRead.row_.appendRow(window_, current_);
    for (int column : selected_)
        asRead.columns_.push_back(
            narrowColumns_.empty() || narrowColumns_[size_t(column)] ? column : -1);
    return asRead;
}

// The record as read must have the current record's rowid and the same selected columns; -1
// entries match any column.
void Table::checkCurrentIs(const TableRecordAsRead& asRead) const
{
    bool same = asRead.valid() && current_ >= 0
        && window_.cell(current_, 0).integer == asRead.rowid()
        && asRead.columns_.size() == selected_.size();
    for (size_t i = 0; same && i < selected_.size(); ++i)
        same = asRead.columns_[i] < 0 || asRead.columns_[i] == selected_[i];
    if (!same)
        throw EDatabaseError(
            QStringLiteral("%1: The record as read is not the current record").arg(objectName()));
}

void Table::edit(const TableRecordAsRead& asRead)
{
    checkActive();
    checkModifiable();
    checkBrowseMode();
    checkCurrentIs(asRead);
    editBase_ = asRead;
    editRow_.clear();
    editRow_.appendRow(asRead.row_, 0);
    // Nothing counts as assigned yet; post updates only slots set from here on.
    assigned_.assign(size_t(editRow_.columns()), false);
    setState(DataSetState::Edit);
}

// Builds the conflict check: rowid plus each read column compared with IS to its value as read.
// Cell i + 1 is used because slot 0 holds the rowid.
void Table::appendAsRead(SqlBuilder& sql, const TableRecordAsRead& asRead) const
{
    sql << " WHERE rowid = ";
    sql.bind(SqlValue::ofInteger(asRead.rowid()));
    // IS holds for two nulls; the explicit collation keeps a column's own (NOCASE, say) from
    // taking a change of letter case for no change.
    for (size_t i = 0; i < asRead.columns_.size(); ++i) {
        if (asRead.columns_[i] < 0)
            continue;
        sql << " AND " << schema().columns[size_t(asRead.columns_[i])].quoted << " IS ";
        sql.bind(SqlValue::ofCell(asRead.row_.cell(0, int(i) + 1)));
        sql << " COLLATE BINARY";
    }
}

// Always throws; reading the row again tells a change from a delete.
void Table::refuseChangedRecord(std::int64_t rowid)
{
    RowStore row(window_.columns());
    const bool exists = readRow(rowid, row);
    throw EDatabaseError(
        QStringLiteral("The record was %1 by another user or program since it was read [%2]")
            .arg(exists ? QStringLiteral("changed") : QStringLiteral("deleted"), tableName_));
}

void Table::insert()
{
    checkActive();
    checkModifiable();
    checkBrowseMode();
    editRow_.clear();
    editRow_.appendNullRow();
    assigned_.assign(size_t(editRow_.columns()), false);
    // A new detail record belongs to the master's current record.
    DataSet* master = masterSource() ? masterSource()->dataSet() : nullptr;
    const QStringList names = splitNames(masterFields_);
    if (master && master->active() && !master->isEmpty())
        for (int i = 0; i < names.size() && size_t(i) < order_.size(); ++i) {
            // The i-th master field fills the slot of the i-th order column, and copying stops at
            // whichever list is shorter.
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
    // Leaving SetKey changes no record, so only leaving an edit is announced.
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
    // For an update, the edited record's rowid; an insert replaces it with the new rowid.
    std::int64_t rowid = editRow_.cell(0, 0).integer;
    inTransaction(db, [&] {
        SqlBuilder sql;
        bool anyColumn = false;
        if (inserting) {
            QByteArray columns;
            SqlBuilder values;
            const TableSchema& s = schema();
            for (size_t c = 0; c < s.columns.size(); ++c) {
                // slot is -1 for a schema column outside the select list.
                const int slot = slotOfColumn_[c];
                const QByteArray name = s.columns[c].quoted;
                SqlValue value;
                bool given = slot >= 0 && assigned_[size_t(slot)];
                if (given)
                    value = SqlValue::ofCell(editRow_.cell(0, slot));
                // An auto-increment column left unset, null or 0 gets max + 1, read inside the
                // same write transaction: with 41 the largest in use the record gets 42, and an
                // empty table gives 1.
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
                // Columns not given are left out, so SQLite applies their defaults.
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
                // With no column given, the record takes every default.
                sql << "INSERT INTO " << table << " DEFAULT VALUES";
                anyColumn = true;
            }
        } else {
            sql << "UPDATE " << table << " SET ";
            for (size_t c = 0; c < selected_.size(); ++c) {
                // Slot 0 is the rowid, so selected column c sits in slot c + 1.
                const int slot = int(c) + 1;
                if (!assigned_[size_t(slot)])
                    continue;
                sql << (anyColumn ? ", " : "") << schema().columns[size_t(selected_[c])].quoted
                    << " = ";
                sql.bind(SqlValue::ofCell(editRow_.cell(0, slot)));
                anyColumn = true;
            }
            appendAsRead(sql, editBase_);
        }
        // An update with no assigned column sends nothing.
        if (anyColumn) {
            StatementScope write(connection.statement(sql.sql()));
            sql.bindTo(write.get());
            if (sqlite3_step(write.get()) != SQLITE_DONE)
                connection.fail(tableName_);
            // An update that matched no row means the record changed or vanished since it was
            // read.
            if (inserting)
                rowid = sqlite3_last_insert_rowid(connection.handle());
            else if (sqlite3_changes(connection.handle()) == 0)
                refuseChangedRecord(rowid);
        }
    });
    setState(DataSetState::Browse);
    // Reads the written record back through the range, so the cursor lands on it, or on the next
    // record if it lies outside the range.
    positionOnRowid(rowid);
    notify(DataEvent::DataSetChanged);
}

void Table::deleteRecord()
{
    checkActive();
    // Deleting an unposted new record discards it.
    if (state() == DataSetState::Insert) {
        cancel();
        return;
    }
    // A pending edit is dropped unposted.
    if (state() != DataSetState::Browse)
        setState(DataSetState::Browse);
    deleteRecord(recordAsRead());
}

void Table::deleteRecord(const TableRecordAsRead& asRead)
{
    checkActive();
    checkModifiable();
    if (state() != DataSetState::Browse)
        setState(DataSetState::Browse);
    if (current_ < 0)
        throw EDatabaseError(QStringLiteral("%1: Cannot perform this operation on an empty dataset")
                                 .arg(objectName()));
    checkCurrentIs(asRead);
    // Saved before the delete so the cursor can move to the record after it, or to the last record
    // when none follows.
    const std::vector<SqlValue> key = rowKey(window_, current_);
    TableDatabase& db = *openDatabase_;
    SqliteConnection& connection = db.connection();
    inTransaction(db, [&] {
        SqlBuilder sql;
        sql << "DELETE FROM " << quoteIdentifier(tableName_);
        appendAsRead(sql, asRead);
        StatementScope remove(connection.statement(sql.sql()));
        sql.bindTo(remove.get());
        if (sqlite3_step(remove.get()) != SQLITE_DONE)
            connection.fail(tableName_);
        if (sqlite3_changes(connection.handle()) == 0)
            refuseChangedRecord(asRead.rowid());
    });
    if (!searchForward(&key, Seek::Greater, nullptr, {}, kFirstBatch))
        positionLast();
    notify(DataEvent::DataSetChanged);
}
