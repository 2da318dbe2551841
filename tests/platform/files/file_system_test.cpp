/*
 * Tests the FileSystem layer: the standard file system's whole-file replace, exclusive create,
 * reads, folder creation, queries and locks, and the path helpers folderOf, withoutTrailingSlashes
 * and findFileIgnoringCase. FaultyFileSystem fails a chosen operation on every call, on one path
 * or on the nth call. The tests use it to show that a failed replace keeps the old file, and that
 * each fault hits only the call it names. Each test works in its own TempFolder and reads results
 * back through the standard file system, so what a faulty one did is checked from outside it.
 */
#include "platform/files/file_system.h"
#include "platform/files/file_system_wrapper.h"
#include "support/faulty_file_system.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class FileSystemTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return folder.path(name); }
    void write(const QString& name, const QByteArray& content)
    {
        ASSERT_TRUE(writeFileBytes(path(name), content));
    }
    // The mode bits of the file, masked with 0777 so the file-type bits from stat drop out.
    int permissions(const QString& name) const
    {
        struct stat info;
        EXPECT_EQ(::stat(QFile::encodeName(path(name)).constData(), &info), 0);
        return int(info.st_mode & 0777);
    }

    TempFolder folder;
    FileSystem& files = FileSystem::standard();
};

TEST_F(FileSystemTest, ReplaceCreatesOrReplacesWholeContentKeepingPermissionsAndNoLeftovers)
{
    files.replaceAtomically(path("a.ini"), QByteArray("first"));
    EXPECT_EQ(files.readAll(path("a.ini")), "first");

    ::chmod(QFile::encodeName(path("a.ini")).constData(), 0640);
    // The replace must keep the 0640 mode set just before, and must leave no file but a.ini.
    files.replaceAtomically(path("a.ini"), QByteArray("second, longer"));
    EXPECT_EQ(files.readAll(path("a.ini")), "second, longer");
    EXPECT_EQ(permissions("a.ini"), 0640);
    EXPECT_EQ(folder.files(), QStringList{ "a.ini" });
}

TEST_F(FileSystemTest, FailedReplaceLeavesTheOldFileAndNoTemporaryFile)
{
    using Op = FaultyFileSystem::Operation;
    // Each step of a replace fails in turn. After each failure the old content and a lone data.ini
    // must remain, and the message must quote the user's path rather than the temporary file's.
    for (const Op failing : { Op::CreateNew, Op::Append, Op::Sync, Op::Close, Op::Rename }) {
        SCOPED_TRACE(int(failing));
        write("data.ini", "old content");
        FaultyFileSystem faulty;
        faulty.failOn(failing);
        try {
            faulty.replaceAtomically(path("data.ini"), QByteArray("new"));
            ADD_FAILURE() << "no failure";
        } catch (const EStreamError& e) {
            // The message names the file the user knows, not the hidden temporary one.
            EXPECT_TRUE(e.message().contains(QLatin1Char('"') + path("data.ini") + '"'))
                << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QStringLiteral(".tmp")));
        }
        EXPECT_EQ(files.readAll(path("data.ini")), "old content");
        EXPECT_EQ(folder.files(), QStringList{ "data.ini" });
    }
    try {
        // A missing parent folder fails at creation, with the system's ENOENT text read in the
        // local 8-bit encoding.
        files.replaceAtomically(path("missing/VyxSys.ini"), QByteArray("new"));
        ADD_FAILURE() << "no failure";
    } catch (const EStreamError& e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("Cannot create file \"%1\". %2")
                .arg(path("missing/VyxSys.ini"), QString::fromLocal8Bit(std::strerror(ENOENT))));
    }
}

