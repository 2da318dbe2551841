/*
 * Moves a table's cursor over SQLite rows held in a window, a RowStore with a stretch of
 * consecutive rows in key order. In the window, current_ indexes the current record and column 0
 * holds the rowid. fetch reads one batch forward or backward from a key under the range's
 * restrictions, using prepared statements cached by the shape of their WHERE clause. stepForward
 * and stepBackward walk the window and, at its edge, replace it with the next batch while carrying
 * the current row along. Batch sizes grow while the cursor keeps moving one way and start over on
 * each repositioning, while windowAtStart_ and windowAtEnd_ tell whether the window reaches the
 * range's ends and bof_ and eof_ record a move that ran off one. walkReading can read only the
 * columns a run needs and reads the current record again whole afterwards.
 */
#include "platform/table/database_error.h"
#include "platform/table/sqlite_statement.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "platform/table/table_internal.h"

#include <algorithm>
#include <cstdlib>
#include <sqlite3.h>

using namespace table_internal;

// Appends up to limit rows to out and returns how many, reading ascending from the key in from
// under seek, or descending with forward false, or from the range's start or end when from is
// null. The WHERE text, prefixed with the direction letter, keys the statement cache, so each
// shape is prepared once and only its values are bound on each call.
int Table::fetch(RowStore& out, bool forward, const std::vector<SqlValue>* from, Seek seek,
    const SqlBuilder* extra, int limit)
{
    if (masterEmpty_)
        return 0;
    calculatedValid_ = false;
    // Only the part after "SELECT columns FROM table" varies; it names the statement.
    SqlBuilder sql;
    sql << (forward ? "F" : "B");
    bool any = false;
    // Puts WHERE before the first condition and AND before each later one.
    auto conjunction = [&] {
        sql << (any ? " AND " : " WHERE ");
        any = true;
    };
    // The seek from the window's edge comes first: SQLite starts its index search at the first of
    // several bounds, and starting at the range's start would read the whole range again for
    // every batch.
    if (from) {
        conjunction();
        appendSeek(sql, *from, from->size() > order_.size(), seek);
    }
    if (!restrictions_.isEmpty()) {
        conjunction();
        sql.append(restrictions_);
    }
    if (extra && !extra->isEmpty()) {
        conjunction();
        sql.append(*extra);
    }
    // The limit is bound last, so its value goes to the placeholder put after the ordering clause
    // below.
    sql.bind(SqlValue::ofInteger(limit));
    SqliteConnection& connection = openDatabase_->connection();
    const bool narrow = !narrowFrom_.isEmpty();
    // A reference into the cache: preparing into it stores the statement for the next fetch of the
    // same shape. Narrow reads select other columns, so their key gets an N prefix.
    sqlite3_stmt*& statement = statements_[narrow ? "N" + sql.sql() : sql.sql()];
    if (!statement) {
        const QByteArray& shape = sql.sql();
        // mid drops the direction letter in front and the final character, which the limit's bind
        // added.
        statement = connection.statement((narrow ? narrowFrom_ : selectFrom_)
            + shape.mid(1, shape.size() - 2) + (forward ? orderForward_ : orderBackward_) + "?");
    }
    StatementScope scope(statement);
    sql.bindTo(scope.get());
    int count = 0;
    int rc;
    while ((rc = sqlite3_step(scope.get())) == SQLITE_ROW) {
        out.appendFromStatement(scope.get());
        ++count;
    }
    // Any end other than SQLITE_DONE is a read failure, handed to the connection with the table's
    // name.
    if (rc != SQLITE_DONE)
        connection.fail(tableName_);
    return count;
}

// True when no filter handler is set. Otherwise the row is made the candidate record while
// onFilterRecord_ runs, and the handler's accept flag is the answer. The handler takes a non-const
// table, hence the const_cast.
bool Table::accepts(const RowStore& store, int row) const
{
    if (!filtered_ || !onFilterRecord_)
        return true;
    return readingCandidate(store, row, [&] {
        bool accept = true;
        onFilterRecord_(const_cast<Table&>(*this), accept);
        return accept;
    });
}

