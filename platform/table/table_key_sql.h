#pragma once

#include "platform/table/sql_value.h"

#include <QByteArray>

#include <vector>

// The SQL by which the table cursor seeks: conditions that compare the columns of a key, left to
// right, with a key's values, where a null sorts before every value as SQLite orders them. The
// values are bound, never written into the text.

enum class KeySeek { Greater, GreaterOrEqual, Less, LessOrEqual };

// Appends the condition "(names) `seek` (values)" over the key columns `names` (quoted, or
// "rowid"), in key order; `nullable` tells which columns may hold nulls. Row values let SQLite
// seek its index; nulls in the values, or in the columns of an upper bound, need the condition
// spelled out. `nullsOutside`: no record with a null in the bound's key columns lies within the
// range, so an upper bound need not let nulls through.
void appendKeySeek(SqlBuilder& sql, const std::vector<QByteArray>& names,
    const std::vector<bool>& nullable, const std::vector<SqlValue>& values, KeySeek seek,
    bool nullsOutside = false);
// Appends "column = value", or "column IS NULL" for a null.
void appendEquals(SqlBuilder& sql, const QByteArray& column, const SqlValue& value);
