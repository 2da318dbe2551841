#pragma once

// Files read and written at any position, in whole blocks: the report engine's fixed-length
// record files. Everything goes through `RandomAccessFiles::current()`, so a test can put a
// fault-injecting implementation in its place (RandomAccessFilesOverride).
//
// Failures are returned as the operating system's error numbers rather than raised: the record
// file reports them to the user with the number, in its own message.
//
// PENDING INTEGRATION: to be folded into the platform's file system seam (platform/files) when
// that lands, so that one override covers every file access.

#include <QString>

#include <memory>

struct FileIoResult {
    qint64 bytes = 0; // bytes transferred, or the size asked for
    int error = 0; // the system's error number; 0 on success
};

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

class RandomAccessFiles {
public:
    enum class Access { ReadOnly, ReadWrite };

    virtual ~RandomAccessFiles();

    static RandomAccessFiles& current();
    static RandomAccessFiles& standard();

    // Opens an existing file; null with `error` set on failure.
    virtual std::unique_ptr<RandomAccessFile> open(const QString& path, Access access, int& error)
        = 0;
    // Creates `path` for reading and writing only if no file of that name exists (O_EXCL), with
    // the permission bits `mode`; null with `error` EEXIST when the name is taken.
    virtual std::unique_ptr<RandomAccessFile> createNew(const QString& path, int mode, int& error)
        = 0;
    // Creates `path` or empties the existing file; returns the error number, 0 on success.
    virtual int createOrTruncate(const QString& path) = 0;
    virtual bool exists(const QString& path) = 0;
    // Removes the file; returns the error number, 0 on success.
    virtual int remove(const QString& path) = 0;
};

// Puts another implementation in place of the current one for the lifetime of the object.
class RandomAccessFilesOverride {
public:
    explicit RandomAccessFilesOverride(RandomAccessFiles& replacement);
    ~RandomAccessFilesOverride();
    RandomAccessFilesOverride(const RandomAccessFilesOverride&) = delete;
    RandomAccessFilesOverride& operator=(const RandomAccessFilesOverride&) = delete;

private:
    RandomAccessFiles* previous_;
};
