/*
 * Tests the file routines: building paths, ini reads and writes with trimmed section and key
 * names, copying a file so the target is replaced only by a complete copy, and drawing unused
 * temporary names. FileRoutinesTest gives each test its own TempFolder, and store and stored write
 * and read whole files in it. A FaultyFileSystem, put in place by a FileSystemOverride for that
 * override's scope, makes one chosen file operation fail, so each failure path of the copy can be
 * checked against the target's old contents.
 */
#include "foundation/routines/file_routines.h"
#include "support/database_output_names.h"
#include "support/faulty_file_system.h"
#include "support/temp_folder.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class FileRoutinesTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return folder.path(name); }
    void store(const QString& name, const QByteArray& content)
    {
        // ASSERT inside this helper returns only from store, not from the test.
        ASSERT_TRUE(writeFileBytes(path(name), content));
    }
    QByteArray stored(const QString& name) const { return readFileBytes(path(name), "<missing>"); }

    TempFolder folder;
};

// The folder and the extension are trimmed, and exactly one slash and one dot are added. An empty
// folder gives "/x." because AddBackslash("") is "/" and DottedExt("") is ".". A relative folder
// stays relative.
TEST(FileNames, FoldersAndExtensions)
{
    const struct {
        const char* folder;
        const char* name;
        const char* extension;
        const char* fileName;
    } cases[] = {
        { "/work", "ABCD1234", "Srt", "/work/ABCD1234.Srt" },
        { "/work/", "ABCD1234", ".Srt", "/work/ABCD1234.Srt" },
        { " /work ", "ABCD1234", " Srt ", "/work/ABCD1234.Srt" },
        { "", "x", "", "/x." },
        { "data", "VyxSys", "ini", "data/VyxSys.ini" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        EXPECT_EQ(MakeFileName(c.folder, c.name, c.extension), c.fileName);
    }
    EXPECT_EQ(AddBackslash(" /data "), "/data/");
    EXPECT_EQ(AddBackslash("/data/"), "/data/");
    EXPECT_EQ(AddBackslash(""), "/");
    EXPECT_EQ(DottedExt(""), ".");
    EXPECT_EQ(DottedExt(".bmp"), ".bmp");
}

TEST_F(FileRoutinesTest, IniRoutinesTrimNamesAndReadFlagsAsWholeNumbers)
{
    const QString ini = path("VyxSys.ini");
    // A flag is true only when its value trims to "1". "2", "yes" and a missing key all read as
    // false.
    store("VyxSys.ini", "[Branches]\r\nEnabled=1\r\nTwo=2\r\nYes=yes\r\nPadded= 1 \r\n");
    EXPECT_TRUE(IniReadFlag(ini, " branches ", " ENABLED "));
    EXPECT_TRUE(IniReadFlag(ini, "Branches", "Padded"));
    for (const char* key : { "Two", "Yes", "Missing" })
        EXPECT_FALSE(IniReadFlag(ini, "Branches", key)) << key;

    // Writes keep the existing keys in place, add new keys at the end of their section and new
    // sections at the end of the file, with CRLF line ends. Values are written as given, padding
    // included, but read back trimmed.
    IniWriteString(ini, " Labels ", " Title ", "  padded value ");
    IniWriteFlag(ini, "Branches", "Enabled", false);
    IniWriteFlag(ini, "Branches", "LoginEnabled", true);
    EXPECT_EQ(stored("VyxSys.ini"),
        "[Branches]\r\nEnabled=0\r\nTwo=2\r\nYes=yes\r\nPadded= 1 \r\nLoginEnabled=1\r\n"
        "[Labels]\r\nTitle=  padded value \r\n");
    EXPECT_EQ(IniReadString(ini, "labels", "title"), "padded value");
    EXPECT_EQ(IniReadString(path("missing.ini"), "a", "b"), "");
    // A value that holds a line break is refused with a throw, and none of it reaches the file, so
    // no Admin key appears.
    EXPECT_THROW(IniWriteString(ini, "Labels", "Title", "one\r\nAdmin=1"), Exception);
    EXPECT_EQ(IniReadString(ini, "Labels", "Admin"), "");
}

TEST_F(FileRoutinesTest, CopyReplacesTheTargetOnlyWhenComplete)
{
    // 300 KiB with one different byte at 12345, so a copy that drops or shifts bytes fails the
    // comparison.
    QByteArray big(300 * 1024, 'x');
    big[12345] = 'y';
    store("source.bmp", big);
    store("target.bmp", "old");
    CopyFileStreams(path("source.bmp"), path("target.bmp"));
    EXPECT_EQ(stored("target.bmp"), big);
    CopyFileStreams(path("source.bmp"), path("new.bmp"));
    EXPECT_EQ(stored("new.bmp"), big);

    using Op = FaultyFileSystem::Operation;
    // Whichever of the four operations fails, the copy throws EStreamError, the target keeps
    // "old", and no extra file is left in the folder.
    for (const Op failing : { Op::Read, Op::Append, Op::Sync, Op::Rename }) {
        SCOPED_TRACE(int(failing));
        store("target.bmp", "old");
        FaultyFileSystem faulty;
        faulty.failOn(failing);
        // The override lasts until the end of this iteration, so later copies use the real file
        // system.
        const FileSystemOverride use(faulty);
        EXPECT_THROW(CopyFileStreams(path("source.bmp"), path("target.bmp")), EStreamError);
        EXPECT_EQ(stored("target.bmp"), "old");
        EXPECT_EQ(folder.files(), QStringList({ "new.bmp", "source.bmp", "target.bmp" }));
    }
}

TEST_F(FileRoutinesTest, CopyRefusesAMissingSourceAndCopyingOntoItself)
{
    store("target.bmp", "old");
    EXPECT_THROW(CopyFileStreams(path("missing.bmp"), path("target.bmp")), EStreamError);
    EXPECT_EQ(stored("target.bmp"), "old");
    // The "/./" path names the same file another way, and it is refused just like the plain path.
    for (const QString& same : { path("target.bmp"), folder.path() + "/./target.bmp" }) {
        EXPECT_THROW(CopyFileStreams(path("target.bmp"), same), EStreamError);
        EXPECT_EQ(stored("target.bmp"), "old");
    }
    EXPECT_THROW(CopyFileStreams(path("target.bmp"), path("no/such/folder/x.bmp")), EStreamError);
    // A missing source, a copy onto itself and a missing target folder all throw and leave no new
    // file.
    EXPECT_EQ(folder.files(), QStringList{ "target.bmp" });
}

// The logo's copy is never written under a name of the database this process has open.
TEST_F(FileRoutinesTest, CopyRefusesANameOfTheOpenDatabase)
{
    store("logo.bmp", "logo");
    const DatabaseBesideOutputs database;
    // The lambda is called with each target name the helper tries. The helper checks that each one
    // is refused.
    database.expectRefusedByName(
        [&](const QString& target) { CopyFileStreams(path("logo.bmp"), target); },
        QStringLiteral("bmp"));
}

TEST_F(FileRoutinesTest, UniqueTempFileNames)
{
    // DirExists is true only for folders. For a missing folder, UniqueTempFileName returns "".
    EXPECT_TRUE(DirExists(folder.path()));
    EXPECT_FALSE(DirExists(path("none")));
    store("plain.txt", "");
    EXPECT_FALSE(DirExists(path("plain.txt")));
    EXPECT_EQ(UniqueTempFileName(path("none"), "Srt"), "");

    const QRegularExpression shape(
        "^" + QRegularExpression::escape(folder.path()) + "/[A-Z0-9]{8}\\.Srt$");
    QSet<QString> drawn;
    // No drawn name exists as a file, so nothing stops a name from being drawn twice. More than 45
    // distinct names in 50 draws still allows a few repeats.
    for (int i = 0; i < 50; ++i) {
        const QString name = UniqueTempFileName(folder.path(), "Srt");
        EXPECT_TRUE(shape.match(name).hasMatch()) << name.toStdString();
        EXPECT_FALSE(QFile::exists(name));
        drawn.insert(name);
    }
    EXPECT_GT(drawn.size(), 45);
}

} // namespace
