#pragma once

#include "platform/core/exceptions.h"
#include "report_engine/sorting/sort_table.h"

#include <QElapsedTimer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Table;
class TzFileSorter;
class TzTDbIdxForm;

VYX_DECLARE_EXCEPTION(TzTempDbIndexError, Exception);
VYX_DECLARE_EXCEPTION(TzTempDbIndexFieldListError, Exception);

// One sort field and its place in the key record.
class TzTempDbIndexField {
public:
    QString FieldName;
    SortFieldType DataType = SortFieldType::Unsupported;
    qint32 DataSize = 0; // characters in the key record
    SortFieldKind FieldKind = SortFieldKind::Data;
    qint32 RecPosition = 0; // first character in the key record, from 1
    bool CaseInsensitive = false;
};

// The sort fields in order, found by their upper-cased names. Every access by number checks it.
class TzTempDbIndexFieldList {
public:
    TzTempDbIndexFieldList();
    ~TzTempDbIndexFieldList();
    TzTempDbIndexFieldList(const TzTempDbIndexFieldList&) = delete;
    TzTempDbIndexFieldList& operator=(const TzTempDbIndexFieldList&) = delete;

    qint32 FieldCount() const { return qint32(FFieldList.size()); }
    void ClearFields();
    [[noreturn]] void Error(const QString& Msg) const;
    // Appends a new empty field; returns its number.
    qint32 AddField();
    void DeleteField(qint32 Index);
    // The number of the first field of that name (letter case ignored), or -1.
    qint32 IndexByFieldName(const QString& FieldName) const;

    TzTempDbIndexField& Get(qint32 Index) const;
    SortFieldType GetDataType(qint32 Index) const;
    QString GetFieldName(qint32 Index) const;
    qint32 GetDataSize(qint32 Index) const;
    qint32 GetRecPosition(qint32 Index) const;
    bool GetCaseInsensitive(qint32 Index) const;
    void SetDataType(qint32 Index, SortFieldType Value);
    void SetFieldKind(qint32 Index, SortFieldKind Value);
    void SetFieldName(qint32 Index, const QString& Value);
    void SetDataSize(qint32 Index, qint32 Value);
    void SetRecPosition(qint32 Index, qint32 Value);
    void SetCaseInsensitive(qint32 Index, bool Value);

private:
    TzTempDbIndexField& Checked(qint32 Index, const char* routine) const;

    // Upper-cased name and field, in order.
    std::vector<std::pair<QString, std::unique_ptr<TzTempDbIndexField>>> FFieldList;
};

// A temporary index over a table's records in an order no database index gives. The records of
// the table's current range are read once; each becomes a key record of the sort fields' values,
// sorted by a TzFileSorter into work files ("*.Srt") in the temporary folder. First and Next then
// walk the keys in order and put the table on each key's record through its primary key.
//
// While it sorts, the "Sorting" window may be shown; its Cancel button stops the sort. The user
// interface keeps running meanwhile: pending messages are let through at most every few tens of
// milliseconds from the points where the cancel request is tested.
//
// Use: UseTtbTable, the sort fields (SortByCI and the Add... calls), a range on the table, Sort,
// then First and Next while !Eof(). Every failure raises TzTempDbIndexError, framed with the
// index's name; errors of the file sorter and the record files pass on unchanged.
class TzTempDbIndex {
public:
    TzTempDbIndex();
    ~TzTempDbIndex();
    TzTempDbIndex(const TzTempDbIndex&) = delete;
    TzTempDbIndex& operator=(const TzTempDbIndex&) = delete;

    // Starts over on a table (not owned; it must outlive the index's use of it): no sort fields,
    // no sort, no no-sort mode. The primary key field names are separated by ";" (at most 4
    // segments; more raise). The table need not be open yet.
    void UseTtbTable(Table* ATtbTable, const QString& APrimaryIndexName,
        const QString& APrimaryIndexFieldName, const QString& AName, const QString& TempFilePath);
    void UseTtbTable(SortTable* ATtbTable, const QString& APrimaryIndexName,
        const QString& APrimaryIndexFieldName, const QString& AName, const QString& TempFilePath);
    // Adding a sort field requires an open table that has the field, of a type the key can hold;
    // else it raises, and only the names before it in the list are added. A name added twice gives
    // two sort fields; look-ups by name find the first.
    void SortByCI(const QString& FieldNames);
    void SortByNCI(const QString& FieldNames);
    bool AddField(const QString& Fname);
    bool AddStrFieldCI(const QString& Fname);
    bool AddFieldUsingTField(const SortTableField& ATField);
    bool AddFieldUsingTFieldCI(const SortTableField& ATField);
    // Drops the sort (ResetSorter) and every sort field.
    void DeleteAllFields();
    TzTempDbIndexField& FieldByName(const QString& FName);
    // Walks the table itself, in its own order and range, until the next ResetSorter; must follow
    // UseTtbTable, which ends it.
    void SortByDoingNoSorting();

