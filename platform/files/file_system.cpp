/*
 * Puts the file seam on POSIX system calls. PosixFileSystem answers each operation with calls such
 * as open, stat, rename and flock, and hands out PosixWritableFile, PosixReadableFile and
 * PosixFileLock objects that own a descriptor and close it when they are destroyed. The operations
 * that open, create, rename, delete or lock a name first refuse a file of the open database, by
 * raising EStreamError or, where the call reports an error number, by EBUSY. The shared helpers
 * use only the virtual operations, so a file system installed through FileSystemOverride sees each
 * of their steps. replaceAtomically keeps a fixed order: check, create a hidden temporary, write,
 * sync, close, copy permissions, rename, then sync the folder.
 */
#include "platform/files/file_system.h"

#include "platform/files/open_database_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray nativeName(const QString& path)
{
    // The bytes the system calls take for a name, in the encoding QFile uses for file names;
    // entryNames turns them back with decodeName.
    return QFile::encodeName(path);
}

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Messages read like "Cannot write to file \"/d/r.xlsx\". No space left on device";
// replaceAtomically relies on the quoted path to swap a temporary name for the user's.
[[noreturn]] void raise(const QString& what, const QString& path, int error)
{
    throw EStreamError(QStringLiteral("%1 \"%2\". %3").arg(what, path, reason(error)));
}

// Only SQLite opens, replaces or deletes the files of an open database, or makes a file under
// one of their names (see OpenDatabaseFiles).
void refuseDatabaseFile(const QString& what, const QString& path)
{
    if (OpenDatabaseFiles::contains(path))
        throw EStreamError(
            QStringLiteral("%1 \"%2\". The file belongs to the open database.").arg(what, path));
}

// The same for the calls that answer with an error number: EBUSY.
bool refusedDatabaseFile(const QString& path, int& error)
{
    if (!OpenDatabaseFiles::contains(path))
        return false;
    error = EBUSY;
    return true;
}

// Retries a system call that a signal interrupted.
template <typename Call> auto retrying(Call call)
{
    // The result has the call's own type (int or ssize_t). Only EINTR is retried, so any other
    // errno is still set when the caller reads it right afterwards.
    decltype(call()) result;
    do {
        result = call();
    } while (result == -1 && errno == EINTR);
    return result;
}

class PosixWritableFile final : public WritableFile {
public:
    // Takes ownership of the descriptor; the path is kept only for messages.
    PosixWritableFile(int fd, QString path)
        : fd_(fd)
        , path_(std::move(path))
    {
    }
    ~PosixWritableFile() override
    {
        // After close() fd_ is -1, so the descriptor is not closed twice. The destructor does not
        // report a failing close because it cannot raise.
        if (fd_ >= 0)
            ::close(fd_);
    }

    void append(QByteArrayView data) override
    {
        const char* next = data.data();
        qsizetype left = data.size();
        // write may take fewer bytes than asked: 100000 bytes can go as 65536 and then 34464, so
        // the loop advances by what was written.
        while (left > 0) {
            const ssize_t written = retrying([&] { return ::write(fd_, next, size_t(left)); });
            if (written < 0)
                raise(QStringLiteral("Cannot write to file"), path_, errno);
            next += written;
            left -= written;
        }
    }

    void sync() override
    {
        if (retrying([&] { return ::fsync(fd_); }) != 0)
            raise(QStringLiteral("Cannot write to file"), path_, errno);
    }

    void close() override
    {
        const int fd = fd_;
        // Cleared before ::close so that even when close fails and raises, the destructor cannot
        // close a descriptor number that has since been reused.
        fd_ = -1;
        if (fd >= 0 && ::close(fd) != 0)
            raise(QStringLiteral("Cannot write to file"), path_, errno);
    }

private:
    int fd_;
    QString path_;
};

