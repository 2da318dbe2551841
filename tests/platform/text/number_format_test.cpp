/*
 * Checks the number formatting and parsing functions against tables of inputs and expected
 * results. Each case is traced by its input, so a failure names the case that broke.
 */
#include "platform/core/exceptions.h"
#include "platform/text/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(FormatFloat, AmountPatterns)
{
    // The halfway cases 2.675 and 1.005 are held in binary just below the half, so the expected
    // "2.68" and "1.01" demand rounding of the decimal value, not the stored one. Likewise 2.5 to
    // "3" and -2.5 to "-3" demand that halves round away from zero. -0.004 must lose its sign once
    // it rounds to zero, and 999.999 carries into a new group of thousands.
    const struct {
        const char* pattern;
        double value;
        const char* text;
    } cases[] = {
        { "#,###,##0.00", 1234567.891, "1,234,567.89" },
        { "#,###,##0.00", 0, "0.00" },
        { "#,###,##0.00", 0.5, "0.50" },
        { "#,###,##0.00", -1234.5, "-1,234.50" },
        { "#,###,##0.00", 1234567890.1, "1,234,567,890.10" },
        { "####,##0.00", 999.999, "1,000.00" },
        { "#,##0.00", 2.675, "2.68" },
        { "#,##0.00", 1.005, "1.01" },
        { "#,##0.00", -2.675, "-2.68" },
        { "#,##0.00", 0.125, "0.13" },
        { "#,##0.00", -0.004, "0.00" },
        { "#,##0.00", 100, "100.00" },
        { "0.##", 1.5, "1.5" },
        { "0.##", 2, "2" },
        { "#.##", 0.25, ".25" },
        { "000", 7, "007" },
        { "0", 2.5, "3" },
        { "0", -2.5, "-3" },
        { "$#,##0.00", 1234, "$1,234.00" },
        { "#,##0.00 \"CR\"", 5, "5.00 CR" },
        { "#,##0.00;(#,##0.00)", -5, "(5.00)" },
        { "#,##0.00;(#,##0.00);\"nil\"", 0, "nil" },
    };
    // A section after a semicolon formats negatives without a sign of its own, and a third section
    // replaces zero. A quoted run is copied as it stands.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + std::to_string(c.value));
        EXPECT_EQ(formatFloat(c.pattern, c.value), QString::fromUtf8(c.text));
    }
}

TEST(ParseInteger, ReadsWholeNumbersOnly)
{
    // Leading blanks and a sign are read, but a trailing blank is refused, and "$1F" and "0x10"
    // are read as hexadecimal. One past the int maximum gives no value, and the minimum is written
    // as -2147483647 - 1 so that the expression stays an int.
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        { "1", 1 }, { "  -12", -12 }, { "+7", 7 }, { "01", 1 }, { "$1F", 31 }, { "0x10", 16 },
        { "2147483647", 2147483647 }, { "-2147483648", -2147483647 - 1 },
        { "2147483648", std::nullopt }, { "", std::nullopt }, { " ", std::nullopt },
        { "-", std::nullopt }, { "yes", std::nullopt }, { "1 ", std::nullopt },
        { "1.0", std::nullopt }, { "\xd9\xa1", std::nullopt }, // an Arabic-Indic digit one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseInteger(QString::fromUtf8(c.text)), c.value);
    }
}

TEST(ParseFloat, ReadsDecimalNumbersOnly)
{
    // Unlike parseInteger, blanks on both sides are allowed and hexadecimal is refused. "1e999"
    // overflows to no value, though "inf" spelled out is accepted, and a comma is no decimal
    // point.
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        { "0.00", 0.0 },
        { " 40.5 ", 40.5 },
        { "-1.25", -1.25 },
        { "+3", 3.0 },
        { ".5", 0.5 },
        { "5.", 5.0 },
        { "1e3", 1000.0 },
        { "2.5E-2", 0.025 },
        { "inf", inf },
        { "-INF", -inf },
        { "", std::nullopt },
        { " ", std::nullopt },
        { ".", std::nullopt },
        { "1,5", std::nullopt },
        { "1.2.3", std::nullopt },
        { "1e", std::nullopt },
        { "abc", std::nullopt },
        { "1e999", std::nullopt },
        { "0x10", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseFloat(QString::fromUtf8(c.text)), c.value);
    }
    // NaN never equals itself, so it is checked with isnan, and value_or(0) turns a missing value
    // into a failing 0.
    EXPECT_TRUE(std::isnan(parseFloat(u"NaN").value_or(0)));
    // The throwing forms raise EConvertError where the optional forms would give no value; "4O"
    // ends in a letter O.
    EXPECT_THROW(strToFloat("4O"), EConvertError);
    EXPECT_THROW(strToInt(""), EConvertError);
}

TEST(FormatFloatGeneral, FifteenSignificantDigitsWithoutTrailingZeros)
{
    // At most fifteen significant digits are kept. 0.1 + 0.2 is held as 0.30000000000000004 and so
    // prints "0.3", while 999999999999999.9 rounds up to sixteen digits and is shown as "1E15".
    // The exponent form starts below 0.00001 and at 1E15.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        { 0, "0" },
        { 40, "40" },
        { 40.5, "40.5" },
        { -1.25, "-1.25" },
        { 0.01, "0.01" },
        { 0.1 + 0.2, "0.3" },
        { 1.0 / 3, "0.333333333333333" },
        { 0.00001, "0.00001" },
        { 0.000001, "1E-6" },
        { 1.5e-7, "1.5E-7" },
        { 123456789012345.0, "123456789012345" },
        { 1e15, "1E15" },
        { 1.5e20, "1.5E20" },
        { 999999999999999.9, "1E15" },
        { std::numeric_limits<double>::quiet_NaN(), "NAN" },
        { -std::numeric_limits<double>::infinity(), "-INF" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatFloatGeneral(c.value), QString::fromLatin1(c.text));
        if (std::isfinite(c.value)) {
            EXPECT_EQ(parseFloat(formatFloatGeneral(c.value)).value_or(-1),
                QString::fromLatin1(c.text).toDouble());
        }
    }
}

} // namespace
