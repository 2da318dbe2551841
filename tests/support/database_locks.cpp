/*
 * Checks through /proc/locks whether a process holds a POSIX lock on a file, and whether a
 * database keeps its locks and write-ahead log while another process opens it. holdsPosixLock
 * matches the file's inode number and the pid against each line of /proc/locks.
 * expectDatabaseLocksKept calls it before and after running the sqlite3 shell on the database, so
 * a lock lost to the shell's connection shows in the second check.
 */
#include "support/database_locks.h"

#include "support/run_tool.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <sys/stat.h>

bool holdsPosixLock(qint64 pid, const QString& file)
{
    // The inode number is what ties a lock line to the file; a file that cannot be stat'ed is
    // reported as not locked.
    struct stat info;
    if (::stat(QFile::encodeName(file).constData(), &info) != 0)
        return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // "1: POSIX  ADVISORY  READ 1234 fd:01:567890 128 128": the pid, then device:inode.
    static const QRegularExpression line(
        QStringLiteral("^\\d+:\\s+POSIX\\s+\\S+\\s+\\S+\\s+(\\d+)\\s+[0-9a-f]+:[0-9a-f]+:(\\d+)\\s"));
    for (const QByteArray& text : locks.readAll().split('\n')) {
        const QRegularExpressionMatch match = line.match(QString::fromLatin1(text));
        // Only the inode capture is compared with st_ino; the device part of the line is matched
        // as hex but not compared.
        if (match.hasMatch() && match.captured(1).toLongLong() == pid
            && match.captured(2).toULongLong() == quint64(info.st_ino))
            return true;
    }
    return false;
}

void expectDatabaseLocksKept(qint64 pid, const QString& database, const QString& step)
{
    const std::string after = step.toStdString();
    EXPECT_TRUE(holdsPosixLock(pid, database)) << "no lock on the database after " << after;
    const QString count = runTool(
        QStringLiteral("sqlite3"), { database, QStringLiteral("SELECT count(*) FROM sqlite_master") });
    // A count above zero shows the shell really opened the database and read its schema, which
    // holds table t at least.
    EXPECT_GT(count.trimmed().toInt(), 0) << "another process read the database: " << count.toStdString();
    EXPECT_TRUE(QFileInfo::exists(database + QStringLiteral("-wal")))
        << "another connection deleted the write-ahead log after " << after;
    // The second check runs after the shell's connection has closed, which is when lost locks and
    // a deleted log would show.
    EXPECT_TRUE(holdsPosixLock(pid, database)) << "no lock on the database after " << after;
}
