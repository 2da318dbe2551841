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
class TzTempDbIndex {
public:
    TzTempDbIndex();
    ~TzTempDbIndex();
    TzTempDbIndex(const TzTempDbIndex&) = delete;
    TzTempDbIndex& operator=(const TzTempDbIndex&) = delete;

    // Starts over on a table (not owned): no sort fields, no sort. The primary key field names
    // are separated by ";" (at most 4 segments).
    void UseTtbTable(Table* ATtbTable, const QString& APrimaryIndexName,
        const QString& APrimaryIndexFieldName, const QString& AName, const QString& TempFilePath);
    void UseTtbTable(SortTable* ATtbTable, const QString& APrimaryIndexName,
        const QString& APrimaryIndexFieldName, const QString& AName, const QString& TempFilePath);
    void SortByCI(const QString& FieldNames);
    void SortByNCI(const QString& FieldNames);
    bool AddField(const QString& Fname);
    bool AddStrFieldCI(const QString& Fname);
    bool AddFieldUsingTField(const SortTableField& ATField);
    bool AddFieldUsingTFieldCI(const SortTableField& ATField);
    void DeleteAllFields();
    TzTempDbIndexField& FieldByName(const QString& FName);
    void SortByDoingNoSorting();

    // True when done, false when cancelled.
    bool Sort(bool APrompt);
    bool AddMoreRecsToSort(bool APrompt);
    void ResetSorter();

    void First();
    void Next();
    void FirstRaw();
    void NextRaw();
    bool GetSortedFieldValue(QVariant& Value, qint32 Index);
    QVariant CurrFieldValueByName(const QString& FieldName);
    bool ChangetoSimilarTable(Table* ATable);
    bool ChangetoSimilarTable(SortTable* ATable);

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
    std::vector<qint32> FMutiSegPrimaryIndexNoArray;
    std::unique_ptr<TzTDbIdxForm> FTDbIdxForm;
    // The table's field of each sort field, found once per sort.
    std::vector<SortTableField*> sourceFields_;
    QElapsedTimer sincePump_;
    quint32 abortTests_ = 0;
};
