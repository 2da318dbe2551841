#pragma once

#include "platform/table/data_set.h"
#include "platform/table/sql_value.h"
#include "platform/table/table_key_sql.h"
#include "platform/table/table_schema.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TableDatabase;
class MasterLink;
struct sqlite3_stmt;

// An index definition as the index choosers list it.
struct TableIndexDef {
    QString name; // the name text, " 0 - EmpID"
    QString fields; // key fields separated by ";"
    bool primary = false;
    bool unique = false;
    bool descending = false;
    bool caseInsensitive = false;
};

// A remembered record of a table.
struct TableBookmark {
    std::int64_t rowid = 0;
    bool valid = false;
};

// A record as a cursor read it: its rowid and the values of the columns the cursor read. An edit
// or a delete that starts from it is stored only while the record in the database still holds
// those values.
class TableRecordAsRead {
public:
    bool valid() const { return row_.count() == 1; }
    std::int64_t rowid() const { return valid() ? row_.cell(0, 0).integer : 0; }

private:
    friend class Table;
    RowStore row_;
    // The schema column of each value after the rowid; -1 for a column the read left out.
    std::vector<int> columns_;
};

enum LocateOption { LocateCaseInsensitive = 1, LocatePartialKey = 2 };

// An open bound of a key field in a range: below or above every value of any type, null included.
enum class KeyBound { Lowest, Highest };

// A table component: its own cursor over one table of a TableDatabase. The cursor runs in the
// order of the current index (then insertion order among equal keys) and sees only the records
// within its range, matching its master's current record, and accepted by its record filter.
//
// The cursor never reads the whole table: it holds a small window of rows around the current
// record and reaches further rows by seeking on the index key from the window's edge
// ("key > last key ORDER BY key LIMIT n"), in batches that grow while a walk goes on.
class Table : public DataSet {
    Q_OBJECT
public:
    using FilterHandler = std::function<void(DataSet& dataSet, bool& accept)>;
    using DataSetHandler = std::function<void(DataSet& dataSet)>;

    explicit Table(QObject* parent = nullptr);
    ~Table() override;

    // The database, given directly or found by its name when the table opens.
    void setDatabase(TableDatabase* database);
    TableDatabase* database() const;
    void setDatabaseName(const QString& name) { databaseName_ = name; }
    const QString& databaseName() const { return databaseName_; }
    void setTableName(const QString& name);
    const QString& tableName() const { return tableName_; }
    void setReadOnly(bool value);
    bool readOnly() const { return readOnly_; }

    // Opening connects the database when it is not connected; a failure raises EDatabaseError.
    void open() override;
    void close() override;
    void refresh() override;

    void first() override;
    void next() override;
    void prior() override;
    void last() override;
    int moveBy(int distance) override;
    bool isEmpty() const override;
    // Records within range, master link and filter (counted by the database when no filter is on).
    int recordCount() override;

    // Index selection. IndexName takes the index's name text (" 5 - Status+ClnId+InvDate") or
    // its number as text ("5") and reads back exactly what was set; IndexFieldNames takes key
    // fields separated by ";". Setting one clears the other; an empty name selects index 0.
    const QString& indexName() const { return indexName_; }
    void setIndexName(const QString& name);
    const QString& indexFieldNames() const { return indexFieldNames_; }
    void setIndexFieldNames(const QString& names);
    std::vector<TableIndexDef> indexDefs();
    // The key fields of the current order; indexField raises EDatabaseError for a key column
    // that has no field.
    int indexFieldCount() const { return int(order_.size()); }
    Field* indexField(int index) const;

