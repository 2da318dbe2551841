#pragma once

#include "platform/core/exceptions.h"
#include "report_engine/sorting/position_sequence.h"
#include "report_engine/sorting/rec_file.h"

#include <QString>

#include <functional>
#include <memory>

VYX_DECLARE_EXCEPTION(TzFileSorterError, Exception);
VYX_DECLARE_EXCEPTION(TzFileSorterIndexError, Exception);

// Negative when the first key sorts before the second, 0 when equal, positive when after. The
// new key is always the first argument.
using TFileSorterCompareFunction
    = std::function<qint32(const QString& SortStr1, const QString& SortStr2)>;

// The key order of a sort: the record numbers of the key file, position by position. Beside each
// record number it can keep a copy of the record's key (`AKeyLen` characters), so that the
// sorter finds where a key falls from memory laid out in key order.
class TzFileSorterIndex {
public:
    TzFileSorterIndex(const QString& AName, const QString& ATempFilePath,
        const QString& ATempFileExt, qint32 AKeyLen = 0);
    ~TzFileSorterIndex();
    TzFileSorterIndex(const TzFileSorterIndex&) = delete;
    TzFileSorterIndex& operator=(const TzFileSorterIndex&) = delete;

    [[noreturn]] void Error(const QString& Msg) const;
    void AddRec(qint32 Value);
    // Inserts before position InsertPos (0 .. RecCount()).
    void InsertRec(qint32 InsertPos, qint32 Value);
    // The same, with the record's key (AKeyLen characters) kept beside it.
    void InsertRec(qint32 InsertPos, qint32 Value, const QChar* Key);
    qint32 Get(qint32 i) const;
    qint32 RecCount() const { return FIndexPtr.size(); }
    // The key kept beside the record number at a valid position, borrowed until the next insert.
    QString KeyAt(qint32 i) const;
    // Where a new key falls among the keys kept beside the record numbers, which are in order by
    // `compare`: how many sort before it, and how many do not sort after it.
    using Bounds = PositionSequence::Bounds;
    Bounds FindBounds(const QString& key, const TFileSorterCompareFunction& compare) const;

private:
    QString FTempIndexName;
    QString FTempFilePath;
    QString FTempFileExt;
    qint32 FIdxNodesPerRec = 128;
    qint32 FIdxRecLen = 512;
    TzRecFile FTempIdxFile; // made with the index and deleted with it; never written
    PositionSequence FIndexPtr;
};

// Sorts fixed-length key records by binary insertion. Each key is appended to a temporary key
// file in arrival order; its record number, with a copy of the key, is inserted into the index at
// the position the probes of FindInsertPos decide, which follow from where the key falls among
// those copies. Keys that compare equal are not kept in arrival order: a new key goes before the
// first equal key a probe meets.
class TzFileSorter {
public:
    TzFileSorter(const QString& AName, const QString& ATempFilePath, const QString& ATempFileExt,
        qint32 ARecLen);
    ~TzFileSorter();
    TzFileSorter(const TzFileSorter&) = delete;
    TzFileSorter& operator=(const TzFileSorter&) = delete;

    [[noreturn]] void Error(const QString& Msg) const;
    void AddRec(const QString& ARecStr);
    // The key record at position i of the order.
    QString Get(qint32 i) const;
    qint32 RecCount() const { return FFileSorterIndex->RecCount(); }

    const TFileSorterCompareFunction& CompareFunction() const { return FCompareFunction; }
    void SetCompareFunction(TFileSorterCompareFunction function)
    {
        FCompareFunction = std::move(function);
    }
    const TzFileSorterIndex& FileSorterIndex() const { return *FFileSorterIndex; }

private:
    qint32 FindInsertPos(const QString& key) const;

    QString FTempIndexName;
    QString FTempFilePath;
    QString FTempFileExt;
    qint32 FKeyRecLen;
    TzRecFile FTempKeyFile;
    std::unique_ptr<TzFileSorterIndex> FFileSorterIndex;
    TFileSorterCompareFunction FCompareFunction;
    QString FKeyBuf; // the key being added, cut or padded like the key file's record
};
