/*
 * Exercises TzRecFile, a store of fixed-length records of UTF-16 code units, through real files in
 * a temporary folder. It checks how records are cut, padded and laid out as bytes, which state
 * each call needs, the exact text of each error, and how temporary files are named, protected and
 * removed. FaultyFiles is installed with FileSystemOverride so the record file's opens and
 * transfers go through it. While its flags are set, it reports names as taken or shortens each
 * read or write by one byte. framed builds the expected error text, so each case gives only its
 * inner message and file name.
 */
#include "report_engine/sorting/rec_file.h"
#include "support/error_message.h"
#include "support/faulty_file_system.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Builds the text a TzRecFileError carries: a fixed prefix and a carriage return, then the inner
// message, then the file name on its own line only when one is given. For example, framed("X",
// "a.dat") ends with "X\r Filename : a.dat".
QString framed(const QString& inner, const QString& fileName = {})
{
    QString text = QStringLiteral("(TzRecFile) Error : \r") + inner;
    if (!fileName.isEmpty())
        text += QStringLiteral("\r Filename : ") + fileName;
    return text;
}

// The real files, with faults injected on request: names reported taken, short transfers.
class FaultyFiles final : public FaultyFileSystem {
public:
    int takenNames = 0; // exclusive creation reports EEXIST this many times first
    // Every path passed to exclusive creation, refused or not, in call order; tests count and
    // compare these to see that each retry drew a new name.
    QStringList drawnNames;
    // While set, each write through a wrapped file asks the real file for one byte fewer than
    // requested, so the caller sees a short transfer.
    bool shortWrites = false;
    // The same for reads: each read asks the real file for one byte fewer than requested.
    bool shortReads = false;

    // Opens the real file and wraps it so the transfer flags apply; a failed open stays a failure,
    // with the real error left in error.
    std::unique_ptr<RandomAccessFile> openRandomAccess(
        const QString& path, RandomAccessMode mode, int& error) override
    {
        return wrap(FileSystem::standard().openRandomAccess(path, mode, error));
    }
    std::unique_ptr<RandomAccessFile> createNewRandomAccess(
        const QString& path, int mode, int& error) override
    {
        // Recorded before the fault check, so refused names are listed too.
        drawnNames << path;
        // Each refused call uses up one of takenNames: with 3, the first three calls fail with
        // EEXIST and the fourth creates the file.
        if (takenNames > 0) {
            --takenNames;
            error = EEXIST;
            return nullptr;
        }
        return wrap(FileSystem::standard().createNewRandomAccess(path, mode, error));
    }

private:
    // Forwards every call to the real file and reads the owner's flags on each transfer, so a test
    // can switch faults on and off while the file stays open.
    class File final : public RandomAccessFile {
    public:
        File(std::unique_ptr<RandomAccessFile> real, FaultyFiles& owner)
            : real_(std::move(real))
            , owner_(owner)
        {
        }
        FileIoResult readAt(qint64 offset, char* buffer, qint64 size) override
        {
            return real_->readAt(offset, buffer, owner_.shortReads ? size - 1 : size);
        }
        FileIoResult writeAt(qint64 offset, const char* data, qint64 size) override
        {
            return real_->writeAt(offset, data, owner_.shortWrites ? size - 1 : size);
        }
        FileIoResult size() override { return real_->size(); }
        int truncate(qint64 size) override { return real_->truncate(size); }
        int close() override { return real_->close(); }

    private:
        std::unique_ptr<RandomAccessFile> real_;
        FaultyFiles& owner_;
    };

    // Null stays null, so a failed open still reaches the caller as a failure.
    std::unique_ptr<RandomAccessFile> wrap(std::unique_ptr<RandomAccessFile> real)
    {
        return real ? std::make_unique<File>(std::move(real), *this) : nullptr;
    }
};

// Each test gets a fresh QTemporaryDir, which is removed with the fixture; workFiles lists the
// plain files in it and is used to check that no stray file remains.
class RecFileTest : public testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    QStringList workFiles() const { return QDir(dir.path()).entryList(QDir::Files); }
    QTemporaryDir dir;
};

} // namespace