// The faults of the test file system hit exactly the call they name: one file's rename, the
// second write of a run, one block written to a record file.
TEST_F(FileSystemTest, AFaultOnOnePathOrOnTheNthCallFailsThatCallAlone)
{
    using Op = FaultyFileSystem::Operation;
    write("a.ini", "old a");
    write("b.ini", "old b");
    FaultyFileSystem onB;
    // The rename fault is bound to b.ini, so a.ini's replace still succeeds.
    onB.failOn(Op::Rename, path("b.ini"));
    onB.replaceAtomically(path("a.ini"), QByteArray("new a"));
    EXPECT_THROW(onB.replaceAtomically(path("b.ini"), QByteArray("new b")), EStreamError);
    EXPECT_EQ(files.readAll(path("a.ini")), "new a");
    EXPECT_EQ(files.readAll(path("b.ini")), "old b");

    FaultyFileSystem second;
    // Only the second Append fails. The second replace throws, so each replace here appends once,
    // and the first and third replaces succeed, leaving a.ini as "third".
    second.failOnCall(Op::Append, 2);
    second.replaceAtomically(path("a.ini"), QByteArray("first"));
    EXPECT_THROW(second.replaceAtomically(path("a.ini"), QByteArray("second")), EStreamError);
    second.replaceAtomically(path("a.ini"), QByteArray("third"));
    EXPECT_EQ(files.readAll(path("a.ini")), "third");
    // The failed replace left no temporary file.
    EXPECT_EQ(folder.files(), (QStringList{ "a.ini", "b.ini" }));

    write("blocks.dat", "");
    FaultyFileSystem blocks;
    blocks.failOnCall(Op::WriteAt, 2);
    int error = 0;
    auto file = blocks.openRandomAccess(path("blocks.dat"), RandomAccessMode::ReadWrite, error);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->writeAt(0, "ab", 2).error, 0);
    // The second writeAt returns ENOSPC instead of throwing. The third writes at the same offset,
    // and "abef" shows that the failed block wrote nothing.
    EXPECT_EQ(file->writeAt(2, "cd", 2).error, ENOSPC);
    EXPECT_EQ(file->writeAt(2, "ef", 2).error, 0);
    file->close();
    EXPECT_EQ(files.readAll(path("blocks.dat")), "abef");

    FaultyFileSystem unopenable;
    unopenable.failOn(Op::OpenRandomAccess, path("blocks.dat"));
    // An open fault gives no file and sets error to EIO.
    EXPECT_EQ(unopenable.openRandomAccess(path("blocks.dat"), RandomAccessMode::ReadOnly, error),
        nullptr);
    EXPECT_EQ(error, EIO);
}

TEST_F(FileSystemTest, ReplaceRefusesAReadOnlyFile)
{
    write("locked.ini", "keep");
    FaultyFileSystem faulty;
    faulty.markReadOnly(path("locked.ini"));
    // markReadOnly makes the replace throw without touching the content.
    EXPECT_THROW(faulty.replaceAtomically(path("locked.ini"), QByteArray("lost")), EStreamError);
    EXPECT_EQ(files.readAll(path("locked.ini")), "keep");
}

TEST_F(FileSystemTest, CreateNewNeverOpensATakenNameAndCreateUniqueDrawsAgain)
{
    write("TAKEN.Srt", "someone else's");
    // An existing name is never opened: createNew gives nullptr and leaves the content as it was.
    EXPECT_EQ(files.createNew(path("TAKEN.Srt"), 0600), nullptr);
    EXPECT_EQ(files.readAll(path("TAKEN.Srt")), "someone else's");

    QStringList draws{ path("TAKEN.Srt"), path("TAKEN.Srt"), path("FREE.Srt") };
    QString created;
    // createUnique calls the generator until createNew succeeds: two taken draws, then FREE.Srt.
    // So draws runs empty, and created names the file that was made.
    auto file = files.createUnique([&] { return draws.takeFirst(); }, 0600, created);
    ASSERT_NE(file, nullptr);
    file->append("mine");
    file->close();
    EXPECT_EQ(created, path("FREE.Srt"));
    EXPECT_TRUE(draws.isEmpty());
    EXPECT_EQ(permissions("FREE.Srt"), 0600);
    EXPECT_EQ(files.readAll(path("TAKEN.Srt")), "someone else's");
}

