#pragma once

#include <sqlite3.h>

// A SQLite file layer for tests that passes everything to the system's own, except that every
// write fails with the code given while writes are made to fail: SQLITE_FULL as on a file system
// with no space left, SQLITE_IOERR_WRITE as on a failing disk. It is SQLite's default for the
// lifetime of the object, so every connection opened meanwhile (the table layer's too) writes
// through it.
class WriteFaultVfs {
public:
    WriteFaultVfs();
    ~WriteFaultVfs();
    WriteFaultVfs(const WriteFaultVfs&) = delete;
    WriteFaultVfs& operator=(const WriteFaultVfs&) = delete;

    // Every write from now on fails with `sqliteCode` (SQLITE_FULL unless given).
    void failWrites(int sqliteCode = SQLITE_FULL);
    // Writes pass again, as once space was freed.
    void heal();
    // Writes refused since writes were last made to fail.
    int refusedWrites() const;
};
