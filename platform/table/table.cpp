/*
 * Implements a dataset cursor over one SQLite table. The cursor holds a window of rows in index
 * order, each with the rowid in slot 0 and the selected columns after it. Moving past either edge
 * fetches the next batch with a keyset seek from the edge row's key and rowid. Range bounds and
 * master-detail equalities form one restriction fragment that every fetch includes. Finds, locates
 * and bookmarks reposition by seeking to a key; edits collect in a one-row buffer that post writes
 * inside a transaction before returning to the row by its rowid. Field reads pick the candidate
 * row, the edit buffer, the key buffer or the current row, depending on state.
 */
#include "platform/table/table.h"

#include "platform/table/database_error.h"
#include "platform/table/sqlite_statement.h"
#include "platform/table/table_database.h"

#include <algorithm>
#include <cmath>
#include <sqlite3.h>

// Follows the master dataset of a detail table: every move, change or opening of the master
// re-reads the detail's records.
class MasterLink : public DataLink {
public:
    explicit MasterLink(Table* detail)
        : detail_(detail)
    {
    }

protected:
    // Each master event, whether activation, a change of data or a move, rebuilds the detail's
    // restrictions and puts the detail on its first record.
    void activeChanged() override { detail_->masterChanged(); }
    void dataSetChanged() override { detail_->masterChanged(); }
    void dataSetScrolled() override { detail_->masterChanged(); }

private:
    Table* detail_;
};

namespace {

// Cursor batches grow from this size by doubling, up to kLargestBatch: 16, 32, 64, 128, 256, 512,
// then 1024 each time. searchForward grows its own batches fourfold.
constexpr int kFirstBatch = 16;
constexpr int kLargestBatch = 1024;

// Splits a semicolon list, trimming each name and dropping empty ones: "A; ;B" gives A and B.
QStringList splitNames(const QString& names)
{
    QStringList list;
    for (const QString& name : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!name.trimmed().isEmpty())
            list << name.trimmed();
    return list;
}

// Compares every member whatever the kind, so two nulls are equal and two texts are equal only
// with the same bytes. The members a kind does not use are zero in values made by the factories or
// by ofCell of a stored cell.
bool sameValue(const SqlValue& a, const SqlValue& b)
{
    return a.kind == b.kind && a.integer == b.integer && a.real == b.real && a.bytes == b.bytes;
}

// Appends "key op bound" for keys compared left to right, where a null sorts before every
// value (as SQLite orders them). Row values do this directly unless nulls take part.
void appendLexicographic(SqlBuilder& sql, const std::vector<QByteArray>& names,
    const std::vector<bool>& nullable, const std::vector<SqlValue>& values, size_t i, bool greater,
    bool strict)
{
    // Each call handles one key column and recurses into the next. For names (a, b), values (1,
    // 2), greater and strict, the text is (a > ? OR (a = ? AND (b > ?))).
    const QByteArray& column = names[i];
    const bool lastColumn = i + 1 == names.size();
    // Against a null bound, rows that are not null lie above it and a null row ties, so the
    // comparison passes to the next column.
    if (values[i].isNull()) {
        if (greater) {
            if (lastColumn) {
                // Above a null in the last column: strictly, every non-null value; with equality
                // allowed, every row.
                sql << (strict ? column + " IS NOT NULL" : QByteArray("1"));
                return;
            }
            sql << "(" << column << " IS NOT NULL OR (" << column << " IS NULL AND ";
            appendLexicographic(sql, names, nullable, values, i + 1, greater, strict);
            sql << "))";
        } else {
            if (lastColumn) {
                // Below a null in the last column: strictly, nothing; with equality allowed, only
                // null.
                sql << (strict ? QByteArray("0") : column + " IS NULL");
                return;
            }
            sql << "(" << column << " IS NULL AND ";
            appendLexicographic(sql, names, nullable, values, i + 1, greater, strict);
            sql << ")";
        }
        return;
    }
    // Nulls sort below every value, so under an upper bound a nullable column's null also
    // qualifies; a lower bound leaves it out.
    const QByteArray orNull = !greater && nullable[i] ? " OR " + column + " IS NULL" : QByteArray();
    if (lastColumn) {
        sql << "(" << column << (greater ? (strict ? " > " : " >= ") : (strict ? " < " : " <= "));
        sql.bind(values[i]);
        sql << orNull << ")";
        return;
    }
    sql << "(" << column << (greater ? " > " : " < ");
    sql.bind(values[i]);
    sql << orNull << " OR (" << column << " = ";
    sql.bind(values[i]);
    sql << " AND ";
    appendLexicographic(sql, names, nullable, values, i + 1, greater, strict);
    sql << "))";
}

// In SQL "= NULL" is never true, so a null key value is matched with IS NULL.
void appendEquals(SqlBuilder& sql, const QByteArray& column, const SqlValue& value)
{
    if (value.isNull()) {
        sql << column << " IS NULL";
    } else {
        sql << column << " = ";
        sql.bind(value);
    }
}

// The leading values of a key buffer, stopping at the first key field not set or set to an open
// bound; `open` tells which bound stopped it (0: none).
std::vector<SqlValue> leadingAssigned(const std::vector<SqlValue>& values,
    const std::vector<bool>& assigned, const std::vector<signed char>& openBounds, int& open)
{
    // Example: assigned (yes, yes, no) gives the first two values. Assigned (yes, yes) with bounds
    // (0, 1) gives only the first value, with open set to 1.
    std::vector<SqlValue> leading;
    open = 0;
    for (size_t i = 0; i < values.size() && i < assigned.size() && assigned[i]; ++i) {
        if (i < openBounds.size() && openBounds[i] != 0) {
            open = openBounds[i];
            break;
        }
        leading.push_back(values[i]);
    }
    return leading;
}

// Escapes LIKE's own characters with a backslash, for use with an ESCAPE '\' clause, byte by byte
// over the UTF-8. The partial pattern for "50%" is 50\%%.
QByteArray likePattern(const QString& text, bool partial)
{
    QByteArray pattern;
    for (const char c : text.toUtf8()) {
        if (c == '\\' || c == '%' || c == '_')
            pattern += '\\';
        pattern += c;
    }
    if (partial)
        pattern += '%';
    return pattern;
}

// SQLite's LIKE folds case only for ASCII letters, so non-ASCII text is left to the comparison in
// C++.
bool isAscii(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
}

// Runs a write in the caller's transaction, or in one of its own that a failure rolls back.
template <typename Write> void inTransaction(TableDatabase& db, Write write)
{
    // Only the outermost write starts a transaction; a nested write joins the caller's, which then
    // owns the commit or rollback.
    const bool own = !db.inTransaction();
    if (own)
        db.startTransaction();
    try {
        write();
        if (own)
            db.commit();
    } catch (...) {
        if (own) {
            // A rollback failure is swallowed so that the write's own exception is the one
            // rethrown.
            try {
                db.rollback();
            } catch (...) {
            }
        }
        throw;
    }
    // Reached only when the write succeeded.
    db.noteWrite();
}

} // namespace

