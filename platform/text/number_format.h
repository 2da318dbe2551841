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

// Reads a decimal number as the runtime's string-to-float conversion does: blanks around it, an
// optional sign, digits with at most one "." (at least one digit), an optional exponent "E"
// with optional sign and digits; "NAN" and "INF" (any case, INF with a sign) read as those
// values. Empty when the text is not such a number or its value is beyond a double.
std::optional<double> parseFloat(QStringView text);

// The runtime's general float format: at most `precision` significant digits, no trailing zeros,
// "." as decimal point; fixed notation unless the value needs more than `precision` digits before
// the point or is below 0.00001, then "d.dddE<exponent>" ("1.5E20", "1E-6"). "NAN", "INF", "-INF".
QString formatFloatGeneral(double value, int precision = 15);

// The runtime's raising conversions: EConvertError "'<text>' is not a valid integer value" or
// "'<text>' is not a valid floating point value".
int strToInt(const QString& text);
double strToFloat(const QString& text);
