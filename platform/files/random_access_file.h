#pragma once

#include <QString>

#include <memory>

// A file read and written at any position in whole blocks: the report engine's fixed-length
// record files. Obtained from the file system seam (FileSystem::openRandomAccess and
// createNewRandomAccess).
//
// Failures are returned as the operating system's error numbers rather than raised: the record
// file reports them to the user with the number, in its own message.

struct FileIoResult {
    qint64 bytes = 0; // bytes transferred, or the size asked for
    int error = 0; // the system's error number; 0 on success
};

enum class RandomAccessMode { ReadOnly, ReadWrite };

class RandomAccessFile {
public:
    virtual ~RandomAccessFile();
    virtual FileIoResult readAt(qint64 offset, char* buffer, qint64 size) = 0;
    virtual FileIoResult writeAt(qint64 offset, const char* data, qint64 size) = 0;
    virtual FileIoResult size() = 0;
    // Returns the error number; 0 on success.
    virtual int truncate(qint64 size) = 0;
    virtual int close() = 0;
};

// The real file behind a descriptor, opened with open(2)'s `flags` and `mode`; null with `error`
// set on failure.
std::unique_ptr<RandomAccessFile> openPosixRandomAccess(
    const QString& path, int flags, int mode, int& error);
