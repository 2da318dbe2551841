#pragma once

#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

// Money as a signed 64-bit count of 1/10000 of the unit, as the suite keeps currency: sums are
// exact, and a float amount is scaled and rounded once, when it becomes a Currency. A sum or
// difference that does not fit 64 bits raises ERangeError instead of wrapping.
class Currency {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t tenThousandths)
    {
        return Currency(tenThousandths);
    }
    // The amount × 10000 rounded to the nearest integer, halves away from zero; raises ERangeError
    // for an amount beyond the range (about ±922 trillion), an infinity or NaN.
    static Currency fromDouble(double amount);
    // The same conversion, empty where fromDouble raises.
    static std::optional<Currency> tryFromDouble(double amount);
    // The sum and the difference, empty where they do not fit: for a caller that names in its
    // message what was added up and where.
    static std::optional<Currency> trySum(Currency a, Currency b);
    static std::optional<Currency> tryDifference(Currency a, Currency b);
    // The range for a message: "a currency value (-922,337,203,685,477.58 to ...)".
    static QString rangeText();

    constexpr std::int64_t raw() const { return value_; }
    double toDouble() const { return double(value_) / double(kScale); }
    constexpr bool isZero() const { return value_ == 0; }

    Currency& operator+=(Currency other);
    Currency& operator-=(Currency other);
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    friend constexpr bool operator==(Currency a, Currency b) = default;
    friend constexpr auto operator<=>(Currency a, Currency b) = default;

    // Two decimals, rounded half away from zero from the integer itself, thousands grouped by
    // "," ("-1,234.57"); an amount that rounds to zero shows no minus sign.
    QString toText() const;

private:
    constexpr explicit Currency(std::int64_t value)
        : value_(value)
    {
    }
    std::int64_t value_ = 0;
};
