#pragma once

#include "platform/core/exceptions.h"
#include "platform/files/random_access_file.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The one seam through which the system touches files. Everything that reads or writes a file
// goes through `FileSystem::current()`, so a test can put a fault-injecting file system in its
// place (see FileSystemOverride) and watch how the callers fail. Failures raise EStreamError with
// the file name and the system's reason.

// A file open for writing. Closing (or destroying) releases the descriptor; nothing is synced
// unless sync() is called.
class WritableFile {
public:
    virtual ~WritableFile();
    virtual void append(QByteArrayView data) = 0;
    // Flushes the content to the disk (fsync).
    virtual void sync() = 0;
    virtual void close() = 0;
};

// A file open for reading from the start.
class ReadableFile {
public:
    virtual ~ReadableFile();
    // Reads up to `maxSize` bytes into `buffer`; 0 at the end of the file.
    virtual qint64 read(char* buffer, qint64 maxSize) = 0;
};

// An advisory lock (flock) held until the object is destroyed.
class FileLock {
public:
    virtual ~FileLock();
};

enum class LockMode { Shared, Exclusive };

// What tells one version of a file from the next without reading it: a replaced file has another
// inode, a changed one another size or time.
struct FileStamp {
    qint64 size = 0;
    qint64 modifiedNs = 0; // nanoseconds since the epoch
    qint64 changedNs = 0; // status change, nanoseconds since the epoch
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileStamp&) const = default;
};

class FileSystem {
public:
    virtual ~FileSystem();

    // The file system in use: the real one unless a FileSystemOverride is alive.
    static FileSystem& current();
    // The real file system of the machine.
    static FileSystem& standard();

    virtual bool exists(const QString& path) = 0;
    virtual bool isDirectory(const QString& path) = 0;
    // True when both names lead to the same file (same device and inode); false when either
    // does not exist.
    virtual bool isSameFile(const QString& first, const QString& second) = 0;
    // True when the file exists and this process may not write to it.
    virtual bool isReadOnly(const QString& path) = 0;
    // The names of the entries of `folder` (files and folders; no "." or ".."), in the order the
    // system gives them. Empty when the folder does not exist; raises when it cannot be read.
    virtual QStringList entryNames(const QString& folder) = 0;
    // The stamp of the file, or nothing when it does not exist or cannot be looked at.
    virtual std::optional<FileStamp> stamp(const QString& path) = 0;

    virtual std::unique_ptr<ReadableFile> openForReading(const QString& path) = 0;
    // Creates `path` only if no file of that name exists (O_EXCL), with the given permission bits
    // (reduced by the umask). Returns null when the name is taken; raises on any other failure.
    virtual std::unique_ptr<WritableFile> createNew(const QString& path, int mode) = 0;
    // Opens an existing file for reads and writes at any position; null with `error` set to the
    // system's error number on failure (the record files quote the number).
    virtual std::unique_ptr<RandomAccessFile> openRandomAccess(
        const QString& path, RandomAccessMode mode, int& error)
        = 0;
    // Creates `path` for reads and writes at any position only if no file of that name exists
    // (O_EXCL), with the permission bits `mode`; null with `error` EEXIST when the name is taken.
    virtual std::unique_ptr<RandomAccessFile> createNewRandomAccess(
        const QString& path, int mode, int& error)
        = 0;
    // Gives `path` the permission bits of `modelPath`.
    virtual void copyPermissions(const QString& modelPath, const QString& path) = 0;

    virtual void rename(const QString& from, const QString& to) = 0;
    // Removes the file; a missing file is not an error.
    virtual void remove(const QString& path) = 0;
    // Creates the folder `path` (its parent must exist); a folder that exists already is not an
    // error.
    virtual void createFolder(const QString& path) = 0;
    // Makes a completed rename in the folder durable.
    virtual void syncDirectory(const QString& folder) = 0;

    // Takes an advisory lock on the file or folder `path` (which must exist), waiting for it.
    virtual std::unique_ptr<FileLock> lock(const QString& path, LockMode mode) = 0;

    // Helpers built on the operations above, so that injected faults reach them too.

    // The whole content of the file.
    QByteArray readAll(const QString& path);
    // The whole content of the file, or nothing when no file of that name exists or the name is a
    // folder's; raises when it exists but cannot be read. Built on exists, isDirectory and readAll;
    // the real file system does it with one open, so that a caller reading many small files pays
    // one look-up of each name.
    virtual std::optional<QByteArray> readIfFile(const QString& path);
    // Replaces (or creates) `path` so that a reader sees either the old or the new content, never
    // a part: `write` fills a temporary file in the same folder, which is synced and renamed over
    // `path`. On any failure the temporary file is removed and `path` is untouched. A read-only
    // file is refused rather than replaced.
    void replaceAtomically(const QString& path, const std::function<void(WritableFile&)>& write);
    void replaceAtomically(const QString& path, QByteArrayView content);
    // Raises the refusal replaceAtomically gives before it writes anything: `path` names a file
    // of the open database (OpenDatabaseFiles) or a file this process may not write to. Looks at
    // the name and the file's status only, so a dialog can ask before anything touches the file.
    void checkReplaceable(const QString& path);
    // Creates a new file exclusively under a name from `drawPath`, drawing again while the name
    // is taken. Returns the file and leaves its name in `createdPath`.
    std::unique_ptr<WritableFile> createUnique(
        const std::function<QString()>& drawPath, int mode, QString& createdPath);
};

// Puts another file system in place of the current one for the lifetime of the object.
class FileSystemOverride {
public:
    explicit FileSystemOverride(FileSystem& replacement);
    ~FileSystemOverride();
    FileSystemOverride(const FileSystemOverride&) = delete;
    FileSystemOverride& operator=(const FileSystemOverride&) = delete;

private:
    FileSystem* previous_;
};

// `path` without the slashes after its last name: "/data/VYX.db-wal/" names the file
// "/data/VYX.db-wal" (which the kernel will not make or open through the slash). "/" stays.
QString withoutTrailingSlashes(const QString& path);

// The folder part of `path` ("." when it has none); slashes after the last name do not count.
QString folderOf(const QString& path);

// The path of the file `name` in `folder` (a folder path ending in "/"), found as Windows finds
// it: the exact name when it exists, else the first entry, in name order, whose name equals
// `name` but for the case of the letters a to z; folder + name when none matches.
QString findFileIgnoringCase(const QString& folder, const QString& name);