int Table::nextBatchSize()
{
    // Returns the current size and doubles the next up to kLargestBatch: a batch_ of 8 gives 8,
    // then 16, then 32, until the cap.
    const int size = batch_;
    batch_ = std::min(batch_ * 2, kLargestBatch);
    return size;
}

bool Table::stepForward()
{
    // With no current record (-1) the scan starts at the window's first row.
    int row = current_ + 1;
    for (;;) {
        for (; row < window_.count(); ++row)
            if (accepts(window_, row)) {
                current_ = row;
                return true;
            }
        // At the range's end, or with an empty window, nothing is left; the current record stays
        // as it was.
        if (windowAtEnd_ || window_.count() == 0)
            return false;
        // The next batch starts just after the window's last row. The current row is carried over
        // as row 0, so the current record stays valid when no later row is accepted.
        const std::vector<SqlValue> from = rowKey(window_, window_.count() - 1);
        spare_.clear();
        if (current_ >= 0)
            spare_.appendRow(window_, current_);
        const int asked = nextBatchSize();
        const int got = fetch(spare_, true, &from, Seek::Greater, nullptr, asked);
        window_.swap(spare_);
        windowAtStart_ = false;
        // A short batch means the range ended within it.
        windowAtEnd_ = got < asked;
        // With a carried row the scan resumes at row 1, otherwise at row 0.
        current_ = current_ >= 0 ? 0 : -1;
        row = current_ + 1;
    }
}

bool Table::stepBackward()
{
    // Starts before the current row, or at the window's last row when there is no current record.
    int row = (current_ >= 0 ? current_ : window_.count()) - 1;
    for (;;) {
        for (; row >= 0; --row)
            if (accepts(window_, row)) {
                current_ = row;
                return true;
            }
        if (windowAtStart_ || window_.count() == 0)
            return false;
        // The batch before the window's first row arrives nearest first. It is reversed so the
        // window stays ascending, and the current row goes after it.
        const std::vector<SqlValue> from = rowKey(window_, 0);
        found_.clear();
        const int asked = nextBatchSize();
        const int got = fetch(found_, false, &from, Seek::Less, nullptr, asked);
        spare_.clear();
        for (int i = got - 1; i >= 0; --i)
            spare_.appendRow(found_, i);
        int kept = -1;
        if (current_ >= 0) {
            spare_.appendRow(window_, current_);
            kept = spare_.count() - 1;
        }
        window_.swap(spare_);
        windowAtEnd_ = false;
        // A short batch means the range's start was reached.
        windowAtStart_ = got < asked;
        current_ = kept;
        // The scan resumes just before the carried row.
        row = (kept >= 0 ? kept : window_.count()) - 1;
    }
}

// Makes current the first row at or after from (per seek) that satisfies extra, match and the
// filter, and returns false when none does, with the window and current record unchanged. Batches
// start at firstBatch and grow fourfold up to kLargestBatch.
bool Table::searchForward(const std::vector<SqlValue>* from, Seek seek, const SqlBuilder* extra,
    const std::function<bool(const RowStore&, int)>& match, int firstBatch)
{
    std::vector<SqlValue> bound;
    int asked = firstBatch;
    for (;;) {
        found_.clear();
        const int got = fetch(found_, true, from, seek, extra, asked);
        for (int row = 0; row < got; ++row) {
            // match sees the row as the candidate record, as the filter does.
            if (match && !readingCandidate(found_, row, [&] { return match(found_, row); }))
                continue;
            if (!accepts(found_, row))
                continue;
            if (!extra || extra->isEmpty()) {
                // An unrestricted batch is a true stretch of the order: keep it as the window.
                window_.swap(found_);
                current_ = row;
                windowAtEnd_ = got < asked;
            } else {
                // Rows of a restricted search are not a stretch of the order: keep only the one
                // found.
                if (got == 1) {
                    // A one-row batch already holds just the found row.
                    window_.swap(found_);
                } else {
                    window_.clear();
                    window_.appendRow(found_, row);
                }
                current_ = 0;
                windowAtEnd_ = false;
            }
            // The window is not known to reach the range's start, so a step back reads the rows
            // before it.
            windowAtStart_ = false;
            // A new position starts the batch sizes over.
            batch_ = kFirstBatch;
            bof_ = eof_ = false;
            return true;
        }
        if (got < asked)
            return false;
        // Nothing found in a full batch: continue after its last row. bound keeps that key alive
        // while from points at it.
        bound = rowKey(found_, got - 1);
        from = &bound;
        seek = Seek::Greater;
        asked = std::min(asked * 4, kLargestBatch);
    }
}

