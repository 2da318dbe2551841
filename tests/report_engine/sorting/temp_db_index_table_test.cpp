/*
 * Runs TzTempDbIndex against tables of a SQLite database built from the suite's schema plus fixed
 * invoices and zones. It checks the order of a walk with First, Eof and Next, what the sort leaves
 * on the table, and the removal of work files. The fixture connects a TableDatabase to the
 * fixture's file and makes a Temp folder for the index's work files. walk reads a field of the
 * table's current record after each index step, so the index itself must move the table to each
 * sorted record.
 */
#include "error_message.h"
#include "foundation/database/vyx_schema.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "report_engine/sorting/temp_db_index.h"
#include "support/sqlite_fixture.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Invoices of the suite's schema: id, date, client, site, status, payment status.
const char* const kInvoices = R"sql(
INSERT INTO "InvoiceMaster" ("InvId", "InvDate", "ClnId", "SitId", "Status", "PaymentStatus") VALUES
  (1, '2024-03-01', 2, 10, 'O', ''),
  (2, '2024-02-01', 1, 20, 'O', ''),
  (3, '2024-03-05', 1, 10, 'O', ''),
  (4, '2024-01-15', 1, 10, 'O', ''),
  (5, '2024-01-01', 4, 10, 'O', ''),
  (6, '2024-01-01', 3, 10, 'O', ''),
  (7, '2024-03-05', 1, 10, 'O', 'V'),
  (8, '2024-03-01', 2, 10, 'O', ''),
  (9, '2024-06-30', 4, 5, 'O', ''),
  (10, '2024-03-05', 1, 10, 'O', ''),
  (11, '2024-01-01', 1, 10, 'C', ''),
  (12, '2023-12-31', 4, 5, 'O', '');
INSERT INTO "ZoneMaster" ("ZonCode", "Description") VALUES ('NORTH', 'n'), ('EAST', 'e'), ('WEST', 'w');
)sql";

class TempDbIndexOnTablesTest : public testing::Test {
protected:
    TempDbIndexOnTablesTest()
        : data(vyxSchemaSql() + QString::fromUtf8(kInvoices))
    {
        database.setDatabaseName(QStringLiteral("VYX"));
        database.setAliasName(data.folder());
        database.setFileName(data.fileName());
        database.connect();
        temp = data.folder() + QStringLiteral("/Temp");
        QDir().mkpath(temp);
    }

    std::unique_ptr<Table> openTable(const QString& name, const QString& indexName)
    {
        auto table = std::make_unique<Table>();
        table->setDatabase(&database);
        table->setTableName(name);
        table->setIndexName(indexName);
        table->open();
        return table;
    }

    // The table is never stepped here; only the index's moves change its current record.
    std::vector<int> walk(Table& table, const QString& field)
    {
        std::vector<int> ids;
        index.First();
        while (!index.Eof()) {
            ids.push_back(table.fieldByName(field)->asInteger());
            index.Next();
        }
        return ids;
    }

    QStringList workFiles() const { return QDir(temp).entryList(QDir::Files); }

    SqliteFixture data;
    TableDatabase database;
    QString temp;
    TzTempDbIndex index;
};

} // namespace

TEST_F(TempDbIndexOnTablesTest, SortsInvoicesOfTwoRangesByTheStatementKey)
{
    auto invoices = openTable(QStringLiteral("InvoiceMaster"), QStringLiteral("5"));
    invoices->setOnFilterRecord([](DataSet& data, bool& accept) {
        accept
            = data.fieldByName(QStringLiteral("PaymentStatus"))->asString() != QStringLiteral("V");
    });
    invoices->setFiltered(true);
    index.UseTtbTable(invoices.get(), QStringLiteral("0"), QStringLiteral("InvId"),
        QStringLiteral("Invoice Sort"), temp);
    index.SortByCI(QStringLiteral("ClnId;SitId;InvDate;InvId"));

    // Two ranges feed one sort: Sort takes the first and AddMoreRecsToSort appends the second. The
    // filter drops invoice 7 and status C drops 11, leaving 6 invoices of clients 1 and 2 plus 3
    // of client 4, 9 in all.
    invoices->setRange({ QStringLiteral("O"), 1 }, { QStringLiteral("O"), 2 });
    ASSERT_TRUE(index.Sort(false));
    // Between sort calls the index keeps two work files in the Temp folder; none remain after the
    // walk ends.
    EXPECT_EQ(workFiles().size(), 2);
    invoices->setRange({ QStringLiteral("O"), 4 }, { QStringLiteral("O"), 4 });
    ASSERT_TRUE(index.AddMoreRecsToSort(false));
    EXPECT_EQ(index.RecCount(), 9);

    // Ordered by client, site, date, then id: client 1 site 10 gives 4 (01-15), then 3 and 10
    // (both 03-05); client 1 site 20 gives 2; client 2 gives 1 and 8 (same date); client 4 site 5
    // gives 12 (2023) and 9; site 10 gives 5.
    EXPECT_EQ(walk(*invoices, QStringLiteral("InvId")),
        (std::vector<int>{ 4, 3, 10, 2, 1, 8, 12, 9, 5 }));
    EXPECT_FALSE(invoices->rangeActive()) << "the walk cancels the caller's range";
    // The walk leaves the table on the index named in UseTtbTable, not the "5" it was opened with.
    EXPECT_EQ(invoices->indexName(), QStringLiteral("0"));
    EXPECT_TRUE(workFiles().isEmpty());
}

// Deleting invoice 5 after the sort makes the walk fail when it reaches that key, and the message
// names the key and the index's description. ResetSorter then still removes the work files.
TEST_F(TempDbIndexOnTablesTest, ARecordDeletedAfterTheSortCannotBeLocated)
{
    auto invoices = openTable(QStringLiteral("InvoiceMaster"), QStringLiteral("0"));
    index.UseTtbTable(invoices.get(), QStringLiteral("0"), QStringLiteral("InvId"),
        QStringLiteral("Invoice Sort"), temp);
    index.SortByNCI(QStringLiteral("InvDate;InvId"));
    ASSERT_TRUE(index.Sort(true));
    data.exec(QStringLiteral("DELETE FROM \"InvoiceMaster\" WHERE \"InvId\" = 5"));
    EXPECT_EQ(messageOf<TzTempDbIndexError>([&] { walk(*invoices, QStringLiteral("InvId")); }),
        QStringLiteral("(TzTempDbIndex) Error:\rCannot locate sorted record by during Next "
                       "Operation. Key : 5\r"
                       "for Temporary Index: Invoice Sort"));
    index.ResetSorter();
    EXPECT_TRUE(workFiles().isEmpty());
}

// A sort on a string key must still find each zone again during the walk, and the codes must come
// back in alphabetical order.
TEST_F(TempDbIndexOnTablesTest, AStringKeyIsLookedUpWithoutItsPadding)
{
    auto zones = openTable(QStringLiteral("ZoneMaster"), QStringLiteral("0"));
    index.UseTtbTable(
        zones.get(), QStringLiteral("0"), QStringLiteral("ZonCode"), QStringLiteral("Zones"), temp);
    index.SortByCI(QStringLiteral("ZonCode"));
    ASSERT_TRUE(index.Sort(false));
    QStringList codes;
    index.First();
    while (!index.Eof()) {
        codes << zones->fieldByName(QStringLiteral("ZonCode"))->asString();
        index.Next();
    }
    EXPECT_EQ(codes, (QStringList{ "EAST", "NORTH", "WEST" }));
}
