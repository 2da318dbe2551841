#pragma once

#include <QString>

// The database files this process has open through SQLite: each database file and the files
// SQLite keeps beside it (-wal, -shm, -journal). SQLite guards them with POSIX advisory locks,
// and on Linux closing any descriptor of a file drops every such lock the process holds on it,
// without SQLite knowing. Another connection then takes itself for the last one and deletes the
// write-ahead log the program is still writing into. So only SQLite opens these files while the
// database is open: the file system refuses to open, lock, rename or delete them.
class OpenDatabaseFiles {
public:
    // Counts one more connection to the database file `databasePath`.
    static void add(const QString& databasePath);
    // Counts one connection less.
    static void remove(const QString& databasePath);
    // True when `path` names one of the files of an open database, under whatever name. Only
    // looks at the files' status; opens nothing.
    static bool contains(const QString& path);
};
