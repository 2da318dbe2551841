/*
 * Wraps each file that FaultyFileSystem opens, so that the file's transfers consult the same fault
 * list and call counters as the openings do. Each wrapper keeps the inner file, a reference to its
 * owner and the path the file was opened by, so the owner must outlive every file it returns.
 * Streamed reads, appends, syncs and closes go through check(), which throws. Random-access
 * transfers go through hits() and instead return an error number with zero bytes moved. Every
 * hits() call counts itself before the faults are searched, so failed calls count too.
 */
#include "support/faulty_file_system.h"

#include <cerrno>

namespace {

class FaultyWritableFile final : public WritableFile {
public:
    FaultyWritableFile(std::unique_ptr<WritableFile> file, FaultyFileSystem& owner, QString path)
        : file_(std::move(file))
        , owner_(owner)
        , path_(std::move(path))
    {
    }
    void append(QByteArrayView data) override
    {
        // The check comes first, so a failing append leaves the inner file untouched.
        owner_.check(FaultyFileSystem::Operation::Append, path_);
        file_->append(data);
    }
    void sync() override
    {
        owner_.check(FaultyFileSystem::Operation::Sync, path_);
        file_->sync();
    }
    void close() override
    {
        owner_.check(FaultyFileSystem::Operation::Close, path_);
        file_->close();
    }

private:
    std::unique_ptr<WritableFile> file_;
    FaultyFileSystem& owner_;
    QString path_;
};

class FaultyReadableFile final : public ReadableFile {
public:
    FaultyReadableFile(std::unique_ptr<ReadableFile> file, FaultyFileSystem& owner, QString path)
        : file_(std::move(file))
        , owner_(owner)
        , path_(std::move(path))
    {
    }
    qint64 read(char* buffer, qint64 maxSize) override
    {
        owner_.check(FaultyFileSystem::Operation::Read, path_);
        return file_->read(buffer, maxSize);
    }

private:
    std::unique_ptr<ReadableFile> file_;
    FaultyFileSystem& owner_;
    QString path_;
};

// A failed transfer reports the error number a failing disk gives, and moves nothing.
class FaultyRandomAccessFile final : public RandomAccessFile {
public:
    FaultyRandomAccessFile(
        std::unique_ptr<RandomAccessFile> file, FaultyFileSystem& owner, QString path)
        : file_(std::move(file))
        , owner_(owner)
        , path_(std::move(path))
    {
    }
    FileIoResult readAt(qint64 offset, char* buffer, qint64 size) override
    {
        // On a hit the inner file is not read and the buffer is left as it was.
        if (owner_.hits(FaultyFileSystem::Operation::ReadAt, path_))
            return { 0, EIO };
        return file_->readAt(offset, buffer, size);
    }
    FileIoResult writeAt(qint64 offset, const char* data, qint64 size) override
    {
        if (owner_.hits(FaultyFileSystem::Operation::WriteAt, path_))
            return { 0, ENOSPC };
        return file_->writeAt(offset, data, size);
    }
    // size, truncate and close go straight to the inner file; they are neither counted nor
    // faulted.
    FileIoResult size() override { return file_->size(); }
    int truncate(qint64 size) override { return file_->truncate(size); }
    int close() override { return file_->close(); }

private:
    std::unique_ptr<RandomAccessFile> file_;
    FaultyFileSystem& owner_;
    QString path_;
};

} // namespace

bool FaultyFileSystem::hits(Operation operation, const QString& path, const QString& otherPath)
{
    // The counter grows on every call, matched or not: failOnCall(Append, 2) made when three
    // appends have already been counted stores 5, so the fifth append overall fails.
    const int call = ++calls_[operation];
    for (const Fault& fault : faults_) {
        if (fault.operation != operation)
            continue;
        // A fault with no path matches any path; otherwise its path must equal `path`, or
        // `otherPath` when that is not empty.
        if (!fault.path.isEmpty() && fault.path != path
            && (otherPath.isEmpty() || fault.path != otherPath))
            continue;
        // The first matching fault decides the result, and one fault with call 0 fails every
        // matching call.
        if (fault.call == 0 || fault.call == call)
            return true;
    }
    return false;
}

void FaultyFileSystem::check(Operation operation, const QString& path, const QString& otherPath)
{
    if (hits(operation, path, otherPath))
        throw EStreamError(QStringLiteral("Injected failure on \"%1\"").arg(path));
}

std::unique_ptr<ReadableFile> FaultyFileSystem::openForReading(const QString& path)
{
    // The check comes before the real open, so a faulted opening never touches the file.
    check(Operation::OpenForReading, path);
    return std::make_unique<FaultyReadableFile>(
        FileSystemWrapper::openForReading(path), *this, path);
}

std::unique_ptr<WritableFile> FaultyFileSystem::createNew(const QString& path, int mode)
{
    check(Operation::CreateNew, path);
    auto file = FileSystemWrapper::createNew(path, mode);
    // A failed inner creation is passed on as null, with no wrapper.
    if (!file)
        return nullptr;
    return std::make_unique<FaultyWritableFile>(std::move(file), *this, path);
}

std::unique_ptr<RandomAccessFile> FaultyFileSystem::openRandomAccess(
    const QString& path, RandomAccessMode mode, int& error)
{
    return faultyRandomAccess(
        path, error, [&] { return FileSystemWrapper::openRandomAccess(path, mode, error); });
}

std::unique_ptr<RandomAccessFile> FaultyFileSystem::createNewRandomAccess(
    const QString& path, int mode, int& error)
{
    return faultyRandomAccess(
        path, error, [&] { return FileSystemWrapper::createNewRandomAccess(path, mode, error); });
}

std::unique_ptr<RandomAccessFile> FaultyFileSystem::faultyRandomAccess(
    const QString& path, int& error, const std::function<std::unique_ptr<RandomAccessFile>()>& open)
{
    // createNewRandomAccess also comes through here, so both are counted and faulted as
    // OpenRandomAccess, with EIO in `error`.
    if (hits(Operation::OpenRandomAccess, path)) {
        error = EIO;
        return nullptr;
    }
    // The lambda passes `error` by reference, so the real call sets the error number itself when
    // it fails.
    auto file = open();
    if (!file)
        return nullptr;
    return std::make_unique<FaultyRandomAccessFile>(std::move(file), *this, path);
}

void FaultyFileSystem::rename(const QString& from, const QString& to)
{
    // A fault on either name fails the rename; the message names `from`.
    check(Operation::Rename, from, to);
    FileSystemWrapper::rename(from, to);
}