Table::Table(QObject* parent)
    : DataSet(parent)
    , masterLink_(std::make_unique<MasterLink>(this))
{
}

// close runs first; it detaches the table from its database and drops the cursor state.
Table::~Table()
{
    close();
    masterLink_.reset();
}

// The database may change only while the table is closed.
void Table::setDatabase(TableDatabase* database)
{
    if (active())
        throw EDatabaseError(
            QStringLiteral("%1: Cannot change the database of an open table").arg(objectName()));
    database_ = database;
}

TableDatabase* Table::database() const
{
    // An explicitly set database wins; otherwise the database is looked up by databaseName_ on
    // every call.
    return database_ ? database_ : TableDatabase::findByName(databaseName_);
}

void Table::setTableName(const QString& name)
{
    if (active())
        throw EDatabaseError(
            QStringLiteral("%1: Cannot change the table of an open table").arg(objectName()));
    tableName_ = name;
}

void Table::setReadOnly(bool value)
{
    readOnly_ = value;
}

TableDatabase& Table::requireDatabase()
{
    // A missing database throws; connect is called on every use.
    TableDatabase* db = database();
    if (!db)
        throw EDatabaseError(
            QStringLiteral("%1: Database %2 not found").arg(objectName(), databaseName_));
    db->connect();
    return *db;
}

// The steps run in dependency order: fields bind to columns, the order picks the columns read and
// builds the SELECT, the restrictions are built, and only then is the first record fetched.
// openDatabase_ is set before positionFirst because fetching and field reads need it. Any failure
// undoes the schema and dynamic fields and leaves the table inactive. The table attaches and
// enters Browse only after every step has succeeded.
void Table::open()
{
    if (active())
        return;
    TableDatabase& db = requireDatabase();
    schema_ = &db.schema(tableName_);
    try {
        bindFields();
        rangeActive_ = false;
        clearRangeBounds();
        resolveOrder();
        openDatabase_ = &db;
        rebuildRestrictions();
        // One lookup cache per field, sized before the first fetch because a record filter may
        // read lookup fields.
        lookupCache_.assign(size_t(fieldCount()), LookupCache{});
        positionFirst();
    } catch (...) {
        openDatabase_ = nullptr;
        schema_ = nullptr;
        dropDynamicFields();
        throw;
    }
    db.attach(this);
    setState(DataSetState::Browse);
}

// Without persistent fields, one dynamic field is made per column and every column is read. With
// persistent fields, only the columns their data fields name are read. Non-data fields get column
// -1, and a field name the table lacks throws.
void Table::bindFields()
{
    const TableSchema& s = schema();
    if (!hasPersistentFields()) {
        dropDynamicFields();
        for (const ColumnInfo& column : s.columns)
            addDynamicField(column.name, column.type, column.size);
    }
    std::vector<bool> wanted(s.columns.size(), !hasPersistentFields());
    for (int i = 0; i < fieldCount(); ++i) {
        Field* f = field(i);
        f->column = -1;
        if (f->fieldKind() != FieldKind::Data)
            continue;
        const int column = s.columnIndex(f->fieldName());
        if (column < 0)
            throw EDatabaseError(
                QStringLiteral("%1: Field '%2' not found").arg(objectName(), f->fieldName()));
        f->column = column;
        wanted[size_t(column)] = true;
        const ColumnInfo& info = s.columns[size_t(column)];
        // The field takes the column's type and size from the schema.
        f->completeFromColumn(info.type, info.size);
    }
    fieldColumns_ = wanted;
}

// Slot 0 of every row is the rowid, and slot k holds the k-th selected column. For columns A, B
// and C with only A and C wanted, selected_ is (0, 2), slotOfColumn_ is (1, -1, 2) and the list
// reads SELECT rowid, "A", "C" FROM the table.
void Table::selectColumns(const std::vector<bool>& wanted)
{
    const TableSchema& s = schema();
    selected_.clear();
    slotOfColumn_.assign(s.columns.size(), -1);
    QByteArray list = "SELECT rowid";
    for (size_t c = 0; c < s.columns.size(); ++c) {
        if (!wanted[c])
            continue;
        selected_.push_back(int(c));
        slotOfColumn_[c] = int(selected_.size());
        list += ", " + s.columns[c].quoted;
    }
    selectList_ = list + " FROM " + quoteIdentifier(tableName_);
    const int slotCount = int(selected_.size()) + 1;
    // All four row stores get the same width, because rows are copied between them with appendRow.
    window_.reset(slotCount);
    spare_.reset(slotCount);
    found_.reset(slotCount);
    editRow_.reset(slotCount);
    current_ = -1;
}

void Table::close()
{
    if (!active())
        return;
    // Detaching undoes the attach made by open.
    if (openDatabase_)
        openDatabase_->detach(this);
    window_.clear();
    current_ = -1;
    eof_ = bof_ = true;
    rangeActive_ = false;
    candidateStore_ = nullptr;
    // The statements stay in the connection's cache; only this table's map of them is dropped.
    statements_.clear();
    setState(DataSetState::Inactive);
    openDatabase_ = nullptr;
    schema_ = nullptr;
    dropDynamicFields();
}

