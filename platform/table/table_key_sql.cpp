#include "platform/table/table_key_sql.h"

namespace {

// Appends "key op bound" for keys compared left to right, where a null sorts before every
// value (as SQLite orders them). Row values do this directly unless nulls take part.
void appendLexicographic(SqlBuilder& sql, const std::vector<QByteArray>& names,
    const std::vector<bool>& nullable, const std::vector<SqlValue>& values, size_t i, bool greater,
    bool strict)
{
    const QByteArray& column = names[i];
    const bool lastColumn = i + 1 == names.size();
    if (values[i].isNull()) {
        if (greater) {
            if (lastColumn) {
                sql << (strict ? column + " IS NOT NULL" : QByteArray("1"));
                return;
            }
            sql << "(" << column << " IS NOT NULL OR (" << column << " IS NULL AND ";
            appendLexicographic(sql, names, nullable, values, i + 1, greater, strict);
            sql << "))";
        } else {
            if (lastColumn) {
                sql << (strict ? QByteArray("0") : column + " IS NULL");
                return;
            }
            sql << "(" << column << " IS NULL AND ";
            appendLexicographic(sql, names, nullable, values, i + 1, greater, strict);
            sql << ")";
        }
        return;
    }
    const QByteArray orNull = !greater && nullable[i] ? " OR " + column + " IS NULL" : QByteArray();
    if (lastColumn) {
        sql << "(" << column << (greater ? (strict ? " > " : " >= ") : (strict ? " < " : " <= "));
        sql.bind(values[i]);
        sql << orNull << ")";
        return;
    }
    sql << "(" << column << (greater ? " > " : " < ");
    sql.bind(values[i]);
    sql << orNull << " OR (" << column << " = ";
    sql.bind(values[i]);
    sql << " AND ";
    appendLexicographic(sql, names, nullable, values, i + 1, greater, strict);
    sql << "))";
}

} // namespace

void appendKeySeek(SqlBuilder& sql, const std::vector<QByteArray>& names,
    const std::vector<bool>& nullable, const std::vector<SqlValue>& values, KeySeek seek,
    bool nullsOutside)
{
    const size_t count = values.size();
    bool anyNull = false, anyNullable = false;
    for (size_t i = 0; i < count; ++i) {
        anyNull = anyNull || values[i].isNull();
        anyNullable = anyNullable || nullable[i];
    }
    // Row values let SQLite seek the index; the spelled-out form, with its ORs, has it gather and
    // sort the whole range again for each batch the cursor reads.
    anyNullable = anyNullable && !nullsOutside;
    const bool greater = seek == KeySeek::Greater || seek == KeySeek::GreaterOrEqual;
    const bool strict = seek == KeySeek::Greater || seek == KeySeek::Less;
    if (!anyNull && (greater || !anyNullable)) {
        // Row values: SQLite seeks the index directly. Nulls in rows compare as unknown, which
        // leaves them out exactly where they sort before the bound.
        const char* op = seek == KeySeek::Greater ? " > "
            : seek == KeySeek::GreaterOrEqual     ? " >= "
            : seek == KeySeek::Less               ? " < "
                                                  : " <= ";
        if (count == 1) {
            sql << names[0] << op;
            sql.bind(values[0]);
            return;
        }
        sql << "(" << names[0];
        for (size_t i = 1; i < count; ++i)
            sql << ", " << names[i];
        sql << ")" << op << "(";
        for (size_t i = 0; i < count; ++i) {
            if (i)
                sql << ", ";
            sql.bind(values[i]);
        }
        sql << ")";
        return;
    }
    if (!anyNull && !nullable[0]) {
        // An upper bound over columns that may hold nulls, which sort first and so lie within
        // it. Spelled as "not above the bound" (a null makes the row comparison unknown, not
        // true), with the first column's own bound beside it, it stays free of ORs: with an OR
        // SQLite gathers every row of the OR's branches and sorts them at each read instead of
        // walking the index from the seek.
        sql << "(" << names[0] << " <= ";
        sql.bind(values[0]);
        sql << ") AND ((" << names[0];
        for (size_t i = 1; i < count; ++i)
            sql << ", " << names[i];
        sql << ")" << (strict ? " >= " : " > ") << "(";
        for (size_t i = 0; i < count; ++i) {
            if (i)
                sql << ", ";
            sql.bind(values[i]);
        }
        sql << ")) IS NOT TRUE";
        return;
    }
    appendLexicographic(sql, names, nullable, values, 0, greater, strict);
}

void appendEquals(SqlBuilder& sql, const QByteArray& column, const SqlValue& value)
{
    if (value.isNull()) {
        sql << column << " IS NULL";
    } else {
        sql << column << " = ";
        sql.bind(value);
    }
}