class PosixReadableFile final : public ReadableFile {
public:
    PosixReadableFile(int fd, QString path)
        : fd_(fd)
        , path_(std::move(path))
    {
    }
    ~PosixReadableFile() override { ::close(fd_); }

    qint64 read(char* buffer, qint64 maxSize) override
    {
        // 0 means the end of the file; a negative result never reaches the caller, it raises
        // instead.
        const ssize_t got = retrying([&] { return ::read(fd_, buffer, size_t(maxSize)); });
        if (got < 0)
            raise(QStringLiteral("Cannot read file"), path_, errno);
        return got;
    }

private:
    int fd_;
    QString path_;
};

class PosixFileLock final : public FileLock {
public:
    explicit PosixFileLock(int fd)
        : fd_(fd)
    {
    }
    ~PosixFileLock() override
    {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }

private:
    int fd_;
};

class PosixFileSystem final : public FileSystem {
public:
    bool exists(const QString& path) override
    {
        struct stat info;
        // Any kind of entry counts, a folder too; stat follows symbolic links.
        return ::stat(nativeName(path).constData(), &info) == 0;
    }

    bool isDirectory(const QString& path) override
    {
        struct stat info;
        return ::stat(nativeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
    }

    bool isSameFile(const QString& first, const QString& second) override
    {
        struct stat a, b;
        // Two names are the same file when device and inode match, as for hard links or a symbolic
        // link and its target.
        return ::stat(nativeName(first).constData(), &a) == 0
            && ::stat(nativeName(second).constData(), &b) == 0 && a.st_dev == b.st_dev
            && a.st_ino == b.st_ino;
    }

    bool isReadOnly(const QString& path) override
    {
        const QByteArray name = nativeName(path);
        // A missing file is not read-only: the F_OK check must pass before W_OK is asked.
        return ::access(name.constData(), F_OK) == 0 && ::access(name.constData(), W_OK) != 0;
    }

    QStringList entryNames(const QString& folder) override
    {
        // An empty folder name means the current directory.
        DIR* dir
            = ::opendir(nativeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData());
        if (!dir) {
            // A missing folder, or a name that is a file, gives an empty list rather than a
            // failure.
            if (errno == ENOENT || errno == ENOTDIR)
                return {};
            raise(QStringLiteral("Cannot read folder"), folder, errno);
        }
        QStringList names;
        // readdir returns null both at the end and on an error; errno is cleared before each call
        // so that afterwards 0 means the end.
        errno = 0;
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names.append(QFile::decodeName(name));
            errno = 0;
        }
        // Saved before closedir, which may change errno.
        const int error = errno;
        ::closedir(dir);
        if (error != 0)
            raise(QStringLiteral("Cannot read folder"), folder, error);
        return names;
    }

    std::optional<FileStamp> stamp(const QString& path) override
    {
        struct stat info;
        if (::stat(nativeName(path).constData(), &info) != 0)
            return std::nullopt;
        const auto nanoseconds
            = [](const timespec& time) { return qint64(time.tv_sec) * 1000000000 + time.tv_nsec; };
        return FileStamp{ qint64(info.st_size), nanoseconds(info.st_mtim),
            nanoseconds(info.st_ctim), quint64(info.st_dev), quint64(info.st_ino) };
    }

    std::optional<QByteArray> readIfFile(const QString& path) override
    {
        // Overrides the base version with a single open; fstat on the open descriptor then checks
        // the very file that is read.
        refuseDatabaseFile(QStringLiteral("Cannot open file"), path);
        const int fd
            = retrying([&] { return ::open(nativeName(path).constData(), O_RDONLY | O_CLOEXEC); });
        if (fd < 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                return std::nullopt;
            raise(QStringLiteral("Cannot open file"), path, errno);
        }
        // From here the object owns fd, so the raises below still close it.
        PosixReadableFile file(fd, path);
        struct stat info;
        if (::fstat(fd, &info) != 0)
            raise(QStringLiteral("Cannot read file"), path, errno);
        // Opening a folder read-only succeeds on POSIX, so the folder test has to follow the open.
        if (S_ISDIR(info.st_mode))
            return std::nullopt;
        QByteArray content;
        // The size is only a hint; reading goes on until read returns 0, so a file that grows
        // meanwhile is read whole.
        content.reserve(qsizetype(info.st_size));
        char buffer[4096];
        for (qint64 got; (got = file.read(buffer, sizeof buffer)) > 0;)
            content.append(buffer, got);
        return content;
    }

