/*
 * Passes each FileSystem operation on to a target file system unchanged, holding it by reference
 * without owning it. The helpers that FileSystem builds on its operations (readAll,
 * replaceAtomically, createUnique, checkReplaceable) run on the wrapper, so every step they take
 * goes through the wrapper's overrides first. readIfFile is not forwarded, so a wrapper uses the
 * base version built on exists, isDirectory and readAll rather than the target's single-open
 * version, and a derived class sees those three calls.
 */
#pragma once

#include "platform/files/file_system.h"

// A file system that passes every call on to another one. A file system that changes a few
// operations (a test's fault injection, a counter) derives from it and overrides only those.
class FileSystemWrapper : public FileSystem {
public:
    // `target` must outlive the wrapper.
    explicit FileSystemWrapper(FileSystem& target)
        : target_(target)
    {
    }

    // Lets a derived class reach the wrapped file system directly, without passing through its own
    // overrides.
    FileSystem& target() const { return target_; }

    bool exists(const QString& path) override { return target_.exists(path); }
    bool isDirectory(const QString& path) override { return target_.isDirectory(path); }
    bool isSameFile(const QString& first, const QString& second) override
    {
        return target_.isSameFile(first, second);
    }
    bool isReadOnly(const QString& path) override { return target_.isReadOnly(path); }
    QStringList entryNames(const QString& folder) override { return target_.entryNames(folder); }
    std::optional<FileStamp> stamp(const QString& path) override { return target_.stamp(path); }
    std::unique_ptr<ReadableFile> openForReading(const QString& path) override
    {
        return target_.openForReading(path);
    }
    std::unique_ptr<WritableFile> createNew(const QString& path, int mode) override
    {
        return target_.createNew(path, mode);
    }
    std::unique_ptr<RandomAccessFile> openRandomAccess(
        const QString& path, RandomAccessMode mode, int& error) override
    {
        return target_.openRandomAccess(path, mode, error);
    }
    std::unique_ptr<RandomAccessFile> createNewRandomAccess(
        const QString& path, int mode, int& error) override
    {
        return target_.createNewRandomAccess(path, mode, error);
    }
    void copyPermissions(const QString& modelPath, const QString& path) override
    {
        target_.copyPermissions(modelPath, path);
    }
    void rename(const QString& from, const QString& to) override { target_.rename(from, to); }
    void remove(const QString& path) override { target_.remove(path); }
    void createFolder(const QString& path) override { target_.createFolder(path); }
    void syncDirectory(const QString& folder) override { target_.syncDirectory(folder); }
    std::unique_ptr<FileLock> lock(const QString& path, LockMode mode) override
    {
        return target_.lock(path, mode);
    }

private:
    // A reference that is not owned; destroying the wrapper leaves the target untouched.
    FileSystem& target_;
};
