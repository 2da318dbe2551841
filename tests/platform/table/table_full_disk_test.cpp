// Writes on a disk with no space left: SQLite ends the transaction itself, and the table layer
// must report that failure, end its own count of the transaction and write again once there is
// space.
#include "platform/table/database_error.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "support/full_disk_vfs.h"
#include "support/sqlite_rows.h"
#include "tests/platform/table/table_fixture.h"

#include <gtest/gtest.h>

namespace {

// The file layer is in place before the fixture's database is connected.
class TableFullDiskTest : public ::testing::Test, protected FullDiskVfs, protected TableTestBase {
protected:
    Table* pictureOne()
    {
        Table* table = openTable(QStringLiteral("Pictures"));
        EXPECT_TRUE(table->findKey({ 7, 1 }));
        return table;
    }
    static void describe(Table* table, const QString& text)
    {
        table->edit();
        table->fieldByName(QStringLiteral("Description"))->setAsString(text);
        table->post();
    }
    // The description as a connection of its own reads it from the file.
    QString storedDescription() const
    {
        const SqliteHandle other = openSqlite(data.filePath());
        return sqliteRows(other.get(),
            QStringLiteral("SELECT Description FROM Pictures WHERE OwnerId = 7 AND Pos = 1"))
            .value(0)
            .value(0);
    }
};

// The caller's transaction, as the pictures program writes: the commit fails, the caller's
// rollback ends the transaction without an error of its own.
TEST_F(TableFullDiskTest, ARollbackAfterSQLiteEndedTheTransactionKeepsTheFirstError)
{
    Table* table = pictureOne();
    setFull(true);
    QString first;
    database.startTransaction();
    try {
        describe(table, QStringLiteral("full"));
        database.commit();
        ADD_FAILURE() << "the commit stored on a full disk";
    } catch (const EDatabaseError& error) {
        first = error.message();
        table->cancel();
        EXPECT_NO_THROW(database.rollback());
    }
    EXPECT_GT(refusedWrites(), 0);
    EXPECT_TRUE(first.contains(QStringLiteral("disk is full"))) << first.toStdString();
    EXPECT_FALSE(database.inTransaction());

    setFull(false);
    table->refresh();
    ASSERT_TRUE(table->findKey({ 7, 1 }));
    describe(table, QStringLiteral("space"));
    EXPECT_FALSE(database.inTransaction());
    EXPECT_EQ(storedDescription(), QStringLiteral("space"));
}

// A post in a transaction of its own reports the full disk and leaves no transaction behind.
TEST_F(TableFullDiskTest, APostOnAFullDiskRaisesTheDiskFullErrorAndTheNextPostStores)
{
    Table* table = pictureOne();
    setFull(true);
    try {
        describe(table, QStringLiteral("full"));
        ADD_FAILURE() << "the post stored on a full disk";
    } catch (const EDatabaseError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("disk is full")))
            << error.message().toStdString();
        table->cancel();
    }
    EXPECT_FALSE(database.inTransaction());
    EXPECT_EQ(storedDescription(), QStringLiteral("one"));

    setFull(false);
    table->refresh();
    ASSERT_TRUE(table->findKey({ 7, 1 }));
    describe(table, QStringLiteral("space"));
    EXPECT_EQ(storedDescription(), QStringLiteral("space"));
}

} // namespace
