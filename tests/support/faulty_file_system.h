#pragma once

#include "platform/files/file_system.h"

#include <QSet>

// A file system that passes every call to the real one, except the operations a test marks as
// failing: those raise EStreamError as a full disk or a lost permission would. Installed for a
// scope with FileSystemOverride.
class FaultyFileSystem : public FileSystem {
public:
    enum class Operation {
        CreateNew,
        Append,
        Sync,
        Close,
        Rename,
        OpenForReading,
        Read,
        CreateFolder
    };

    void failOn(Operation operation) { failing_.insert(operation); }
    // Makes the file look read-only to this process, whatever its permissions say (tests run as
    // root, who may write anything).
    void markReadOnly(const QString& path) { readOnly_.insert(path); }
    void heal()
    {
        failing_.clear();
        readOnly_.clear();
    }
    bool fails(Operation operation) const { return failing_.contains(operation); }
    // Raises when `operation` is marked as failing.
    void check(Operation operation, const QString& path) const;

    bool exists(const QString& path) override { return real().exists(path); }
    bool isDirectory(const QString& path) override { return real().isDirectory(path); }
    bool isSameFile(const QString& first, const QString& second) override
    {
        return real().isSameFile(first, second);
    }
    bool isReadOnly(const QString& path) override
    {
        return readOnly_.contains(path) || real().isReadOnly(path);
    }
    QStringList entryNames(const QString& folder) override { return real().entryNames(folder); }
    std::optional<FileStamp> stamp(const QString& path) override { return real().stamp(path); }
    std::unique_ptr<ReadableFile> openForReading(const QString& path) override;
    std::unique_ptr<WritableFile> createNew(const QString& path, int mode) override;
    std::unique_ptr<RandomAccessFile> openRandomAccess(
        const QString& path, RandomAccessMode mode, int& error) override
    {
        return real().openRandomAccess(path, mode, error);
    }
    std::unique_ptr<RandomAccessFile> createNewRandomAccess(
        const QString& path, int mode, int& error) override
    {
        return real().createNewRandomAccess(path, mode, error);
    }
    void copyPermissions(const QString& modelPath, const QString& path) override
    {
        real().copyPermissions(modelPath, path);
    }
    void rename(const QString& from, const QString& to) override;
    void remove(const QString& path) override { real().remove(path); }
    void createFolder(const QString& path) override
    {
        check(Operation::CreateFolder, path);
        real().createFolder(path);
    }
    void syncDirectory(const QString& folder) override { real().syncDirectory(folder); }
    std::unique_ptr<FileLock> lock(const QString& path, LockMode mode) override
    {
        return real().lock(path, mode);
    }

private:
    static FileSystem& real() { return FileSystem::standard(); }
    QSet<Operation> failing_;
    QSet<QString> readOnly_;
};