    // Ranges on leading key segments, inclusive, compared left to right.
    void setRange(const QVariantList& start, const QVariantList& end);
    // Key-buffer editing: the key fields set between SetRangeStart/SetRangeEnd and ApplyRange
    // form the range (the leading key fields that were set).
    void setRangeStart();
    void setRangeEnd();
    // In range-start or range-end editing, sets a key field of the current index to an open bound
    // instead of a value (a field outside the key is ignored, as values are). The key fields after
    // an open one no longer matter: (x, Lowest) starts at the first record with x, and
    // (x, Highest) ends at the last one.
    void setKeyBound(const Field& field, KeyBound bound);
    void applyRange();
    void cancelRange();
    bool rangeActive() const { return rangeActive_; }

    // Finds the first record whose leading key fields equal `values` (converted to the key
    // fields' types; a text that is no number for a number key raises EConvertError). On
    // failure the cursor stays where it was.
    bool findKey(const QVariantList& values);
    // Moves to the first record whose key is at or after `values`.
    void findNearest(const QVariantList& values);
    // Moves to the first record, in index order, whose fields (names separated by ";") match.
    bool locate(const QString& fieldNames, const QVariantList& values, int options = 0);

    bool filtered() const { return filtered_; }
    void setFiltered(bool value);
    void setOnFilterRecord(FilterHandler handler) { onFilterRecord_ = std::move(handler); }
    // The fields the record filter reads (names separated by ";"), when it reads no others: a walk
    // that reads only some columns (walkReading) then reads these too and stays narrow. Empty (the
    // default): the filter may read any field.
    void setFilterFields(const QString& names) { filterFields_ = names; }

    // Master-detail: the detail keeps to the records whose leading key fields equal the
    // master's `masterFields` (names separated by ";") and follows every move of the master.
    void setMasterSource(DataSource* source);
    DataSource* masterSource() const;
    void setMasterFields(const QString& names);
    const QString& masterFields() const { return masterFields_; }

    TableBookmark bookmark() const;
    // Raises EDatabaseError when the record no longer exists.
    void gotoBookmark(const TableBookmark& bookmark);
    bool bookmarkValid(const TableBookmark& bookmark);

    bool canModify() const override;
    // Another connection may change the database between a read and a write: posting an edit and
    // deleting store only while the record still holds every value the cursor read of it (null
    // equal to null, text compared byte for byte). A record changed or deleted since raises
    // EDatabaseError and nothing is stored.
    void edit() override;
    void insert() override;
    void append() override;
    void post() override;
    void cancel() override;
    void deleteRecord() override;
    // The current record as the cursor read it; invalid when there is none.
    TableRecordAsRead recordAsRead() const;
    // Edit and delete starting from a record as read earlier, which must be the current record
    // (else EDatabaseError): the fields of the edit show the values read then, and the write is
    // stored only while the record still holds them, whatever the cursor read of it since.
    void edit(const TableRecordAsRead& asRead);
    void deleteRecord(const TableRecordAsRead& asRead);
    void setBeforePost(DataSetHandler handler) { beforePost_ = std::move(handler); }

    // For grids over large tables: moves near the given fraction (0..1) of the key order,
    // judged from the key values, without counting records.
    void moveToRatio(double ratio);
    // Where the current record lies in the key order (0..1), judged the same way.
    double positionRatio();
    // Visits up to `count` visible records in key order, beginning `offset` records from the
    // current one (negative: before it), without moving the cursor or telling the controls;
    // inside `visit` the fields read the visited record. Returns the number visited. A grid
    // paints its rows this way.
    int visitRecords(int offset, int count, const std::function<void(int row)>& visit);
    // Walks the visible records from the first on, as first() and next() do, and runs `visit` on
    // each until it returns false or the records end; the cursor is left where those calls would
    // leave it, its record read whole. Meanwhile only the columns of `fields`, of the key and of
    // the filter's fields are read, the other fields reading null (all are read when a filter whose
    // fields are not declared judges the records, or when one of those fields is not a data
    // field). Returns false when `visit` stopped the walk.
    //
    // With `anyOrder` the records may be visited in whatever order SQLite reads them cheapest
    // (the whole table front to back rather than a search by row for each record in key order)
    // when only some columns are read; the cursor ends as the ordered walk leaves it, or on the
    // record at which `visit` stopped.
    bool walkReading(const std::vector<const Field*>& fields, const std::function<bool()>& visit,
        bool anyOrder = false);

