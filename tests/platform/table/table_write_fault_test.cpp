// Writes on a disk with no space left or that fails: SQLite ends the transaction itself, and the
// table layer must report that failure as one of the file, end its own count of the transaction
// and write again once the cause is gone.
#include "platform/table/database_error.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "support/write_fault_vfs.h"
#include "support/sqlite_rows.h"
#include "tests/platform/table/table_fixture.h"

#include <gtest/gtest.h>

namespace {

// The file layer is in place before the fixture's database is connected.
class TableWriteFaultTest : public ::testing::Test, protected WriteFaultVfs, protected TableTestBase {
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

// The caller's transaction, as the pictures program writes: the commit fails, SQLite ends the
// transaction, and the caller's rollback ends the layer's count without an error of its own.
TEST_F(TableWriteFaultTest, ARollbackAfterSQLiteEndedTheTransactionKeepsTheFirstError)
{
    const struct {
        int code;
        const char* message;
    } cases[] = { { SQLITE_FULL, "database or disk is full" }, { SQLITE_IOERR_WRITE, "disk I/O error" } };
    Table* table = pictureOne();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        failWrites(c.code);
        QString first;
        database.startTransaction();
        try {
            describe(table, QStringLiteral("failed"));
            database.commit();
            ADD_FAILURE() << "the commit stored";
        } catch (const EDatabaseStorageError& error) {
            first = error.message();
            table->cancel();
            EXPECT_NO_THROW(database.rollback());
        }
        EXPECT_GT(refusedWrites(), 0);
        EXPECT_TRUE(first.contains(QString::fromLatin1(c.message))) << first.toStdString();
        EXPECT_FALSE(database.inTransaction());

        heal();
        const QString text = QStringLiteral("after %1").arg(c.code);
        table->refresh();
        ASSERT_TRUE(table->findKey({ 7, 1 }));
        describe(table, text);
        EXPECT_FALSE(database.inTransaction());
        EXPECT_EQ(storedDescription(), text);
    }
}

// A post in a transaction of its own reports the full disk and leaves no transaction behind.
TEST_F(TableWriteFaultTest, APostOnAFullDiskRaisesTheDiskFullErrorAndTheNextPostStores)
{
    Table* table = pictureOne();
    failWrites();
    try {
        describe(table, QStringLiteral("full"));
        ADD_FAILURE() << "the post stored on a full disk";
    } catch (const EDatabaseStorageError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("disk is full")))
            << error.message().toStdString();
        table->cancel();
    }
    EXPECT_FALSE(database.inTransaction());
    EXPECT_EQ(storedDescription(), QStringLiteral("one"));

    heal();
    table->refresh();
    ASSERT_TRUE(table->findKey({ 7, 1 }));
    describe(table, QStringLiteral("space"));
    EXPECT_EQ(storedDescription(), QStringLiteral("space"));
}

} // namespace