    std::unique_ptr<ReadableFile> openForReading(const QString& path) override
    {
        refuseDatabaseFile(QStringLiteral("Cannot open file"), path);
        const int fd
            = retrying([&] { return ::open(nativeName(path).constData(), O_RDONLY | O_CLOEXEC); });
        if (fd < 0)
            raise(QStringLiteral("Cannot open file"), path, errno);
        return std::make_unique<PosixReadableFile>(fd, path);
    }

    std::unique_ptr<WritableFile> createNew(const QString& path, int mode) override
    {
        refuseDatabaseFile(QStringLiteral("Cannot create file"), path);
        const int fd = retrying([&] {
            // O_EXCL makes the open fail with EEXIST whenever the name already exists, which is
            // what lets createUnique draw again.
            return ::open(nativeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                mode_t(mode));
        });
        if (fd < 0) {
            if (errno == EEXIST)
                return nullptr;
            raise(QStringLiteral("Cannot create file"), path, errno);
        }
        return std::make_unique<PosixWritableFile>(fd, path);
    }

    std::unique_ptr<RandomAccessFile> openRandomAccess(
        const QString& path, RandomAccessMode mode, int& error) override
    {
        // These calls report through `error`, so a database file gives null with EBUSY instead of
        // an exception.
        if (refusedDatabaseFile(path, error))
            return nullptr;
        return openPosixRandomAccess(
            path, mode == RandomAccessMode::ReadOnly ? O_RDONLY : O_RDWR, 0, error);
    }

    std::unique_ptr<RandomAccessFile> createNewRandomAccess(
        const QString& path, int mode, int& error) override
    {
        if (refusedDatabaseFile(path, error))
            return nullptr;
        return openPosixRandomAccess(path, O_RDWR | O_CREAT | O_EXCL, mode, error);
    }

    void copyPermissions(const QString& modelPath, const QString& path) override
    {
        struct stat info;
        if (::stat(nativeName(modelPath).constData(), &info) != 0)
            raise(QStringLiteral("Cannot open file"), modelPath, errno);
        // Keeps the permission, setuid, setgid and sticky bits and drops the file-type bits of
        // st_mode.
        if (::chmod(nativeName(path).constData(), info.st_mode & 07777) != 0)
            raise(QStringLiteral("Cannot write to file"), path, errno);
    }

    void rename(const QString& from, const QString& to) override
    {
        // Both names are checked: a database file may be neither moved away nor replaced.
        refuseDatabaseFile(QStringLiteral("Cannot rename file"), from);
        refuseDatabaseFile(QStringLiteral("Cannot replace file"), to);
        if (::rename(nativeName(from).constData(), nativeName(to).constData()) != 0)
            raise(QStringLiteral("Cannot rename file"), from, errno);
    }

    void remove(const QString& path) override
    {
        refuseDatabaseFile(QStringLiteral("Cannot delete file"), path);
        // ENOENT is ignored, so removing a missing file succeeds.
        if (::unlink(nativeName(path).constData()) != 0 && errno != ENOENT)
            raise(QStringLiteral("Cannot delete file"), path, errno);
    }

    void createFolder(const QString& path) override
    {
        refuseDatabaseFile(QStringLiteral("Cannot create folder"), path);
        // The 0777 is reduced by the umask.
        if (::mkdir(nativeName(path).constData(), 0777) == 0)
            return;
        const int error = errno;
        // EEXIST is accepted only when the name is a folder; a file of that name still raises.
        if (error == EEXIST && isDirectory(path))
            return;
        raise(QStringLiteral("Cannot create folder"), path, error);
    }