    // Builds the sort from the records of the table's current range, walking the table through
    // them (it is left where the walk ended). Requires sort fields, an open table, the primary key
    // fields among the sort fields and an existing temporary folder; else it raises before reading
    // a record. Returns true when done. Returns false when the user cancelled: then nothing is
    // sorted, the work files are already deleted and First raises "Must perform Sort first". Either
    // way, and also when it raises, the window is hidden and the cursor restored before it returns.
    // In no-sort mode it returns true at once.
    bool Sort(bool APrompt);
    // Adds the records of the table's current range to the sort that the last Sort completed
    // (same sort fields); without one it raises "Must perform Sort first". Returns as Sort; a
    // cancel drops the whole sort, the records added before included.
    bool AddMoreRecsToSort(bool APrompt);
    // Drops the sort and its work files and leaves Eof() true; the sort fields stay.
    void ResetSorter();

    // First requires a completed Sort (else "Must perform Sort first"). It cancels the table's
    // range, sets the primary index and refreshes the table: the caller's range is gone from here
    // on. On an empty sort it leaves Eof() true and raises "Zero Records Sorted"; otherwise the
    // table stands on the first record in key order and Eof() is false.
    void First();
    // Requires First (else "Must Call First before calling Next"). Puts the table on the next
    // record in key order. Past the last one Eof() becomes true and the sort is dropped, its
    // work files deleted: a further Next raises, and iterating again needs a new Sort. A record
    // gone from the table since the sort raises "Cannot locate sorted record" with its key.
    void Next();
    // As First and Next, but the table is not touched (no range cancelled, no index set, no
    // record located): only the current key record moves, for GetSortedFieldValue and
    // CurrFieldValueByName. Not in no-sort mode (they raise there).
    void FirstRaw();
    void NextRaw();
    // The value of sort field `Index` (from 0) in the current key record: a string keeps its
    // U+0000 padding, SmallInt comes as qint16, Integer as qint32, the rest as double. Always
    // true; an index out of range raises the field list's error.
    bool GetSortedFieldValue(QVariant& Value, qint32 Index);
    QVariant CurrFieldValueByName(const QString& FieldName);
    // Puts another table of the same structure in place of the current one; requires a table
    // to have been set.
    bool ChangetoSimilarTable(Table* ATable);
    bool ChangetoSimilarTable(SortTable* ATable);

    // The key records of the sort; 0 without one. Raises in no-sort mode.
    qint32 RecCount() const;
    bool Eof() const { return FEof; }
    const TzTempDbIndexFieldList& IndexedFields() const { return FIndexedFields; }
    TzTDbIdxForm& SortingForm() const { return *FTDbIdxForm; }

    [[noreturn]] void Error(const QString& Msg) const;

private:
    void FreeSorter();
    void AddSortFields(const QString& FieldNames, bool ci);
    bool AddFieldRtn(const QString& Fname, bool ci);
    void AddKeyField(const QString& name, bool ci);
    void PrepareSort();
    void MapPrimaryKeySegments();
    bool StartSorter();
    bool AddTableRecs();
    bool SortAddedRecs();
    bool KeysAllDiffer() const;
    bool AddCurrentRec();
    void CopyFieldToKey(qint32 k);
    qint32 CompareKeys(const QString& SortStr1, const QString& SortStr2);
    void FirstRtn(bool raw);
    void NextRtn(bool raw);
    void LocateMultiSegKey();
    bool AbortRequested();
    // Shows or hides the window and runs `step`, then always restores the cursor, sets the
    // abort flag and hides the window; marks sorted when `step` came through.
    bool RunSortStep(bool APrompt, const std::function<bool()>& step);
    // The value of a sort field of the current key, for a key look-up: strings without their
    // U+0000 padding.
    QVariant KeyValue(qint32 index);

    QString FIndexName;
    TzTempDbIndexFieldList FIndexedFields;
    SortTable* FTable = nullptr;
    // The adapter when the table was given as a table component.
    std::unique_ptr<SortTable> tableSource_;
    QString FPrimaryIndexName;
    QString FPrimaryIndexFieldName;
    qint32 FPrimaryIndexNo = 0;
    QString FRecBuf;
    qint32 FRecLen = 0;
    qint32 FRecCount = 0;
    std::unique_ptr<TzFileSorter> FFileSorter;
    bool FSorted = false;
    bool FIsANoSort = false;
    bool FEof = true;
    bool FFirstCalled = false;
    qint32 FIterateIndex = 0;
    qint32 FIterateCount = 0;
    QString FTempFilePath;
    bool FMutiSegPrimaryIndex = false;
    qint32 FNPrimaryIndexSegs = 0;
    QString FFieldBuf; // a field of the key being made
    std::vector<qint32> FMutiSegPrimaryIndexNoArray;
    std::unique_ptr<TzTDbIdxForm> FTDbIdxForm;
    // The table's field of each sort field, found once per sort.
    std::vector<SortTableField*> sourceFields_;
    QElapsedTimer sincePump_;
    quint32 abortTests_ = 0;
};
