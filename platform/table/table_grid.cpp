/*
 * Maps the cursor's position to a fraction of the first key column's value range and back, so a
 * grid can place its scroll bar, and walks a run of records for a grid without moving the real
 * cursor. moveToRatio and positionRatio both get the key's lowest and highest values from
 * firstKeyBounds. firstKeyBounds runs two aggregate queries under the cursor's current
 * restrictions, and the two methods convert the results with keyScale. visitRecords saves the
 * window, position and flags, steps through the records, and puts everything back on any exit,
 * including an exception.
 */
#include "platform/table/sqlite_statement.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"

#include <algorithm>
#include <cmath>
#include <sqlite3.h>

namespace {

// Where a first key value lies on a numeric scale: numbers as they are, text by its first four
// bytes. Grids use it to place a scroll bar without counting records.
double keyScale(const CellView& cell)
{
    // Text and blobs are read as a big-endian four-byte number, with short values padded with
    // zeros: "AB" gives 65·256³ + 66·256² = 1,094,844,416.
    if (cell.kind == StorageKind::Text || cell.kind == StorageKind::Blob) {
        double value = 0;
        for (int i = 0; i < 4; ++i)
            value = value * 256 + (i < cell.length ? (unsigned char)cell.bytes[i] : 0);
        return value;
    }
    double value = 0;
    cell.toReal(&value);
    return value;
}

// Reverses keyScale. Any kind but Text comes back as a real. Text is rebuilt as four bytes, last
// byte first, and trailing zero bytes are dropped, so 1,094,844,416 gives "AB" again.
SqlValue keyAtScale(double scale, StorageKind kind)
{
    if (kind != StorageKind::Text)
        return SqlValue::ofReal(scale);
    QByteArray text(4, '\0');
    for (int i = 3; i >= 0; --i) {
        text[i] = char(int(std::fmod(scale, 256)));
        scale = std::floor(scale / 256);
    }
    while (text.endsWith('\0'))
        text.chop(1);
    return SqlValue::ofText(text);
}

} // namespace

// Runs one SELECT of the given expressions over the rows the cursor's restrictions admit and
// appends its single result row to out. An aggregate query yields a row even over no records, so
// any other step result goes to the connection's fail.
void Table::aggregate(const QByteArray& expressions, RowStore& out)
{
    SqlBuilder sql;
    sql << "SELECT " << expressions << " FROM " << quoteIdentifier(tableName_);
    if (!restrictions_.isEmpty()) {
        sql << " WHERE ";
        sql.append(restrictions_);
    }
    SqliteConnection& connection = openDatabase_->connection();
    StatementScope scope(connection.statement(sql.sql()));
    sql.bindTo(scope.get());
    if (sqlite3_step(scope.get()) != SQLITE_ROW)
        connection.fail(tableName_);
    out.appendFromStatement(scope.get());
}

// Fills bounds with one row holding the least and greatest value of the first key column. Returns
// false when no index order is set, when the master is empty, or when either value is null (no
// records, or only nulls in that column).
bool Table::firstKeyBounds(RowStore& bounds)
{
    if (order_.empty() || masterEmpty_)
        return false;
    const QByteArray name = schema().columns[size_t(order_[0])].quoted;
    // Asked apart: SQLite reads a lone min() or max() from one end of the index, but min() and
    // max() in one query make it scan every row.
    RowStore low(1), high(1);
    aggregate("min(" + name + ")", low);
    aggregate("max(" + name + ")", high);
    bounds.reset(2);
    bounds.appendNullRow();
    bounds.set(0, 0, low.cell(0, 0));
    bounds.set(0, 1, high.cell(0, 0));
    return !bounds.cell(0, 0).isNull() && !bounds.cell(0, 1).isNull();
}

// Interpolates linearly between the bounds: with bounds 100 and 300, ratio 0.25 seeks key 150
// through positionNear. Ratios at the ends, and tables without usable bounds, go straight to the
// last or first record.
void Table::moveToRatio(double ratio)
{
    checkActive();
    checkBrowseMode();
    ratio = std::clamp(ratio, 0.0, 1.0);
    RowStore bounds;
    if (ratio >= 1) {
        positionLast();
    } else if (ratio <= 0 || !firstKeyBounds(bounds)) {
        positionFirst();
    } else {
        const double low = keyScale(bounds.cell(0, 0)), high = keyScale(bounds.cell(0, 1));
        positionNear({ keyAtScale(low + (high - low) * ratio, bounds.cell(0, 0).kind) });
    }
    afterScroll();
}

// Returns where the current record's first key lies between the bounds: key 250 with bounds 100
// and 300 gives 0.75. The result is 0 when there is no current record, no bounds, or equal bounds,
// which avoids dividing by zero.
double Table::positionRatio()
{
    checkActive();
    RowStore bounds;
    if (current_ < 0 || !firstKeyBounds(bounds))
        return 0;
    const double low = keyScale(bounds.cell(0, 0)), high = keyScale(bounds.cell(0, 1));
    if (high <= low)
        return 0;
    const double here = keyScale(window_.cell(current_, slotOfColumn_[size_t(order_[0])]));
    return std::clamp((here - low) / (high - low), 0.0, 1.0);
}

// Calls visit with 0, 1, 2… for up to count records, starting offset records away from the current
// one, and returns how many it visited. A negative offset that reaches the first record starts
// there. A positive offset that runs past the end visits nothing.
int Table::visitRecords(int offset, int count, const std::function<void(int row)>& visit)
{
    checkActive();
    if (current_ < 0 || count <= 0)
        return 0;
    // Walk a copy of the cursor; the real one stays where it is.
    RowStore savedWindow = window_;
    const int savedCurrent = current_;
    const bool savedBof = bof_, savedEof = eof_, savedAtStart = windowAtStart_,
               savedAtEnd = windowAtEnd_;
    const int savedBatch = batch_;
    // The destructor restores the cursor even when visit or a step throws. It also marks
    // calculated values stale, since they were last computed for a visited record.
    struct Restore {
        std::function<void()> undo;
        ~Restore() { undo(); }
    } restore{ [&] {
        window_.swap(savedWindow);
        current_ = savedCurrent;
        bof_ = savedBof;
        eof_ = savedEof;
        windowAtStart_ = savedAtStart;
        windowAtEnd_ = savedAtEnd;
        batch_ = savedBatch;
        calculatedValid_ = false;
    } };
    for (; offset < 0; ++offset)
        if (!stepBackward())
            break;
    for (; offset > 0; --offset)
        if (!stepForward())
            return 0;
    int visited = 0;
    const std::int64_t editedRowid
        = state() == DataSetState::Edit ? editRow_.cell(0, 0).integer : std::int64_t(-1);
    do {
        // Each record gets its calculated fields afresh.
        calculatedValid_ = false;
        // The record being edited shows its edit; the others their stored values.
        if (window_.cell(current_, 0).integer == editedRowid)
            visit(visited++);
        else
            readingCandidate(window_, current_, [&] {
                visit(visited++);
                return true;
            });
    } while (visited < count && stepForward());
    return visited;
}
