// While a connection has a database open, the file system refuses to open, lock, replace or
// delete its files under any of their names, so SQLite's locks on them stay in place; once the
// connection is closed, they are plain files again.
#include "platform/core/exceptions.h"
#include "platform/files/file_system.h"
#include "platform/table/sqlite_statement.h"
#include "support/database_locks.h"
#include "support/sqlite_rows.h"
#include "support/temp_folder.h"

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// One file operation that must be refused: its label for the failure message, and a call taking
// the file system, the name under test and a second, unrelated file.
struct Refusal {
    const char* what;
    std::function<void(FileSystem&, const QString& path, const QString& other)> call;
};

// Six operations, each expected to throw EStreamError when given a name of the open database's
// files.
const Refusal kRefusals[] = {
    { "read", [](FileSystem& files, const QString& path, const QString&) { files.readAll(path); } },
    { "lock",
        [](FileSystem& files, const QString& path, const QString&) {
            files.lock(path, LockMode::Shared);
        } },
    { "replace",
        [](FileSystem& files, const QString& path, const QString&) {
            files.replaceAtomically(path, QByteArray("x"));
        } },
    { "rename over",
        [](FileSystem& files, const QString& path, const QString& other) {
            // Here the database name is the target: other would be moved onto it.
            files.rename(other, path);
        } },
    { "rename away",
        [](FileSystem& files, const QString& path, const QString& other) {
            // Here the database name is the source, moved to a fresh name beside other.
            files.rename(path, other + QStringLiteral(".moved"));
        } },
    { "delete", [](FileSystem& files, const QString& path, const QString&) { files.remove(path); } },
};

TEST(OpenDatabaseFiles, TheFilesOfAnOpenDatabaseAreRefusedUnderEveryNameAndFreeAfterTheClose)
{
    TempFolder folder;
    const QString database = folder.path(QStringLiteral("VYX.db"));
    // The table and its first row are written before the connection under test opens, so the final
    // count of 2 covers a row from each.
    execSqlite(openSqlite(database).get(), QStringLiteral("CREATE TABLE t (x); INSERT INTO t VALUES (1)"));
    const QString other = folder.path(QStringLiteral("other.txt"));
    const QString linked = folder.path(QStringLiteral("link-to-db"));
    // A relative link target resolves against the link's own folder, so link-to-db names VYX.db in
    // the same folder under a different name.
    ASSERT_EQ(::symlink("VYX.db", QFile::encodeName(linked).constData()), 0);
    FileSystem& files = FileSystem::standard();
    {
        SqliteConnection connection(database);
        connection.exec("INSERT INTO t VALUES (2)"); // the log and the shared memory exist now
        // Five names: the database, its -wal and -shm files, the link, and a spelling with "./"
        // that differs from the plain path only as text.
        const QStringList names = { database, database + QStringLiteral("-wal"),
            database + QStringLiteral("-shm"), linked,
            folder.path(QStringLiteral("./VYX.db")) };
        for (const QString& name : names)
            for (const Refusal& refusal : kRefusals) {
                // other is written again before every call, so each rename or delete starts with
                // the file present even if an earlier call wrongly went through.
                ASSERT_TRUE(writeFileBytes(other, "other"));
                try {
                    refusal.call(files, name, other);
                    // Reached only if the call did not throw, that is, if the operation was
                    // allowed.
                    ADD_FAILURE() << refusal.what << " " << name.toStdString();
                } catch (const EStreamError& error) {
                    EXPECT_TRUE(error.message().contains(
                        QStringLiteral("The file belongs to the open database.")))
                        << error.message().toStdString();
                }
                // POSIX record locks belong to the process, hence getpid; the lock must survive
                // every attempt, because closing any descriptor of the file would drop it.
                EXPECT_TRUE(holdsPosixLock(::getpid(), database))
                    << refusal.what << " " << name.toStdString();
            }
        int error = 0;
        // openRandomAccess reports the refusal through its out-parameter, not by throwing: a null
        // result and EBUSY.
        EXPECT_EQ(files.openRandomAccess(database, RandomAccessMode::ReadOnly, error), nullptr);
        EXPECT_EQ(error, EBUSY);
        // The refusal covers only the database's files; other is still read normally.
        EXPECT_EQ(files.readAll(other), "other") << "other files of the folder are free";
        // None of the delete or rename attempts removed the log.
        EXPECT_TRUE(QFile::exists(database + QStringLiteral("-wal")));
    }
    // Once the connection's scope ends, the lock is gone.
    EXPECT_FALSE(holdsPosixLock(::getpid(), database));
    // SQLite files begin with the 15 characters "SQLite format 3", so the plain read now returns
    // real content.
    EXPECT_EQ(files.readAll(database).left(15), "SQLite format 3");
    EXPECT_EQ(sqliteValue(openSqlite(database).get(), QStringLiteral("SELECT count(*) FROM t")),
        QStringLiteral("2"));
}

} // namespace
