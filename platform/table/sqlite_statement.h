#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

// The table layer's only contact with the SQLite C API. A connection owns its prepared
// statements in a cache keyed by SQL text: the text is built only from schema names and '?'
// placeholders, so a handful of shapes per cursor are prepared once and then reused with new
// bound values. Every failure raises EDatabaseError with SQLite's message.
//
// Only SQLite opens the database's files (VYX.db and the -wal, -shm and -journal files beside
// it) while a connection is open. SQLite's locks on them are POSIX locks, which the close of any
// other descriptor of the same file drops at once; another process then takes itself for the
// last user and deletes the write-ahead log this one is still writing into. The file system
// refuses those files meanwhile (OpenDatabaseFiles), and the file dialogs find a file's type
// from its name and read no file.
class SqliteConnection {
public:
    // Opens an existing database file; never creates one. A missing file, a file that is not a
    // database or one that cannot be read fails here rather than at the first query.
    explicit SqliteConnection(const QString& fileName);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    sqlite3* handle() const { return db_; }
    // A cached prepared statement for `sql`, reset and with its bindings cleared.
    sqlite3_stmt* statement(const QByteArray& sql);
    // Runs a statement without results (transaction control, pragmas).
    void exec(const char* sql);
    // True while a transaction is open on the connection. SQLite ends one by itself when a write
    // fails for want of space or on an I/O error.
    bool inTransaction() const;
    // Raises EDatabaseError with SQLite's last message, naming `context` (a table, a statement).
    [[noreturn]] void fail(const QString& context) const;

private:
    sqlite3* db_ = nullptr;
    QString fileName_;
    std::unordered_map<std::string, sqlite3_stmt*> cache_;
};

// Resets a cached statement when it leaves scope, so no read stays open between calls.
class StatementScope {
public:
    explicit StatementScope(sqlite3_stmt* statement)
        : statement_(statement)
    {
    }
    ~StatementScope();
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;
    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

// Quotes a schema name for SQL text ("a""b").
QByteArray quoteIdentifier(const QString& name);
