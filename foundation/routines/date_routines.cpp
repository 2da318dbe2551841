/*
 * Converts date field values to and from the fixed "ddmmmyyyy" text and supplies the suite's date
 * limits and calendar checks. DateFieldGetText and DateFieldSetText reach the field only through
 * the DateField interface.
 */
#include "foundation/routines/date_routines.h"

#include "foundation/routines/string_routines.h"
#include "platform/core/exceptions.h"
#include "platform/datetime/calendar.h"
#include "platform/datetime/date_time_format.h"
#include "platform/table/date_text.h"
#include "platform/text/number_format.h"

#include <cmath>
#include <optional>

namespace {

// Nine blanks, the same width as a formatted date.
const QString kNoDateText = QStringLiteral("         ");

// The date the text "ddMMMyyyy" names, when its three numbers read and make a real day.
std::optional<double> dateOfFieldText(const QString& text, int month)
{
    // Positions are 1-based. For "05JAN2021" the day is "05" (positions 1–2) and the year is
    // "2021" (positions 6–9), while "31FEB2021" fails in tryEncodeDate.
    const std::optional<int> day = parseInteger(CopyText(text, 1, 2));
    const std::optional<int> year = parseInteger(CopyText(text, 6, 4));
    double date = 0;
    if (!day || !year || !tryEncodeDate(*year, month, *day, date))
        return std::nullopt;
    return date;
}

} // namespace

DateField::~DateField() = default;

double MaxDate()
{
    return encodeDate(9999, 12, 31);
}

double MinDate()
{
    return encodeDate(1, 1, 1);
}

double NullDateValue()
{
    return kNullDate;
}

void NullDate(double& date)
{
    date = NullDateValue();
}

QString MonthAbbrToNum(const QString& text)
{
    const QString upper = UpperCaseAscii(text);
    for (int month = 1; month <= 12; ++month) {
        if (upper == UpperCaseAscii(shortMonthName(month)))
            return QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    }
    return {};
}

int DaysInMonthOfYear(int month, int year)
{
    if (year < 0 || year > 9999)
        throw EConvertError(QStringLiteral("Invalid Year (%1) in DaysInMonthOfYear").arg(year));
    if (month < 1 || month > 12)
        throw EConvertError(QStringLiteral("Invalid Month (%1) in DaysInMonthOfYear").arg(month));
    return daysInMonth(year, month);
}

bool IsValidDate(int year, int month, int day)
{
    return year >= 0 && year <= 9999 && month >= 1 && month <= 12 && day >= 1
        && day <= daysInMonth(year, month);
}

void DateFieldGetText(const DateField& field, QString& text, bool displayText)
{
    Q_UNUSED(displayText);
    const double date = field.isNull() ? 0.0 : field.dateValue();
    // Only the whole day is tested, so 0.75, a time with no date, shows as blanks.
    text = std::trunc(date) != 0 ? formatDateTime(QStringLiteral("ddmmmyyyy"), date) : QString();
    if (text.isEmpty())
        text = kNoDateText;
}

void DateFieldSetText(DateField& field, const QString& text)
{
    if (TrimUpper(text).isEmpty()) {
        field.setDateValue(0);
        return;
    }
    // A text under 7 characters cannot hold both day and month, so it goes to the field's own
    // conversion. The month letters are positions 3–5.
    const QString month = text.size() < 7 ? QString() : MonthAbbrToNum(CopyText(text, 3, 3));
    const std::optional<double> date
        = month.isEmpty() ? std::nullopt : dateOfFieldText(text, month.toInt());
    if (date)
        field.setDateValue(*date);
    else
        field.assignText(text);
}
