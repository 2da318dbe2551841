#include "platform/table/table.h"

#include "platform/table/database_error.h"
#include "platform/table/sqlite_statement.h"
#include "platform/table/table_database.h"
#include "platform/table/table_internal.h"
#include "platform/table/table_key_sql.h"
#include "platform/table/table_master_link.h"

#include <algorithm>

using namespace table_internal;

Table::Table(QObject* parent)
    : DataSet(parent)
    , masterLink_(std::make_unique<MasterLink>(this))
{
}

Table::~Table()
{
    close();
    masterLink_.reset();
}

void Table::setDatabase(TableDatabase* database)
{
    if (active())
        throw EDatabaseError(
            QStringLiteral("%1: Cannot change the database of an open table").arg(objectName()));
    database_ = database;
}

TableDatabase* Table::database() const
{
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
    TableDatabase* db = database();
    if (!db)
        throw EDatabaseError(
            QStringLiteral("%1: Database %2 not found").arg(objectName(), databaseName_));
    db->connect();
    return *db;
}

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
        f->completeFromColumn(info.type, info.size);
    }
    fieldColumns_ = wanted;
}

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
    if (openDatabase_)
        openDatabase_->detach(this);
    window_.clear();
    current_ = -1;
    eof_ = bof_ = true;
    rangeActive_ = false;
    candidateStore_ = nullptr;
    statements_.clear();
    setState(DataSetState::Inactive);
    openDatabase_ = nullptr;
    schema_ = nullptr;
    dropDynamicFields();
}

void Table::resolveOrder()
{
    const TableSchema& s = schema();
    index_ = nullptr;
    order_.clear();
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
    for (int column : order_)
        wanted[size_t(column)] = true;
    selectColumns(wanted);
    orderForward_ = " ORDER BY ";
    orderBackward_ = " ORDER BY ";
    for (int column : order_) {
        orderForward_ += s.columns[size_t(column)].quoted + ", ";
        orderBackward_ += s.columns[size_t(column)].quoted + " DESC, ";
    }
    orderForward_ += "rowid LIMIT ";
    orderBackward_ += "rowid DESC LIMIT ";
    statements_.clear();
    selectFrom_ = selectList_;
    if (index_)
        selectFrom_ += " INDEXED BY " + quoteIdentifier(index_->sqlName);
    for (auto& buffer : keyBuffer_)
        buffer.assign(order_.size(), SqlValue::null());
    for (auto& assigned : keyAssigned_)
        assigned.assign(order_.size(), false);
    for (auto& open : keyOpen_)
        open.assign(order_.size(), 0);
}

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
            appendSeek(restrictions_, rangeEnd_, false,
                rangeEndStrict_ ? Seek::Less : Seek::LessOrEqual, startExcludesNulls());
        }
    }
    DataSet* master = masterSource() ? masterSource()->dataSet() : nullptr;
    const QStringList names = splitNames(masterFields_);
    if (master && master->active() && !names.isEmpty()) {
        if (master->isEmpty()) {
            masterEmpty_ = true;
            return;
        }
        if (size_t(names.size()) > order_.size())
            throw EDatabaseError(
                QStringLiteral("%1: The master fields %2 are more than the index's key fields")
                    .arg(objectName(), masterFields_));
        for (int i = 0; i < names.size(); ++i) {
            conjunction();
            const ColumnInfo& column = schema().columns[size_t(order_[size_t(i)])];
            appendEquals(restrictions_, column.quoted,
                SqlValue::ofCell(master->fieldByName(names[i])->cell()));
        }
    }
}

void Table::setIndexName(const QString& name)
{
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