    // Calculated fields take the values that this event sets, for each record read.
    void setOnCalcFields(DataSetHandler handler) { onCalcFields_ = std::move(handler); }

    // The value of `resultField` in the first record whose `keyFields` equal `keyValues`,
    // read past this table's cursor, range and filter. Lookup fields of other tables use it.
    SqlValue independentLookup(const QString& keyFields, const std::vector<SqlValue>& keyValues,
        const QString& resultField);

    CellView fieldCell(const Field& field) const override;
    void setFieldValue(Field& field, const SqlValue& value) override;
    // The table and the primary key's fields with their values ("table InvoiceAdjustments,
    // record InvID 5, AdjustmentDate 2025-12-01").
    QString recordPlace() const override;
    // The largest value the table holds in the field's column, past this cursor's range, master
    // and filter; null when the table is empty.
    SqlValue largestStored(const QString& fieldName);

private:
    friend class MasterLink;
    using Seek = KeySeek;

    const TableSchema& schema() const { return *schema_; }
    TableDatabase& requireDatabase();
    void bindFields();
    void selectColumns(const std::vector<bool>& wanted);
    void resolveOrder();
    void rebuildRestrictions();
    SqlValue keyValue(int orderPosition, const QVariant& value) const;
    std::vector<SqlValue> keyValues(const QVariantList& values) const;
    // `nullsOutside`: no record with a null in the bound's key columns lies within the range, so an
    // upper bound need not let nulls through.
    void appendSeek(SqlBuilder& sql, const std::vector<SqlValue>& values, bool withRowid, Seek seek,
        bool nullsOutside = false) const;
    // Whether the range's start already leaves out every record that has a null in one of the
    // end's nullable key columns.
    bool startExcludesNulls() const;
    std::vector<SqlValue> rowKey(const RowStore& store, int row) const;
    // Reads up to `limit` rows in key order (backwards unless `forward`) past `from` (a key
    // with rowid; none from the start), within restrictions and `extra`.
    int fetch(RowStore& out, bool forward, const std::vector<SqlValue>* from, Seek seek,
        const SqlBuilder* extra, int limit);
    bool accepts(const RowStore& store, int row) const;
    bool stepForward();
    bool stepBackward();
    // Moves to the first visible record at or after key `from`, within `extra`, for which
    // `match` holds; the cursor stays when there is none.
    bool searchForward(const std::vector<SqlValue>* from, Seek seek, const SqlBuilder* extra,
        const std::function<bool(const RowStore&, int)>& match, int firstBatch);
    void positionFirst();
    void positionLast();
    void positionAtEnd(bool start);
    // Runs `read` with the fields reading row `row` of `store` instead of the current record.
    template <typename Read> bool readingCandidate(const RowStore& store, int row, Read read) const
    {
        struct Restore {
            const Table* table;
            const RowStore* store;
            int row;
            ~Restore()
            {
                table->candidateStore_ = store;
                table->candidateRow_ = row;
            }
        } restore{ this, candidateStore_, candidateRow_ };
        candidateStore_ = &store;
        candidateRow_ = row;
        return read();
    }
    void positionOnRowid(std::int64_t rowid);
    void positionNear(const std::vector<SqlValue>& key);
    void checkBrowseMode();
    // Re-reads in a new order, staying on the current record.
    void reorder();
    // Re-reads after a change of restrictions, back on the bookmarked record where it is seen.
    void returnTo(const TableBookmark& bookmark);
    void editKeyBuffer(int target);
    void clearRangeBounds();
    void afterScroll();
    void masterChanged();
    int nextBatchSize();
    bool readRow(std::int64_t rowid, RowStore& out);
    bool firstKeyBounds(RowStore& bounds);
    // Appends the one row of "SELECT expressions" over the records within the restrictions.
    void aggregate(const QByteArray& expressions, RowStore& out);
    CellView calculatedCell(const Field& field) const;