// With a record length of 4 characters, each record takes 8 bytes. "AB" is padded with two U+0000,
// "ABCDEF" is cut to "ABCD", and raw code units are stored unchanged, so three records make 24
// bytes.
TEST_F(RecFileTest, RecordsAreRawUtf16LittleEndianCutOrPaddedToTheLength)
{
    const QString name = path("keys.dat");
    EXPECT_TRUE(writeFileBytes(name, {}));
    TzRecFile file;
    ASSERT_TRUE(file.OpenReadWrite(name, 4));
    EXPECT_EQ(file.AddRec(QStringLiteral("AB")), 0);
    EXPECT_EQ(file.AddRec(QStringLiteral("ABCDEF")), 1);
    // A packed number brings U+0000 and lone surrogates; they must come back unchanged.
    const QString raw = QStringView(u"\xD800\0\xFFFE\xDC01", 4).toString();
    EXPECT_EQ(file.AddRec(raw), 2);
    EXPECT_EQ(file.RecCount(), 3);
    EXPECT_EQ(file.GetRec(0), QStringView(u"AB\0\0", 4).toString());
    EXPECT_EQ(file.GetRec(1), QStringLiteral("ABCD"));
    EXPECT_EQ(file.GetRec(2), raw);
    file.CloseRecFile();
    // Each code unit is written low byte first: U+D800 becomes 00 D8 and U+FFFE becomes FE FF. The
    // explicit length 24 keeps the embedded zero bytes in the expected array.
    EXPECT_EQ(readFileBytes(name, "<missing>"),
        QByteArray("A\0B\0\0\0\0\0"
                   "A\0B\0C\0D\0"
                   "\x00\xD8\x00\x00\xFE\xFF\x01\xDC",
            24));
    EXPECT_TRUE(QFileInfo::exists(name)) << "a file that is not temporary stays";
}

// Ten bytes with 2-character records (4 bytes each) hold two whole records; the 2 trailing bytes
// are not counted.
TEST_F(RecFileTest, CountsWholeRecordsAndClearsThem)
{
    const QString name = path("ten.dat");
    EXPECT_TRUE(writeFileBytes(name, QByteArray(10, 'x')));
    TzRecFile file;
    file.OpenReadWrite(name, 2);
    EXPECT_EQ(file.RecCount(), 2);
    file.ClearRecs();
    EXPECT_EQ(file.RecCount(), 0);
    // After clearing, record numbering starts again at 0.
    EXPECT_EQ(file.AddRec(QStringLiteral("z")), 0);
}

// CreateFile truncates an existing file to zero bytes but neither opens it nor keeps its name, so
// the object stays inactive until an explicit open.
TEST_F(RecFileTest, CreateFileEmptiesAndLeavesTheObjectInactive)
{
    const QString name = path("made.dat");
    EXPECT_TRUE(writeFileBytes(name, "old content"));
    TzRecFile file;
    EXPECT_TRUE(file.CreateFile(name, 3));
    EXPECT_EQ(file.RecFileState(), stInactive);
    EXPECT_TRUE(file.FileName().isEmpty());
    EXPECT_EQ(readFileBytes(name, "<missing>"), QByteArray());
    EXPECT_TRUE(file.OpenReadOnly(name, 3));
    // A read-only open also reports stEditing.
    EXPECT_EQ(file.RecFileState(), stEditing);
}

