#pragma once

#include "foundation/routines/date_field.h"

class Field;

// A date field of the table layer as the date routines see it.
class TableDateField final : public DateField {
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

// The get-text and set-text events of date fields, ready to bind to a table field.
void TableDateFieldGetText(Field& sender, QString& text, bool displayText);
void TableDateFieldSetText(Field& sender, const QString& text);
