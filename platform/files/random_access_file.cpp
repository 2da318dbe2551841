/*
 * Wraps a POSIX file descriptor as a RandomAccessFile. openPosixRandomAccess opens the path with
 * close-on-exec, retrying while open is interrupted, and hands the descriptor to an object that
 * owns it. Reads and writes go through pread and pwrite at explicit offsets, so no shared file
 * position is kept, and transfer repeats each call until the whole block is done.
 */
#include "platform/files/random_access_file.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Repeats a partial read or write until `size` bytes are done, the file ends or it fails.
template <typename Step> FileIoResult transfer(qint64 size, Step step)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = step(done);
        // A call interrupted by a signal is tried again from the same point and is not counted as
        // a failure.
        if (n < 0 && errno == EINTR)
            continue;
        // A failure returns the bytes already moved together with errno, so the caller sees how
        // far a partial transfer got.
        if (n < 0)
            return { done, errno };
        // Zero bytes means end of file on a read, so the result holds fewer bytes than asked with
        // error 0. For example, 512 bytes asked at offset 1000 of a 1200-byte file give {200, 0}.
        if (n == 0)
            break;
        done += n;
    }
    return { done, 0 };
}

class PosixRandomAccessFile final : public RandomAccessFile {
public:
    explicit PosixRandomAccessFile(int fd)
        : fd_(fd)
    {
    }
    ~PosixRandomAccessFile() override { close(); }

    FileIoResult readAt(qint64 offset, char* buffer, qint64 size) override
    {
        return transfer(size, [&](qint64 done) {
            return ::pread(fd_, buffer + done, size_t(size - done), off_t(offset + done));
        });
    }

    FileIoResult writeAt(qint64 offset, const char* data, qint64 size) override
    {
        return transfer(size, [&](qint64 done) {
            return ::pwrite(fd_, data + done, size_t(size - done), off_t(offset + done));
        });
    }

    FileIoResult size() override
    {
        struct stat st;
        if (::fstat(fd_, &st) != 0)
            return { 0, errno };
        return { qint64(st.st_size), 0 };
    }

    int truncate(qint64 size) override { return ::ftruncate(fd_, off_t(size)) == 0 ? 0 : errno; }

    int close() override
    {
        // fd_ becomes -1 whatever close returned, so the destructor's close after an explicit one
        // returns 0 and does nothing.
        if (fd_ < 0)
            return 0;
        const int result = ::close(fd_) == 0 ? 0 : errno;
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

} // namespace

RandomAccessFile::~RandomAccessFile() = default;

std::unique_ptr<RandomAccessFile> openPosixRandomAccess(
    const QString& path, int flags, int mode, int& error)
{
    int fd;
    do {
        // O_CLOEXEC is added to the caller's flags so that a child process started later does not
        // inherit the descriptor.
        fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    error = 0;
    return std::make_unique<PosixRandomAccessFile>(fd);
}
