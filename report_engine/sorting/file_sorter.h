#pragma once

#include "platform/core/exceptions.h"
#include "report_engine/sorting/key_records.h"
#include "report_engine/sorting/rec_file.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class SortRuns;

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
    // Puts the whole order at once.
    void SetRecs(std::vector<qint32> Values) { FIndexPtr = std::move(Values); }
    qint32 Get(qint32 i) const;
    qint32 RecCount() const { return qint32(FIndexPtr.size()); }

private:
    QString FTempIndexName;
    QString FTempFilePath;
    QString FTempFileExt;
    qint32 FIdxRecLen = 512;
    TzRecFile FTempIdxFile; // made with the index and deleted with it; never written
    std::vector<qint32> FIndexPtr;
};

// Sorts fixed-length key records into the order binary insertion gives them. Each key is
// appended to a temporary key file in arrival order and kept in memory; the order is found when it
// is first asked for after keys were added (`Sort`, `Get`, `FileSorterIndex`), all keys at once,
// and is the one inserting each key at the position the binary insertion's probes decide would
// build. Keys that compare equal are not kept in arrival order: a new key goes before the first
// equal key a probe meets.
class TzFileSorter {
public:
    TzFileSorter(const QString& AName, const QString& ATempFilePath, const QString& ATempFileExt,
        qint32 ARecLen);
    ~TzFileSorter();
    TzFileSorter(const TzFileSorter&) = delete;
    TzFileSorter& operator=(const TzFileSorter&) = delete;

    [[noreturn]] void Error(const QString& Msg) const;
    void AddRec(const QString& ARecStr);
    // Puts the keys added so far in order; the compare method is called only here (and not at
    // all for keys held in memory and compared by code unit).
    void Sort();
    // The key record at position i of the order.
    QString Get(qint32 i);
    // The same without a copy: valid until the next call of the sorter.
    QStringView KeyView(qint32 i);
    qint32 RecCount() const { return FKeyCount; }
    // The memory the keys may take before the sorter keeps them in sorted runs in work files
    // (64 MB unless set: a million keys of 20 characters stay in memory).
    void SetMemoryLimit(std::size_t bytes) { FMemoryLimit = bytes; }

    const TFileSorterCompareFunction& CompareFunction() const { return FCompareFunction; }
    void SetCompareFunction(TFileSorterCompareFunction function)
    {
        FCompareFunction = std::move(function);
        FByCodeUnit = false;
    }
    // Compares the keys by UTF-16 code unit (U+0000 first), as a case-sensitive text comparison
    // does. Knowing the order, the sorter orders keys held in memory without a call per
    // comparison.
    void SetCompareByCodeUnit();
    // That order as a compare method.
    static qint32 CompareByCodeUnit(const QString& a, const QString& b);
    const TzFileSorterIndex& FileSorterIndex();

private:
    void CheckCompareFunction() const;
    void SpillKeys();

    QString FTempIndexName;
    QString FTempFilePath;
    QString FTempFileExt;
    qint32 FKeyRecLen;
    TzRecFile FTempKeyFile;
    std::unique_ptr<TzFileSorterIndex> FFileSorterIndex;
    TFileSorterCompareFunction FCompareFunction;
    // The keys added since the last run was spilled (every key, while none was), cut or padded
    // like the key file's records; in key order once sorted.
    KeyRecords FKeys;
    std::unique_ptr<SortRuns> FRuns; // the runs spilled, and after a sort the merged run
    std::vector<qint32> FOrder; // positions in FKeys, or in the merged run, in the sort's order
    qint32 FKeyCount = 0;
    std::size_t FMemoryLimit = std::size_t(64) << 20;
    bool FSorted = true; // the index holds the order of every key added
    bool FByCodeUnit = false; // the compare method is SetCompareByCodeUnit's
};