void Table::positionFirst()
{
    positionAtEnd(true);
}

void Table::positionLast()
{
    positionAtEnd(false);
}

// Reads the first batch from the range's start (start true) or end and puts it in ascending order.
// stepForward or stepBackward then settles on the first or last accepted row, fetching further if
// the filter refuses a whole batch.
void Table::positionAtEnd(bool start)
{
    found_.clear();
    current_ = -1;
    batch_ = kFirstBatch;
    const int asked = nextBatchSize();
    const int got = fetch(found_, start, nullptr, Seek::Greater, nullptr, asked);
    window_.clear();
    if (start)
        window_.swap(found_);
    else
        for (int i = got - 1; i >= 0; --i)
            window_.appendRow(found_, i);
    // A batch read from the start begins the range, and a short batch holds the whole range:
    // asking 8 from the end and getting 5 sets both flags.
    windowAtStart_ = start || got < asked;
    windowAtEnd_ = !start || got < asked;
    if (start ? stepForward() : stepBackward()) {
        bof_ = start;
        eof_ = !start;
    } else {
        window_.clear();
        current_ = -1;
        bof_ = eof_ = true;
    }
}

// Calls visit at each record of the range and returns false as soon as visit does, true when all
// were visited. Pending edits are posted or cancelled first. When possible, only the columns of
// fields, the filter's fields and the order are read, and anyOrder lets the records come in
// SQLite's own order.
bool Table::walkReading(
    const std::vector<const Field*>& fields, const std::function<bool()>& visit, bool anyOrder)
{
    checkActive();
    checkBrowseMode();
    std::vector<bool> wanted(schema().columns.size(), false);
    std::vector<const Field*> read = fields;
    const bool judged = filtered_ && onFilterRecord_;
    // A filter handler with no declared fields could read any column, and a field outside the data
    // columns cannot be read narrowly; either case reads every column.
    bool narrow = !judged || !filterFields_.isEmpty();
    if (judged)
        for (const QString& name : splitNames(filterFields_))
            read.push_back(fieldByName(name));
    for (const Field* field : read) {
        if (field->fieldKind() != FieldKind::Data || field->column < 0)
            narrow = false;
        else
            wanted[size_t(field->column)] = true;
    }
    // The order's columns are always read: rowKey needs them to seek the next batch.
    for (int column : order_)
        wanted[size_t(column)] = true;
    if (narrow) {
        // Keeps the full select list's column positions, with NULL for each unwanted column, so
        // field slots stay the same.
        narrowFrom_ = "SELECT rowid";
        for (int column : selected_)
            narrowFrom_ += ", "
                + (wanted[size_t(column)] ? schema().columns[size_t(column)].quoted
                                          : QByteArray("NULL"));
        // The offset of " FROM " is found in selectList_ and used in selectFrom_, which begins
        // with it; the rest, with any index clause, is kept.
        narrowFrom_ += selectFrom_.mid(selectList_.indexOf(" FROM "));
        // Tells recordAsRead which columns hold real values.
        narrowColumns_ = wanted;
    }
    // Afterwards the record the cursor stays on is read again whole, with every column.
    auto readWhole = [this] {
        narrowFrom_.clear();
        narrowColumns_.clear();
        calculatedValid_ = false;
        // With no current record, or when readRow finds none, the window keeps the narrow row.
        if (current_ < 0)
            return;
        RowStore row(window_.columns());
        if (!readRow(window_.cell(current_, 0).integer, row))
            return;
        // The whole row becomes a one-row window with neither edge known, so the next move fetches
        // from its key.
        window_.swap(row);
        current_ = 0;
        windowAtStart_ = windowAtEnd_ = false;
    };
    bool completed = true;
    try {
        if (narrow && anyOrder && !masterEmpty_) {
            completed = visitInReadingOrder(visit);
        } else {
            first();
            while (!eof()) {
                if (!visit()) {
                    completed = false;
                    break;
                }
                next();
            }
        }
    } catch (...) {
        // The cursor is put back on full rows before the exception is passed on.
        if (narrow) {
            try {
                readWhole();
            } catch (...) {
                // The first failure is the one reported.
                narrowFrom_.clear();
                narrowColumns_.clear();
            }
        }
        throw;
    }
    if (narrow)
        readWhole();
    return completed;
}

