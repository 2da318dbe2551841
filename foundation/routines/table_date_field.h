#pragma once

#include "foundation/routines/date_field.h"

#include <QString>

class Field;

// A date field of the table layer as the date routines see it. The field's own conversion of a
// text is its AsString assignment, which raises EConvertError for a text it cannot read.
class TableDateField : public DateField {
public:
    explicit TableDateField(Field& field)
        : field_(field)
    {
    }
    bool isNull() const override;
    double dateValue() const override;
    void setDateValue(double date) override;
    void assignText(const QString& text) override;

private:
    Field& field_;
};

// The date-text events for a table layer field, to bind to its OnGetText and OnSetText:
//   field->setOnGetText([](Field& f, QString& t, bool d) { DateFieldGetText(f, t, d); });
void DateFieldGetText(Field& field, QString& text, bool displayText);
void DateFieldSetText(Field& field, const QString& text);

// The time-text event of a time field: its time of day in TimeDisplayFormat, blank when empty.
QString TimeFieldGetText(const Field& field);
