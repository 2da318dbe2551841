#include "platform/table/table_database.h"

#include "platform/table/data_set.h"
#include "platform/table/database_error.h"
#include "platform/table/sqlite_statement.h"

#include <QDir>

#include <algorithm>

namespace {

std::vector<TableDatabase*>& liveDatabases()
{
    static std::vector<TableDatabase*> databases;
    return databases;
}

} // namespace

TableDatabase::TableDatabase(QObject* parent)
    : QObject(parent)
{
    liveDatabases().push_back(this);
}

TableDatabase::~TableDatabase()
{
    disconnect();
    auto& databases = liveDatabases();
    databases.erase(std::remove(databases.begin(), databases.end(), this), databases.end());
}

void TableDatabase::setDatabaseName(const QString& name)
{
    databaseName_ = name;
}

void TableDatabase::setAliasName(const QString& folder)
{
    if (connected())
        throw EDatabaseError(QStringLiteral("Cannot change the alias of a connected database"));
    aliasName_ = folder;
}

void TableDatabase::setFileName(const QString& name)
{
    if (connected())
        throw EDatabaseError(QStringLiteral("Cannot change the file of a connected database"));
    fileName_ = name;
}

QString TableDatabase::filePath() const
{
    if (aliasName_.isEmpty())
        return fileName_;
    return QDir(aliasName_).filePath(fileName_);
}

void TableDatabase::connect()
{
    if (connected())
        return;
    if (fileName_.isEmpty())
        throw EDatabaseError(QStringLiteral("No database file given for %1").arg(databaseName_));
    connection_ = std::make_unique<SqliteConnection>(filePath());
    schemas_.clear();
}

void TableDatabase::disconnect()
{
    // Closing a table detaches it, so walk a copy.
    const std::vector<DataSet*> open = attached_;
    for (DataSet* dataSet : open)
        dataSet->close();
    attached_.clear();
    schemas_.clear();
    transactionDepth_ = 0;
    connection_.reset();
}

void TableDatabase::startTransaction()
{
    connection().exec(transactionDepth_ == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT nested");
    ++transactionDepth_;
}

void TableDatabase::commit()
{
    if (transactionDepth_ == 0)
        throw EDatabaseError(QStringLiteral("No transaction is active"));
    connection().exec(transactionDepth_ == 1 ? "COMMIT" : "RELEASE nested");
    --transactionDepth_;
}

void TableDatabase::rollback()
{
    if (transactionDepth_ == 0)
        throw EDatabaseError(QStringLiteral("No transaction is active"));
    if (transactionDepth_ == 1) {
        connection().exec("ROLLBACK");
    } else {
        connection().exec("ROLLBACK TO nested");
        connection().exec("RELEASE nested");
    }
    --transactionDepth_;
    ++writeGeneration_;
}

TableDatabase* TableDatabase::findByName(const QString& databaseName)
{
    for (TableDatabase* database : liveDatabases())
        if (database->databaseName_.compare(databaseName, Qt::CaseInsensitive) == 0)
            return database;
    return nullptr;
}

SqliteConnection& TableDatabase::connection()
{
    if (!connection_)
        throw EDatabaseError(QStringLiteral("Database %1 is not connected").arg(databaseName_));
    return *connection_;
}

const TableSchema& TableDatabase::schema(const QString& table)
{
    auto found = schemas_.find(table.toLower());
    if (found == schemas_.end())
        found = schemas_.emplace(table.toLower(), TableSchema::read(connection(), table)).first;
    return found->second;
}

void TableDatabase::attach(DataSet* dataSet)
{
    if (std::find(attached_.begin(), attached_.end(), dataSet) == attached_.end())
        attached_.push_back(dataSet);
}

void TableDatabase::detach(DataSet* dataSet)
{
    attached_.erase(std::remove(attached_.begin(), attached_.end(), dataSet), attached_.end());
}
