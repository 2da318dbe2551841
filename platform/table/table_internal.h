#pragma once

#include "platform/table/sql_value.h"

#include <QString>
#include <QStringList>

// What the files of the Table class share and its callers do not need.
namespace table_internal {

// The cursor's first batch of rows, doubled on each read in the same direction up to the largest.
inline constexpr int kFirstBatch = 16;
inline constexpr int kLargestBatch = 1024;

inline QStringList splitNames(const QString& names)
{
    QStringList list;
    for (const QString& name : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!name.trimmed().isEmpty())
            list << name.trimmed();
    return list;
}

inline bool sameValue(const SqlValue& a, const SqlValue& b)
{
    return a.kind == b.kind && a.integer == b.integer && a.real == b.real && a.bytes == b.bytes;
}

} // namespace table_internal
