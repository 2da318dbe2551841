#pragma once

#include "platform/core/exceptions.h"

#include <QString>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <unordered_map>

// A failure while the demo database is written.
VYX_DECLARE_EXCEPTION(EDemoDataError, Exception);

// A day as a Julian day number; 0 stands for no date (stored as NULL).
struct DemoDay {
    int julian = 0;
};

// A time of day in minutes after midnight; negative for no time (stored as NULL).
struct DemoTime {
    int minutes = -1;
};

// An amount of money in cents, stored as a float in currency units.
struct DemoMoney {
    std::int64_t cents = 0;
};

// One open SQLite connection to the file being written.
class DemoDatabase {
public:
    explicit DemoDatabase(const QString& path);
    ~DemoDatabase();
    DemoDatabase(const DemoDatabase&) = delete;
    DemoDatabase& operator=(const DemoDatabase&) = delete;

    void execute(std::string_view sql);
    sqlite3* handle() const { return db_; }
    [[noreturn]] void fail(std::string_view what) const;

    // "YYYY-MM-DD" of a Julian day number, formatted once per day: a large database binds
    // millions of dates.
    std::string_view dayText(int julian);

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<int, std::array<char, 10>> dayTexts_; // nodes stay put: bound without a copy
};

// A prepared INSERT into one table: add() binds the next column, insert() writes the row.
class DemoInsert {
public:
    DemoInsert(
        DemoDatabase& db, std::string_view table, std::initializer_list<std::string_view> columns);
    ~DemoInsert();
    DemoInsert(const DemoInsert&) = delete;
    DemoInsert& operator=(const DemoInsert&) = delete;

    DemoInsert& add(int value);
    DemoInsert& add(std::int64_t value);
    DemoInsert& add(double value);
    DemoInsert& add(DemoMoney value);
    DemoInsert& add(std::string_view text);
    DemoInsert& add(const char* text) { return add(std::string_view(text)); }
    DemoInsert& add(const std::string& text) { return add(std::string_view(text)); }
    DemoInsert& add(DemoDay day);
    DemoInsert& add(DemoTime time);
    void insert();

    std::int64_t rowCount() const { return rows_; }

private:
    int nextColumn();

    DemoDatabase& db_;
    sqlite3_stmt* stmt_ = nullptr;
    int columns_ = 0;
    int bound_ = 0;
    std::int64_t rows_ = 0;
};
