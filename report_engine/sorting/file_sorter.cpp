#include "report_engine/sorting/file_sorter.h"

#include <algorithm>

namespace {

constexpr qint32 kKeysPerChunk = 4096;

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
    FIndexPtr.append(Value);
}

void TzFileSorterIndex::InsertRec(qint32 InsertPos, qint32 Value)
{
    FIndexPtr.insert(InsertPos, Value);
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

void TzFileSorter::keepKey(const QString& key)
{
    if (keyCount_ % kKeysPerChunk == 0)
        keyChunks_.push_back(std::make_unique<char16_t[]>(std::size_t(kKeysPerChunk) * FKeyRecLen));
    char16_t* slot = keyChunks_.back().get() + std::size_t(keyCount_ % kKeysPerChunk) * FKeyRecLen;
    const qsizetype used = std::min<qsizetype>(key.size(), FKeyRecLen);
    std::copy_n(key.utf16(), used, slot);
    std::fill(slot + used, slot + FKeyRecLen, u'\0');
    ++keyCount_;
}

QString TzFileSorter::storedKey(qint32 r) const
{
    const char16_t* slot = keyChunks_[std::size_t(r / kKeysPerChunk)].get()
        + std::size_t(r % kKeysPerChunk) * FKeyRecLen;
    return QString::fromRawData(reinterpret_cast<const QChar*>(slot), FKeyRecLen);
}

void TzFileSorter::AddRec(const QString& ARecStr)
{
    const qint32 r = FTempKeyFile.AddRec(ARecStr);
    keepKey(ARecStr);
    const qint32 p = FindInsertPos(ARecStr);
    if (p == FFileSorterIndex->RecCount())
        FFileSorterIndex->AddRec(r);
    else
        FFileSorterIndex->InsertRec(p, r);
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
    for (;;) {
        const qint32 mid = (lo + hi) / 2;
        const qint32 c = FCompareFunction(key, storedKey(FFileSorterIndex->At(mid)));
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
    return QString(storedKey(FFileSorterIndex->At(i)).constData(), FKeyRecLen);
}