    void syncDirectory(const QString& folder) override
    {
        const int fd = retrying([&] {
            return ::open(nativeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        });
        if (fd < 0)
            raise(QStringLiteral("Cannot open folder"), folder, errno);
        const int result = retrying([&] { return ::fsync(fd); });
        // Saved before close, which may change errno.
        const int error = errno;
        ::close(fd);
        // Some file systems cannot sync a folder; the rename itself has been done.
        if (result != 0 && error != EINVAL && error != EROFS)
            raise(QStringLiteral("Cannot write to folder"), folder, error);
    }

    std::unique_ptr<FileLock> lock(const QString& path, LockMode mode) override
    {
        refuseDatabaseFile(QStringLiteral("Cannot lock"), path);
        // Opened read-only: flock does not depend on the access mode, and a folder can be opened
        // this way too.
        const int fd
            = retrying([&] { return ::open(nativeName(path).constData(), O_RDONLY | O_CLOEXEC); });
        if (fd < 0)
            raise(QStringLiteral("Cannot lock"), path, errno);
        const int operation = mode == LockMode::Exclusive ? LOCK_EX : LOCK_SH;
        // Blocks until the lock is granted; EINTR is retried, so a signal does not end the wait.
        if (retrying([&] { return ::flock(fd, operation); }) != 0) {
            const int error = errno;
            ::close(fd);
            raise(QStringLiteral("Cannot lock"), path, error);
        }
        return std::make_unique<PosixFileLock>(fd);
    }
};

// Null means the standard file system; only FileSystemOverride changes it.
FileSystem* currentFileSystem = nullptr;

// A name for a temporary file next to `path`, hidden and unlikely to be taken.
QString temporaryNameBeside(const QString& path)
{
    // For "/data/r.xlsx" this gives "/data/.r.xlsx.<draw in base 36>.tmp". Keeping the same folder
    // keeps the later rename within one file system; a bare name gets "./".
    const QString folder = folderOf(path);
    const QString base = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const quint64 draw = QRandomGenerator::system()->generate64();
    return folder + QLatin1Char('/') + QLatin1Char('.') + base + QLatin1Char('.')
        + QString::number(draw, 36) + QStringLiteral(".tmp");
}

} // namespace

WritableFile::~WritableFile() = default;
ReadableFile::~ReadableFile() = default;
FileLock::~FileLock() = default;
FileSystem::~FileSystem() = default;

FileSystem& FileSystem::standard()
{
    // Built once, on first use.
    static PosixFileSystem real;
    return real;
}

FileSystem& FileSystem::current()
{
    return currentFileSystem ? *currentFileSystem : standard();
}

QByteArray FileSystem::readAll(const QString& path)
{
    // Raises when the file cannot be opened; the unique_ptr closes it on return and on a raise.
    const auto file = openForReading(path);
    QByteArray content;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 got = file->read(buffer, sizeof buffer);
        // read raises on an error, so only 0 ends the loop.
        if (got == 0)
            return content;
        content.append(buffer, got);
    }
}

std::optional<QByteArray> FileSystem::readIfFile(const QString& path)
{
    // Three look-ups of the name (exists, isDirectory, open); the POSIX override does it with one
    // open.
    if (!exists(path) || isDirectory(path))
        return std::nullopt;
    return readAll(path);
}

void FileSystem::checkReplaceable(const QString& path)
{
    refuseDatabaseFile(QStringLiteral("Cannot write to file"), path);
    // EACCES gives the message the system's text for a permission failure.
    if (isReadOnly(path))
        raise(QStringLiteral("Cannot write to file"), path, EACCES);
}

