#pragma once

#include "platform/table/table_schema.h"

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class SqliteConnection;
class DataSet;
class TableDatabase;

// Holds a database's read snapshot for the life of the scope (none when `database` is null).
class ReadSnapshotScope {
public:
    explicit ReadSnapshotScope(TableDatabase* database);
    ~ReadSnapshotScope();
    ReadSnapshotScope(const ReadSnapshotScope&) = delete;
    ReadSnapshotScope& operator=(const ReadSnapshotScope&) = delete;

private:
    TableDatabase* database_;
};

// The database component: one SQLite file in a data folder. The alias is the folder; the file
// name inside it is given by the program. Tables find their database by its name, as the
// programs' data modules name it, or are given it directly. While it is connected, only SQLite
// opens the database's files (see SqliteConnection): nothing else may open, copy, hash, watch or
// replace them, or SQLite's locks on them are lost.
class TableDatabase : public QObject {
    Q_OBJECT
public:
    explicit TableDatabase(QObject* parent = nullptr);
    ~TableDatabase() override;

    // The name tables use to find this database; unique among live databases.
    QString databaseName() const { return databaseName_; }
    void setDatabaseName(const QString& name);
    // The data folder holding the database file.
    QString aliasName() const { return aliasName_; }
    void setAliasName(const QString& folder);
    QString fileName() const { return fileName_; }
    void setFileName(const QString& name);
    QString filePath() const;

    // Opens the file. A missing or unreadable file, or one that is not a database, raises
    // EDatabaseError and leaves the database disconnected.
    void connect();
    // Closes every table open on this database, then the file.
    void disconnect();
    bool connected() const { return connection_ != nullptr; }
    void setConnected(bool value) { value ? connect() : disconnect(); }

    // Explicit transactions; a post outside one runs in a transaction of its own.
    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return transactionDepth_ > 0; }
    // A read snapshot for a run that only reads (a report): its reads share one read transaction
    // instead of each taking and dropping the file's locks. Nested calls count. A write
    // transaction started meanwhile ends the snapshot first and opens a new one after its commit
    // or rollback, so writes are committed as they would be without it.
    void beginReadSnapshot();
    void endReadSnapshot();

    static TableDatabase* findByName(const QString& databaseName);

    // Used by the tables.
    SqliteConnection& connection();
    const TableSchema& schema(const QString& table);
    // Counts the writes made through this database, so cached lookups know when to re-read.
    quint64 writeGeneration() const { return writeGeneration_; }
    void noteWrite() { ++writeGeneration_; }
    void attach(DataSet* dataSet);
    void detach(DataSet* dataSet);

private:
    QString databaseName_;
    QString aliasName_;
    QString fileName_;
    std::unique_ptr<SqliteConnection> connection_;
    std::map<QString, TableSchema> schemas_;
    std::vector<DataSet*> attached_;
    int transactionDepth_ = 0;
    int snapshotDepth_ = 0;
    bool snapshotOpen_ = false; // the read transaction of the snapshot is open
    void openSnapshot();
    void closeSnapshot();
    quint64 writeGeneration_ = 0;
};
