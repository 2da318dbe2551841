/*
 * Connects table layer fields to the generic date routines. TableDateField forwards null checks,
 * date values and text to the field, and the free functions wrap a field to reuse the DateField
 * overloads.
 */
#include "foundation/routines/table_date_field.h"

#include "foundation/routines/date_routines.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/datetime/date_time_format.h"
#include "platform/table/field.h"

bool TableDateField::isNull() const
{
    return field_.isNull();
}

double TableDateField::dateValue() const
{
    return field_.asDateTime();
}

void TableDateField::setDateValue(double date)
{
    field_.setAsDateTime(date);
}

void TableDateField::assignText(const QString& text)
{
    field_.setAsString(text);
}

void DateFieldGetText(Field& field, QString& text, bool displayText)
{
    DateFieldGetText(TableDateField(field), text, displayText);
}

void DateFieldSetText(Field& field, const QString& text)
{
    TableDateField date(field);
    DateFieldSetText(date, text);
}

QString TimeFieldGetText(const Field& field)
{
    // An empty field shows as blank text instead of a formatted zero date.
    if (field.isNull())
        return QString();
    return formatDateTime(TimeDisplayFormat, field.asDateTime());
}
