/*
 * Translates a declared column type into a FieldType, and answers fixed questions about each type:
 * whether it is an integer, numeric or date/time type, its default display width, the bytes its
 * value takes, and its printable name. fieldTypeFromDeclaration is the only function that parses
 * text. Each of the others switches on a FieldType alone, and they share no state.
 */
#include "platform/table/field_type.h"

#include <QRegularExpression>

FieldType fieldTypeFromDeclaration(const QString& declaration, int* size)
{
    // Only the leading word and an optional parenthesised count are read. For "varchar(50) not
    // null" the word is VARCHAR and the size is 50. For "DOUBLE PRECISION" only DOUBLE counts.
    // "DECIMAL(10,2)" gives the word DECIMAL and no size.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*([A-Za-z]+)\\s*(?:\\((\\d+)\\))?"));
    const QRegularExpressionMatch match = pattern.match(declaration);
    const QString word = match.captured(1).toUpper();
    // Without a count, or with no match at all, the capture is empty and toInt gives 0, so *size
    // is 0 for INTEGER or DATE.
    if (size)
        *size = match.captured(2).toInt();
    struct Entry {
        const char* name;
        FieldType type;
    };
    // Matching is exact on the upper-cased word, so every synonym needs its own entry; a word not
    // listed, such as DECIMAL, gives Unknown.
    static const Entry entries[] = {
        { "VARCHAR", FieldType::String },
        { "CHAR", FieldType::String },
        { "TEXT", FieldType::Memo },
        { "SMALLINT", FieldType::SmallInt },
        { "WORD", FieldType::Word },
        { "INTEGER", FieldType::Integer },
        { "INT", FieldType::Integer },
        { "LARGEINT", FieldType::LargeInt },
        { "BIGINT", FieldType::LargeInt },
        { "AUTOINC", FieldType::AutoInc },
        { "DOUBLE", FieldType::Float },
        { "FLOAT", FieldType::Float },
        { "REAL", FieldType::Float },
        { "CURRENCY", FieldType::Currency },
        { "BOOLEAN", FieldType::Boolean },
        { "DATE", FieldType::Date },
        { "TIME", FieldType::Time },
        { "DATETIME", FieldType::DateTime },
        { "MEMO", FieldType::Memo },
        { "BLOB", FieldType::Blob },
    };
    for (const Entry& entry : entries)
        if (word == QLatin1String(entry.name))
            return entry.type;
    return FieldType::Unknown;
}

bool isIntegerType(FieldType type)
{
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::LargeInt:
    case FieldType::AutoInc:
        return true;
    default:
        return false;
    }
}

bool isNumericType(FieldType type)
{
    return isIntegerType(type) || type == FieldType::Float || type == FieldType::Currency;
}

bool isDateTimeType(FieldType type)
{
    return type == FieldType::Date || type == FieldType::Time || type == FieldType::DateTime;
}

int defaultDisplayWidth(FieldType type, int size)
{
    switch (type) {
    case FieldType::String:
        // A string shows as wide as its declared size, so a declaration without a size gives width
        // 0.
        return size;
    case FieldType::SmallInt:
        return 6;
    case FieldType::Word:
        return 5;
    case FieldType::Integer:
    case FieldType::AutoInc:
        return 11;
    case FieldType::LargeInt:
        return 15;
    case FieldType::Boolean:
        return 5;
    case FieldType::DateTime:
        return 18;
    default:
        return 10;
    }
}

int fieldDataSize(FieldType type, int size)
{
    switch (type) {
    case FieldType::String:
        // One byte beyond the declared size for the terminator: VARCHAR(50) reports 51.
        return size + 1;
    case FieldType::SmallInt:
    case FieldType::Word:
    case FieldType::Boolean:
        return 2;
    case FieldType::Integer:
    case FieldType::AutoInc:
    case FieldType::Date:
    case FieldType::Time:
        return 4;
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::DateTime:
        return 8;
    default:
        // Memo, Blob and Unknown report no fixed size.
        return 0;
    }
}

QString fieldTypeName(FieldType type)
{
    static const char* const names[]
        = { "Unknown", "String", "SmallInt", "Integer", "Word", "LargeInt", "AutoInc", "Float",
              "Currency", "Boolean", "Date", "Time", "DateTime", "Memo", "Blob" };
    // The names follow the enumerators' declaration order, so int(type) indexes the table
    // directly.
    return QString::fromLatin1(names[int(type)]);
}