TEST_F(FileSystemTest, FailuresRaiseStreamErrorsNamingTheFile)
{
    // A missing file makes readAll throw, with a message that names the file.
    try {
        files.readAll(path("missing.txt"));
        FAIL() << "reading a missing file succeeded";
    } catch (const EStreamError& e) {
        EXPECT_TRUE(e.message().contains(path("missing.txt"))) << e.what();
    }
    // Unlike a taken name, which gives nullptr, a missing folder throws. Renaming a missing file
    // also throws, while removing one is not an error.
    EXPECT_THROW(files.createNew(path("no/such/folder/x"), 0600), EStreamError);
    EXPECT_THROW(files.rename(path("missing.txt"), path("other.txt")), EStreamError);
    EXPECT_NO_THROW(files.remove(path("missing.txt")));
}

TEST_F(FileSystemTest, CreateFolderMakesOneLevelAndAcceptsAnExistingFolder)
{
    files.createFolder(path("Pictures"));
    EXPECT_TRUE(files.isDirectory(path("Pictures")));
    // An existing folder is accepted without error.
    EXPECT_NO_THROW(files.createFolder(path("Pictures")));
    // No parent, or a file in the way: the failure names the folder.
    EXPECT_THROW(files.createFolder(path("none/Employee")), EStreamError);
    write("taken", "x");
    try {
        files.createFolder(path("taken"));
        FAIL() << "a file was taken for a folder";
    } catch (const EStreamError& e) {
        EXPECT_TRUE(e.message().contains(path("taken"))) << e.what();
    }
}

TEST_F(FileSystemTest, QueriesTellFilesFoldersAndSameFiles)
{
    write("one.txt", "1");
    // A hard link is a second name for one file, which isSameFile must recognise.
    ASSERT_EQ(::link(QFile::encodeName(path("one.txt")).constData(),
                  QFile::encodeName(path("alias.txt")).constData()),
        0);
    write("two.txt", "1");
    EXPECT_TRUE(files.exists(path("one.txt")));
    EXPECT_FALSE(files.exists(path("none.txt")));
    EXPECT_TRUE(files.isDirectory(folder.path()));
    EXPECT_FALSE(files.isDirectory(path("one.txt")));
    EXPECT_TRUE(files.isSameFile(path("one.txt"), path("alias.txt")));
    EXPECT_TRUE(files.isSameFile(path("one.txt"), folder.path() + "/./one.txt"));
    // Equal content does not make two files the same file, and a missing path is not the same file
    // even as itself.
    EXPECT_FALSE(files.isSameFile(path("one.txt"), path("two.txt")));
    EXPECT_FALSE(files.isSameFile(path("none.txt"), path("none.txt")));
}

// The real file system reads a file with one open; what it gives is what the operations it
// stands for (exists, isDirectory, readAll) give, which is what any wrapped file system does.
TEST_F(FileSystemTest, ReadIfFileGivesWhatTheQueriesAndReadAllGive)
{
    // A large file whose end must come back whole, and an empty file that must give an empty array
    // rather than nullopt.
    write("one.txt", QByteArray(70000, 'x') + "end");
    write("empty.txt", "");
    ASSERT_TRUE(QDir(folder.path()).mkdir("Folder"));
    const struct {
        const char* name;
        std::optional<QByteArray> content;
    } cases[] = {
        { "one.txt", QByteArray(70000, 'x') + "end" },
        { "empty.txt", QByteArray() },
        { "none.txt", std::nullopt },
        { "Folder", std::nullopt },
        { "one.txt/below", std::nullopt }, // a file where a folder should be
        { "none/below", std::nullopt },
    };
    // A wrapper around the standard file system must give the same answers.
    FileSystemWrapper composed(files);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files.readIfFile(path(c.name)), c.content);
        EXPECT_EQ(composed.readIfFile(path(c.name)), c.content);
    }
    // A file that is there but cannot be read raises, naming it.
    FaultyFileSystem faulty;
    faulty.failOn(FaultyFileSystem::Operation::OpenForReading, path("one.txt"));
    // An existing file that cannot be opened throws, while a missing one still gives nullopt.
    EXPECT_THROW(faulty.readIfFile(path("one.txt")), EStreamError);
    EXPECT_EQ(faulty.readIfFile(path("none.txt")), std::nullopt);
}