// Each case runs on a fresh TzRecFile and must throw TzRecFileError with exactly the given text.
TEST_F(RecFileTest, MisuseAndFailuresGiveTheirMessages)
{
    const QString existing = path("data.dat");
    EXPECT_TRUE(writeFileBytes(existing, QByteArray(8, 'a')));
    const QString missing = path("missing.dat");
    // The shared start of the message for calls that need an open file; the operation's name
    // follows it.
    const QString inactiveTexts
        = QStringLiteral("Must be in Edit or Browse Mode to Perform this operation :");

    struct Case {
        const char* what;
        std::function<void(TzRecFile&)> action;
        QString message;
    };
    const Case cases[] = {
        { "record past the end",
            [&](TzRecFile& f) {
                f.OpenReadOnly(existing, 2);
                // RecCount is 2 here (8 bytes, 4 per record), so index 2 is one past the last
                // record.
                f.GetRec(f.RecCount());
            },
            framed(QStringLiteral("Index out of bounds :2\rin procedure : GetRec"), existing) },
        { "negative record",
            [&](TzRecFile& f) {
                f.OpenReadOnly(existing, 2);
                f.GetRec(-1);
            },
            framed(QStringLiteral("Index out of bounds :-1\rin procedure : GetRec"), existing) },
        { "missing file", [&](TzRecFile& f) { f.OpenReadWrite(missing, 2); },
            framed(QStringLiteral("Attempt to open a File that does not exists"), missing) },
        { "opened twice",
            [&](TzRecFile& f) {
                f.OpenReadOnly(existing, 2);
                // The second open is refused because the first left the object active; the file
                // name still appears in the message.
                f.OpenReadOnly(existing, 2);
            },
            framed(QStringLiteral("Must be in Inactive to Perform this operation :Opening File"),
                existing) },
        { "adding to a read-only file",
            [&](TzRecFile& f) {
                f.OpenReadOnly(existing, 2);
                f.AddRec(QStringLiteral("x"));
            },
            framed(QStringLiteral("I/O Error : %1 Writing Record").arg(EBADF), existing) },
        { "reading a closed file", [&](TzRecFile& f) { f.GetRec(0); },
            framed(inactiveTexts + QStringLiteral("Reading Record")) },
        { "counting a closed file", [&](TzRecFile& f) { f.RecCount(); },
            framed(inactiveTexts + QStringLiteral("Getting Record Count")) },
        { "adding to a closed file", [&](TzRecFile& f) { f.AddRec(QStringLiteral("x")); },
            framed(
                QStringLiteral("Must be in Edit Mode to Perform this operation :Adding Record")) },
        { "record length zero", [&](TzRecFile& f) { f.OpenReadOnly(existing, 0); },
            framed(QStringLiteral("Record length must be at least 1 : 0"), existing) },
        { "temporary record length negative",
            [&](TzRecFile& f) { f.OpenTempFile(dir.path(), QStringLiteral("Srt"), -3); },
            framed(QStringLiteral("Record length must be at least 1 : -3")) },
        { "temporary folder missing",
            [&](TzRecFile& f) { f.OpenTempFile(path("nowhere"), QStringLiteral("Srt"), 2); },
            framed(
                QStringLiteral("Temp file Directory does not Exist : ") + path("nowhere") + u'/') },
    };
    for (const Case& c : cases) {
        TzRecFile file;
        EXPECT_EQ(messageOf<TzRecFileError>([&] { c.action(file); }), c.message) << c.what;
    }
    // Failed opens, temporary ones included, must leave only the file the test wrote.
    EXPECT_EQ(workFiles(), QStringList{ QStringLiteral("data.dat") }) << "no stray file is left";
}

// A failed open keeps the requested name but returns to inactive, so the same object can open the
// file once it exists.
TEST_F(RecFileTest, AFailedOpenCanBeRetried)
{
    const QString name = path("late.dat");
    TzRecFile file;
    EXPECT_NE(messageOf<TzRecFileError>([&] { file.OpenReadOnly(name, 2); }),
        QStringLiteral("<no error>"));
    EXPECT_EQ(file.RecFileState(), stInactive);
    EXPECT_EQ(file.FileName(), name);
    EXPECT_TRUE(writeFileBytes(name, {}));
    EXPECT_TRUE(file.OpenReadOnly(name, 2));
}

TEST_F(RecFileTest, TemporaryFilesAreCreatedPrivatelyAndDeletedOnClose)
{
    TzRecFile file;
    // The two trailing spaces on the folder are dropped; the check below requires the file to lie
    // directly in the test folder.
    ASSERT_TRUE(file.OpenTempFile(dir.path() + QStringLiteral("  "), QStringLiteral("Srt"), 3));
    const QString first = file.FileName();
    // A temporary name is eight uppercase letters or digits, a dot, then the extension.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z0-9]{8}\\.Srt$"))
                    .match(QFileInfo(first).fileName())
                    .hasMatch())
        << first.toStdString();
    EXPECT_EQ(QFileInfo(first).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    // Masking with 0x7777 keeps Qt's read, write and execute bits for owner, user, group and
    // other. Only read and write for owner and user may remain.
    EXPECT_EQ(QFile::permissions(first) & 0x7777,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
            | QFileDevice::WriteUser);
    file.AddRec(QStringLiteral("abc"));
    EXPECT_EQ(file.GetRec(0), QStringLiteral("abc"));
    file.CloseRecFile();
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_EQ(file.RecFileState(), stInactive);
    file.CloseRecFile(); // closing again is harmless

    // After a close, the same object can open a new temporary file, and it must get a different
    // name.
    ASSERT_TRUE(file.OpenTempFile(dir.path(), QStringLiteral(".Srt"), 3));
    EXPECT_NE(file.FileName(), first);
    const QString second = file.FileName();
    {
        // Leaving this scope destroys other without a close, and its file must still be removed.
        TzRecFile other;
        other.OpenTempFile(dir.path(), QStringLiteral("Srt"), 1);
    }
    EXPECT_EQ(workFiles(), QStringList{ QFileInfo(second).fileName() }) << "the destructor deletes";
}

