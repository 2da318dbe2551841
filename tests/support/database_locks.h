#pragma once

#include <QString>

// Checks that a process still holds SQLite's locks on a database in write-ahead-log mode. A
// process whose POSIX locks on VYX.db were dropped behind SQLite's back (some code opened and
// closed the file) is taken by the next connection for gone: that connection checkpoints and
// deletes VYX.db-wal while the process goes on writing into it.

// True when the process `pid` holds a POSIX lock on the file (from /proc/locks).
bool holdsPosixLock(qint64 pid, const QString& file);

// Expects `pid` to hold its lock on `database`; then another process (the sqlite3 shell) opens
// and closes a connection, after which VYX.db-wal must still stand beside the database and the
// lock still be held. `step` names what ran before, for the failure messages.
void expectDatabaseLocksKept(qint64 pid, const QString& database, const QString& step);
