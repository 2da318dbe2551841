/*
 * Builds a small SQLite database from one SQL script and gives tests helpers that make Table
 * objects on it. The constructor hands kTableFixtureSql to the SqliteFixture, names the
 * TableDatabase and connects the two. makeTable, makeDetail and openTable then create tables bound
 * to that database, each owned by the fixture. walk reads one integer field over every record of a
 * table. Tests keep only raw pointers, since the fixture owns every table it hands out and
 * outlives them all.
 */
#pragma once

#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "support/sqlite_fixture.h"

#include <QString>

#include <memory>
#include <vector>

// A small database following the layer's conventions: numbered indexes named
// "<Table>: n - Fields", a three-segment index, a nullable date in an index, a detail table, a
// lookup chain over three tables and a unique index for writes.
inline const char* const kTableFixtureSql = R"sql(
CREATE TABLE "Orders" (
  "OrdId" INTEGER NOT NULL DEFAULT 0,
  "Status" VARCHAR(1) NOT NULL DEFAULT '',
  "CustId" INTEGER NOT NULL DEFAULT 0,
  "OrdDate" DATE,
  "PaidDate" DATE,
  "Amount" DOUBLE NOT NULL DEFAULT 0,
  "Note" VARCHAR(40) NOT NULL DEFAULT '');
CREATE UNIQUE INDEX "Orders: 0 - OrdId" ON "Orders"("OrdId");
CREATE INDEX "Orders: 1 - OrdDate" ON "Orders"("OrdDate");
CREATE INDEX "Orders: 5 - Status+CustId+OrdDate" ON "Orders"("Status","CustId","OrdDate");
CREATE INDEX "Orders: 10 - Status+PaidDate" ON "Orders"("Status","PaidDate");
INSERT INTO "Orders" VALUES
  (1, 'O', 2, '2024-01-10', NULL, 10.5, 'first'),
  (2, 'C', 1, '2024-01-05', '2024-02-01', 20, 'O''Brien"; DROP TABLE "Orders"; --'),
  (3, 'O', 1, '2024-01-07', NULL, 30, '50%_off'),
  (4, 'O', 2, '2024-01-03', NULL, 40, '500 off'),
  (5, 'O', 3, '2024-01-08', NULL, 50, 'plain'),
  (6, 'C', 2, '2024-01-09', NULL, 60, 'unpaid closed'),
  (7, 'O', 2, '2024-01-03', NULL, 70, 'same key as 4'),
  (8, 'C', 3, '2024-01-01', '2024-01-15', 80, 'Café');

CREATE TABLE "Customers" (
  "CustId" INTEGER NOT NULL DEFAULT 0,
  "Name" VARCHAR(20) NOT NULL DEFAULT '',
  "RegionId" INTEGER NOT NULL DEFAULT 0);
CREATE UNIQUE INDEX "Customers: 0 - CustId" ON "Customers"("CustId");
CREATE INDEX "Customers: 1 - Name" ON "Customers"("Name");
INSERT INTO "Customers" VALUES (1, 'Acme', 10), (2, 'Birch', 20), (3, 'Cobalt', 10);

CREATE TABLE "Regions" (
  "RegionId" INTEGER NOT NULL DEFAULT 0,
  "Title" VARCHAR(20) NOT NULL DEFAULT '');
CREATE UNIQUE INDEX "Regions: 0 - RegionId" ON "Regions"("RegionId");
INSERT INTO "Regions" VALUES (10, 'Northwest'), (20, 'Southeast');

CREATE TABLE "Lines" (
  "OrdId" INTEGER NOT NULL DEFAULT 0,
  "LineNo" SMALLINT NOT NULL DEFAULT 0,
  "Item" VARCHAR(20) NOT NULL DEFAULT '');
CREATE UNIQUE INDEX "Lines: 0 - OrdId+LineNo" ON "Lines"("OrdId","LineNo");
INSERT INTO "Lines" VALUES (1, 1, 'a1'), (1, 2, 'a2'), (2, 1, 'b1'), (4, 1, 'd1'), (4, 2, 'd2'), (4, 3, 'd3');

