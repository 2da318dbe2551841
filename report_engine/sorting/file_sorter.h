#pragma once

#include "platform/core/exceptions.h"
#include "report_engine/sorting/position_sequence.h"
#include "report_engine/sorting/rec_file.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

VYX_DECLARE_EXCEPTION(TzFileSorterError, Exception);
VYX_DECLARE_EXCEPTION(TzFileSorterIndexError, Exception);

// Negative when the first key sorts before the second, 0 when equal, positive when after. The
// new key is always the first argument.
using TFileSorterCompareFunction
    = std::function<qint32(const QString& SortStr1, const QString& SortStr2)>;

// The key order of a sort: the record numbers of the key file, position by position.
class TzFileSorterIndex {
public:
    TzFileSorterIndex(
        const QString& AName, const QString& ATempFilePath, const QString& ATempFileExt);
    ~TzFileSorterIndex();
    TzFileSorterIndex(const TzFileSorterIndex&) = delete;
    TzFileSorterIndex& operator=(const TzFileSorterIndex&) = delete;

    [[noreturn]] void Error(const QString& Msg) const;
    void AddRec(qint32 Value);
    // Inserts before position InsertPos (0 .. RecCount()).
    void InsertRec(qint32 InsertPos, qint32 Value);
    qint32 Get(qint32 i) const;
    qint32 RecCount() const { return FIndexPtr.size(); }
    // The record number at a position already known to be valid.
    qint32 At(qint32 i) const { return FIndexPtr.at(i); }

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
// file in arrival order and kept beside it in memory; its record number is inserted into the
// index at the position the probes of FindInsertPos decide. Keys that compare equal are not kept
// in arrival order: a new key goes before the first equal key a probe meets.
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
    void keepKey(const QString& key);
    // The stored key of record r, as a string that borrows the memory copy.
    QString storedKey(qint32 r) const;

    QString FTempIndexName;
    QString FTempFilePath;
    QString FTempFileExt;
    qint32 FKeyRecLen;
    TzRecFile FTempKeyFile;
    std::unique_ptr<TzFileSorterIndex> FFileSorterIndex;
    TFileSorterCompareFunction FCompareFunction;
    // The key records in arrival order, cut or padded like the key file's, in fixed chunks so
    // that a borrowed key never moves.
    std::vector<std::unique_ptr<char16_t[]>> keyChunks_;
    qint32 keyCount_ = 0;
};
