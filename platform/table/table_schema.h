#pragma once

#include "platform/table/field_type.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class SqliteConnection;

// One column of a table as the schema declares it.
struct ColumnInfo {
    QString name;
    QByteArray quoted; // the name as SQL text, quoted
    FieldType type = FieldType::Unknown;
    int size = 0; // characters for strings
    bool notNull = false;
};

// One numbered index of a table: the SQLite index "<Table>:<name text>".
struct IndexDef {
    int number = 0;
    QString nameText; // " 5 - Status+ClnId+InvDate", as the programs name the index
    QString sqlName; // the SQLite index name
    std::vector<int> columns; // positions in the table's columns, in key order
    QStringList fieldNames; // the same columns by name
    bool unique = false;
    bool descending = false; // its leading key column is declared DESC

    bool isPrimary() const { return number == 0; }
    // The key fields joined by ";" as index definitions list them.
    QString fields() const { return fieldNames.join(QLatin1Char(';')); }
};

// The columns and numbered indexes of one table, read from the database.
struct TableSchema {
    QString name;
    std::vector<ColumnInfo> columns;
    std::vector<IndexDef> indexes; // in number order

    // Reads the schema of `table`; raises EDatabaseError when the table does not exist.
    static TableSchema read(SqliteConnection& connection, const QString& table);
    // Position of a column by name, ignoring case; -1 when there is none.
    int columnIndex(const QString& name) const;
    const IndexDef* indexByNumber(int number) const;
};

// The number an index's name text starts with, before its "-" (" 5 - Status+ClnId" and "5"
// give 5); nothing when that part is not a number.
std::optional<int> indexNumberOf(const QString& nameText);
