#include "report_engine/sorting/string_parts.h"

#include "platform/core/exceptions.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

void raiseMoveError(const char* reason)
{
    throw EConvertError(QStringLiteral("\rInvalid Parameter passed to procedure ")
        + QStringLiteral("MoveStringPartToStringPos") + u'\r' + QLatin1String(reason));
}

// The reason a move is refused, checked in the order the callers' messages promise; null when
// the move is valid. Sums are taken in 64 bits so that huge counts cannot wrap past a check.
const char* moveRefusal(
    qint64 fromLength, qint64 toLength, qint64 fromPos, qint64 toPos, qint64 count)
{
    if (fromLength == 0)
        return "Length of FromString is zero";
    if (fromPos < 1)
        return "FromString Start Position is less than 1";
    if (fromPos > fromLength)
        return "FromString Start Position is Greater than length";
    if (toLength == 0)
        return "Length of ToString is zero";
    if (toPos < 1)
        return "ToString Start Position is less than 1";
    if (toPos > toLength)
        return "ToString Start Position is Greater than length";
    if (count < 1)
        return "Count is less than 1";
    if (fromPos + count - 1 > fromLength)
        return "FromString Start Position plus Count is Greater than length";
    if (toPos + count - 1 > toLength)
        return "ToString Start Position plus Count is Greater than length";
    return nullptr;
}

// The value's bytes in little-endian order, padded with zero bytes to twice their size: the
// packed form takes as many characters as the value has bytes.
template <typename T> void packInto(T value, char16_t (&units)[sizeof(T)])
{
    unsigned char bytes[2 * sizeof(T)] = {};
    std::memcpy(bytes, &value, sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(bytes, bytes + sizeof(T));
    for (std::size_t i = 0; i < sizeof(T); ++i)
        units[i] = char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

template <typename T> QString pack(T value)
{
    char16_t units[sizeof(T)];
    packInto(value, units);
    return QString(reinterpret_cast<const QChar*>(units), qsizetype(sizeof(T)));
}

// What moving pack(value) into `s` at `pos` does, without making the packed string: keys are
// built a field at a time for every record of a sort.
template <typename T> void putAtPos(T value, QString& s, qint32 pos)
{
    const qint64 size = qint64(sizeof(T));
    if (const char* reason = moveRefusal(size, s.size(), 1, pos, size))
        raiseMoveError(reason);
    char16_t units[sizeof(T)];
    packInto(value, units);
    std::copy_n(reinterpret_cast<const QChar*>(units), size, s.begin() + (pos - 1));
}

template <typename T> T unpack(QStringView s, const char* message)
{
    // The length check counts characters, as the callers' keys do, not bytes.
    if (s.size() < qsizetype(sizeof(T)))
        throw EConvertError(QLatin1String(message));
    unsigned char bytes[sizeof(T)];
    for (qsizetype i = 0; i < qsizetype(sizeof(T) / 2); ++i) {
        const char16_t unit = s[i].unicode();
        bytes[2 * i] = unit & 0xFF;
        bytes[2 * i + 1] = unit >> 8;
    }
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(bytes, bytes + sizeof(T));
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

} // namespace

void FillStringPartWithNulls(QString& s, qint32 pos, qint32 count)
{
    const qint64 last = qint64(pos) + count - 1;
    if (s.isEmpty() || pos < 1 || count < 1 || pos > s.size() || last > s.size())
        throw EConvertError(QStringLiteral("Invalid Parameter passed to FillStringPartWithNulls"));
    std::fill(s.begin() + (pos - 1), s.begin() + last, QChar(0));
}

void FillStringWithNulls(QString& s)
{
    FillStringPartWithNulls(s, 1, checkedCast<qint32>(s.size()));
}

void MoveStringPartToStringPos(
    const QString& fromString, QString& toString, qint32 fromPos, qint32 toPos, qint32 count)
{
    if (const char* reason = moveRefusal(fromString.size(), toString.size(), fromPos, toPos, count))
        raiseMoveError(reason);
    std::copy_n(fromString.cbegin() + (fromPos - 1), count, toString.begin() + (toPos - 1));
}

void MoveStringPartToStart(
    const QString& fromString, QString& toString, qint32 fromPos, qint32 count)
{
    MoveStringPartToStringPos(fromString, toString, fromPos, 1, count);
}

void MoveStringToStringPos(const QString& fromString, QString& toString, qint32 toPos)
{
    MoveStringPartToStringPos(
        fromString, toString, 1, toPos, checkedCast<qint32>(fromString.size()));
}

QString PackSmallInt(SmallInt value)
{
    return pack(value);
}

QString PackInteger(qint32 value)
{
    return pack(value);
}

QString PackDouble(double value)
{
    return pack(value);
}

SmallInt UnpackSmallInt(QStringView s)
{
    return unpack<SmallInt>(s, "String too small to Move a SmallInt Value");
}

qint32 UnpackInteger(QStringView s)
{
    return unpack<qint32>(s, "String too small to Move a Integer Value");
}

double UnpackDouble(QStringView s)
{
    return unpack<double>(s, "String too small to Move a Double Value");
}

void PutSmallIntAtPos(QString& s, qint32 pos, SmallInt value)
{
    putAtPos(value, s, pos);
}

void PutIntegerAtPos(QString& s, qint32 pos, qint32 value)
{
    putAtPos(value, s, pos);
}

void PutDoubleAtPos(QString& s, qint32 pos, double value)
{
    putAtPos(value, s, pos);
}
