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

bool TzFileSorterIndex::PrefetchKeys(qint32 first, qint32 last) const
{
    return FIndexPtr.prefetch(first, last);
}

QString TzFileSorterIndex::KeyAt(qint32 i) const
{
    return QString::fromRawData(
        reinterpret_cast<const QChar*>(FIndexPtr.payloadAt(i)), FIndexPtr.payloadUnits());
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
qint32 TzFileSorter::FindInsertPos(const QString& key) const
{
    if (!FCompareFunction)
        Error(QStringLiteral("Must assign a Compare Function to perform sort"));
    const qint32 n = FFileSorterIndex->RecCount();
    if (n <= 0)
        return 0;
    qint32 lo = 0;
    qint32 hi = n - 1;
    bool prefetched = false;
    for (;;) {
        const qint32 mid = (lo + hi) / 2;
        const qint32 c = FCompareFunction(key, FFileSorterIndex->KeyAt(mid));
        // Once the remaining probes lie in one stretch of memory, fetching it all at once lets
        // their reads overlap instead of waiting for each in turn.
        if (!prefetched)
            prefetched = FFileSorterIndex->PrefetchKeys(lo, hi);
        if (c == 0)
            return mid;
        if (c < 0) {
            if (mid == hi)
                return lo;
            hi = mid;
        } else if (mid == hi) {
            return mid == n - 1 ? mid + 1 : mid;
        } else if (mid == lo) {
            lo = hi;
        } else {
            lo = mid;
        }
    }
}

QString TzFileSorter::Get(qint32 i) const
{
    if (i < 0 || i >= RecCount())
        Error(outOfBounds(i));
    return QString(FFileSorterIndex->KeyAt(i).constData(), FKeyRecLen);
}
