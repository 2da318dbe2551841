/*
 * Each fixture owns a temporary folder that is removed with it. The constructor creates the
 * database by running SQL. exec opens a fresh connection for every call and closes it before
 * returning or throwing, so no connection of the fixture stays open while the code under test uses
 * the file.
 */
#include "support/sqlite_fixture.h"

#include "platform/table/table_database.h"

#include <QDir>

#include <sqlite3.h>
#include <stdexcept>

SqliteFixture::SqliteFixture(const QString& sql, const QString& fileName)
    : fileName_(fileName)
{
    exec(sql);
}

QString SqliteFixture::filePath() const
{
    return QDir(dir_.path()).filePath(fileName_);
}

void SqliteFixture::connect(TableDatabase& database) const
{
    database.setAliasName(folder());
    database.setFileName(fileName());
    database.connect();
}

void SqliteFixture::exec(const QString& sql) const
{
    sqlite3* db = nullptr;
    if (sqlite3_open(filePath().toUtf8().constData(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot create the test database");
    // Test data need not survive a power cut: skip the syncs that make set-up slow.
    sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases it.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("test SQL failed: " + message);
}
