#pragma once

#include "platform/core/exceptions.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

// The suite keeps many counts, positions and sizes in 16 bits. Routines take a wide type and
// narrow it here: a value that does not fit raises ERangeError instead of wrapping.

using Word = std::uint16_t; // unsigned 16-bit
using SmallInt = std::int16_t; // signed 16-bit
using ShortInt = std::int8_t; // signed 8-bit
using LongWord = std::uint32_t; // unsigned 32-bit

inline constexpr const char* kRangeCheckMessage = "Range check error";

// Narrows `value` to the integer type `To`, raising ERangeError when it does not fit.
template <typename To, typename From> To checkedCast(From value)
{
    static_assert(std::is_integral_v<To> && std::is_integral_v<From>);
    if (!std::in_range<To>(value))
        throw ERangeError(QString::fromLatin1(kRangeCheckMessage));
    return static_cast<To>(value);
}

inline Word toWord(long long value)
{
    return checkedCast<Word>(value);
}
inline SmallInt toSmallInt(long long value)
{
    return checkedCast<SmallInt>(value);
}

// A whole double as a 64-bit integer; empty when it does not fit (an infinity, NaN, or beyond
// about ±9.2e18), where a plain conversion is undefined.
inline std::optional<std::int64_t> wholeToInt64(double whole)
{
    // 2^63 itself is not a valid int64; every double below it is. NaN fails the test too.
    if (!(std::fabs(whole) < 9223372036854775808.0))
        return std::nullopt;
    return static_cast<std::int64_t>(whole);
}

// The value rounded to the nearest integer, halves away from zero; empty when that does not fit.
inline std::optional<std::int64_t> roundedToInt64(double value)
{
    return wholeToInt64(std::round(value));
}