CREATE TABLE "Pictures" (
  "PicId" AUTOINC NOT NULL DEFAULT 0,
  "OwnerId" INTEGER NOT NULL DEFAULT 0,
  "Pos" SMALLINT NOT NULL DEFAULT 0,
  "Description" VARCHAR(10) NOT NULL DEFAULT '',
  "ChangedDt" DATE);
CREATE UNIQUE INDEX "Pictures: 0 - OwnerId+Pos" ON "Pictures"("OwnerId","Pos");
INSERT INTO "Pictures" VALUES (1, 7, 1, 'one', NULL), (2, 7, 2, 'two', NULL), (5, 8, 1, 'other', NULL);

CREATE TABLE "Names" (
  "NamId" INTEGER NOT NULL DEFAULT 0,
  "Grp" INTEGER NOT NULL DEFAULT 0,
  "Name" VARCHAR(20) NOT NULL DEFAULT '',
  "Born" DATE);
CREATE UNIQUE INDEX "Names: 0 - NamId" ON "Names"("NamId");
CREATE INDEX "Names: 1 - Grp+Name+Born" ON "Names"("Grp","Name","Born");
CREATE INDEX "Names: 2 - Name" ON "Names"("Name" DESC);
INSERT INTO "Names" VALUES (1, 1, 'Łukasz', NULL), (2, 1, 'Adam', '1990-01-01'), (3, 2, 'Zoë', NULL),
  (4, 1, '', NULL), (5, 0, 'Ann', NULL), (6, 1, 'ÿvonne', NULL);

CREATE TABLE "Empty" ("Id" INTEGER NOT NULL DEFAULT 0);
CREATE UNIQUE INDEX "Empty: 0 - Id" ON "Empty"("Id");
)sql";

// The fixture database connected, with helpers to make tables on it.
class TableTestBase {
protected:
    // data is declared before database, so the script's fixture exists before the TableDatabase,
    // and both exist before the body runs and connects them.
    TableTestBase()
        : data(QString::fromUtf8(kTableFixtureSql))
    {
        // The name is set before the connection is made, so the connected database already carries
        // it.
        database.setDatabaseName(QStringLiteral("TEST"));
        data.connect(database);
    }

    Table* makeTable(const QString& name, const QString& indexName = QString())
    {
        // Each table sits behind its own unique_ptr, so the pointer handed back stays valid when
        // the vector grows and reallocates.
        tables.push_back(std::make_unique<Table>());
        Table* table = tables.back().get();
        // The object name is the table name plus "Tbl", e.g. "Orders" gives "OrdersTbl".
        table->setObjectName(name + QStringLiteral("Tbl"));
        table->setDatabase(&database);
        table->setTableName(name);
        // With an empty index name no index is set, and the table keeps whatever index it has by
        // default.
        if (!indexName.isEmpty())
            table->setIndexName(indexName);
        return table;
    }

    // A table that keeps to the records of the master's current record.
    Table* makeDetail(const QString& name, DataSource* master, const QString& masterFields)
    {
        // The detail is made but not opened, so the caller can still change it before opening.
        Table* table = makeTable(name);
        // The master source is set before the master fields that link into it.
        table->setMasterSource(master);
        table->setMasterFields(masterFields);
        return table;
    }

    Table* openTable(const QString& name, const QString& indexName = QString())
    {
        // Same as makeTable, but the table is opened at once, so a bad table or index name fails
        // here.
        Table* table = makeTable(name, indexName);
        table->open();
        return table;
    }

    // The values of one field over a walk from First to Eof.
    static std::vector<int> walk(Table* table, const QString& field = QStringLiteral("OrdId"))
    {
        // The walk moves the table's cursor and leaves it at Eof, so a caller reading a record
        // afterwards must move first.
        std::vector<int> values;
        // first() restarts from the beginning, so walking twice gives the same list, and an empty
        // table gives an empty vector.
        for (table->first(); !table->eof(); table->next())
            values.push_back(table->fieldByName(field)->asInteger());
        return values;
    }

    // Members are destroyed in reverse order: the tables go first, then the database they point
    // to, then the fixture data.
    SqliteFixture data;
    TableDatabase database;
    std::vector<std::unique_ptr<Table>> tables;
};
