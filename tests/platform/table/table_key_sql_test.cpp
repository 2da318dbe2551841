// The key-seek conditions of the table cursor: the text they take for the common shapes (row
// values, which SQLite seeks its index with), and, run against SQLite, the records they select
// for every bound over keys with nulls, compared with the key order the cursor walks.
#include "platform/table/table_key_sql.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <sqlite3.h>

namespace {

using Key = std::vector<std::optional<int>>;

// A missing value becomes SQL null and any other becomes an integer, so a Key maps one to one onto
// bound values.
SqlValue valueOf(const std::optional<int>& v)
{
    return v ? SqlValue::ofInteger(*v) : SqlValue::null();
}

// The order is kept, so the i-th value binds to the i-th column name.
std::vector<SqlValue> valuesOf(const Key& key)
{
    std::vector<SqlValue> values;
    for (const auto& v : key)
        values.push_back(valueOf(v));
    return values;
}

// The cursor's key order: left to right, a null before every value. Only the bound's columns
// take part.
int compareKeys(const Key& record, const Key& bound)
{
    // Only the bound's columns are compared, so a two-column record against a one-column bound
    // compares by a alone, e.g. (1,3) against (1) gives 0.
    for (size_t i = 0; i < bound.size(); ++i) {
        const auto& a = record[i];
        const auto& b = bound[i];
        // Two nulls count as equal here, so (null,2) against (null,3) goes on to compare b and
        // gives -1.
        if (a == b)
            continue;
        // A null sorts before any value, e.g. (2,null) against (2,1) gives -1 and (2,1) against
        // (2,null) gives 1.
        if (!a)
            return -1;
        if (!b)
            return 1;
        return *a < *b ? -1 : 1;
    }
    return 0;
}

// Maps a comparison result to the seek's side of the bound; a seek value outside the four cases
// selects nothing.
bool within(int order, KeySeek seek)
{
    switch (seek) {
    case KeySeek::Greater:
        return order > 0;
    case KeySeek::GreaterOrEqual:
        return order >= 0;
    case KeySeek::Less:
        return order < 0;
    case KeySeek::LessOrEqual:
        return order <= 0;
    }
    return false;
}

// Used only for the trace text of a failing case.
const char* nameOf(KeySeek seek)
{
    switch (seek) {
    case KeySeek::Greater:
        return ">";
    case KeySeek::GreaterOrEqual:
        return ">=";
    case KeySeek::Less:
        return "<";
    case KeySeek::LessOrEqual:
        return "<=";
    }
    return "?";
}

// Writes the key for messages, e.g. {null, 2} becomes "null,2".
QString text(const Key& key)
{
    QStringList parts;
    for (const auto& v : key)
        parts << (v ? QString::number(*v) : QStringLiteral("null"));
    return parts.join(u',');
}

// A table "k" of every pair (a, b) over null, 1, 2 and 3, or without nulls in a.
class KeyTable {
public:
    // With a nullable first column the table holds all 16 pairs; otherwise the 4 pairs with a null
    // a are skipped, leaving 12.
    explicit KeyTable(bool firstNullable)
    {
        // Each KeyTable has its own in-memory database, which is gone once it is closed.
        sqlite3_open(":memory:", &db_);
        exec("CREATE TABLE k (a INTEGER, b INTEGER)");
        const std::optional<int> values[] = { std::nullopt, 1, 2, 3 };
        for (const auto& a : values) {
            if (!a && !firstNullable)
                continue;
            for (const auto& b : values) {
                // The values are bound rather than written into the text, so null inserts as a
                // real NULL.
                SqlBuilder insert;
                insert << "INSERT INTO k VALUES (";
                insert.bind(valueOf(a));
                insert << ", ";
                insert.bind(valueOf(b));
                insert << ")";
                run(insert);
                // Records are kept in insertion order, a-major with null first, which matches the
                // ORDER BY a, b result because SQLite sorts nulls first in ascending order.
                records_.push_back({ a, b });
            }
        }
    }
    ~KeyTable() { sqlite3_close(db_); }

    const std::vector<Key>& records() const { return records_; }

    // The records the condition selects.
    std::vector<Key> select(const SqlBuilder& condition)
    {
        SqlBuilder sql;
        sql << "SELECT a, b FROM k WHERE ";
        sql.append(condition);
        sql << " ORDER BY a, b";
        std::vector<Key> rows;
        sqlite3_stmt* statement = nullptr;
        // A failed prepare is reported but does not stop the test, so the other bounds still run.
        EXPECT_EQ(
            sqlite3_prepare_v2(db_, sql.sql().constData(), -1, &statement, nullptr), SQLITE_OK)
            << sql.sql().constData();
        // Binds the condition's values to its placeholders in the order they were appended.
        sql.bindTo(statement);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            Key row;
            // The type check is needed because sqlite3_column_int returns 0 for a NULL, which
            // would turn null into a real key value.
            for (int c = 0; c < 2; ++c)
                row.push_back(sqlite3_column_type(statement, c) == SQLITE_NULL
                        ? std::nullopt
                        : std::optional<int>(sqlite3_column_int(statement, c)));
            rows.push_back(row);
        }
        sqlite3_finalize(statement);
        return rows;
    }

private:
    // ASSERT_EQ in a void helper returns only from this helper, not from the test.
    void exec(const char* sql) { ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), 0); }
    void run(const SqlBuilder& sql)
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db_, sql.sql().constData(), -1, &statement, nullptr);
        sql.bindTo(statement);
        EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
        sqlite3_finalize(statement);
    }

    sqlite3* db_ = nullptr;
    std::vector<Key> records_;
};

} // namespace

