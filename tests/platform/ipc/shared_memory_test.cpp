/*
 * Tests the private runtime folder and the named objects kept in it: shared memory used by several
 * holders at once, and a named mutex shared by two handles. RuntimeFolder::path() gives the folder
 * and RuntimeFolder::objectFile() the file behind one object, whose mode and size the tests read
 * back. SharedMemory reports whether it created the memory or joined an existing one, and a fork
 * test opens and closes one memory from several processes at once.
 */
#include "platform/ipc/named_mutex.h"
#include "platform/ipc/runtime_folder.h"
#include "platform/ipc/shared_memory.h"
#include "platform/ipc/system_error.h"
#include "support/scoped_runtime_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

mode_t modeOf(const QString& path)
{
    // lstat reports on a link itself rather than its target. Only the permission bits are
    // returned, so they compare directly with values like 0700.
    struct stat info { };
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

} // namespace

TEST(RuntimeFolder, IsPrivateAndRefusesFoldersOthersCouldUse)
{
    QTemporaryDir base;
    ScopedRuntimeDir runtime(base.path());
    const QString folder = RuntimeFolder::path();
    // The folder is a fixed subfolder of the directory set by ScopedRuntimeDir, and it is created
    // with owner-only access.
    EXPECT_EQ(folder, base.path() + "/vyxv7");
    EXPECT_EQ(modeOf(folder), 0700u);

    // Names cannot leave the folder.
    EXPECT_EQ(RuntimeFolder::objectFile("shm", "../x/y"), folder + "/shm-..%2Fx%2Fy");

    ::chmod(QFile::encodeName(folder).constData(), 0755);
    // Once group and others may read and enter the folder, path() throws instead of handing it
    // out.
    EXPECT_THROW(RuntimeFolder::path(), SystemError);
    ::chmod(QFile::encodeName(folder).constData(), 0700);

    QDir(folder).removeRecursively();
    // With the folder replaced by a symbolic link, path() must refuse it whatever the link points
    // to.
    ASSERT_TRUE(QFile::link(base.path(), folder));
    EXPECT_THROW(RuntimeFolder::path(), SystemError) << "a link is not the folder";
}

TEST(SharedMemory, LivesWhileHeldAndStartsFreshAfterTheLastHolder)
{
    {
        SharedMemory first("Lifetime", 64);
        // The first holder creates the memory, and it starts zero-filled.
        EXPECT_TRUE(first.created());
        EXPECT_EQ(first.size(), 64u);
        EXPECT_EQ(first.data()[10], 0);
        std::memcpy(first.data(), "kept", 4);

        // A second holder of the same name joins the existing content instead of creating new
        // memory.
        SharedMemory second("Lifetime", 64);
        EXPECT_FALSE(second.created());
        EXPECT_EQ(std::memcmp(second.data(), "kept", 4), 0);
        // The backing file is readable and writable by its owner only.
        EXPECT_EQ(modeOf(RuntimeFolder::objectFile("shm", "Lifetime")), 0600u);

        try {
            // Asking for more than the existing 64 bytes throws SystemError carrying a nonzero
            // error code.
            SharedMemory bigger("Lifetime", 65);
            FAIL() << "a memory smaller than needed must be refused";
        } catch (const SystemError& e) {
            EXPECT_NE(e.errorCode(), 0);
        }
    }
    // Once both holders are out of scope, the backing file is empty or gone, so its size reads 0.
    EXPECT_EQ(QFileInfo(RuntimeFolder::objectFile("shm", "Lifetime")).size(), 0)
        << "the last holder leaves nothing of the content behind";
    // The next holder creates fresh memory with its own size and zeroed content.
    SharedMemory again("Lifetime", 32);
    EXPECT_TRUE(again.created());
    EXPECT_EQ(again.size(), 32u) << "the old size goes with the old content";
    EXPECT_EQ(again.data()[0], 0);
}

TEST(SharedMemory, AnOpenNeverFailsWhileAnotherHolderCloses)
{
    // Processes that open and close one memory at the same time, as programs starting while
    // others end: every open must succeed, whoever is closing meanwhile.
    constexpr int kProcesses = 4;
    constexpr int kRounds = 10000;
    pid_t children[kProcesses];
    for (pid_t& child : children) {
        // Each child opens and closes the memory 10000 times, counting the opens that throw.
        child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int failures = 0;
            for (int round = 0; round < kRounds; ++round) {
                try {
                    SharedMemory memory("Racing", 256);
                    memory.data()[round % 256] = 1;
                } catch (const SystemError&) {
                    ++failures;
                }
            }
            ::_exit(failures > 0 ? 1 : 0);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        // An exit status of 0 means the child saw no failed open.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "an open failed";
    }
}

TEST(NamedMutex, ExcludesOtherHoldersUntilReleased)
{
    NamedMutex a("Guard");
    NamedMutex b("Guard");
    // A wait of 0 tries once. b then cannot take the mutex while a holds it.
    ASSERT_TRUE(a.lock(0));
    EXPECT_FALSE(b.lock(30));
    {
        NamedMutexLocker failed(b, 0);
        EXPECT_FALSE(failed.locked());
    }
    a.unlock();
    {
        // With a released, the locker takes the mutex and a cannot get it.
        NamedMutexLocker held(b, 100);
        EXPECT_TRUE(held.locked());
        EXPECT_FALSE(a.lock(0));
    }
    // The locker's destructor released the mutex, so a can lock it again.
    EXPECT_TRUE(a.lock(0));
}