// Every record of the range, each made the current record in turn, in the order SQLite reads
// them without being asked for one.
bool Table::visitInReadingOrder(const std::function<bool()>& visit)
{
    SqlBuilder sql;
    if (!restrictions_.isEmpty()) {
        sql << " WHERE ";
        sql.append(restrictions_);
    }
    // Without the index the cursor reads by (what selectFrom_ adds to selectList_), SQLite picks
    // its own way to the range.
    const QByteArray from = narrowFrom_.chopped(selectFrom_.size() - selectList_.size());
    SqliteConnection& connection = openDatabase_->connection();
    // No ORDER BY and no LIMIT: one statement reads the whole range.
    StatementScope scope(connection.statement(from + sql.sql()));
    sql.bindTo(scope.get());
    int rc;
    while ((rc = sqlite3_step(scope.get())) == SQLITE_ROW) {
        // Each record becomes a one-row window with neither edge known, so a move made inside
        // visit fetches around it.
        window_.clear();
        window_.appendFromStatement(scope.get());
        current_ = 0;
        windowAtStart_ = windowAtEnd_ = false;
        bof_ = eof_ = false;
        calculatedValid_ = false;
        if (!accepts(window_, 0))
            continue;
        // Stopping early leaves the cursor on that record.
        if (!visit())
            return false;
    }
    if (rc != SQLITE_DONE)
        connection.fail(tableName_);
    // Past the last record in key order, where first() and next() would have ended.
    last();
    next();
    return true;
}

// Reads the full row by rowid alone, without the range's restrictions. out is cleared first, so it
// is empty when the record is gone.
bool Table::readRow(std::int64_t rowid, RowStore& out)
{
    out.clear();
    SqliteConnection& connection = openDatabase_->connection();
    StatementScope scope(connection.statement(selectList_ + " WHERE rowid = ?"));
    sqlite3_bind_int64(scope.get(), 1, rowid);
    const int rc = sqlite3_step(scope.get());
    if (rc == SQLITE_ROW) {
        out.appendFromStatement(scope.get());
        return true;
    }
    if (rc != SQLITE_DONE)
        connection.fail(tableName_);
    return false;
}

// Falls back to the last record when no accepted row has a key at or after key.
void Table::positionNear(const std::vector<SqlValue>& key)
{
    if (!searchForward(&key, Seek::GreaterOrEqual, nullptr, {}, kFirstBatch))
        positionLast();
}

// Goes to the record by its key, so a record outside the range or refused by the filter yields the
// next one after it. An unknown rowid goes to the first record.
void Table::positionOnRowid(std::int64_t rowid)
{
    RowStore row(window_.columns());
    if (!readRow(rowid, row)) {
        positionFirst();
        return;
    }
    positionNear(rowKey(row, 0));
}

// Edit or insert mode ends by posting when any field was assigned and by cancelling otherwise.
void Table::checkBrowseMode()
{
    switch (state()) {
    case DataSetState::Edit:
    case DataSetState::Insert:
        if (std::find(assigned_.begin(), assigned_.end(), true) != assigned_.end())
            post();
        else
            cancel();
        break;
    case DataSetState::SetKey:
        setState(DataSetState::Browse);
        break;
    default:
        break;
    }
}

