#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

struct sqlite3_stmt;

// One stored value as SQLite holds it: null, integer, real, text (UTF-8) or blob.
enum class StorageKind : std::uint8_t { Null, Integer, Real, Text, Blob };

// A read-only look at a stored value; text and blob bytes belong to the store it came from.
struct CellView {
    StorageKind kind = StorageKind::Null;
    std::int64_t integer = 0;
    double real = 0;
    const char* bytes = nullptr;
    int length = 0;

    bool isNull() const { return kind == StorageKind::Null; }
    QString text() const;
    // The value as a number; text that is not a number gives nothing.
    bool toReal(double* out) const;
    bool toInteger(std::int64_t* out) const;
};

// A value that owns its bytes: a key value to search for, a range bound, a value to write.
struct SqlValue {
    StorageKind kind = StorageKind::Null;
    std::int64_t integer = 0;
    double real = 0;
    QByteArray bytes;

    static SqlValue null() { return {}; }
    static SqlValue ofInteger(std::int64_t value) { return { StorageKind::Integer, value, 0, {} }; }
    static SqlValue ofReal(double value) { return { StorageKind::Real, 0, value, {} }; }
    static SqlValue ofText(const QByteArray& utf8) { return { StorageKind::Text, 0, 0, utf8 }; }
    static SqlValue ofCell(const CellView& cell);
    bool isNull() const { return kind == StorageKind::Null; }
    CellView view() const;
};

// Binds a value to parameter `index` (from 1) of a statement.
void bindValue(sqlite3_stmt* statement, int index, const CellView& value);

// Rows copied out of SQLite: cells in a flat array, text and blob bytes in one arena, so a
// batch of rows costs two allocations at most and text becomes a QString only when read.
class RowStore {
public:
    explicit RowStore(int columns = 0)
        : columns_(columns)
    {
    }
    void reset(int columns);
    void clear();
    int columns() const { return columns_; }
    int count() const { return rows_; }

    // Appends the current result row of `statement` (all its columns).
    void appendFromStatement(sqlite3_stmt* statement);
    void appendRow(const RowStore& source, int row);
    // Appends an empty row (all null).
    void appendNullRow();
    void set(int row, int column, const CellView& value);
    CellView cell(int row, int column) const;
    void swap(RowStore& other) noexcept;

private:
    struct Cell {
        StorageKind kind;
        union {
            std::int64_t integer;
            double real;
            struct {
                std::uint32_t offset;
                std::uint32_t length;
            } span;
        };
    };
    void store(Cell& target, const CellView& value);

    int columns_ = 0;
    int rows_ = 0;
    std::vector<Cell> cells_;
    std::vector<char> arena_;
};

// SQL text with its bound values in order, built from schema names and placeholders only.
class SqlBuilder {
public:
    SqlBuilder& operator<<(const char* text)
    {
        sql_ += text;
        return *this;
    }
    SqlBuilder& operator<<(const QByteArray& text)
    {
        sql_ += text;
        return *this;
    }
    void bind(const SqlValue& value)
    {
        sql_ += '?';
        values_.push_back(value);
    }
    void append(const SqlBuilder& other)
    {
        sql_ += other.sql_;
        values_.insert(values_.end(), other.values_.begin(), other.values_.end());
    }
    bool isEmpty() const { return sql_.isEmpty(); }
    const QByteArray& sql() const { return sql_; }
    const std::vector<SqlValue>& values() const { return values_; }
    // Binds the values from parameter `first` on; returns the next free parameter.
    int bindTo(sqlite3_stmt* statement, int first = 1) const;

private:
    QByteArray sql_;
    std::vector<SqlValue> values_;
};