// The key order comes from indexFieldNames_, else from indexName_, else from index number 0.
// order_ then lists the key's column numbers; it is empty when there is no index, and rows then go
// by rowid alone.
void Table::resolveOrder()
{
    const TableSchema& s = schema();
    index_ = nullptr;
    order_.clear();
    // For the fields A;B, an index on (A, B, C) is chosen and its full key (A, B, C) becomes the
    // order. With no such index the order is just (A, B), and no INDEXED BY is added.
    if (!indexFieldNames_.isEmpty()) {
        std::vector<int> columns;
        for (const QString& name : splitNames(indexFieldNames_)) {
            const int column = s.columnIndex(name);
            if (column < 0)
                throw EDatabaseError(
                    QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
            columns.push_back(column);
        }
        // The first index whose key begins with these fields gives the order.
        for (const IndexDef& index : s.indexes)
            if (index.columns.size() >= columns.size()
                && std::equal(columns.begin(), columns.end(), index.columns.begin())) {
                index_ = &index;
                break;
            }
        order_ = index_ ? index_->columns : columns;
    } else if (!indexName_.trimmed().isEmpty()) {
        // indexName_ may name an index by number or by name, the name compared trimmed and
        // case-insensitively; when neither is found, the call throws.
        if (const std::optional<int> number = indexNumberOf(indexName_))
            index_ = s.indexByNumber(*number);
        for (size_t i = 0; !index_ && i < s.indexes.size(); ++i)
            if (s.indexes[i].nameText.trimmed().compare(indexName_.trimmed(), Qt::CaseInsensitive)
                == 0)
                index_ = &s.indexes[i];
        if (!index_)
            throw EDatabaseError(
                QStringLiteral("%1: Index '%2' not found").arg(objectName(), indexName_));
        order_ = index_->columns;
    } else {
        index_ = s.indexByNumber(0);
        if (index_)
            order_ = index_->columns;
    }
    // Rows carry the fields' columns and the key, from which the cursor seeks on.
    std::vector<bool> wanted = fieldColumns_;
    // Key columns join the selected ones so that rowKey can build a seek key from any fetched row.
    for (int column : order_)
        wanted[size_t(column)] = true;
    selectColumns(wanted);
    orderForward_ = " ORDER BY ";
    orderBackward_ = " ORDER BY ";
    // rowid ends each ORDER BY, which makes the order total: a key plus a rowid marks exactly one
    // position to seek from.
    for (int column : order_) {
        orderForward_ += s.columns[size_t(column)].quoted + ", ";
        orderBackward_ += s.columns[size_t(column)].quoted + " DESC, ";
    }
    // The text ends at LIMIT; fetch appends the '?' for the batch size.
    orderForward_ += "rowid LIMIT ";
    orderBackward_ += "rowid DESC LIMIT ";
    // The cached statements were built on the old column list and order.
    statements_.clear();
    selectFrom_ = selectList_;
    if (index_)
        selectFrom_ += " INDEXED BY " + quoteIdentifier(index_->sqlName);
    // The key buffers follow the new key length, with every field unset.
    for (auto& buffer : keyBuffer_)
        buffer.assign(order_.size(), SqlValue::null());
    for (auto& assigned : keyAssigned_)
        assigned.assign(order_.size(), false);
    for (auto& open : keyOpen_)
        open.assign(order_.size(), 0);
}

// Builds the WHERE fragment that every fetch and aggregate uses: the range bounds, then one
// equality per master field.
void Table::rebuildRestrictions()
{
    restrictions_ = SqlBuilder();
    masterEmpty_ = false;
    bool any = false;
    auto conjunction = [&] {
        if (any)
            restrictions_ << " AND ";
        any = true;
    };
    if (rangeActive_) {
        // "0" matches no row, for a range that can contain none.
        if (rangeNothing_) {
            conjunction();
            restrictions_ << "0";
        }
        if (!rangeStart_.empty()) {
            conjunction();
            appendSeek(restrictions_, rangeStart_, false,
                rangeStartStrict_ ? Seek::Greater : Seek::GreaterOrEqual);
        }
        if (!rangeEnd_.empty()) {
            conjunction();
            // The end bound may take the row-value form when startExcludesNulls shows that the
            // start already keeps out the nulls an upper bound would admit.
            appendSeek(restrictions_, rangeEnd_, false,
                rangeEndStrict_ ? Seek::Less : Seek::LessOrEqual, startExcludesNulls());
        }
    }
    DataSet* master = masterSource() ? masterSource()->dataSet() : nullptr;
    const QStringList names = splitNames(masterFields_);
    if (master && master->active() && !names.isEmpty()) {
        // An empty master means no detail rows: fetch, recordCount and firstKeyBounds return
        // nothing without querying.
        if (master->isEmpty()) {
            masterEmpty_ = true;
            return;
        }
        if (size_t(names.size()) > order_.size())
            throw EDatabaseError(
                QStringLiteral("%1: The master fields %2 are more than the index's key fields")
                    .arg(objectName(), masterFields_));
        // Master fields pair with the key's leading columns by position. The master field CustNo
        // against the order (CustNo, OrderNo) gives "CustNo" = the master's value.
        for (int i = 0; i < names.size(); ++i) {
            conjunction();
            const ColumnInfo& column = schema().columns[size_t(order_[size_t(i)])];
            appendEquals(restrictions_, column.quoted,
                SqlValue::ofCell(master->fieldByName(names[i])->cell()));
        }
    }
}

// The value is converted by storageValue for the key column's type and size.
SqlValue Table::keyValue(int orderPosition, const QVariant& value) const
{
    const ColumnInfo& column = schema().columns[size_t(order_[size_t(orderPosition)])];
    return storageValue(column.type, column.size, value, false);
}

std::vector<SqlValue> Table::keyValues(const QVariantList& values) const
{
    if (order_.empty())
        throw EDatabaseError(QStringLiteral("%1: No index is selected").arg(objectName()));
    // Fewer values than key fields make a partial key over the leading fields.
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
        // Example with the order (a not null, b nullable) and the end (5, 9): the start (5, 1)
        // returns true, because a row (5, null) sorts before it, while the start (5) returns false
        // here. An empty end returns true.
        if (i >= rangeStart_.size())
            return false;
        for (size_t k = 0; k <= i; ++k)
            if (rangeStart_[k].isNull() || (k < i && !sameValue(rangeStart_[k], rangeEnd_[k])))
                return false;
    }
    return true;
}

