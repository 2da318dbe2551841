/*
 * Tests the date routines: the range of serial dates and the null date, month abbreviations, month
 * lengths and date validity, and a date field's text in both directions. A date is a double that
 * counts days: 0 is 30 Dec 1899 (the "30DEC1899" case stores 0.0), and the time of day in the
 * fraction is dropped when shown. DateFieldGetText and DateFieldSetText work only through the
 * DateField interface. FakeDateField implements it and records whether the routine fell back to
 * the field's own conversion.
 */
#include "foundation/routines/date_routines.h"
#include "platform/core/exceptions.h"
#include "platform/datetime/calendar.h"

#include <QDate>

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(DateRoutines, RangeEndsAndNullDate)
{
    // These values match the text cases below: MinDate is 01 Jan 0001 and MaxDate is 31 Dec 9999.
    // The null date lies one day below MinDate, and NullDate overwrites its argument with it.
    EXPECT_EQ(MaxDate(), 2958465.0);
    EXPECT_EQ(MinDate(), -693593.0);
    EXPECT_EQ(NullDateValue(), -693594.0);
    EXPECT_EQ(NullDateValue(), MinDate() - 1);
    double date = 44201;
    NullDate(date);
    EXPECT_EQ(date, -693594.0);
}

// Only exactly three letters, in any case, give a month number. Leading or trailing spaces and
// longer texts give "".
TEST(DateRoutines, MonthAbbreviations)
{
    const struct {
        const char* text;
        const char* number;
    } cases[] = { { "sep", "09" }, { "JAN", "01" }, { "Dec", "12" }, { " SEP", "" }, { "SEPT", "" },
        { "", "" }, { "jun ", "" } };
    for (const auto& c : cases)
        EXPECT_EQ(MonthAbbrToNum(c.text), c.number) << c.text;
}

// Leap years follow the Gregorian rule: 1900 gives 28 days and 2000 gives 29. Year 0 counts as a
// leap year because it divides by 400. Years run from 0 to 9999.
TEST(DateRoutines, DaysInMonthOfYearAndValidity)
{
    const struct {
        int month, year, days;
    } cases[] = { { 2, 1900, 28 }, { 2, 2000, 29 }, { 2, 0, 29 }, { 2, 2021, 28 }, { 4, 2021, 30 },
        { 12, 9999, 31 } };
    for (const auto& c : cases)
        EXPECT_EQ(DaysInMonthOfYear(c.month, c.year), c.days) << c.month << '/' << c.year;

    const struct {
        int month, year;
        const char* message;
    } refused[] = { { 13, 2020, "Invalid Month (13) in DaysInMonthOfYear" },
        { 0, 2020, "Invalid Month (0) in DaysInMonthOfYear" },
        { 13, 10000, "Invalid Year (10000) in DaysInMonthOfYear" },
        { 1, -1, "Invalid Year (-1) in DaysInMonthOfYear" } };
    for (const auto& c : refused) {
        try {
            DaysInMonthOfYear(c.month, c.year);
            // Reached only when no EConvertError was thrown.
            ADD_FAILURE() << c.message;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }

    const struct {
        int year, month, day;
        bool valid;
    } dates[] = { { 2021, 2, 29, false }, { 2020, 2, 29, true }, { 2020, 0, 1, false },
        { -1, 1, 1, false }, { 0, 1, 1, true }, { 9999, 12, 31, true }, { 10000, 1, 1, false },
        { 2021, 4, 31, false }, { 2021, 1, 0, false }, { 2021, 13, 1, false } };
    for (const auto& c : dates)
        EXPECT_EQ(IsValidDate(c.year, c.month, c.day), c.valid) << c.year << '-' << c.month;
}

// A field that records what the routines did to it; its own conversion reads only ISO dates.
class FakeDateField : public DateField {
public:
    // An empty optional stands for a null field.
    explicit FakeDateField(std::optional<double> value = std::nullopt)
        : value(value)
    {
    }
    bool isNull() const override { return !value.has_value(); }
    double dateValue() const override { return value.value_or(0); }
    void setDateValue(double date) override { value = date; }
    // The text is recorded before it is converted, so assigned is set even when the conversion
    // throws. A throw leaves value unchanged.
    void assignText(const QString& text) override
    {
        assigned = text;
        const QDate iso = QDate::fromString(text, Qt::ISODate);
        if (!iso.isValid())
            throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
        value = encodeDate(iso.year(), iso.month(), iso.day());
    }

    std::optional<double> value;
    std::optional<QString> assigned;
};

// The time of day is dropped (44201.75 shows as 05Jan2021). Blanks are shown for a null field, for
// day 0 and fractions of it, for the null date, and for anything beyond MaxDate or below MinDate.
// Nine blanks match the width of DDMMMYYYY.
TEST(DateFieldText, ShowsDdmmmyyyyOrNineBlanks)
{
    const struct {
        std::optional<double> value;
        const char* text;
    } cases[] = {
        { 44201, "05Jan2021" },
        { 44201.75, "05Jan2021" },
        { -693593, "01Jan0001" },
        { 2958465, "31Dec9999" },
        { 1, "31Dec1899" },
        { 0, "         " },
        { 0.5, "         " },
        { std::nullopt, "         " },
        { -693594, "         " }, // the null date
        { 2958466, "         " },
        { -1e12, "         " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.value_or(-1));
        // "unchanged" makes sure every case really overwrites the text.
        QString text = "unchanged";
        DateFieldGetText(FakeDateField(c.value), text, true);
        EXPECT_EQ(text, c.text);
    }
}

// The routine itself reads a day, a month abbreviation and a year. "05JAN21" stores year 21 as
// written, and blanks or empty text store 0. Any other text goes to the field's assignText, and
// when that throws, the field keeps its earlier 1234.
TEST(DateFieldText, TypedTextStoresTheDayOrFallsBackToTheFieldsConversion)
{
    const double jan5 = encodeDate(2021, 1, 5);
    const struct {
        const char* text;
        std::optional<double> stored;
        bool fellBack;
    } cases[] = {
        { "05jan2021", jan5, false },
        { "05JAN2021", jan5, false },
        { "05Jan2021", jan5, false },
        { "05JAN21", encodeDate(21, 1, 5), false },
        { "01JAN0001", MinDate(), false },
        { "31DEC9999", MaxDate(), false },
        { "30DEC1899", 0.0, false },
        { "         ", 0.0, false },
        { "", 0.0, false },
        { "2021-01-05", jan5, true }, // no month abbreviation: the field's own reading
        { "5JAN21", std::nullopt, true }, // too short
        { "31FEB2021", std::nullopt, true },
        { "XXJAN2021", std::nullopt, true },
        { "05JAN0000", std::nullopt, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FakeDateField field(1234);
        // For a fallback with no stored value, the field's conversion error must reach the caller
        // and the old value must stay.
        if (c.fellBack && !c.stored) {
            EXPECT_THROW(DateFieldSetText(field, c.text), EConvertError);
            EXPECT_EQ(field.value, 1234);
        } else {
            DateFieldSetText(field, c.text);
            EXPECT_EQ(field.value, c.stored);
        }
        // assigned is set only when the routine handed the text over to the field.
        EXPECT_EQ(field.assigned.has_value(), c.fellBack);
        if (c.fellBack) {
            EXPECT_EQ(*field.assigned, c.text);
        }
    }
}

} // namespace
