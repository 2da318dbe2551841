#pragma once

#include <QString>

// The database files this process has open through SQLite: each database file and the files
// SQLite keeps beside it (-wal, -shm, -journal). SQLite guards them with POSIX advisory locks,
// and on Linux closing any descriptor of a file drops every such lock the process holds on it,
// without SQLite knowing. Another connection then takes itself for the last one and deletes the
// write-ahead log the program is still writing into. So only SQLite opens these files while the
// database is open: the file system refuses to open, lock, rename or delete them.
//
// The names are refused as well while no such file exists: a file written under the name of
// the rollback journal is taken by every later connection for the journal of a crashed
// transaction, and the database stays locked until the file is gone.
class OpenDatabaseFiles {
public:
    // Counts one more connection to the database file `databasePath`.
    static void add(const QString& databasePath);
    // Counts one connection less.
    static void remove(const QString& databasePath);
    // True when `path` names one of the files of an open database: an existing file under
    // whatever name (a hard link, a symbolic link), or a name SQLite uses beside the database
    // file, the file there or not. The name is matched in any letter case, after following the
    // symbolic links at its end, in the database's folder reached by any way (a relative path, a
    // linked folder), with or without slashes after it. SQLite's names are the database's own, its
    // "-wal", "-shm" and "-journal", and the "-mj" names of its super-journals. Only looks at the
    // files' status; opens nothing.
    static bool contains(const QString& path);
};
