#include "platform/table/sqlite_statement.h"

#include "platform/files/open_database_files.h"
#include "platform/table/database_error.h"

#include <sqlite3.h>

SqliteConnection::SqliteConnection(const QString& fileName)
{
    const QByteArray path = fileName.toUtf8();
    // One thread uses a connection: no per-call locking of the connection.
    const int rc = sqlite3_open_v2(
        path.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw EDatabaseError(QStringLiteral("Cannot open database %1: %2").arg(fileName, message));
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 5000);
    // Pages are read into SQLite's own cache, not through a memory map of the file: a report
    // run over a large database would otherwise count every page it touched in its memory, and
    // the reads within one read transaction are no slower.
    //
    // A report reads the file in one read transaction for the whole run while the pictures
    // program may write the same file: in write-ahead-log mode the reader keeps its snapshot and
    // the writer commits meanwhile, where a rollback journal would make the writer wait for the
    // run and fail. The mode is kept in the file; when it cannot be set (a read-only file, a
    // writer holding the file), the file keeps the mode it has.
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    // Reading the schema makes SQLite read the file header: a file that is not a database
    // (or not readable) fails now.
    sqlite3_stmt* probe = nullptr;
    int check = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master", -1, &probe, nullptr);
    if (check == SQLITE_OK)
        check = sqlite3_step(probe) == SQLITE_ROW ? SQLITE_OK : sqlite3_errcode(db_);
    sqlite3_finalize(probe);
    if (check != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw EDatabaseError(QStringLiteral("Cannot open database %1: %2").arg(fileName, message));
    }
    fileName_ = fileName;
    OpenDatabaseFiles::add(fileName_);
}

SqliteConnection::~SqliteConnection()
{
    for (auto& entry : cache_)
        sqlite3_finalize(entry.second);
    sqlite3_close_v2(db_);
    OpenDatabaseFiles::remove(fileName_);
}

sqlite3_stmt* SqliteConnection::statement(const QByteArray& sql)
{
    const std::string key(sql.constData(), size_t(sql.size()));
    auto found = cache_.find(key);
    if (found != cache_.end()) {
        sqlite3_reset(found->second);
        sqlite3_clear_bindings(found->second);
        return found->second;
    }
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v3(
            db_, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &prepared, nullptr)
        != SQLITE_OK)
        fail(QString::fromUtf8(sql));
    cache_.emplace(key, prepared);
    return prepared;
}

namespace {

// Raises the error that fits SQLite's result code: a failure of the file itself, or another.
[[noreturn]] void raiseFor(int code, const QString& message)
{
    switch (code & 0xff) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
        throw EDatabaseStorageError(message);
    default:
        throw EDatabaseError(message);
    }
}

} // namespace

void SqliteConnection::exec(const char* sql)
{
    char* error = nullptr;
    const int code = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
    if (code != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "");
        sqlite3_free(error);
        raiseFor(code, message);
    }
}

bool SqliteConnection::inTransaction() const
{
    return sqlite3_get_autocommit(db_) == 0;
}

void SqliteConnection::fail(const QString& context) const
{
    const int code = sqlite3_extended_errcode(db_);
    QString message = QString::fromUtf8(sqlite3_errmsg(db_));
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
        message = QStringLiteral("Key violation. ") + message;
    if (!context.isEmpty())
        message += QStringLiteral(" [%1]").arg(context);
    raiseFor(code, message);
}

StatementScope::~StatementScope()
{
    if (statement_)
        sqlite3_reset(statement_);
}

QByteArray quoteIdentifier(const QString& name)
{
    QByteArray text = name.toUtf8();
    text.replace('"', "\"\"");
    return '"' + text + '"';
}
