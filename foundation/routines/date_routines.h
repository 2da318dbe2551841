#pragma once

#include "foundation/routines/date_field.h"

#include <QString>

// The suite's date routines. A date is a double counting days since 30 December 1899.

// 31 December 9999 and 1 January 0001, the open ends of date ranges.
double MaxDate();
double MinDate();
// -693594.0, the day before MinDate, which stands for "no date".
double NullDateValue();
void NullDate(double& date);

// The two-digit number ("01" to "12") of a month abbreviation such as "sep" (upper-cased, not
// trimmed); the empty text when it is none.
QString MonthAbbrToNum(const QString& text);
// Days of the month in the year (0 to 9999); raises EConvertError "Invalid Year (y) in
// DaysInMonthOfYear" or "Invalid Month (m) in DaysInMonthOfYear", the year tested first.
int DaysInMonthOfYear(int month, int year);
// The year is 0 to 9999, the month 1 to 12 and the day within the month. Never raises.
bool IsValidDate(int year, int month, int day);

// The text event of a date field: "ddmmmyyyy" (such as 05Jan2021), or nine blanks when the
// field's whole-day value is 0 (null included) or not a date of years 1 to 9999. The display flag
// is not consulted.
void DateFieldGetText(const DateField& field, QString& text, bool displayText);
// The set-text event of a date field: a blank text stores 0; "ddMMMyyyy" with a month
// abbreviation in any case stores that day (a shorter year is taken as written); any other text,
// or one that names no real day, goes to the field's own conversion unchanged.
void DateFieldSetText(DateField& field, const QString& text);