void Table::afterScroll()
{
    notify(DataEvent::DataSetScrolled);
}

void Table::first()
{
    checkActive();
    checkBrowseMode();
    positionFirst();
    afterScroll();
}

void Table::last()
{
    checkActive();
    checkBrowseMode();
    positionLast();
    afterScroll();
}

void Table::next()
{
    moveBy(1);
}

void Table::prior()
{
    moveBy(-1);
}

// Moves up to |distance| accepted records and returns the signed count moved: moveBy(3) with two
// records after the current one moves 2, sets eof_ and returns 2. Nothing moves in an empty table,
// forward at eof_, or backward at bof_.
int Table::moveBy(int distance)
{
    checkActive();
    checkBrowseMode();
    if (distance == 0 || current_ < 0 || (distance > 0 && eof_) || (distance < 0 && bof_))
        return 0;
    // Both flags clear first; only the end a step runs into is set again.
    bof_ = eof_ = false;
    int moved = 0;
    while (moved < std::abs(distance)) {
        if (!(distance > 0 ? stepForward() : stepBackward())) {
            (distance > 0 ? eof_ : bof_) = true;
            break;
        }
        ++moved;
    }
    // Listeners hear of a scroll only when the cursor moved.
    if (moved)
        afterScroll();
    return distance > 0 ? moved : -moved;
}

bool Table::isEmpty() const
{
    return !active() || current_ < 0;
}

// Uses count(*) when no filter handler judges records. Otherwise it reads every row in batches of
// kLargestBatch into a store of its own and counts those accepted, leaving the window and current
// record alone.
int Table::recordCount()
{
    checkActive();
    if (masterEmpty_)
        return 0;
    if (!filtered_ || !onFilterRecord_) {
        RowStore count(1);
        aggregate("count(*)", count);
        return int(count.cell(0, 0).integer);
    }
    // The filter decides: walk every record in range without moving the cursor.
    RowStore rows(window_.columns());
    int count = 0;
    std::vector<SqlValue> bound;
    const std::vector<SqlValue>* from = nullptr;
    for (;;) {
        rows.clear();
        const int got = fetch(rows, true, from, Seek::Greater, nullptr, kLargestBatch);
        for (int row = 0; row < got; ++row)
            count += accepts(rows, row) ? 1 : 0;
        if (got < kLargestBatch)
            return count;
        bound = rowKey(rows, got - 1);
        from = &bound;
    }
}

void Table::refresh()
{
    checkActive();
    checkBrowseMode();
    // Sets each lookup cache to the largest generation, so none matches the database's write count
    // and each is read again.
    for (LookupCache& cache : lookupCache_)
        cache.generation = ~quint64(0);
    // Taken before the restrictions are rebuilt, so the cursor returns to that record, or to the
    // next one in the new range.
    const TableBookmark here = bookmark();
    rebuildRestrictions();
    returnTo(here);
}

void Table::returnTo(const TableBookmark& bookmark)
{
    if (bookmark.valid)
        positionOnRowid(bookmark.rowid);
    else
        positionFirst();
    notify(DataEvent::DataSetChanged);
}

TableBookmark Table::bookmark() const
{
    if (!active() || current_ < 0)
        return {};
    // Column 0 of the window holds the rowid.
    return { window_.cell(current_, 0).integer, true };
}

// True while the record exists, whether or not the range or filter admits it.
bool Table::bookmarkValid(const TableBookmark& bookmark)
{
    if (!bookmark.valid || !active())
        return false;
    RowStore row(window_.columns());
    return readRow(bookmark.rowid, row);
}

// Throws when the record is gone. Otherwise goes to it by its key, landing on the next record when
// it lies outside the range.
void Table::gotoBookmark(const TableBookmark& bookmark)
{
    checkActive();
    checkBrowseMode();
    RowStore row(window_.columns());
    if (!bookmark.valid || !readRow(bookmark.rowid, row))
        throw EDatabaseError(QStringLiteral("%1: Record not found").arg(objectName()));
    positionNear(rowKey(row, 0));
    afterScroll();
}
