#include "platform/text/number_format.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatFloat, AmountPatterns)
{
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
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + std::to_string(c.value));
        EXPECT_EQ(formatFloat(c.pattern, c.value), QString::fromUtf8(c.text));
    }
}

TEST(ParseInteger, ReadsWholeNumbersOnly)
{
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

} // namespace
