/*
 * Moves SQLite values between statements and memory in three forms: CellView borrows bytes,
 * SqlValue owns them, and RowStore keeps whole result rows compactly. Rows enter a RowStore from a
 * stepped statement or from another store, and are read back as CellViews that point into its
 * arena. Values go back to SQLite through bindValue, which SqlBuilder::bindTo applies to its
 * collected parameters in order. A CellView from RowStore::cell or SqlValue::view points into its
 * owner's buffer, so it holds only until that owner is changed or cleared.
 */
#include "platform/table/sql_value.h"

#include "platform/core/checked_int.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>
#include <string>

QString CellView::text() const
{
    switch (kind) {
    case StorageKind::Integer:
        return QString::number(integer);
    case StorageKind::Real:
        // Up to 15 significant digits, so 0.1 prints as 0.1 rather than its full binary expansion.
        return QString::number(real, 'g', 15);
    case StorageKind::Text:
    case StorageKind::Blob:
        // Blob bytes are read as UTF-8 text too.
        return QString::fromUtf8(bytes, length);
    default:
        return QString();
    }
}

bool CellView::toReal(double* out) const
{
    switch (kind) {
    case StorageKind::Integer:
        *out = double(integer);
        return true;
    case StorageKind::Real:
        *out = real;
        return true;
    // Surrounding whitespace is dropped, so " 12.5 " gives 12.5; empty or non-numeric text gives
    // false.
    case StorageKind::Text: {
        bool ok = false;
        *out = QByteArray::fromRawData(bytes, length).trimmed().toDouble(&ok);
        return ok;
    }
    default:
        return false;
    }
}

bool CellView::toInteger(std::int64_t* out) const
{
    switch (kind) {
    case StorageKind::Integer:
        *out = integer;
        return true;
    // A real 3.9 gives 3 and -3.9 gives -3.
    case StorageKind::Real:
        // Toward zero, as a conversion to an integer cuts; a value beyond 64 bits is no integer.
        if (const auto whole = wholeToInt64(std::trunc(real))) {
            *out = *whole;
            return true;
        }
        return false;
    // The text must hold a whole number: "42" gives 42, while "4.2" gives false.
    case StorageKind::Text: {
        bool ok = false;
        *out = QByteArray::fromRawData(bytes, length).trimmed().toLongLong(&ok);
        return ok;
    }
    default:
        return false;
    }
}

// Integer and real are copied whatever the kind. Bytes are copied only for text and blob, so the
// SqlValue stays valid after its source store changes.
SqlValue SqlValue::ofCell(const CellView& cell)
{
    SqlValue value;
    value.kind = cell.kind;
    value.integer = cell.integer;
    value.real = cell.real;
    if (cell.kind == StorageKind::Text || cell.kind == StorageKind::Blob)
        value.bytes = QByteArray(cell.bytes, cell.length);
    return value;
}

// For a null or numeric value the bytes are empty and the length is 0.
CellView SqlValue::view() const
{
    CellView cell;
    cell.kind = kind;
    cell.integer = integer;
    cell.real = real;
    cell.bytes = bytes.constData();
    cell.length = int(bytes.size());
    return cell;
}

void bindValue(sqlite3_stmt* statement, int index, const CellView& value)
{
    switch (value.kind) {
    case StorageKind::Null:
        sqlite3_bind_null(statement, index);
        break;
    case StorageKind::Integer:
        sqlite3_bind_int64(statement, index, value.integer);
        break;
    case StorageKind::Real:
        sqlite3_bind_double(statement, index, value.real);
        break;
    case StorageKind::Text:
        // SQLITE_TRANSIENT makes SQLite copy the bytes at binding, so the view may point into a
        // temporary SqlValue.
        sqlite3_bind_text(statement, index, value.bytes, value.length, SQLITE_TRANSIENT);
        break;
    case StorageKind::Blob:
        sqlite3_bind_blob(statement, index, value.bytes, value.length, SQLITE_TRANSIENT);
        break;
    }
}

void RowStore::reset(int columns)
{
    columns_ = columns;
    clear();
}

void RowStore::clear()
{
    rows_ = 0;
    cells_.clear();
    arena_.clear();
}

