#pragma once

#include <QString>

// The data types of table fields, as the forms, the report engine and the temporary index ask
// for them. The schema's declared column types map onto them (see fieldTypeFromDeclaration).
enum class FieldType {
    Unknown,
    String,
    SmallInt, // signed 16-bit
    Integer, // signed 32-bit
    Word, // unsigned 16-bit
    LargeInt, // signed 64-bit
    AutoInc, // signed 32-bit, assigned by the layer on insert
    Float,
    Currency, // money; stored in currency units, read as a count of 1/10000
    Boolean,
    Date,
    Time,
    DateTime,
    Memo,
    Blob,
};

// Where a field's value comes from.
enum class FieldKind {
    Data, // a column of the table
    Lookup, // a column of another table, found through key fields
    Calculated, // computed by the dataset's calculation event
};

// Maps a declared column type ("VARCHAR(50)", "INTEGER", "DATE") to a field type and size.
FieldType fieldTypeFromDeclaration(const QString& declaration, int* size);

bool isIntegerType(FieldType type);
// Integer, float and currency types: shown right-aligned.
bool isNumericType(FieldType type);
bool isDateTimeType(FieldType type);
// Width in characters that a field shows when the data module does not give one.
int defaultDisplayWidth(FieldType type, int size);
// Bytes the field's value takes, as the dataset reports it (strings: size plus terminator).
int fieldDataSize(FieldType type, int size);
QString fieldTypeName(FieldType type);
