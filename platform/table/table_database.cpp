/*
 * Keeps one SQLite connection per database object and a registry of all live databases, searched
 * by name. Connecting opens the file named by the alias folder and file name, and disconnecting
 * first closes every attached data set. Explicit transactions nest as BEGIN IMMEDIATE at depth
 * zero and savepoints below it. A read snapshot is a deferred read transaction open only while
 * snapshotDepth_ is positive and no write transaction runs: startTransaction closes it and the
 * outer commit or rollback reopens it.
 */
#include "platform/table/table_database.h"

#include "platform/table/data_set.h"
#include "platform/table/database_error.h"
#include "platform/table/sqlite_statement.h"

#include <QDir>

#include <algorithm>

namespace {

// A function-local static, so the registry exists before the first database is constructed.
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

// Unlike the alias and file, the name may change while connected.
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

// If opening throws, connection_ is never assigned and the database stays disconnected.
void TableDatabase::connect()
{
    if (connected())
        return;
    if (fileName_.isEmpty())
        throw EDatabaseError(QStringLiteral("No database file given for %1").arg(databaseName_));
    connection_ = std::make_unique<SqliteConnection>(filePath());
    // Schemas cached from an earlier file no longer hold.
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
    // The counts reset with the connection, since closing it ends any open transaction.
    transactionDepth_ = 0;
    snapshotDepth_ = 0;
    snapshotOpen_ = false;
    connection_.reset();
}

void TableDatabase::startTransaction()
{
    if (transactionDepth_ == 0)
        closeSnapshot();
    // Savepoints share one name; SQLite stacks them, so RELEASE and ROLLBACK TO act on the
    // innermost. The depth rises only once the statement succeeds.
    connection().exec(transactionDepth_ == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT nested");
    ++transactionDepth_;
}

void TableDatabase::commit()
{
    if (transactionDepth_ == 0)
        throw EDatabaseError(QStringLiteral("No transaction is active"));
    connection().exec(transactionDepth_ == 1 ? "COMMIT" : "RELEASE nested");
    --transactionDepth_;
    if (transactionDepth_ == 0)
        openSnapshot();
}

void TableDatabase::rollback()
{
    if (transactionDepth_ == 0)
        throw EDatabaseError(QStringLiteral("No transaction is active"));
    // SQLite ends the whole transaction itself on some failures (a full disk, an I/O error):
    // then nothing is left to undo, and the failure the caller is handling is the one to report,
    // not a failed rollback. The count goes down either way, so that the next write starts anew.
    if (connection().inTransaction()) {
        if (transactionDepth_ == 1) {
            connection().exec("ROLLBACK");
        } else {
            // ROLLBACK TO undoes the savepoint's work but keeps it on the stack; RELEASE then
            // removes it.
            connection().exec("ROLLBACK TO nested");
            connection().exec("RELEASE nested");
        }
    }
    --transactionDepth_;
    // Lookups cached during the undone writes may hold rows that no longer exist, so the write
    // count moves on.
    ++writeGeneration_;
    if (transactionDepth_ == 0)
        openSnapshot();
}

void TableDatabase::beginReadSnapshot()
{
    // Throws before counting when disconnected.
    connection();
    ++snapshotDepth_;
    // Inside a write transaction the snapshot waits for its commit or rollback.
    if (transactionDepth_ == 0)
        openSnapshot();
}

void TableDatabase::endReadSnapshot()
{
    if (snapshotDepth_ == 0)
        return;
    if (--snapshotDepth_ == 0)
        closeSnapshot();
}

void TableDatabase::openSnapshot()
{
    if (snapshotDepth_ == 0 || snapshotOpen_ || !connection_)
        return;
    connection_->exec("BEGIN DEFERRED");
    snapshotOpen_ = true;
}

void TableDatabase::closeSnapshot()
{
    if (!snapshotOpen_ || !connection_)
        return;
    // Cleared before the COMMIT, so a failing COMMIT leaves no flag claiming an open snapshot.
    snapshotOpen_ = false;
    // A read transaction commits nothing; ending it only drops its lock.
    connection_->exec("COMMIT");
}

ReadSnapshotScope::ReadSnapshotScope(TableDatabase* database)
    : database_(database && database->connected() ? database : nullptr)
{
    if (database_)
        database_->beginReadSnapshot();
}

ReadSnapshotScope::~ReadSnapshotScope()
{
    if (!database_)
        return;
    try {
        database_->endReadSnapshot();
    } catch (const std::exception&) {
        // Ending a read transaction loses nothing; a failure here leaves the lock to the
        // connection's close.
    }
}

TableDatabase* TableDatabase::findByName(const QString& databaseName)
{
    // Case-insensitive; the first match in construction order wins.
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
    // Keyed by lowercased name, so names differing only in case share one schema, read on first
    // request.
    auto found = schemas_.find(table.toLower());
    if (found == schemas_.end())
        found = schemas_.emplace(table.toLower(), TableSchema::read(connection(), table)).first;
    return found->second;
}

void TableDatabase::attach(DataSet* dataSet)
{
    // Attaching twice keeps one entry.
    if (std::find(attached_.begin(), attached_.end(), dataSet) == attached_.end())
        attached_.push_back(dataSet);
}

void TableDatabase::detach(DataSet* dataSet)
{
    attached_.erase(std::remove(attached_.begin(), attached_.end(), dataSet), attached_.end());
}
