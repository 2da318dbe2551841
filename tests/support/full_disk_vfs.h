#pragma once

// A SQLite file layer for tests that passes everything to the system's own, except that every
// write fails with SQLITE_FULL while the disk is marked full, as on a file system with no space
// left. It is SQLite's default for the lifetime of the object, so every connection opened
// meanwhile (the table layer's too) writes through it.
class FullDiskVfs {
public:
    FullDiskVfs();
    ~FullDiskVfs();
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    void setFull(bool full);
    // Writes refused since the disk was last marked full.
    int refusedWrites() const;
};
