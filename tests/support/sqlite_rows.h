#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <sqlite3.h>

// Plain SQLite access for tests that look into a database file directly.
using SqliteHandle = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

// Opens a database (":memory:" for a new one in memory); a failure fails the current test.
SqliteHandle openSqlite(const QString& path);

// Runs SQL that returns no rows; a failure fails the current test.
void execSqlite(sqlite3* db, const QString& sql);

// The rows of a query, each value as text (NULL as a null QString).
QList<QStringList> sqliteRows(sqlite3* db, const QString& sql);

// The rows of a query in the database file `path`, each row's values joined by blanks.
QStringList sqliteRowTexts(const QString& path, const QString& sql);

// The first value of the first row of a query.
QString sqliteValue(sqlite3* db, const QString& sql);