// Text and blob bytes are appended to the arena and recorded by offset and length, not by pointer,
// so the cell stays correct when the arena reallocates. Bytes that a cell held before stay in the
// arena until clear.
void RowStore::store(Cell& target, const CellView& value)
{
    target.kind = value.kind;
    if (value.kind == StorageKind::Text || value.kind == StorageKind::Blob) {
        target.span.offset = std::uint32_t(arena_.size());
        target.span.length = std::uint32_t(value.length);
        arena_.insert(arena_.end(), value.bytes, value.bytes + value.length);
    } else if (value.kind == StorageKind::Real) {
        target.real = value.real;
    } else {
        target.integer = value.integer;
    }
}

void RowStore::appendFromStatement(sqlite3_stmt* statement)
{
    // All columns_ cells of the row are added at once and then filled in place; the statement must
    // yield at least columns_ columns.
    const size_t base = cells_.size();
    cells_.resize(base + size_t(columns_));
    for (int c = 0; c < columns_; ++c) {
        Cell& target = cells_[base + size_t(c)];
        const int type = sqlite3_column_type(statement, c);
        switch (type) {
        case SQLITE_INTEGER:
            target.kind = StorageKind::Integer;
            target.integer = sqlite3_column_int64(statement, c);
            break;
        case SQLITE_FLOAT:
            target.kind = StorageKind::Real;
            target.real = sqlite3_column_double(statement, c);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const bool isText = type == SQLITE_TEXT;
            // The pointer is taken before sqlite3_column_bytes, so the length is that of the text
            // or blob form just produced.
            const char* data = isText
                ? reinterpret_cast<const char*>(sqlite3_column_text(statement, c))
                : static_cast<const char*>(sqlite3_column_blob(statement, c));
            const int length = sqlite3_column_bytes(statement, c);
            target.kind = isText ? StorageKind::Text : StorageKind::Blob;
            target.span.offset = std::uint32_t(arena_.size());
            target.span.length = std::uint32_t(length);
            arena_.insert(arena_.end(), data, data + length);
            break;
        }
        default:
            // Null, and any other type, becomes a null cell.
            target.kind = StorageKind::Null;
            target.integer = 0;
        }
    }
    ++rows_;
}

// Reads columns_ cells of the source's row, so both stores need the same column count.
void RowStore::appendRow(const RowStore& source, int row)
{
    const size_t base = cells_.size();
    cells_.resize(base + size_t(columns_));
    for (int c = 0; c < columns_; ++c)
        store(cells_[base + size_t(c)], source.cell(row, c));
    ++rows_;
}

void RowStore::appendNullRow()
{
    Cell empty;
    empty.kind = StorageKind::Null;
    empty.integer = 0;
    // All columns_ null cells are inserted in one call.
    cells_.insert(cells_.end(), size_t(columns_), empty);
    ++rows_;
}

void RowStore::set(int row, int column, const CellView& value)
{
    // Cells are stored row by row: row 2 of a 4-column store starts at index 8. No bounds are
    // checked.
    store(cells_[size_t(row) * size_t(columns_) + size_t(column)], value);
}

// Only the member that matches the kind is filled; the others keep CellView's zero defaults.
CellView RowStore::cell(int row, int column) const
{
    const Cell& source = cells_[size_t(row) * size_t(columns_) + size_t(column)];
    CellView view;
    view.kind = source.kind;
    switch (source.kind) {
    case StorageKind::Integer:
        view.integer = source.integer;
        break;
    case StorageKind::Real:
        view.real = source.real;
        break;
    case StorageKind::Text:
    case StorageKind::Blob:
        view.bytes = arena_.data() + source.span.offset;
        view.length = int(source.span.length);
        break;
    default:
        break;
    }
    return view;
}

// Exchanges the buffers without copying, so each cell's offsets keep pointing into its own arena.
void RowStore::swap(RowStore& other) noexcept
{
    std::swap(columns_, other.columns_);
    std::swap(rows_, other.rows_);
    cells_.swap(other.cells_);
    arena_.swap(other.arena_);
}

// Parameter numbers follow the order of the bind calls, which is the order of the '?' marks in
// sql_.
int SqlBuilder::bindTo(sqlite3_stmt* statement, int first) const
{
    for (const SqlValue& value : values_)
        bindValue(statement, first++, value.view());
    return first;
}
