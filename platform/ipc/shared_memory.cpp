#include "platform/ipc/shared_memory.h"

#include "platform/ipc/runtime_folder.h"
#include "platform/ipc/system_error.h"

#include <cerrno>
#include <optional>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Serialises the openers of one memory, so that "no other holder" and starting the content
// afresh happen as one step. Closers need no guard: they only drop their shared lock.
class OpenGuard {
public:
    explicit OpenGuard(const QString& name)
        : fd_(openRuntimeFile(RuntimeFolder::objectFile(QStringLiteral("shm-guard"), name)))
    {
        while (::flock(fd_, LOCK_EX) != 0)
            if (errno != EINTR) {
                const int error = errno;
                ::close(fd_);
                throw SystemError(QStringLiteral("Cannot lock %1").arg(name), error);
            }
    }
    ~OpenGuard() { ::close(fd_); }
    OpenGuard(const OpenGuard&) = delete;
    OpenGuard& operator=(const OpenGuard&) = delete;

private:
    int fd_;
};

[[noreturn]] void fail(int fd, const QString& what, int error)
{
    if (fd >= 0)
        ::close(fd);
    throw SystemError(what, error);
}

} // namespace

SharedMemory::SharedMemory(const QString& name, std::size_t size)
    : name_(name)
{
    OpenGuard guard(name);
    const int fd = openRuntimeFile(RuntimeFolder::objectFile(QStringLiteral("shm"), name));
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // Nobody holds the memory: whatever the file kept from earlier holders is dropped.
        if (::ftruncate(fd, 0) != 0 || ::ftruncate(fd, off_t(size)) != 0)
            fail(fd, QStringLiteral("Cannot size shared memory %1").arg(name), errno);
        created_ = true;
    } else if (errno != EWOULDBLOCK) {
        fail(fd, QStringLiteral("Cannot lock shared memory %1").arg(name), errno);
    }
    // Downgrading keeps the memory held; the guard keeps other openers out meanwhile.
    if (::flock(fd, LOCK_SH) != 0)
        fail(fd, QStringLiteral("Cannot lock shared memory %1").arg(name), errno);

    struct stat info { };
    if (::fstat(fd, &info) != 0)
        fail(fd, QStringLiteral("Cannot read shared memory %1").arg(name), errno);
    if (std::size_t(info.st_size) < size || size == 0)
        fail(fd, QStringLiteral("Shared memory %1 is smaller than needed").arg(name), EINVAL);
    size_ = std::size_t(info.st_size);

    void* mapped = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED)
        fail(fd, QStringLiteral("Cannot map shared memory %1").arg(name), errno);
    data_ = static_cast<unsigned char*>(mapped);
    fd_ = fd;
}

SharedMemory::~SharedMemory()
{
    if (data_)
        ::munmap(data_, size_);
    if (fd_ < 0)
        return;
    // The last holder wipes the content, so nothing of it stays behind in the file. The
    // descriptor, and with it this holder's lock, is closed while the guard is held: an opener
    // let in before the close would find the memory held and empty.
    std::optional<OpenGuard> guard;
    try {
        guard.emplace(name_);
    } catch (const SystemError&) {
        // Without the guard the content stays until the next opener starts it afresh.
    }
    if (guard && ::flock(fd_, LOCK_EX | LOCK_NB) == 0)
        (void)::ftruncate(fd_, 0);
    ::close(fd_);
}