TEST_F(FileSystemTest, ExclusiveLockKeepsOtherProcessesOutUntilReleased)
{
    // Another process asks without waiting; its exit code tells whether it got the lock.
    const auto otherProcessGetsLock = [&] {
        const pid_t child = ::fork();
        if (child == 0) {
            // The child opens the folder itself and asks flock without waiting; exit code 0 means
            // it got the lock.
            const int fd = ::open(QFile::encodeName(folder.path()).constData(), O_RDONLY);
            ::_exit(::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    {
        // The lock is held while held is in scope. The check after the block shows it is released
        // once held is gone.
        const auto held = files.lock(folder.path(), LockMode::Exclusive);
        EXPECT_FALSE(otherProcessGetsLock());
    }
    EXPECT_TRUE(otherProcessGetsLock());
    // Locking a missing path throws.
    EXPECT_THROW(files.lock(path("missing"), LockMode::Shared), EStreamError);
}

// Slashes after the last name are no part of it: "/data/VYX.db-wal/" is a file of "/data".
TEST(FolderOf, TakesThePartBeforeTheLastName)
{
    // Trailing slashes are dropped before the last name is found. A bare name gives "." and the
    // root stays "/".
    const struct {
        const char* path;
        const char* folder;
        const char* withoutSlashes;
    } cases[] = {
        { "/data/VyxSys.ini", "/data", "/data/VyxSys.ini" },
        { "/VyxSys.ini", "/", "/VyxSys.ini" },
        { "VyxSys.ini", ".", "VyxSys.ini" },
        { "/data/VYX.db-wal/", "/data", "/data/VYX.db-wal" },
        { "/data/VYX.db-journal///", "/data", "/data/VYX.db-journal" },
        { "data/", ".", "data" },
        { "/data/", "/", "/data" },
        { "/", "/", "/" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(folderOf(QString::fromLatin1(c.path)).toStdString(), c.folder);
        EXPECT_EQ(
            withoutTrailingSlashes(QString::fromLatin1(c.path)).toStdString(), c.withoutSlashes);
    }
}

TEST_F(FileSystemTest, FindsAFileIgnoringTheCaseOfAsciiLettersOnly)
{
    write("Logo.BMP", "a");
    write("photo.jpg", "b");
    // A name with non-ASCII letters, to show that those letters must match exactly.
    write("\u00C9t\u00E9.bmp", "c");
    const QString dir = folder.path() + "/";
    // When nothing matches, the asked name is returned as it is. "ÉTé.BMP" finds "Été.bmp" because
    // only ASCII letters differ in case there. "été.bmp" finds nothing, since É and é differ
    // outside ASCII.
    const struct {
        QString asked;
        QString found;
    } cases[] = {
        { "Logo.BMP", "Logo.BMP" },
        { "logo.bmp", "Logo.BMP" },
        { "PHOTO.JPG", "photo.jpg" },
        { "missing.bmp", "missing.bmp" },
        { QString::fromUtf8("\u00C9T\u00E9.BMP"), QString::fromUtf8("\u00C9t\u00E9.bmp") },
        { QString::fromUtf8("\u00E9t\u00E9.bmp"), QString::fromUtf8("\u00E9t\u00E9.bmp") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(findFileIgnoringCase(dir, c.asked), dir + c.found) << c.asked.toStdString();
}

} // namespace
