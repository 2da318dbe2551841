#pragma once

#include <QString>
#include <QVariantList>

#include <functional>
#include <vector>

// What the temporary index needs of the table whose records it sorts, and nothing more: a table
// component is handed to it through an adapter implementing this (see TzTempDbIndex).

// The field types a sort key can hold; every other type is `Unsupported`.
enum class SortFieldType {
    String,
    SmallInt,
    Integer,
    AutoInc,
    Float,
    Currency,
    Date,
    Time,
    DateTime,
    Unsupported
};
enum class SortFieldKind { Data, Lookup, Calculated };

// One field of the table's current record.
class SortTableField {
public:
    virtual ~SortTableField();
    virtual QString fieldName() const = 0;
    virtual SortFieldType dataType() const = 0;
    virtual SortFieldKind fieldKind() const = 0;
    // The data size as the dataset reports it: for a string, room for its longest value in
    // characters.
    virtual qint32 dataSize() const = 0;
    virtual QString asString() const = 0;
    virtual qint32 asInteger() const = 0;
    // Numbers as floating point; dates and times as days since 30 Dec 1899 with the time as the
    // fraction.
    virtual double asFloat() const = 0;
};

class SortTable {
public:
    virtual ~SortTable();
    virtual bool active() const = 0;
    // The field of that name (letter case ignored, lookup and calculated fields included); null
    // when there is none. The field stays valid while the table is open.
    virtual SortTableField* findField(const QString& name) = 0;
    virtual void disableControls() = 0;
    virtual void enableControls() = 0;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // Runs `visit` on each record from the first on until it returns false or the records end,
    // the cursor moving as first() and next() move it; meanwhile only `fields` (this table's)
    // need be read. With `anyOrder` the records may come in another order when that is cheaper.
    // False when `visit` stopped the walk.
    virtual bool walk(const std::vector<SortTableField*>& fields,
        const std::function<bool()>& visit, bool anyOrder = false);
    virtual void cancelRange() = 0;
    virtual void setIndexName(const QString& name) = 0;
    virtual void refresh() = 0;
    // Moves to the record whose leading key fields in the current index equal the values;
    // false, and the cursor stays, when there is none.
    virtual bool findKey(const QVariantList& values) = 0;
};
