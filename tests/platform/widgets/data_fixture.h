/*
 * Builds a SQLite file from the script and connects one TableDatabase to it. It hands out tables
 * and data sources that the fixture owns, so each returned pointer lives as long as the fixture.
 */
#pragma once
// A small database for the data-aware controls: people with three indexes (one on a hidden
// field), tax rates for a lookup list, and a table that a test fills with many rows.
#include "platform/table/data_set.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "support/sqlite_fixture.h"

#include <memory>
#include <vector>

// Each index's SQL name is the table name, a colon, and the name the table layer reports, such as
// " 0 - PerId". baker is lower case and two birth dates are NULL, cases the control tests check;
// Big starts empty.
inline const char* const kDataControlsSql = R"sql(
CREATE TABLE "People" (
  "PerId" INTEGER NOT NULL DEFAULT 0,
  "LastName" VARCHAR(20) NOT NULL DEFAULT '',
  "FirstName" VARCHAR(20) NOT NULL DEFAULT '',
  "BirthDate" DATE,
  "Code" VARCHAR(5) NOT NULL DEFAULT '');
CREATE UNIQUE INDEX "People: 0 - PerId" ON "People"("PerId");
CREATE INDEX "People: 1 - LastName+FirstName" ON "People"("LastName","FirstName");
CREATE INDEX "People: 2 - Code" ON "People"("Code");
INSERT INTO "People" VALUES
  (1, 'Smith', 'Anna', '1980-04-02', 'Z1'),
  (2, 'baker', 'Carl', NULL, 'A7'),
  (3, 'Adams', 'Dora', '1975-12-31', 'M3'),
  (4, 'Smythe', 'Eve', '2001-01-01', 'B2'),
  (5, 'Carter', 'Finn', NULL, 'K9');

CREATE TABLE "TaxRates" (
  "TxrId" INTEGER NOT NULL DEFAULT 0,
  "State" VARCHAR(20) NOT NULL DEFAULT '',
  "Rate" DOUBLE NOT NULL DEFAULT 0);
CREATE UNIQUE INDEX "TaxRates: 0 - TxrId" ON "TaxRates"("TxrId");
CREATE INDEX "TaxRates: 1 - State" ON "TaxRates"("State");
INSERT INTO "TaxRates" VALUES (1, 'Oregon', 0), (2, 'Nevada', 6.85), (3, 'Idaho', 6);

CREATE TABLE "Big" ("Id" INTEGER NOT NULL DEFAULT 0, "Label" VARCHAR(12) NOT NULL DEFAULT '');
CREATE UNIQUE INDEX "Big: 0 - Id" ON "Big"("Id");
)sql";

class DataControlsFixture {
protected:
    DataControlsFixture()
        : data(QString::fromUtf8(kDataControlsSql))
    {
        // The name, folder and file are all set before connect().
        database.setDatabaseName(QStringLiteral("CONTROLS"));
        database.setAliasName(data.folder());
        database.setFileName(data.fileName());
        database.connect();
    }

    // A table on `name` with a data source, opened unless `open` is false.
    Table* table(const QString& name, const QString& indexName = QString(), bool open = true)
    {
        // Each table sits in its own unique_ptr, so its address holds as the vector grows.
        tables.push_back(std::make_unique<Table>());
        Table* t = tables.back().get();
        t->setObjectName(name);
        t->setDatabase(&database);
        t->setTableName(name);
        if (!indexName.isEmpty())
            t->setIndexName(indexName);
        // With open false, the caller can declare fields first and open the table itself.
        if (open)
            t->open();
        return t;
    }

    DataSource* sourceOf(Table* t)
    {
        // Each call makes a new source, even for a table that already has one.
        sources.push_back(std::make_unique<DataSource>());
        sources.back()->setDataSet(t);
        return sources.back().get();
    }

    // Members are destroyed in reverse order. The sources go before the tables they show, the
    // tables before the database, and the database before the file.
    SqliteFixture data;
    TableDatabase database;
    std::vector<std::unique_ptr<Table>> tables;
    std::vector<std::unique_ptr<DataSource>> sources;
};
