/*
 * The helpers report problems through GoogleTest's non-fatal checks, so a failed open, statement
 * or query marks the test failed yet returns and lets it go on.
 */
#include "support/sqlite_rows.h"

#include <gtest/gtest.h>

SqliteHandle openSqlite(const QString& path)
{
    sqlite3* raw = nullptr;
    const QByteArray name = path.toUtf8();
    EXPECT_EQ(sqlite3_open(name.constData(), &raw), SQLITE_OK) << name.constData();
    return SqliteHandle(raw, &sqlite3_close);
}

void execSqlite(sqlite3* db, const QString& sql)
{
    char* error = nullptr;
    const QByteArray text = sql.toUtf8();
    EXPECT_EQ(sqlite3_exec(db, text.constData(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
}

QList<QStringList> sqliteRows(sqlite3* db, const QString& sql)
{
    QList<QStringList> result;
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    // Only the first statement of the text is prepared; the length -1 reads it up to its
    // terminating zero.
    if (sqlite3_prepare_v2(db, text.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << " in " << text.constData();
        return result;
    }
    // Rows are read until the first step that does not return a row.
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            row << (value ? QString::fromUtf8(value) : QString());
        }
        result << row;
    }
    sqlite3_finalize(stmt);
    return result;
}

QString sqliteValue(sqlite3* db, const QString& sql)
{
    const QList<QStringList> rows = sqliteRows(db, sql);
    // No rows, or a first row with no columns, gives a null QString.
    return rows.isEmpty() || rows.first().isEmpty() ? QString() : rows.first().first();
}

QStringList sqliteRowTexts(const QString& path, const QString& sql)
{
    // The connection is closed when the handle leaves scope, after the rows are read.
    const SqliteHandle db = openSqlite(path);
    QStringList texts;
    for (const QStringList& row : sqliteRows(db.get(), sql))
        texts << row.join(u' ');
    return texts;
}
