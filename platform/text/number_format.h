#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Number formatting and reading as the classic runtime does it, with US separators ("." for
// decimals, "," for thousands) whatever the machine's locale.

// Formats `value` by a pattern such as "#,##0.00" or "####,##0.00":
//   0  a digit, always shown          #  a digit, shown when significant
//   .  the decimal point (the first)  ,  anywhere left of the point: group thousands
//   "..." '...'  literal text         ;  separates the positive, negative and zero sections
// Text before the first and after the last digit placeholder is copied as written. The value is
// rounded to the pattern's decimals half away from zero, on its decimal digits (so 2.675 gives
// 2.68); a value that rounds to zero shows no minus sign. A negative value with no negative
// section gets a leading "-".
QString formatFloat(const QString& pattern, double value);

// Reads a whole number as the runtime's string-to-integer conversion does: leading blanks, an
// optional sign, then decimal digits, or hexadecimal after "$" or "0x"; nothing may follow.
// Empty when the text is not such a number or does not fit 32 bits.
std::optional<int> parseInteger(QStringView text);