void FileSystem::replaceAtomically(
    const QString& path, const std::function<void(WritableFile&)>& write)
{
    // Refused before anything is written; the rename at the end would refuse it too.
    checkReplaceable(path);
    // Declared outside the try so the outer catch sees the last name drawn, even when creating
    // that name failed.
    QString drawn; // the temporary file's name, which the user never sees
    try {
        QString temporary;
        auto file = createUnique(
            [&] {
                drawn = temporaryNameBeside(path);
                return drawn;
            },
            0666, temporary);
        try {
            write(*file);
            file->sync();
            file->close();
            // A file being replaced passes on its permission bits; a new file keeps 0666 reduced
            // by the umask.
            if (exists(path))
                copyPermissions(path, temporary);
            // The rename stays in one folder, so a reader sees either the old file or the new one.
            rename(temporary, path);
        } catch (...) {
            // Closes the descriptor before the temporary file is removed.
            file.reset();
            try {
                remove(temporary);
            } catch (const Exception&) {
                // The first failure is the one to report.
            }
            throw;
        }
    } catch (const EStreamError& e) {
        // Only messages that quote the temporary name are rewritten, e.g.
        // "...\".r.xlsx.k3f.tmp\"..." becomes "...\"r.xlsx\"..."; checkReplaceable's refusal comes
        // before the try and passes through unchanged.
        if (drawn.isEmpty() || !e.message().contains(drawn))
            throw;
        // A failure on the temporary file is told of the file the user knows.
        throw EStreamError(QString(e.message()).replace(drawn, path));
    }
    // Outside the try: when this fails the new content is already under `path`, and the message
    // names the folder.
    syncDirectory(folderOf(path));
}

void FileSystem::replaceAtomically(const QString& path, QByteArrayView content)
{
    // Captures only the view; the bytes stay the caller's, which is enough because the write is
    // over before the call returns.
    replaceAtomically(path, [content](WritableFile& file) { file.append(content); });
}

std::unique_ptr<WritableFile> FileSystem::createUnique(
    const std::function<QString()>& drawPath, int mode, QString& createdPath)
{
    // Draws again for as long as names are taken; any other failure raises out of createNew and
    // ends the loop.
    for (;;) {
        const QString candidate = drawPath();
        if (auto file = createNew(candidate, mode)) {
            createdPath = candidate;
            return file;
        }
    }
}

FileSystemOverride::FileSystemOverride(FileSystem& replacement)
    : previous_(currentFileSystem)
{
    currentFileSystem = &replacement;
}

FileSystemOverride::~FileSystemOverride()
{
    currentFileSystem = previous_;
}

QString withoutTrailingSlashes(const QString& path)
{
    qsizetype length = path.size();
    // The length > 1 bound keeps a leading slash: "/a/b//" becomes "/a/b" and "///" becomes "/".
    while (length > 1 && path.at(length - 1) == QLatin1Char('/'))
        --length;
    return path.left(length);
}

QString folderOf(const QString& named)
{
    const QString path = withoutTrailingSlashes(named);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // "r.xlsx" gives ".", "/r.xlsx" gives "/", "/a/b/" gives "/a".
    if (slash < 0)
        return QStringLiteral(".");
    if (slash == 0)
        return QStringLiteral("/");
    return path.left(slash);
}

namespace {

QString foldAsciiCase(const QString& text)
{
    QString folded = text;
    for (QChar& c : folded) {
        // Only a to z are upper-cased; other letters, such as accented ones, must match exactly.
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return folded;
}

} // namespace

QString findFileIgnoringCase(const QString& folder, const QString& name)
{
    const QString exact = folder + name;
    // An empty name gives the folder itself; an exact name that exists wins before any search.
    if (name.isEmpty() || QFileInfo::exists(exact))
        return exact;
    const QString wanted = foldAsciiCase(name);
    const QStringList entries
        = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        if (foldAsciiCase(entry) == wanted)
            return folder + entry;
    }
    return exact;
}
