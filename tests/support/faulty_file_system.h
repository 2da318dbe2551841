#pragma once

#include "platform/files/file_system_wrapper.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <functional>

// A file system that passes every call to the real one, except the calls a test marks as
// failing: those raise EStreamError as a full disk or a lost permission would (the random-access
// operations return the system's error number instead, as the real ones do). A fault hits every
// call of an operation, only the calls on one path, or only the Nth call, so that a test can fail
// exactly the write it means. Installed for a scope with FileSystemOverride.
class FaultyFileSystem : public FileSystemWrapper {
public:
    enum class Operation {
        CreateNew,
        Append,
        Sync,
        Close,
        Rename,
        OpenForReading,
        Read,
        CreateFolder,
        OpenRandomAccess, // also createNewRandomAccess
        ReadAt,
        WriteAt,
    };

    FaultyFileSystem()
        : FileSystemWrapper(FileSystem::standard())
    {
    }

    // Fails every call of `operation`.
    void failOn(Operation operation) { faults_.append({ operation, {}, 0 }); }
    // Fails the calls of `operation` on `path` only (a rename on either of its names).
    void failOn(Operation operation, const QString& path)
    {
        faults_.append({ operation, path, 0 });
    }
    // Fails only the `n`th call (from 1, counted from now) of `operation`, whatever its path.
    void failOnCall(Operation operation, int n)
    {
        faults_.append({ operation, {}, calls_.value(operation) + n });
    }
    // Makes the file look read-only to this process, whatever its permissions say (tests run as
    // root, who may write anything).
    void markReadOnly(const QString& path) { readOnly_.insert(path); }
    void heal()
    {
        faults_.clear();
        readOnly_.clear();
    }
    // Counts a call of `operation` on `path` (and `otherPath`, for a rename) and tells whether a
    // fault hits it.
    bool hits(Operation operation, const QString& path, const QString& otherPath = {});
    // Raises when a fault hits the call.
    void check(Operation operation, const QString& path, const QString& otherPath = {});

    bool isReadOnly(const QString& path) override
    {
        return readOnly_.contains(path) || FileSystemWrapper::isReadOnly(path);
    }
    std::unique_ptr<ReadableFile> openForReading(const QString& path) override;
    std::unique_ptr<WritableFile> createNew(const QString& path, int mode) override;
    std::unique_ptr<RandomAccessFile> openRandomAccess(
        const QString& path, RandomAccessMode mode, int& error) override;
    std::unique_ptr<RandomAccessFile> createNewRandomAccess(
        const QString& path, int mode, int& error) override;
    void rename(const QString& from, const QString& to) override;
    void createFolder(const QString& path) override
    {
        check(Operation::CreateFolder, path);
        FileSystemWrapper::createFolder(path);
    }

private:
    // Opens through `open` unless a fault hits the opening; wraps the file for faults on its
    // transfers.
    std::unique_ptr<RandomAccessFile> faultyRandomAccess(const QString& path, int& error,
        const std::function<std::unique_ptr<RandomAccessFile>()>& open);

    struct Fault {
        Operation operation;
        QString path; // empty: any path
        int call = 0; // the call number it hits; 0: every call
    };
    QList<Fault> faults_;
    QHash<Operation, int> calls_;
    QSet<QString> readOnly_;
};
