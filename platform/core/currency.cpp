#include "platform/core/currency.h"

#include "platform/core/checked_int.h"
#include "platform/core/exceptions.h"

#include <cmath>
#include <limits>

std::optional<Currency> Currency::tryFromDouble(double amount)
{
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

Currency& Currency::operator+=(Currency other)
{
    if (__builtin_add_overflow(value_, other.value_, &value_))
        throw ERangeError(QStringLiteral("Currency sum out of range"));
    return *this;
}

Currency& Currency::operator-=(Currency other)
{
    if (__builtin_sub_overflow(value_, other.value_, &value_))
        throw ERangeError(QStringLiteral("Currency difference out of range"));
    return *this;
}

QString Currency::toText() const
{
    // Cents, rounded half away from zero; the magnitude is kept unsigned so that the smallest
    // value has one too.
    const bool negative = value_ < 0;
    const std::uint64_t magnitude
        = negative ? std::uint64_t(0) - std::uint64_t(value_) : std::uint64_t(value_);
    const std::uint64_t cents = (magnitude + 50) / 100;
    const QString whole = QString::number(cents / 100);
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += u',';
        grouped += whole[i];
    }
    const QString text = grouped + u'.' + QStringLiteral("%1").arg(cents % 100, 2, 10, QChar(u'0'));
    return negative && cents != 0 ? u'-' + text : text;
}
