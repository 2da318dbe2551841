/*
 * Wraps one SQLite connection and the prepared INSERTs that fill the demo tables. A DemoInsert is
 * prepared once. Callers chain add() to bind columns left to right, then insert() checks the
 * count, runs the statement and resets it for the next row. Dates are bound from the database's
 * cache of formatted days and times from a shared table of texts, and every failure becomes an
 * EDemoDataError carrying SQLite's message.
 */
#include "tools/demo_data/demo_sqlite.h"

#include <QDate>

#include <algorithm>
#include <cstdio>

DemoDatabase::DemoDatabase(const QString& path)
{
    const QByteArray name = path.toUtf8();
    // NOMUTEX opens the connection in multi-thread mode, so it must not be used from two threads
    // at once.
    if (sqlite3_open_v2(name.constData(), &db_,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
        == SQLITE_OK)
        return;
    // A failed open still hands out a connection, which only the message needs; the destructor
    // does not run for a constructor that throws.
    try {
        fail("open");
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

DemoDatabase::~DemoDatabase()
{
    sqlite3_close(db_);
}

void DemoDatabase::execute(std::string_view sql)
{
    // sqlite3_exec needs a terminated string, which a string_view does not promise.
    const std::string text(sql);
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(text);
}

void DemoDatabase::fail(std::string_view what) const
{
    // The handle is null only when SQLite could not allocate a connection at all.
    const char* reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
    throw EDemoDataError(QStringLiteral("Cannot write the demo database (%1): %2")
                             .arg(QString::fromUtf8(what.data(), qsizetype(what.size())),
                                 QString::fromUtf8(reason)));
}

DemoInsert::DemoInsert(
    DemoDatabase& db, std::string_view table, std::initializer_list<std::string_view> columns)
    : db_(db)
    , columns_(static_cast<int>(columns.size()))
{
    // Table and column names are double-quoted as identifiers, and each column gets one ?
    // placeholder; for example, two columns give INSERT INTO "T" ("A", "B") VALUES (?, ?).
    std::string sql = "INSERT INTO \"" + std::string(table) + "\" (";
    std::string values;
    for (std::string_view column : columns) {
        if (!values.empty()) {
            sql += ", ";
            values += ", ";
        }
        sql.append(1, '"').append(column).append(1, '"');
        values += "?";
    }
    sql += ") VALUES (" + values + ")";
    // The persistent flag tells SQLite the statement is kept and run many times.
    if (sqlite3_prepare_v3(
            db_.handle(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr)
        != SQLITE_OK)
        db_.fail(sql);
}

DemoInsert::~DemoInsert()
{
    sqlite3_finalize(stmt_);
}

int DemoInsert::nextColumn()
{
    // Parameters are 1-based: the first add() binds 1, and a call after the last column throws
    // before binding anything.
    if (bound_ == columns_)
        throw EDemoDataError(QStringLiteral("More values than columns in a demo table row"));
    return ++bound_;
}

DemoInsert& DemoInsert::add(int value)
{
    sqlite3_bind_int(stmt_, nextColumn(), value);
    return *this;
}

DemoInsert& DemoInsert::add(std::int64_t value)
{
    sqlite3_bind_int64(stmt_, nextColumn(), value);
    return *this;
}

DemoInsert& DemoInsert::add(double value)
{
    sqlite3_bind_double(stmt_, nextColumn(), value);
    return *this;
}

DemoInsert& DemoInsert::add(DemoMoney value)
{
    // Cents become currency units; for example, 74000 becomes 740.0.
    return add(static_cast<double>(value.cents) / 100.0);
}

DemoInsert& DemoInsert::add(std::string_view text)
{
    // TRANSIENT makes SQLite copy the text, so the caller's string need not outlive the call.
    sqlite3_bind_text(
        stmt_, nextColumn(), text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

DemoInsert& DemoInsert::add(DemoDay day)
{
    if (day.julian == 0) {
        sqlite3_bind_null(stmt_, nextColumn());
        return *this;
    }
    // The cached text stays at one address for the life of the database, which lets it be bound
    // STATIC without a copy.
    const std::string_view text = db_.dayText(day.julian);
    sqlite3_bind_text(
        stmt_, nextColumn(), text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    return *this;
}

DemoInsert& DemoInsert::add(DemoTime time)
{
    if (time.minutes < 0) {
        sqlite3_bind_null(stmt_, nextColumn());
        return *this;
    }
    // Built on first use: the 1440 times of a day, each as "HH:MM:00".
    static const std::vector<std::array<char, 8>> texts = [] {
        std::vector<std::array<char, 8>> all(24 * 60);
        for (int minute = 0; minute < 24 * 60; ++minute) {
            char text[16];
            std::snprintf(text, sizeof text, "%02d:%02d:00", minute / 60, minute % 60);
            std::copy_n(text, 8, all[static_cast<std::size_t>(minute)].begin());
        }
        return all;
    }();
    // Minutes wrap at a day, so 1440 binds as 00:00:00.
    const auto& text = texts[static_cast<std::size_t>(time.minutes % (24 * 60))];
    sqlite3_bind_text(stmt_, nextColumn(), text.data(), 8, SQLITE_STATIC);
    return *this;
}

void DemoInsert::insert()
{
    if (bound_ != columns_)
        throw EDemoDataError(QStringLiteral("Fewer values than columns in a demo table row"));
    // sqlite3_reset keeps the old bindings, but the count is reset below, so each row must bind
    // every column again.
    if (sqlite3_step(stmt_) != SQLITE_DONE)
        db_.fail("insert");
    sqlite3_reset(stmt_);
    bound_ = 0;
    ++rows_;
}

std::string_view DemoDatabase::dayText(int julian)
{
    // A day is formatted only the first time it is asked for; later calls return the cached text.
    auto [entry, added] = dayTexts_.try_emplace(julian);
    if (added) {
        int year = 0;
        int month = 0;
        int day = 0;
        QDate::fromJulianDay(julian).getDate(&year, &month, &day);
        char formatted[16];
        std::snprintf(formatted, sizeof formatted, "%04d-%02d-%02d", year, month, day);
        std::copy_n(formatted, 10, entry->second.begin());
    }
    return { entry->second.data(), entry->second.size() };
}
