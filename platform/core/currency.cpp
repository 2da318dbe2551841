/*
 * Converts doubles into the fixed-point count, adds and subtracts with overflow detection, and
 * formats amounts as grouped text. The try functions report failure as an empty optional, and
 * fromDouble and the operators turn that empty result into ERangeError.
 */
#include "platform/core/currency.h"

#include "platform/core/checked_int.h"
#include "platform/core/exceptions.h"

#include <cmath>
#include <limits>

std::optional<Currency> Currency::tryFromDouble(double amount)
{
    // An amount of 1.23456 scales to 12345.6 and rounds to 12346; a product beyond the int64
    // range, an infinity or NaN gives empty.
    if (const auto scaled = roundedToInt64(amount * double(kScale)))
        return Currency(*scaled);
    return std::nullopt;
}

Currency Currency::fromDouble(double amount)
{
    if (const auto value = tryFromDouble(amount))
        return *value;
    throw ERangeError(QStringLiteral("Currency value out of range"));
}

std::optional<Currency> Currency::trySum(Currency a, Currency b)
{
    std::int64_t sum = 0;
    // The builtin reports whether the exact sum overflows int64, where plain signed addition would
    // be undefined.
    if (__builtin_add_overflow(a.value_, b.value_, &sum))
        return std::nullopt;
    return Currency(sum);
}

std::optional<Currency> Currency::tryDifference(Currency a, Currency b)
{
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(a.value_, b.value_, &difference))
        return std::nullopt;
    return Currency(difference);
}

QString Currency::rangeText()
{
    const QString most = fromRaw(std::numeric_limits<std::int64_t>::max()).toText();
    return QStringLiteral("a currency value (-%1 to %1)").arg(most);
}

Currency& Currency::operator+=(Currency other)
{
    const auto sum = trySum(*this, other);
    if (!sum)
        throw ERangeError(QStringLiteral("Currency sum out of range"));
    // The assignment happens only after success, so on a throw the left operand keeps its value.
    return *this = *sum;
}

Currency& Currency::operator-=(Currency other)
{
    const auto difference = tryDifference(*this, other);
    if (!difference)
        throw ERangeError(QStringLiteral("Currency difference out of range"));
    return *this = *difference;
}

QString Currency::toText() const
{
    // Cents, rounded half away from zero; the magnitude is kept unsigned so that the smallest
    // value has one too.
    const bool negative = value_ < 0;
    // Negating in unsigned arithmetic also covers the smallest int64, whose negation does not fit
    // int64.
    const std::uint64_t magnitude
        = negative ? std::uint64_t(0) - std::uint64_t(value_) : std::uint64_t(value_);
    // Raw 1234567 (123.4567) gives (1234567 + 50) / 100 = 12346 cents, shown as 123.46.
    const std::uint64_t cents = (magnitude + 50) / 100;
    const QString whole = QString::number(cents / 100);
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits after it, so
        // "1234567" becomes "1,234,567".
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += u',';
        grouped += whole[i];
    }
    const QString text = grouped + u'.' + QStringLiteral("%1").arg(cents % 100, 2, 10, QChar(u'0'));
    return negative && cents != 0 ? u'-' + text : text;
}