// Three EEXIST replies lead to a fourth attempt that succeeds. Each attempt uses a fresh name, so
// an existing file is never reused or truncated.
TEST_F(RecFileTest, ATakenNameIsDrawnAgainNotTruncated)
{
    FaultyFiles files;
    files.takenNames = 3;
    FileSystemOverride use(files);
    TzRecFile file;
    ASSERT_TRUE(file.OpenTempFile(dir.path(), QStringLiteral("Srt"), 2));
    ASSERT_EQ(files.drawnNames.size(), 4);
    EXPECT_EQ(file.FileName(), files.drawnNames.last());
    // All four drawn names differ.
    EXPECT_EQ(QSet<QString>(files.drawnNames.begin(), files.drawnNames.end()).size(), 4);
}

// Reads and writes that move fewer bytes than a record holds get their own messages, separate from
// system I/O errors.
TEST_F(RecFileTest, ShortTransfersAreReported)
{
    FaultyFiles files;
    FileSystemOverride use(files);
    const QString name = path("short.dat");
    EXPECT_TRUE(writeFileBytes(name, {}));
    TzRecFile file;
    file.OpenReadWrite(name, 2);
    files.shortWrites = true;
    EXPECT_EQ(messageOf<TzRecFileError>([&] { file.AddRec(QStringLiteral("ab")); }),
        framed(QStringLiteral("Record was not transferred during Writing operation"), name));
    files.shortWrites = false;
    // With writes whole again, the file is cleared and refilled, so the read fault is tested
    // against a complete record.
    file.ClearRecs();
    file.AddRec(QStringLiteral("ab"));
    files.shortReads = true;
    EXPECT_EQ(messageOf<TzRecFileError>([&] { file.GetRec(0); }),
        framed(QStringLiteral("Record was not transferred duing Reading operation"), name));
}

// For a temporary file, AddRec still returns indices while writes fall short. The failure comes
// out later, from the GetRec that needs the data, with the writing message.
TEST_F(RecFileTest, ATemporaryFileReportsAFailedAppendWhenItsBlockIsWritten)
{
    FaultyFiles files;
    FileSystemOverride use(files);
    TzRecFile file;
    file.OpenTempFile(dir.path(), QStringLiteral("Srt"), 2);
    const QString name = file.FileName();
    files.shortWrites = true;
    EXPECT_EQ(file.AddRec(QStringLiteral("ab")), 0);
    EXPECT_EQ(file.AddRec(QStringLiteral("cd")), 1);
    EXPECT_EQ(messageOf<TzRecFileError>([&] { file.GetRec(0); }),
        framed(QStringLiteral("Record was not transferred during Writing operation"), name));
    EXPECT_EQ(file.RecCount(), 1) << "only the record that reached the file counts";
    files.shortWrites = false;
    EXPECT_EQ(file.GetRec(0), QStringLiteral("ab"));
    // The lost record's slot is used again: the next add gets index 1 and reads back intact.
    EXPECT_EQ(file.AddRec(QStringLiteral("ef")), 1);
    EXPECT_EQ(file.GetRec(1), QStringLiteral("ef"));
}

// failOnCall makes a WriteAt call fail. The expected message carries ENOSPC, the count stays
// unchanged, and the next record lands in the refused one's slot.
TEST_F(RecFileTest, ABlockTheDiskRefusesIsReportedWithTheSystemsNumberAndAddsNoRecord)
{
    const QString name = path("full.dat");
    EXPECT_TRUE(writeFileBytes(name, {}));
    FaultyFileSystem disk;
    FileSystemOverride use(disk);
    TzRecFile file;
    ASSERT_TRUE(file.OpenReadWrite(name, 2));
    EXPECT_EQ(file.AddRec(QStringLiteral("ab")), 0);
    disk.failOnCall(FaultyFileSystem::Operation::WriteAt, 1);
    EXPECT_EQ(messageOf<TzRecFileError>([&] { file.AddRec(QStringLiteral("cd")); }),
        framed(QStringLiteral("I/O Error : %1 Writing Record").arg(ENOSPC), name));
    EXPECT_EQ(file.RecCount(), 1);
    EXPECT_EQ(file.AddRec(QStringLiteral("ef")), 1)
        << "the next write goes where the refused one would have";
    EXPECT_EQ(file.GetRec(1), QStringLiteral("ef"));
}
