#include "report_engine/sorting/file_sorter.h"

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
    const QString& AName, const QString& ATempFilePath, const QString& ATempFileExt, qint32 AKeyLen)
    : FTempIndexName(AName)
    , FTempFilePath(ATempFilePath)
    , FTempFileExt(ATempFileExt)
    , FIndexPtr(AKeyLen)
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
    FIndexPtr.append(Value);
}

void TzFileSorterIndex::InsertRec(qint32 InsertPos, qint32 Value)
{
    FIndexPtr.insert(InsertPos, Value);
}

void TzFileSorterIndex::InsertRec(qint32 InsertPos, qint32 Value, const QChar* Key)
{
    FIndexPtr.insert(InsertPos, Value, reinterpret_cast<const char16_t*>(Key));
}

QString TzFileSorterIndex::KeyAt(qint32 i) const
{
    return QString::fromRawData(
        reinterpret_cast<const QChar*>(FIndexPtr.payloadAt(i)), FIndexPtr.payloadUnits());
}

TzFileSorterIndex::Bounds TzFileSorterIndex::FindBounds(
    const QString& key, const TFileSorterCompareFunction& compare) const
{
    const qsizetype units = FIndexPtr.payloadUnits();
    auto order = [&](const char16_t* stored) {
        // What QString::fromRawData makes, without a call into the library at every comparison.
        const QString storedKey(
            QString::DataPointer(nullptr, const_cast<char16_t*>(stored), units));
        return compare(key, storedKey);
    };
    return FIndexPtr.bounds(order);
}

qint32 TzFileSorterIndex::Get(qint32 i) const
{
    if (i < 0 || i >= RecCount())
        Error(outOfBounds(i));
    return FIndexPtr.at(i);
}

TzFileSorter::TzFileSorter(
    const QString& AName, const QString& ATempFilePath, const QString& ATempFileExt, qint32 ARecLen)
    : FTempIndexName(AName)
    , FTempFilePath(ATempFilePath)
    , FTempFileExt(ATempFileExt)
    , FKeyRecLen(ARecLen)
{
    FTempKeyFile.OpenTempFile(ATempFilePath, ATempFileExt, ARecLen);
    FFileSorterIndex
        = std::make_unique<TzFileSorterIndex>(AName, ATempFilePath, ATempFileExt, ARecLen);
    FKeyBuf = QString(ARecLen, QChar(0));
}

TzFileSorter::~TzFileSorter()
{
    FCompareFunction = nullptr;
}

void TzFileSorter::Error(const QString& Msg) const
{
    throw TzFileSorterError(framed("(TzFileSorter)", Msg, FTempIndexName));
}

void TzFileSorter::AddRec(const QString& ARecStr)
{
    const qint32 r = FTempKeyFile.AddRec(ARecStr);
    const qint32 p = FindInsertPos(ARecStr);
    const qsizetype used = std::min<qsizetype>(ARecStr.size(), FKeyRecLen);
    std::copy_n(ARecStr.cbegin(), used, FKeyBuf.begin());
    std::fill(FKeyBuf.begin() + used, FKeyBuf.end(), QChar(0));
    // Appending and inserting at the end are the same for the order.
    FFileSorterIndex->InsertRec(p, r, FKeyBuf.constData());
}

// The binary insertion's probe rule, kept exactly because it decides the order of equal keys.
// The compare method depends on the two keys alone and the list is in key order, so the outcome
// of a probe at any position follows from two counts: `less` keys sort before the new key and
// the next `lessOrEqual - less` equal it. The counts come from one search of the index, which
// reads one stretch of memory; the probes then run on positions alone. The compare method is
// called for other pairs of keys than the probes would compare, about as often. Should its answers
// change during a sort (a cancelled sort's do), the position still lies within the list.
qint32 TzFileSorter::FindInsertPos(const QString& key) const
{
    if (!FCompareFunction)
        Error(QStringLiteral("Must assign a Compare Function to perform sort"));
    const qint32 n = FFileSorterIndex->RecCount();
    if (n <= 0)
        return 0;
    const TzFileSorterIndex::Bounds bounds = FFileSorterIndex->FindBounds(key, FCompareFunction);
    qint32 lo = 0;
    qint32 hi = n - 1;
    for (;;) {
        const qint32 mid = (lo + hi) / 2;
        // The stored key at mid equals the new key, or sorts after it, or before it.
        const bool after = mid >= bounds.lessOrEqual;
        if (quint32(mid - bounds.less) < quint32(bounds.lessOrEqual - bounds.less))
            return mid;
        if (mid == hi) {
            if (after)
                return lo;
            return mid == n - 1 ? mid + 1 : mid;
        }
        // Which way a probe goes is as good as random: chosen by masks, not by a branch.
        const qint32 afterMask = -qint32(after);
        const qint32 nextLo = mid == lo ? hi : mid;
        lo = (lo & afterMask) | (nextLo & ~afterMask);
        hi = (mid & afterMask) | (hi & ~afterMask);
    }
}

QString TzFileSorter::Get(qint32 i) const
{
    if (i < 0 || i >= RecCount())
        Error(outOfBounds(i));
    return QString(FFileSorterIndex->KeyAt(i).constData(), FKeyRecLen);
}