// Appends one bound over the first values.size() key columns, with the rowid as the last column
// when withRowid is set. It picks the cheapest form that keeps the null ordering of SQLite's ORDER
// BY. The forms are a plain or row-value comparison, an upper-bound form without OR, or the
// spelled-out lexicographic form when a bound value is null or the first column is nullable.
void Table::appendSeek(SqlBuilder& sql, const std::vector<SqlValue>& values, bool withRowid,
    Seek seek, bool nullsOutside) const
{
    const size_t count = values.size();
    std::vector<QByteArray> names(count);
    std::vector<bool> nullable(count, false);
    bool anyNull = false, anyNullable = false;
    for (size_t i = 0; i < count; ++i) {
        // rowKey puts the rowid last; it is never null, so its column is not nullable.
        if (withRowid && i + 1 == count) {
            names[i] = "rowid";
        } else {
            const ColumnInfo& column = schema().columns[size_t(order_[i])];
            names[i] = column.quoted;
            nullable[i] = !column.notNull;
        }
        anyNull = anyNull || values[i].isNull();
        anyNullable = anyNullable || nullable[i];
    }
    // Row values let SQLite seek the index; the spelled-out form, with its ORs, has it gather and
    // sort the whole range again for each batch the cursor reads.
    anyNullable = anyNullable && !nullsOutside;
    const bool greater = seek == Seek::Greater || seek == Seek::GreaterOrEqual;
    const bool strict = seek == Seek::Greater || seek == Seek::Less;
    // Example: one value gives "a" > ?, and two give ("a", rowid) > (?, ?). This form serves when
    // no bound value is null and either the bound is a lower one or no column can be null.
    if (!anyNull && (greater || !anyNullable)) {
        // Row values: SQLite seeks the index directly. Nulls in rows compare as unknown, which
        // leaves them out exactly where they sort before the bound.
        const char* op = seek == Seek::Greater ? " > "
            : seek == Seek::GreaterOrEqual     ? " >= "
            : seek == Seek::Less               ? " < "
                                               : " <= ";
        if (count == 1) {
            sql << names[0] << op;
            sql.bind(values[0]);
            return;
        }
        sql << "(" << names[0];
        for (size_t i = 1; i < count; ++i)
            sql << ", " << names[i];
        sql << ")" << op << "(";
        for (size_t i = 0; i < count; ++i) {
            if (i)
                sql << ", ";
            sql.bind(values[i]);
        }
        sql << ")";
        return;
    }
    // The first column must be not null here, since "a <= ?" would drop rows with a null first
    // key. For LessOrEqual on (a, b) the text reads ("a" <= ?) AND (("a", "b") > (?, ?)) IS NOT
    // TRUE. A row (a, null) whose a equals the bound makes the comparison unknown, so the row
    // stays in.
    if (!anyNull && !nullable[0]) {
        // An upper bound over columns that may hold nulls, which sort first and so lie within
        // it. Spelled as "not above the bound" (a null makes the row comparison unknown, not
        // true), with the first column's own bound beside it, it stays free of ORs: with an OR
        // SQLite gathers every row of the OR's branches and sorts them at each read instead of
        // walking the index from the seek.
        sql << "(" << names[0] << " <= ";
        sql.bind(values[0]);
        sql << ") AND ((" << names[0];
        for (size_t i = 1; i < count; ++i)
            sql << ", " << names[i];
        sql << ")" << (strict ? " >= " : " > ") << "(";
        for (size_t i = 0; i < count; ++i) {
            if (i)
                sql << ", ";
            sql.bind(values[i]);
        }
        sql << ")) IS NOT TRUE";
        return;
    }
    appendLexicographic(sql, names, nullable, values, 0, greater, strict);
}

// The key of a stored row: its order columns' values, then its rowid, order_.size() + 1 values in
// all. fetch tells from that extra value that the rowid is present.
std::vector<SqlValue> Table::rowKey(const RowStore& store, int row) const
{
    std::vector<SqlValue> key;
    key.reserve(order_.size() + 1);
    for (int column : order_)
        key.push_back(SqlValue::ofCell(store.cell(row, slotOfColumn_[size_t(column)])));
    key.push_back(SqlValue::ofCell(store.cell(row, 0)));
    return key;
}

// Appends up to limit rows in the given direction to out and returns how many it appended. When
// from is given, the rows start past it by seek; they always lie within restrictions_ and extra.
int Table::fetch(RowStore& out, bool forward, const std::vector<SqlValue>* from, Seek seek,
    const SqlBuilder* extra, int limit)
{
    if (masterEmpty_)
        return 0;
    // Calculated values may belong to a row of the store that is about to change.
    calculatedValid_ = false;
    // Only the part after "SELECT columns FROM table" varies; it names the statement.
    SqlBuilder sql;
    // The shape starts with F or B because the direction is not in the WHERE text but chooses the
    // ORDER BY.
    sql << (forward ? "F" : "B");
    bool any = false;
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
    // The LIMIT is bound last, matching its place at the end of the SQL.
    sql.bind(SqlValue::ofInteger(limit));
    SqliteConnection& connection = openDatabase_->connection();
    sqlite3_stmt*& statement = statements_[sql.sql()];
    if (!statement) {
        const QByteArray& shape = sql.sql();
        statement = connection.statement(selectFrom_ + shape.mid(1, shape.size() - 2)
            + (forward ? orderForward_ : orderBackward_) + "?");
    }
    // The scope resets the statement on return or on a throw.
    StatementScope scope(statement);
    sql.bindTo(scope.get());
    int count = 0;
    int rc;
    while ((rc = sqlite3_step(scope.get())) == SQLITE_ROW) {
        out.appendFromStatement(scope.get());
        ++count;
    }
    if (rc != SQLITE_DONE)
        connection.fail(tableName_);
    return count;
}

// A row passes when no filter is on. Otherwise onFilterRecord_ decides, run through
// readingCandidate so that the event judges that row rather than the current record.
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

// Returns the current size and doubles the next one, so successive calls give 16, 32 and so on up
// to 1024.
int Table::nextBatchSize()
{
    const int size = batch_;
    batch_ = std::min(batch_ * 2, kLargestBatch);
    return size;
}

// Moves to the next row the filter accepts, fetching further batches as needed, and returns false
// with the cursor unchanged at the end. The current row is carried over as row 0 of each new
// window, so it stays readable and current_ stays valid when nothing follows.
bool Table::stepForward()
{
    int row = current_ + 1;
    for (;;) {
        for (; row < window_.count(); ++row)
            if (accepts(window_, row)) {
                current_ = row;
                return true;
            }
        if (windowAtEnd_ || window_.count() == 0)
            return false;
        // The next batch seeks strictly past the last window row's key and rowid.
        const std::vector<SqlValue> from = rowKey(window_, window_.count() - 1);
        spare_.clear();
        if (current_ >= 0)
            spare_.appendRow(window_, current_);
        const int asked = nextBatchSize();
        const int got = fetch(spare_, true, &from, Seek::Greater, nullptr, asked);
        window_.swap(spare_);
        windowAtStart_ = false;
        windowAtEnd_ = got < asked;
        // Example: with the current record at row 15 of 16 and 32 rows fetched, the new window
        // holds the old current row at 0 and the 32 new rows at 1 to 32, and the scan resumes at
        // 1.
        current_ = current_ >= 0 ? 0 : -1;
        row = current_ + 1;
    }
}