    TableDatabase* database_ = nullptr;
    QString databaseName_;
    QString tableName_;
    bool readOnly_ = false;
    const TableSchema* schema_ = nullptr;
    TableDatabase* openDatabase_ = nullptr;

    // Columns read for each row: rowid first, then these schema columns.
    std::vector<bool> fieldColumns_; // columns of the data fields
    std::vector<int> selected_;
    std::vector<int> slotOfColumn_; // schema column -> slot in a row (-1: not read)
    QByteArray selectList_; // "SELECT rowid, ... FROM table"
    QByteArray selectFrom_; // the same, held to the current index
    bool visitInReadingOrder(const std::function<bool()>& visit);
    // While walkReading reads some columns: selectFrom_ with null in place of the others, and the
    // schema columns read.
    QByteArray narrowFrom_;
    std::vector<bool> narrowColumns_;
    QByteArray orderForward_, orderBackward_; // " ORDER BY key..., rowid [DESC] LIMIT "
    // The statements of this cursor by the varying part of their text; owned by the connection.
    QHash<QByteArray, sqlite3_stmt*> statements_;

    QString indexName_;
    QString indexFieldNames_;
    const IndexDef* index_ = nullptr; // SQLite index backing the order, if any
    std::vector<int> order_; // schema columns of the key

    bool rangeActive_ = false;
    std::vector<SqlValue> rangeStart_, rangeEnd_;
    // Open bounds make a range bound exclusive: (x, Highest) as a start is "after x".
    bool rangeStartStrict_ = false, rangeEndStrict_ = false;
    // A range that no record can meet (it starts above everything or ends below everything).
    bool rangeNothing_ = false;
    std::vector<SqlValue> keyBuffer_[2];
    std::vector<bool> keyAssigned_[2];
    std::vector<signed char> keyOpen_[2]; // -1 lowest, +1 highest, 0 a value
    int keyTarget_ = 0;
    SqlBuilder restrictions_;
    bool masterEmpty_ = false;

    bool filtered_ = false;
    FilterHandler onFilterRecord_;
    QString filterFields_;
    DataSetHandler beforePost_;
    DataSetHandler onCalcFields_;
    mutable std::vector<SqlValue> calculatedValues_;
    mutable bool calculatedValid_ = false;
    mutable bool calculating_ = false;
    mutable std::int64_t calculatedRowid_ = 0;
    mutable const RowStore* calculatedStore_ = nullptr;

    std::unique_ptr<MasterLink> masterLink_;
    QString masterFields_;

    RowStore window_, spare_, found_;
    int current_ = -1;
    bool windowAtStart_ = false, windowAtEnd_ = false;
    int batch_ = 16;

    RowStore editRow_;
    std::vector<bool> assigned_;
    // The record as read when the edit began: the post stores only while the record holds it.
    TableRecordAsRead editBase_;
    // Appends the condition that the record is still as read: rowid and every column read.
    void appendAsRead(SqlBuilder& sql, const TableRecordAsRead& asRead) const;
    // Raises the error for a write that found the record changed or gone.
    [[noreturn]] void refuseChangedRecord(std::int64_t rowid);
    void checkCurrentIs(const TableRecordAsRead& asRead) const;
    void checkModifiable() const;

    // Rows the fields read while the filter judges them.
    mutable const RowStore* candidateStore_ = nullptr;
    mutable int candidateRow_ = 0;
    struct LookupCache {
        quint64 generation = ~quint64(0);
        std::vector<SqlValue> keys;
        SqlValue result;
    };
    mutable std::vector<LookupCache> lookupCache_;
};
