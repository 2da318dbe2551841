#include "report_engine/sorting/file_sorter.h"

#include "report_engine/sorting/code_unit_order.h"
#include "report_engine/sorting/insertion_order.h"
#include "report_engine/sorting/sort_runs.h"

#include <algorithm>

namespace {

QString outOfBounds(qint32 i)
{
    return QStringLiteral("Index out of bounds :") + QString::number(i) + u'\r'
        + QStringLiteral("in rtn: ") + QStringLiteral("Get");
}

QString framed(const char* owner, const QString& msg, const QString& name)
{
    return QLatin1String(owner) + QStringLiteral(" Error:\r") + msg + u'\r'
        + QStringLiteral("for Temp File Index: ") + name;
}

} // namespace

TzFileSorterIndex::TzFileSorterIndex(
    const QString& AName, const QString& ATempFilePath, const QString& ATempFileExt)
    : FTempIndexName(AName)
    , FTempFilePath(ATempFilePath)
    , FTempFileExt(ATempFileExt)
{
    FTempIdxFile.OpenTempFile(ATempFilePath, ATempFileExt, FIdxRecLen);
}

TzFileSorterIndex::~TzFileSorterIndex() = default;

void TzFileSorterIndex::Error(const QString& Msg) const
{
    throw TzFileSorterIndexError(framed("(TzFileSorterIndex)", Msg, FTempIndexName));
}

void TzFileSorterIndex::AddRec(qint32 Value)
{
    FIndexPtr.push_back(Value);
}

void TzFileSorterIndex::InsertRec(qint32 InsertPos, qint32 Value)
{
    if (InsertPos < 0 || InsertPos > RecCount())
        Error(outOfBounds(InsertPos));
    FIndexPtr.insert(FIndexPtr.begin() + InsertPos, Value);
}

qint32 TzFileSorterIndex::Get(qint32 i) const
{
    if (i < 0 || i >= RecCount())
        Error(outOfBounds(i));
    return FIndexPtr[std::size_t(i)];
}

TzFileSorter::TzFileSorter(
    const QString& AName, const QString& ATempFilePath, const QString& ATempFileExt, qint32 ARecLen)
    : FTempIndexName(AName)
    , FTempFilePath(ATempFilePath)
    , FTempFileExt(ATempFileExt)
    , FKeyRecLen(ARecLen)
    , FKeys(ARecLen)
{
    FTempKeyFile.OpenTempFile(ATempFilePath, ATempFileExt, ARecLen);
    FFileSorterIndex = std::make_unique<TzFileSorterIndex>(AName, ATempFilePath, ATempFileExt);
}

TzFileSorter::~TzFileSorter()
{
    FCompareFunction = nullptr;
}

void TzFileSorter::Error(const QString& Msg) const
{
    throw TzFileSorterError(framed("(TzFileSorter)", Msg, FTempIndexName));
}

void TzFileSorter::SetCompareByCodeUnit()
{
    SetCompareFunction(&TzFileSorter::CompareByCodeUnit);
    FByCodeUnit = true;
}

qint32 TzFileSorter::CompareByCodeUnit(const QString& a, const QString& b)
{
    return QStringView(a).compare(QStringView(b), Qt::CaseSensitive);
}

void TzFileSorter::CheckCompareFunction() const
{
    if (!FCompareFunction)
        Error(QStringLiteral("Must assign a Compare Function to perform sort"));
}

void TzFileSorter::AddRec(const QString& ARecStr)
{
    // A key the sort could never place is refused before it is kept.
    CheckCompareFunction();
    FTempKeyFile.AddRec(ARecStr);
    FKeys.append(reinterpret_cast<const char16_t*>(ARecStr.constData()), ARecStr.size());
    ++FKeyCount;
    FSorted = false;
    if (std::size_t(FKeys.count()) * FKeys.recordBytes() >= FMemoryLimit)
        SpillKeys();
}

namespace {

// The sorter's compare method on two keys as they lie in its records, the later arrival first.
struct RecordKeysCompared {
    const TFileSorterCompareFunction* compare;
    qsizetype units;
    int operator()(const char16_t* later, const char16_t* earlier) const
    {
        return (*compare)(keyOf(later), keyOf(earlier));
    }
    QString keyOf(const char16_t* key) const
    {
        // What QString::fromRawData makes, without a call into the library at every comparison.
        return QString(QString::DataPointer(nullptr, const_cast<char16_t*>(key), units));
    }
};

} // namespace

// Keys beyond the memory limit go to a work file as a sorted run, and the memory is used again.
void TzFileSorter::SpillKeys()
{
    if (!FRuns)
        FRuns = std::make_unique<SortRuns>(FTempFilePath, FKeys.recordBytes());
    InsertionOrder::SortRecords(
        FKeys, InsertionOrder::KeyOrder(RecordKeysCompared{ &FCompareFunction, FKeyRecLen }));
    FRuns->spill(FKeys);
    FKeys.clear(FKeyCount, false);
}

// The compare method depends on the two keys alone, so the order binary insertion would build
// follows from all keys at once (see InsertionOrder); it is called for other pairs of keys than
// the probes would compare, about as often. Should its answers change during a sort (a cancelled
// sort's do), every key still appears once in the order.
void TzFileSorter::Sort()
{
    if (FSorted)
        return;
    CheckCompareFunction();
    std::vector<qint32> sortedArrivals;
    std::vector<qint32> groupStarts;
    // Where the keys in key order lie in FKeys, when they are left where they are.
    std::vector<qint32> sortedPositions;
    if (FByCodeUnit && !FRuns) {
        CodeUnitOrder::Sort(FKeys, sortedPositions, sortedArrivals, groupStarts);
    } else {
        const auto order
            = InsertionOrder::KeyOrder(RecordKeysCompared{ &FCompareFunction, FKeyRecLen });
        InsertionOrder::SortRecords(FKeys, order);
        if (FRuns) {
            FRuns->merge(FKeys, order, sortedArrivals, groupStarts);
            FKeys.clear(FKeyCount, true);
        } else {
            InsertionOrder::FindGroups(FKeys, order, sortedArrivals, groupStarts);
        }
    }
    FOrder = InsertionOrder::FromGroups(sortedArrivals, groupStarts);
    std::vector<qint32> recNos(FOrder.size());
    for (std::size_t i = 0; i < FOrder.size(); ++i)
        recNos[i] = sortedArrivals[std::size_t(FOrder[i])];
    FFileSorterIndex->SetRecs(std::move(recNos));
    if (!sortedPositions.empty()) {
        for (qint32& pos : FOrder)
            pos = sortedPositions[std::size_t(pos)];
    }
    FSorted = true;
}

const TzFileSorterIndex& TzFileSorter::FileSorterIndex()
{
    Sort();
    return *FFileSorterIndex;
}

QString TzFileSorter::Get(qint32 i)
{
    return KeyView(i).toString();
}

QStringView TzFileSorter::KeyView(qint32 i)
{
    if (i < 0 || i >= RecCount())
        Error(outOfBounds(i));
    Sort();
    const qint32 pos = FOrder[std::size_t(i)];
    const char16_t* key = FRuns ? KeyRecords::keyOf(FRuns->record(pos)) : FKeys.keyAt(pos);
    return QStringView(key, FKeyRecLen);
}