// Mirrors stepForward. The previous batch is read in descending order and put back into ascending
// order ahead of the kept current row, which becomes the window's last row.
bool Table::stepBackward()
{
    int row = (current_ >= 0 ? current_ : window_.count()) - 1;
    for (;;) {
        for (; row >= 0; --row)
            if (accepts(window_, row)) {
                current_ = row;
                return true;
            }
        if (windowAtStart_ || window_.count() == 0)
            return false;
        const std::vector<SqlValue> from = rowKey(window_, 0);
        found_.clear();
        const int asked = nextBatchSize();
        const int got = fetch(found_, false, &from, Seek::Less, nullptr, asked);
        spare_.clear();
        // found_ holds the nearest rows first; reversing puts them back in index order.
        for (int i = got - 1; i >= 0; --i)
            spare_.appendRow(found_, i);
        int kept = -1;
        if (current_ >= 0) {
            spare_.appendRow(window_, current_);
            kept = spare_.count() - 1;
        }
        window_.swap(spare_);
        windowAtEnd_ = false;
        windowAtStart_ = got < asked;
        current_ = kept;
        row = (kept >= 0 ? kept : window_.count()) - 1;
    }
}

// Finds the first row past from that meets extra, match and the filter. It tries a batch of
// firstBatch rows, then batches four times larger up to kLargestBatch: 16, 64, 256, 1024. On
// success the cursor is on that row and bof and eof are cleared; on failure the cursor stays where
// it was.
bool Table::searchForward(const std::vector<SqlValue>* from, Seek seek, const SqlBuilder* extra,
    const std::function<bool(const RowStore&, int)>& match, int firstBatch)
{
    std::vector<SqlValue> bound;
    int asked = firstBatch;
    for (;;) {
        found_.clear();
        const int got = fetch(found_, true, from, seek, extra, asked);
        for (int row = 0; row < got; ++row) {
            // match runs inside readingCandidate, like the filter.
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
                    window_.swap(found_);
                } else {
                    window_.clear();
                    window_.appendRow(found_, row);
                }
                current_ = 0;
                // The neighbours of a lone row are unknown, so the window counts as at neither end
                // and the next move seeks afresh from it.
                windowAtEnd_ = false;
            }
            windowAtStart_ = false;
            // A new position starts the batches small again.
            batch_ = kFirstBatch;
            bof_ = eof_ = false;
            return true;
        }
        if (got < asked)
            return false;
        // The next batch continues strictly past the last row read.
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

