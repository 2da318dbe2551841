#pragma once

#include <QString>

// What the date routines need of a date field of a table: its value as a date, a way to set it,
// and the field's own conversion of a typed text. The table layer adapts its fields to this.
class DateField {
public:
    virtual ~DateField();
    virtual bool isNull() const = 0;
    // The date value; a null field reads as 0.
    virtual double dateValue() const = 0;
    virtual void setDateValue(double date) = 0;
    // Assigns a text through the field's standard conversion, which reports a text it cannot read
    // in its own way.
    virtual void assignText(const QString& text) = 0;
};
