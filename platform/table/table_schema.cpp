#include "platform/table/table_schema.h"

#include "platform/table/database_error.h"
#include "platform/table/sqlite_statement.h"

#include <algorithm>
#include <sqlite3.h>

namespace {

QString columnText(sqlite3_stmt* statement, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
}

} // namespace

TableSchema TableSchema::read(SqliteConnection& connection, const QString& table)
{
    TableSchema schema;
    schema.name = table;
    {
        // PRAGMA table_info as a table-valued function takes the table name as a bound value.
        StatementScope scope(connection.statement(
            "SELECT name, type, \"notnull\" FROM pragma_table_info(?) ORDER BY cid"));
        const QByteArray name = table.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the binding does not depend on the
        // local byte array staying alive.
        sqlite3_bind_text(scope.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        int rc;
        while ((rc = sqlite3_step(scope.get())) == SQLITE_ROW) {
            ColumnInfo column;
            column.name = columnText(scope.get(), 0);
            column.quoted = quoteIdentifier(column.name);
            column.type = fieldTypeFromDeclaration(columnText(scope.get(), 1), &column.size);
            column.notNull = sqlite3_column_int(scope.get(), 2) != 0;
            schema.columns.push_back(column);
        }
        // SQLITE_DONE is the only normal end of the row loop; any other step result is handed to
        // connection.fail with the table name.
        if (rc != SQLITE_DONE)
            connection.fail(table);
    }
    if (schema.columns.empty())
        throw EDatabaseError(QStringLiteral("Table does not exist: %1").arg(table));

    // For table "Invoice" the prefix is "Invoice:", so an index named "invoice: 5 - Status"
    // matches, because case is ignored.
    const QString prefix = table + QLatin1Char(':');
    // The matching names are gathered first, so the list statement is finished before a statement
    // is prepared for each index.
    std::vector<std::pair<QString, bool>> named;
    {
        StatementScope scope(
            connection.statement("SELECT name, \"unique\" FROM pragma_index_list(?)"));
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(scope.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(scope.get()) == SQLITE_ROW) {
            const QString indexName = columnText(scope.get(), 0);
            if (indexName.startsWith(prefix, Qt::CaseInsensitive))
                named.emplace_back(indexName, sqlite3_column_int(scope.get(), 1) != 0);
        }
    }
    for (const auto& [sqlName, unique] : named) {
        IndexDef index;
        index.sqlName = sqlName;
        // "Invoice: 5 - Status" leaves " 5 - Status", which indexNumberOf reads as 5.
        index.nameText = sqlName.mid(prefix.size());
        const std::optional<int> number = indexNumberOf(index.nameText);
        if (!number)
            continue; // not one of the numbered indexes
        index.number = *number;
        index.unique = unique;
        StatementScope scope(connection.statement(
            "SELECT name, \"desc\" FROM pragma_index_xinfo(?) WHERE key ORDER BY seqno"));
        const QByteArray name = sqlName.toUtf8();
        sqlite3_bind_text(scope.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(scope.get()) == SQLITE_ROW) {
            const int column = schema.columnIndex(columnText(scope.get(), 0));
            if (column < 0) { // an expression index: not one the layer can seek on
                index.columns.clear();
                break;
            }
            if (index.columns.empty())
                index.descending = sqlite3_column_int(scope.get(), 1) != 0;
            index.columns.push_back(column);
            index.fieldNames << schema.columns[size_t(column)].name;
        }
        // An index cleared by an expression key, or one with no key rows, is not kept.
        if (!index.columns.empty())
            schema.indexes.push_back(index);
    }
    std::stable_sort(schema.indexes.begin(), schema.indexes.end(),
        [](const IndexDef& a, const IndexDef& b) { return a.number < b.number; });
    return schema;
}

int TableSchema::columnIndex(const QString& name) const
{
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Linear search; the pointer refers into `indexes` and stays valid only while that vector is
// unchanged.
const IndexDef* TableSchema::indexByNumber(int number) const
{
    for (const IndexDef& index : indexes)
        if (index.number == number)
            return &index;
    return nullptr;
}

std::optional<int> indexNumberOf(const QString& nameText)
{
    bool ok = false;
    // Only the part before the first "-" is read, so "12" with no dash gives 12, and a name
    // starting with "-" gives an empty part and no number.
    const int number = nameText.section(QLatin1Char('-'), 0, 0).trimmed().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}