// Reads a first batch from one end without a seek, then steps onto the first accepted row from
// that end. If no row is accepted, the window is emptied and bof and eof are both true, which
// marks an empty dataset.
void Table::positionAtEnd(bool start)
{
    found_.clear();
    current_ = -1;
    // Reset so that the first batch is kFirstBatch and later steps grow from it.
    batch_ = kFirstBatch;
    const int asked = nextBatchSize();
    const int got = fetch(found_, start, nullptr, Seek::Greater, nullptr, asked);
    window_.clear();
    if (start)
        window_.swap(found_);
    else
        for (int i = got - 1; i >= 0; --i)
            window_.appendRow(found_, i);
    // A short batch holds every row, so the window reaches both ends: 10 rows returned for 16
    // asked set both flags.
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

// Reads a row by rowid into out through selectList_, without the order or the restrictions, so a
// row outside the range or master also counts. Returns false when no row has that rowid.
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

void Table::positionNear(const std::vector<SqlValue>& key)
{
    // Lands on the first accepted row at or after key, or on the last record when none follows.
    if (!searchForward(&key, Seek::GreaterOrEqual, nullptr, {}, kFirstBatch))
        positionLast();
}

// Returns to a row through its key and rowid. Seeking with the rowid lands on that very row when
// it is still in range and accepted, and otherwise on the next one. A deleted row sends the cursor
// to the first record.
void Table::positionOnRowid(std::int64_t rowid)
{
    RowStore row(window_.columns());
    if (!readRow(rowid, row)) {
        positionFirst();
        return;
    }
    positionNear(rowKey(row, 0));
}

void Table::checkBrowseMode()
{
    switch (state()) {
    case DataSetState::Edit:
    case DataSetState::Insert:
        // Leaving edit or insert saves when any field was assigned and discards an untouched
        // buffer. Moves, finds and most range calls pass through here first.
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

// Steps up to |distance| records and returns the signed count moved; reaching an end sets eof or
// bof and stops. Moving 5 forward with 3 records left moves 3, sets eof and returns 3.
int Table::moveBy(int distance)
{
    checkActive();
    checkBrowseMode();
    // An empty dataset, or a move toward an end already reached, does nothing.
    if (distance == 0 || current_ < 0 || (distance > 0 && eof_) || (distance < 0 && bof_))
        return 0;
    bof_ = eof_ = false;
    int moved = 0;
    while (moved < std::abs(distance)) {
        if (!(distance > 0 ? stepForward() : stepBackward())) {
            (distance > 0 ? eof_ : bof_) = true;
            break;
        }
        ++moved;
    }
    if (moved)
        afterScroll();
    return distance > 0 ? moved : -moved;
}

bool Table::isEmpty() const
{
    return !active() || current_ < 0;
}

int Table::recordCount()
{
    checkActive();
    if (masterEmpty_)
        return 0;
    // Without a filter, SQLite counts the rows within the restrictions.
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
    // Each lookup cache's generation is set to all ones. The restrictions are then rebuilt, since
    // the master's values may have changed, and the cursor returns to the same rowid.
    for (LookupCache& cache : lookupCache_)
        cache.generation = ~quint64(0);
    const TableBookmark here = bookmark();
    rebuildRestrictions();
    returnTo(here);
}

// An invalid bookmark, such as one taken on an empty dataset, positions on the first record.
void Table::returnTo(const TableBookmark& bookmark)
{
    if (bookmark.valid)
        positionOnRowid(bookmark.rowid);
    else
        positionFirst();
    notify(DataEvent::DataSetChanged);
}

void Table::setIndexName(const QString& name)
{
    // indexName_ and indexFieldNames_ exclude each other: setting one clears the other.
    indexName_ = name;
    indexFieldNames_.clear();
    if (active())
        reorder();
}

void Table::setIndexFieldNames(const QString& names)
{
    indexFieldNames_ = names;
    indexName_.clear();
    if (active())
        reorder();
}

// The range is dropped because its bounds are key values of the old order.
void Table::reorder()
{
    checkBrowseMode();
    const TableBookmark here = bookmark();
    resolveOrder();
    rangeActive_ = false;
    rebuildRestrictions();
    returnTo(here);
}

std::vector<TableIndexDef> Table::indexDefs()
{
    // On a closed table the schema is read from the database.
    const TableSchema& s = schema_ ? *schema_ : requireDatabase().schema(tableName_);
    std::vector<TableIndexDef> defs;
    for (const IndexDef& index : s.indexes) {
        TableIndexDef def;
        def.name = index.nameText;
        def.fields = index.fields();
        def.primary = index.isPrimary();
        def.unique = index.unique;
        def.descending = index.descending;
        defs.push_back(def);
    }
    return defs;
}

Field* Table::indexField(int index) const
{
    checkActive();
    if (index < 0 || size_t(index) >= order_.size())
        throw EDatabaseError(
            QStringLiteral("%1: Index field %2 out of range").arg(objectName()).arg(index));
    return fieldByName(schema().columns[size_t(order_[size_t(index)])].name);
}

// Both lists are converted before the old bounds are cleared, so a bad value throws and leaves the
// range as it was. Both bounds are inclusive.
void Table::setRange(const QVariantList& start, const QVariantList& end)
{
    checkActive();
    checkBrowseMode();
    std::vector<SqlValue> low = keyValues(start);
    std::vector<SqlValue> high = keyValues(end);
    clearRangeBounds();
    rangeStart_ = std::move(low);
    rangeEnd_ = std::move(high);
    rangeActive_ = true;
    rebuildRestrictions();
    positionFirst();
    notify(DataEvent::DataSetChanged);
}

void Table::setRangeStart()
{
    editKeyBuffer(0);
}

void Table::setRangeEnd()
{
    editKeyBuffer(1);
}

// target 0 edits the start buffer and 1 the end buffer; the buffer starts with every field unset.
// When the table is already in SetKey the state is kept, so the start and end can be edited in
// turn.
void Table::editKeyBuffer(int target)
{
    checkActive();
    if (state() != DataSetState::SetKey)
        checkBrowseMode();
    keyTarget_ = target;
    keyBuffer_[target].assign(order_.size(), SqlValue::null());
    keyAssigned_[target].assign(order_.size(), false);
    keyOpen_[target].assign(order_.size(), 0);
    setState(DataSetState::SetKey);
}

void Table::setKeyBound(const Field& field, KeyBound bound)
{
    checkActive();
    if (state() != DataSetState::SetKey)
        throw EDatabaseError(
            QStringLiteral("%1: Dataset not in range editing mode").arg(objectName()));
    const auto at = std::find(order_.begin(), order_.end(), field.column);
    // A field that is not of this table, not a data field, or not in the key is ignored.
    if (field.dataSet() != this || field.column < 0 || at == order_.end())
        return;
    const size_t position = size_t(at - order_.begin());
    keyBuffer_[keyTarget_][position] = SqlValue::null();
    keyAssigned_[keyTarget_][position] = true;
    // Lowest is stored as -1 and Highest as 1; setFieldValue sets the entry back to 0.
    keyOpen_[keyTarget_][position] = bound == KeyBound::Lowest ? -1 : 1;
}

void Table::clearRangeBounds()
{
    rangeStart_.clear();
    rangeEnd_.clear();
    rangeStartStrict_ = rangeEndStrict_ = rangeNothing_ = false;
}

void Table::applyRange()
{
    checkActive();
    if (state() == DataSetState::SetKey)
        setState(DataSetState::Browse);
    int startOpen = 0, endOpen = 0;
    clearRangeBounds();
    rangeStart_ = leadingAssigned(keyBuffer_[0], keyAssigned_[0], keyOpen_[0], startOpen);
    rangeEnd_ = leadingAssigned(keyBuffer_[1], keyAssigned_[1], keyOpen_[1], endOpen);
    // (x, Highest) starts after every key beginning with x; (x, Lowest) ends before them all.
    rangeStartStrict_ = startOpen > 0;
    rangeEndStrict_ = endOpen < 0;
    // A strict bound with no value before it excludes everything, so a first key field set to
    // Highest in the start, or to Lowest in the end, matches no row. The same field set to Lowest
    // in the start, or to Highest in the end, leaves that side unbounded.
    rangeNothing_
        = (rangeStartStrict_ && rangeStart_.empty()) || (rangeEndStrict_ && rangeEnd_.empty());
    rangeActive_ = true;
    rebuildRestrictions();
    positionFirst();
    notify(DataEvent::DataSetChanged);
}

void Table::cancelRange()
{
    checkActive();
    checkBrowseMode();
    if (!rangeActive_)
        return;
    rangeActive_ = false;
    clearRangeBounds();
    const TableBookmark here = bookmark();
    rebuildRestrictions();
    returnTo(here);
}

// Looks for a record whose leading key fields equal values, with null matched as null, and leaves
// the cursor alone when none exists.
bool Table::findKey(const QVariantList& values)
{
    checkActive();
    checkBrowseMode();
    const std::vector<SqlValue> key = keyValues(values);
    SqlBuilder extra;
    for (size_t i = 0; i < key.size(); ++i) {
        if (i)
            extra << " AND ";
        appendEquals(extra, schema().columns[size_t(order_[i])].quoted, key[i]);
    }
    // The first batch is one row, since the first matching row is normally the answer; later
    // batches grow if the filter rejects it.
    if (!searchForward(nullptr, Seek::Greater, &extra, {}, 1))
        return false;
    afterScroll();
    return true;
}

void Table::findNearest(const QVariantList& values)
{
    checkActive();
    checkBrowseMode();
    const std::vector<SqlValue> key = keyValues(values);
    if (key.empty())
        positionFirst();
    else
        positionNear(key);
    afterScroll();
}

// options combines LocateCaseInsensitive and LocatePartialKey. Non-text data fields are matched in
// SQL by equality. Text fields and non-data fields are checked in C++ against asString. For text
// data fields SQL only narrows the candidates: an exact case-sensitive value with =, an ASCII
// value with LIKE or GLOB, and other text not at all, leaving every row to the C++ check.
bool Table::locate(const QString& fieldNames, const QVariantList& values, int options)
{
    checkActive();
    checkBrowseMode();
    const QStringList names = splitNames(fieldNames);
    if (names.size() != values.size())
        throw EDatabaseError(
            QStringLiteral("%1: Locate needs one value per field").arg(objectName()));
    const bool caseInsensitive = options & LocateCaseInsensitive;
    const bool partial = options & LocatePartialKey;
    const Qt::CaseSensitivity sensitivity
        = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    SqlBuilder extra;
    std::vector<std::pair<Field*, QString>> textChecks;
    for (int i = 0; i < names.size(); ++i) {
        Field* f = fieldByName(names[i]);
        const bool isText = f->dataType() == FieldType::String || f->dataType() == FieldType::Memo;
        if (f->fieldKind() != FieldKind::Data || isText) {
            // Text is compared here; SQL only narrows the candidates where it can do so safely.
            const QString text = values[i].toString();
            textChecks.emplace_back(f, text);
            if (f->fieldKind() != FieldKind::Data)
                continue;
            const QByteArray column = schema().columns[size_t(f->column)].quoted;
            if (!caseInsensitive && !partial) {
                if (!extra.isEmpty())
                    extra << " AND ";
                extra << column << " = ";
                extra.bind(SqlValue::ofText(text.toUtf8()));
            } else if (isAscii(text)) {
                if (!extra.isEmpty())
                    extra << " AND ";
                // LIKE serves case-insensitive searches, partial or whole, with a pattern from
                // likePattern. GLOB is reached only for partial case-sensitive searches, which is
                // why '*' always ends its pattern.
                extra << column << (caseInsensitive ? " LIKE " : " GLOB ");
                if (caseInsensitive) {
                    extra.bind(SqlValue::ofText(likePattern(text, partial)));
                    extra << " ESCAPE '\\'";
                } else {
                    // GLOB is case-sensitive; its wildcards are escaped as one-character sets.
                    QByteArray pattern;
                    // Example: a*b becomes a[*]b, and the pattern is a[*]b*.
                    for (const char c : text.toUtf8()) {
                        if (c == '*' || c == '?' || c == '[')
                            pattern += '[' + QByteArray(1, c) + ']';
                        else
                            pattern += c;
                    }
                    extra.bind(SqlValue::ofText(pattern + '*'));
                }
            }
            continue;
        }
        if (!extra.isEmpty())
            extra << " AND ";
        // Non-text data values are converted with the field's toStorage and matched by equality.
        appendEquals(
            extra, schema().columns[size_t(f->column)].quoted, f->toStorage(values[i], false));
    }
    auto match = [&](const RowStore&, int) {
        for (const auto& [f, text] : textChecks) {
            // match runs inside readingCandidate, so asString reads the row under test rather than
            // the current record.
            const QString value = f->asString();
            if (partial ? !value.startsWith(text, sensitivity)
                        : value.compare(text, sensitivity) != 0)
                return false;
        }
        return true;
    };
    if (!searchForward(
            nullptr, Seek::Greater, extra.isEmpty() ? nullptr : &extra, match, kFirstBatch))
        return false;
    afterScroll();
    return true;
}

void Table::setFiltered(bool value)
{
    // An unchanged value does not reposition, and a closed table only records the flag.
    if (filtered_ == value)
        return;
    filtered_ = value;
    if (!active())
        return;
    checkBrowseMode();
    positionFirst();
    notify(DataEvent::DataSetChanged);
}

void Table::setMasterSource(DataSource* source)
{
    masterLink_->setDataSource(source);
}

DataSource* Table::masterSource() const
{
    return masterLink_->dataSource();
}

void Table::setMasterFields(const QString& names)
{
    masterFields_ = names;
    // masterChanged does nothing while the table is closed; open builds the restriction then.
    masterChanged();
}

void Table::masterChanged()
{
    if (!active())
        return;
    // When the master moves, the detail's pending edits are discarded, not posted.
    if (state() != DataSetState::Browse)
        cancel();
    rebuildRestrictions();
    positionFirst();
    notify(DataEvent::DataSetChanged);
}

// A bookmark is the current row's rowid; an empty or closed dataset gives an invalid one.
TableBookmark Table::bookmark() const
{
    if (!active() || current_ < 0)
        return {};
    return { window_.cell(current_, 0).integer, true };
}

// True while a row with that rowid exists, even when it lies outside the range or filter.
bool Table::bookmarkValid(const TableBookmark& bookmark)
{
    if (!bookmark.valid || !active())
        return false;
    RowStore row(window_.columns());
    return readRow(bookmark.rowid, row);
}

void Table::gotoBookmark(const TableBookmark& bookmark)
{
    checkActive();
    checkBrowseMode();
    RowStore row(window_.columns());
    if (!bookmark.valid || !readRow(bookmark.rowid, row))
        throw EDatabaseError(QStringLiteral("%1: Record not found").arg(objectName()));
    // Lands on the record, or on the next accepted one when the range or filter excludes it.
    positionNear(rowKey(row, 0));
    afterScroll();
}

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
    // Editing an empty dataset inserts instead.
    if (current_ < 0) {
        insert();
        return;
    }
    editRow_.clear();
    // The edit buffer starts as a copy of the current row with no field assigned; an update writes
    // only the assigned fields.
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
    // A detail record starts with the master's values in its leading key fields, marked assigned
    // so that post writes them.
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
    // Leaving SetKey changed no record, so only leaving edit or insert notifies.
    const bool wasEditing = state() != DataSetState::SetKey;
    setState(DataSetState::Browse);
    if (wasEditing)
        notify(DataEvent::DataSetChanged);
}

// Writes the edit buffer, then returns the cursor to the written row by its rowid. The row may
// then fall outside the range or filter, and the cursor lands on the next one.
void Table::post()
{
    checkActive();
    if (state() != DataSetState::Edit && state() != DataSetState::Insert)
        throw EDatabaseError(
            QStringLiteral("%1: Dataset not in edit or insert mode").arg(objectName()));
    // beforePost_ runs first; a throw from it leaves the dataset in edit or insert.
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
                // A column the table does not read has slot -1 and is never given, except an
                // auto-increment column, which is filled in.
                bool given = slot >= 0 && assigned_[size_t(slot)];
                if (given)
                    value = SqlValue::ofCell(editRow_.cell(0, slot));
                // The value is computed inside the write's transaction: a largest value of 41
                // gives 42, and an empty table gives ifnull(null, 0) + 1 = 1.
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
                // Columns left out take the table's defaults.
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
                // With no column given, a row of defaults is inserted.
                sql << "INSERT INTO " << table << " DEFAULT VALUES";
                anyColumn = true;
            }
        } else {
            sql << "UPDATE " << table << " SET ";
            for (size_t c = 0; c < selected_.size(); ++c) {
                const int slot = int(c) + 1;
                // Unassigned columns keep their stored values; with none assigned, no UPDATE runs.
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
            // A new row's rowid comes from SQLite; an update keeps the edit buffer's rowid.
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
    // Deleting a record still being inserted only cancels it; an edit in progress is dropped
    // without posting.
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
    // The key is taken before the delete so that the cursor can then seek to the record after it.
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
    // The cursor moves to the next record, or to the last when the deleted record ended the set.
    if (!searchForward(&key, Seek::Greater, nullptr, {}, kFirstBatch))
        positionLast();
    notify(DataEvent::DataSetChanged);
}

namespace {

// Where a first key value lies on a numeric scale: numbers as they are, text by its first four
// bytes. Grids use it to place a scroll bar without counting records.
double keyScale(const CellView& cell)
{
    // Example: "AB" gives 65·256³ + 66·256²; text shorter than four bytes is padded with zero
    // bytes.
    if (cell.kind == StorageKind::Text || cell.kind == StorageKind::Blob) {
        double value = 0;
        for (int i = 0; i < 4; ++i)
            value = value * 256 + (i < cell.length ? (unsigned char)cell.bytes[i] : 0);
        return value;
    }
    double value = 0;
    // Null and non-numeric text stay at 0.
    cell.toReal(&value);
    return value;
}

// Turns a scale value back into a seek key. Every kind but text gives a real. Text gives four
// bytes, most significant first, with trailing zero bytes dropped, so 65·256³ + 66·256² gives
// "AB".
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

// Appends one row of the expressions' results, evaluated over the rows within restrictions_,
// without the record filter. out must have as many columns as there are expressions.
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

// Fills a two-column row with the first key column's minimum and maximum. Returns false when there
// is no key, the master is empty, or either bound is null, as in an empty table.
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

// Moves to the record whose first key value lies at ratio between the smallest and the largest,
// interpolating on keyScale. With low 10, high 110 and ratio 0.25 it seeks 35 and lands on the
// first record at or after that value.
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

double Table::positionRatio()
{
    checkActive();
    RowStore bounds;
    if (current_ < 0 || !firstKeyBounds(bounds))
        return 0;
    // Equal bounds give 0, as does an empty dataset.
    const double low = keyScale(bounds.cell(0, 0)), high = keyScale(bounds.cell(0, 1));
    if (high <= low)
        return 0;
    // Example: low 10, high 110 and a current key of 60 give 0.5.
    const double here = keyScale(window_.cell(current_, slotOfColumn_[size_t(order_[0])]));
    return std::clamp((here - low) / (high - low), 0.0, 1.0);
}

// Calls visit for up to count records, starting offset records from the current one, and returns
// how many it visited. Restore puts the cursor back on every exit, including a throw. A negative
// offset stops early at the first record; a positive offset that passes the end visits nothing.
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
    // The record being edited is visited as it stands, so its fields read the edit buffer; every
    // other record is visited through readingCandidate on its window row.
    do {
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

// Returns resultField from this table's first row whose keyFields equal keyValues, or null when
// none matches; this works on a closed table. When resultField is a lookup field of this table,
// its key fields are read here and the lookup continues, recursively, in that field's lookup
// table.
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
    // Only one row is read; with several matches it is the first that SQLite returns.
    sql << " LIMIT 1";
    RowStore row(int(wanted.size()));
    {
        SqliteConnection& connection = db.connection();
        StatementScope scope(connection.statement(sql.sql()));
        sql.bindTo(scope.get());
        const int rc = sqlite3_step(scope.get());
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

// The value's source is chosen in this order: lookup, calculated, the candidate row under test,
// the edit buffer, the key buffer, then the current row.
CellView Table::fieldCell(const Field& field) const
{
    // Not "active()": the record filter already reads fields while the table opens.
    if (!openDatabase_)
        return {};
    if (field.fieldKind() == FieldKind::Lookup) {
        std::vector<SqlValue> keys;
        for (const QString& name : splitNames(field.keyFields()))
            keys.push_back(SqlValue::ofCell(fieldByName(name)->cell()));
        LookupCache& cache = lookupCache_[size_t(field.index())];
        const quint64 generation = openDatabase_->writeGeneration();
        // A lookup result is reused while the database's write generation and the key values are
        // unchanged.
        const bool cached = cache.generation == generation && cache.keys.size() == keys.size()
            && std::equal(keys.begin(), keys.end(), cache.keys.begin(), sameValue);
        if (!cached) {
            Table* target = qobject_cast<Table*>(field.lookupDataSet());
            if (!target)
                throw EDatabaseError(QStringLiteral("%1: Lookup field '%2' has no lookup table")
                                         .arg(objectName(), field.fieldName()));
            SqlValue result = target->independentLookup(
                field.lookupKeyFields(), keys, field.lookupResultField());
            // Lookup text is cut to the field's size in characters: size 5 and "Hamburg" give
            // "Hambu".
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
    if (candidateStore_)
        return candidateStore_->cell(candidateRow_, slot);
    switch (state()) {
    case DataSetState::Edit:
    case DataSetState::Insert:
        return editRow_.cell(0, slot);
    case DataSetState::SetKey: {
        const auto at = std::find(order_.begin(), order_.end(), field.column);
        if (at == order_.end())
            return {};
        const size_t position = size_t(at - order_.begin());
        // A key field not yet set reads as null.
        return keyAssigned_[keyTarget_][position] ? keyBuffer_[keyTarget_][position].view()
                                                  : CellView{};
    }
    default:
        return current_ >= 0 ? window_.cell(current_, slot) : CellView{};
    }
}

// Calculated values are computed once per record. They are recomputed when the record's rowid or
// store changes, or after calculatedValid_ is cleared. onCalcFields_ fills them through
// setFieldValue while calculating_ is set, and a throw from the event leaves them invalid for the
// next read.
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
                calculating_ = false;
                calculatedValid_ = false;
                throw;
            }
            calculating_ = false;
        }
    }
    return calculatedValues_[size_t(field.index())].view();
}

void Table::setFieldValue(Field& field, const SqlValue& value)
{
    // During the calculation event a calculated field takes the value directly; outside it, only
    // data fields can be set.
    if (field.fieldKind() == FieldKind::Calculated && calculating_) {
        calculatedValues_[size_t(field.index())] = value;
        return;
    }
    checkActive();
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
        // Marked assigned so that post writes it and checkBrowseMode posts instead of cancelling.
        assigned_[size_t(slot)] = true;
        notify(DataEvent::RecordChanged, &field);
        break;
    case DataSetState::SetKey: {
        const auto at = std::find(order_.begin(), order_.end(), field.column);
        if (at == order_.end())
            return; // only key fields take part in a range
        const size_t position = size_t(at - order_.begin());
        // A value set in SetKey clears any open bound on that field.
        keyBuffer_[keyTarget_][position] = value;
        keyAssigned_[keyTarget_][position] = true;
        keyOpen_[keyTarget_][position] = 0;
        break;
    }
    default:
        // Browse and inactive states take no field values.
        throw EDatabaseError(
            QStringLiteral("%1: Dataset not in edit or insert mode").arg(objectName()));
    }
}