// Pins the exact text for the usual key shapes and checks that none of them needs an OR.
TEST(KeySql, CommonBoundsAreRowValuesTheIndexCanSeek)
{
    struct Case {
        std::vector<QByteArray> names;
        std::vector<bool> nullable;
        Key values;
        KeySeek seek;
        bool nullsOutside;
        const char* sql;
    };
    // Each case gives the column names, which of them are nullable, the bound values, the seek,
    // the nullsOutside flag and the expected SQL.
    const Case cases[] = {
        { { "a" }, { false }, { 1 }, KeySeek::GreaterOrEqual, false, "a >= ?" },
        { { "a", "b" }, { false, false }, { 1, 2 }, KeySeek::Less, false, "(a, b) < (?, ?)" },
        // Nulls in the columns sort before a lower bound: row values leave them out rightly.
        { { "a", "rowid" }, { true, false }, { 1, 5 }, KeySeek::Greater, false,
            "(a, rowid) > (?, ?)" },
        // An upper bound lets the nulls of a nullable column in, still without an OR.
        { { "a", "b" }, { false, true }, { 1, 2 }, KeySeek::LessOrEqual, false,
            "(a <= ?) AND ((a, b) > (?, ?)) IS NOT TRUE" },
        { { "a", "b" }, { false, true }, { 1, 2 }, KeySeek::LessOrEqual, true, "(a, b) <= (?, ?)" },
    };
    for (const Case& c : cases) {
        SqlBuilder sql;
        appendKeySeek(sql, c.names, c.nullable, valuesOf(c.values), c.seek, c.nullsOutside);
        EXPECT_EQ(sql.sql(), QByteArray(c.sql));
        EXPECT_FALSE(sql.sql().contains(" OR ")) << c.sql;
    }
}

// There are 4 one-column and 16 two-column bounds, each run with 4 seeks against 2 tables, making
// 160 checks.
TEST(KeySql, EveryBoundSelectsTheRecordsOnItsSideOfTheKeyOrder)
{
    const std::optional<int> values[] = { std::nullopt, 1, 2, 3 };
    std::vector<Key> bounds;
    for (const auto& a : values) {
        bounds.push_back({ a });
        for (const auto& b : values)
            bounds.push_back({ a, b });
    }
    for (const bool firstNullable : { true, false }) {
        KeyTable table(firstNullable);
        for (const Key& bound : bounds) {
            for (const KeySeek seek : { KeySeek::Greater, KeySeek::GreaterOrEqual, KeySeek::Less,
                     KeySeek::LessOrEqual }) {
                SCOPED_TRACE(QStringLiteral("%1 (%2), a %3")
                                 .arg(QString::fromLatin1(nameOf(seek)), text(bound),
                                     firstNullable ? "nullable" : "not null")
                                 .toStdString());
                // The names and nullable flags are cut to the bound's length, so a one-column
                // bound seeks on a alone.
                std::vector<QByteArray> names{ "a", "b" };
                names.resize(bound.size());
                std::vector<bool> nullable{ firstNullable, true };
                nullable.resize(bound.size());
                SqlBuilder sql;
                // nullsOutside is left at its default here, so nulls take part in the order as
                // compareKeys places them.
                appendKeySeek(sql, names, nullable, valuesOf(bound), seek);
                std::vector<Key> expected;
                // The expected list keeps the order of records(), which matches the ORDER BY the
                // select uses.
                for (const Key& record : table.records())
                    if (within(compareKeys(record, bound), seek))
                        expected.push_back(record);
                EXPECT_EQ(table.select(sql), expected) << sql.sql().constData();
            }
        }
    }
}

// An equality with a null becomes IS NULL and binds no value, so only the 4 is bound.
TEST(KeySql, EqualsMatchesANullAsNull)
{
    SqlBuilder sql;
    appendEquals(sql, "a", SqlValue::ofInteger(4));
    sql << " AND ";
    appendEquals(sql, "b", SqlValue::null());
    EXPECT_EQ(sql.sql(), QByteArray("a = ? AND b IS NULL"));
    ASSERT_EQ(sql.values().size(), 1u);
    EXPECT_EQ(sql.values()[0].integer, 4);
}
