#include "support/faulty_file_system.h"

namespace {

class FaultyWritableFile final : public WritableFile {
public:
    FaultyWritableFile(
        std::unique_ptr<WritableFile> file, const FaultyFileSystem& owner, QString path)
        : file_(std::move(file))
        , owner_(owner)
        , path_(std::move(path))
    {
    }
    void append(QByteArrayView data) override
    {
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
    const FaultyFileSystem& owner_;
    QString path_;
};

class FaultyReadableFile final : public ReadableFile {
public:
    FaultyReadableFile(
        std::unique_ptr<ReadableFile> file, const FaultyFileSystem& owner, QString path)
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
    const FaultyFileSystem& owner_;
    QString path_;
};

} // namespace

void FaultyFileSystem::check(Operation operation, const QString& path) const
{
    if (fails(operation))
        throw EStreamError(QStringLiteral("Injected failure on \"%1\"").arg(path));
}

std::unique_ptr<ReadableFile> FaultyFileSystem::openForReading(const QString& path)
{
    check(Operation::OpenForReading, path);
    return std::make_unique<FaultyReadableFile>(real().openForReading(path), *this, path);
}

std::unique_ptr<WritableFile> FaultyFileSystem::createNew(const QString& path, int mode)
{
    check(Operation::CreateNew, path);
    auto file = real().createNew(path, mode);
    if (!file)
        return nullptr;
    return std::make_unique<FaultyWritableFile>(std::move(file), *this, path);
}

void FaultyFileSystem::rename(const QString& from, const QString& to)
{
    check(Operation::Rename, from);
    real().rename(from, to);
}
