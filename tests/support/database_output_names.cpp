/*
 * Sets up a database that this process holds open, with its write-ahead log and shared memory, and
 * several other routes to its files: a hard link to the log, a symbolic link to the journal, a
 * linked folder and, if chosen, the link the database was opened by. It then runs a writer over
 * names that must be refused and names that must be written. The constructor creates table t,
 * opens connection_ and inserts one row so that the -wal file exists before links to it are made.
 * refused() and accepted() build their tables from folder_ and elsewhere_. expectRefusedByName
 * passes each name to the writer and checks that the folder listings, the lock and the row count
 * stay as they were.
 */
#include "support/database_output_names.h"

#include "platform/core/exceptions.h"
#include "support/database_locks.h"
#include "support/sqlite_rows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

QStringList entriesOf(const QString& folder)
{
    // Hidden and system entries are listed too, sorted by name, so two listings compare equal only
    // when both folders hold the same names.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// The link the database is opened through, in the other folder, under a name of its own.
constexpr auto kOpeningLink = "Opened.db";

DatabaseBesideOutputs::DatabaseBesideOutputs(OpenedBy openedBy)
    : openedBy_(openedBy)
{
    // Table t exists before connection_ opens, and the row count checked at the end of
    // expectRefusedByName counts rows of this table.
    execSqlite(openSqlite(database()).get(), QStringLiteral("CREATE TABLE t (x)"));
    const QString opening = elsewhere_.path(QLatin1String(kOpeningLink));
    if (openedBy == OpenedBy::ALink) {
        EXPECT_EQ(::symlink(QFile::encodeName(database()).constData(),
                      QFile::encodeName(opening).constData()),
            0);
    }
    connection_
        = std::make_unique<SqliteConnection>(openedBy == OpenedBy::ALink ? opening : database());
    connection_->exec("INSERT INTO t VALUES (1)"); // the log and the shared memory exist now
    EXPECT_TRUE(QFileInfo::exists(database() + QStringLiteral("-wal")));
    // link() needs an existing source, so this step comes after the insert that made the log.
    EXPECT_EQ(::link(QFile::encodeName(database() + QStringLiteral("-wal")).constData(),
                  QFile::encodeName(folder_.path(QStringLiteral("log-hard-link"))).constData()),
        0);
    // The target is relative and resolves inside folder_, so the link dangles while no journal
    // exists, and the journal is only ever reached through it by name.
    EXPECT_EQ(::symlink("VYX.db-journal",
                  QFile::encodeName(folder_.path(QStringLiteral("journal-link"))).constData()),
        0);
    // elsewhere_/data points at folder_, which gives a second path to the journal's name through
    // another folder.
    EXPECT_EQ(::symlink(QFile::encodeName(folder()).constData(),
                  QFile::encodeName(elsewhere_.path(QStringLiteral("data"))).constData()),
        0);
}

DatabaseBesideOutputs::~DatabaseBesideOutputs() = default;

std::vector<OutputName> DatabaseBesideOutputs::refused() const
{
    const QString base = database();
    std::vector<OutputName> names = {
        { "the database", base },
        { "the log", base + QStringLiteral("-wal") },
        { "the shared memory", base + QStringLiteral("-shm") },
        { "the journal, not there", base + QStringLiteral("-journal") },
        { "a super-journal, not there", base + QStringLiteral("-mj3A0F1C94E") },
        { "the log in another letter case", folder_.path(QStringLiteral("vyx.DB-Wal")) },
        { "the journal in another letter case", folder_.path(QStringLiteral("Vyx.DB-JOURNAL")) },
        { "a link to the journal", folder_.path(QStringLiteral("journal-link")) },
        { "a hard link to the log", folder_.path(QStringLiteral("log-hard-link")) },
        { "the journal in a linked folder",
            elsewhere_.path(QStringLiteral("data/VYX.db-journal")) },
        { "the journal by a relative path",
            QDir::current().relativeFilePath(base + QStringLiteral("-journal")) },
        // A slash after a file's name is the name still; the kernel refuses to make it.
        { "the log with a slash after it", base + QStringLiteral("-wal/") },
        { "the journal with slashes after it, not there", base + QStringLiteral("-journal//") },
    };
    if (openedBy_ == OpenedBy::ALink)
        names.push_back({ "the link the database was opened through",
            elsewhere_.path(QLatin1String(kOpeningLink)) });
    return names;
}

std::vector<OutputName> DatabaseBesideOutputs::accepted(const QString& extension) const
{
    const QString dotted = QLatin1Char('.') + extension;
    std::vector<OutputName> names = {
        { "the database's name with an extension",
            folder_.path(QStringLiteral("VYX.db") + dotted) },
        { "a name like the journal's", folder_.path(QStringLiteral("VYX-journal") + dotted) },
        { "the log's name with an extension", folder_.path(QStringLiteral("VYX.db-wal") + dotted) },
    };
    // SQLite never puts a file beside the link.
    if (openedBy_ == OpenedBy::ALink)
        names.push_back({ "the log's name beside the link the database was opened through",
            elsewhere_.path(QLatin1String(kOpeningLink) + QStringLiteral("-wal")) });
    return names;
}

void DatabaseBesideOutputs::expectRefusedByName(
    const std::function<void(const QString& path)>& write, const QString& extension) const
{
    // Both folders are listed, so a file made through the linked folder or beside the opening link
    // also counts as a change.
    const auto entries = [&] { return entriesOf(folder()) + entriesOf(elsewhere_.path()); };
    const QStringList before = entries();
    for (const OutputName& name : refused()) {
        SCOPED_TRACE(std::string(name.what) + ": " + name.path.toStdString());
        // A refusal must be an Exception whose message names the path and says it belongs to the
        // open database; a write that returns normally is reported as "written".
        try {
            write(name.path);
            ADD_FAILURE() << "written";
        } catch (const Exception& error) {
            EXPECT_TRUE(error.message().contains(name.path)) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QStringLiteral("belongs to the open database")))
                << error.message().toStdString();
        }
        // Comparing after each name makes a refused write that still left a file behind fail at
        // that name.
        EXPECT_EQ(entries(), before);
        // Opening and closing the database's files elsewhere in this process would drop its POSIX
        // locks, so the lock is checked after every name.
        EXPECT_TRUE(holdsPosixLock(::getpid(), database()));
    }
    for (const OutputName& name : accepted(extension)) {
        SCOPED_TRACE(std::string(name.what) + ": " + name.path.toStdString());
        EXPECT_NO_THROW(write(name.path));
        EXPECT_TRUE(QFileInfo(name.path).isFile());
        // Each accepted file is removed before the next name, so that every write starts from the
        // same folder.
        QFile::remove(name.path);
        EXPECT_TRUE(holdsPosixLock(::getpid(), database()));
    }
    // A fresh connection still finding the one row inserted in the constructor shows that no write
    // emptied or replaced the database.
    EXPECT_EQ(sqliteValue(openSqlite(database()).get(), QStringLiteral("SELECT count(*) FROM t")),
        QStringLiteral("1"));
}
