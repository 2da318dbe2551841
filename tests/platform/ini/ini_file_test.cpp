/*
 * Tests IniFile, which reads and edits a setup file on disk, IniChanges, which gathers writes and
 * deletes and applies them as one replacement, and IniText, which looks up names in text already
 * held in memory. The tests check lookup rules (names trimmed and matched without case, the first
 * section and the first key of a name counting, comments and NUL bytes), typed reads and writes,
 * edits that keep every other byte, line break and encoding, input that is refused, and failed
 * writes that leave the file whole. Others check that a file is read again only when its stamp
 * changes and that two processes writing at once lose no keys. File-system faults and counts come
 * from FileSystemOverride installing a FaultyFileSystem for the override's scope.
 */
#include "platform/ini/ini_file.h"
#include "support/faulty_file_system.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace {

// The text as UTF-16 code units in the given byte order, with the byte-order mark.
QByteArray utf16(const QString& text, bool bigEndian = false)
{
    // The mark is picked by byte order, and each code unit is split into its high and low byte and
    // written in that order: 'A' (0x0041) gives 41 00 little-endian and 00 41 big-endian.
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low);
        bytes.append(bigEndian ? low : high);
    }
    return bytes;
}

// All the bytes of a string literal, NUL bytes included.
template <std::size_t N> QByteArray literal(const char (&text)[N])
{
    // N counts the NUL the compiler adds at the end; N - 1 drops only that one and keeps any NUL
    // inside the text, which a plain const char* constructor would stop at.
    return QByteArray(text, N - 1);
}

// Dates the file an hour back, as a setup file that was written before the program started.
void ageFile(const QString& name)
{
    // Both the access and the modification time are set an hour back; the ASSERT can only end this
    // helper, not the calling test.
    const utimbuf times{ std::time(nullptr) - 3600, std::time(nullptr) - 3600 };
    ASSERT_EQ(::utime(QFile::encodeName(name).constData(), &times), 0);
}

// Counts the files opened for reading and the files renamed into place.
class CountingFileSystem final : public FaultyFileSystem {
public:
    // No fault is set on this file system, so each call is counted and then carried out as usual.
    std::unique_ptr<ReadableFile> openForReading(const QString& path) override
    {
        ++reads;
        return FaultyFileSystem::openForReading(path);
    }
    void rename(const QString& from, const QString& to) override
    {
        ++replacements;
        FaultyFileSystem::rename(from, to);
    }
    int reads = 0;
    int replacements = 0;
};

class IniFileTest : public ::testing::Test {
protected:
    // folder is declared before name and ini, so it exists by the time they are built from its
    // path; SetUp only checks that it was made.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    void store(const QByteArray& content) { ASSERT_TRUE(writeFileBytes(name, content)); }
    QByteArray stored() const { return readFileBytes(name, "<missing>"); }

    QTemporaryDir folder;
    QString name = folder.filePath("VyxSys.ini");
    IniFile ini{ name };
};

TEST_F(IniFileTest, ReadsAsTheProfileFunctionsDo)
{
    // The file mixes the cases looked up below: a key before any section, blanks around names and
    // values, a key repeated in other case, a comment, an empty value, a line without '=', a
    // header with blanks and words after it, a second section of the same name, LF and CR-only
    // breaks, and a last line with no break.
    store("; setup of the suite\r\n"
          "Orphan=before any section\r\n"
          "[SCHEDULE]\r\n"
          "  StartDayOfWeek =  3  \r\n"
          "weeksinschedule=2\r\n"
          "WeeksInSchedule=9\r\n"
          ";Commented=1\r\n"
          "Empty=\r\n"
          "NoEquals\r\n"
          "[ Billing ] trailing words\r\n"
          "MaxRegHrs=40.00\r\n"
          "[schedule]\r\n"
          "Late=from the second section\r\n"
          "[Eamil]\n"
          "Server=a=b\r"
          "Last=no final break");
    const struct {
        const char* section;
        const char* key;
        std::optional<QString> value;
    } cases[] = {
        { "SCHEDULE", "StartDayOfWeek", "3" },
        { " schedule ", " STARTDAYOFWEEK ", "3" },
        { "Schedule", "WeeksInSchedule", "2" }, // first key wins
        { "Schedule", "Late", std::nullopt }, // first section wins
        { "Schedule", "Empty", "" },
        { "Schedule", "Missing", std::nullopt },
        { "Schedule", "Commented", std::nullopt },
        { "Schedule", ";Commented", std::nullopt },
        { "Schedule", "NoEquals", std::nullopt },
        { "Schedule", "Orphan", std::nullopt },
        { "Billing", "MaxRegHrs", "40.00" },
        { "Eamil", "Server", "a=b" },
        { "Eamil", "Last", "no final break" },
        { "Nowhere", "Server", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.value(c.section, c.key), c.value);
    }
    // An empty value is present, so the fallback is used only when the key is absent.
    EXPECT_EQ(ini.readString("Schedule", "Empty", "fallback"), "");
    EXPECT_EQ(ini.readString("Schedule", "Missing", "fallback"), "fallback");
}

TEST_F(IniFileTest, AValueIsCutAtANulAsTheProfileFunctionsReadIt)
{
    const QString nul(QChar(0));
    const struct {
        const char* name;
        QByteArray file;
        QString value;
    } cases[] = {
        { "in the middle", literal("[EmpPix]\r\nCompanyName1=Hall\0oran\r\nNext=1\r\n"), "Hall" },
        { "after spaces", literal("[EmpPix]\r\nCompanyName1= Hall \0 oran\r\nNext=1\r\n"), "Hall" },
        { "first", literal("[EmpPix]\r\nCompanyName1=\0Halloran\r\nNext=1\r\n"), "" },
        { "in a UTF-16 file",
            utf16(QStringLiteral("[EmpPix]\r\nCompanyName1=Hall") + nul
                + QStringLiteral("oran\r\nNext=1\r\n")),
            "Hall" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Checks that the table kept its NUL byte, so each case really tests one.
        ASSERT_TRUE(c.file.contains('\0'));
        store(c.file);
        EXPECT_EQ(ini.value("EmpPix", "CompanyName1"), c.value);
        EXPECT_EQ(ini.value("EmpPix", "Next"), "1");
        // What was read can be written back, and the file's other lines stay.
        ini.writeString("EmpPix", "CompanyName1", ini.readString("EmpPix", "CompanyName1", {}));
        EXPECT_EQ(ini.value("EmpPix", "CompanyName1"), c.value);
        EXPECT_EQ(ini.value("EmpPix", "Next"), "1");
    }
}

TEST_F(IniFileTest, AMissingFileReadsAsEmpty)
{
    EXPECT_EQ(ini.value("Setup", "RecStrFileName"), std::nullopt);
    // Even a folder that does not exist reads as empty, giving the default.
    EXPECT_EQ(IniFile(folder.filePath("no/such/folder/x.ini")).readInteger("a", "b", 7), 7);
}

TEST_F(IniFileTest, IntegersAndFlags)
{
    // $10 reads as hexadecimal 16; yes, 1.5 and the empty value are not integers and give the
    // default 99; " -7 " is trimmed. Only 0 reads as false, and since the default here is true,
    // the other keys do not tell a non-zero value from a fallback.
    store("[EmpPix]\r\nA=2\r\nB=yes\r\nC= -7 \r\nD=0\r\nE=\r\nF=$10\r\nG=1.5\r\n");
    const struct {
        const char* key;
        int integer;
        bool flag;
    } cases[] = { { "A", 2, true }, { "B", 99, true }, { "C", -7, true }, { "D", 0, false },
        { "E", 99, true }, { "F", 16, true }, { "G", 99, true }, { "Missing", 99, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ini.readInteger("EmpPix", c.key, 99), c.integer);
        EXPECT_EQ(ini.readBool("EmpPix", c.key, true), c.flag);
    }
    ini.writeInteger("EmpPix", "Colour", -2147483640);
    ini.writeBool("EmpPix", "Y2K", true);
    ini.writeBool("EmpPix", "D", false);
    EXPECT_EQ(ini.value("EmpPix", "Colour"), "-2147483640");
    EXPECT_EQ(ini.value("EmpPix", "Y2K"), "1");
    // writeBool writes 1 or 0, and writing D again replaces its line rather than adding one.
    EXPECT_EQ(ini.value("EmpPix", "D"), "0");
}

TEST_F(IniFileTest, AWriteChangesOnlyItsLine)
{
    const struct {
        const char* what;
        QByteArray before;
        const char* section;
        const char* key;
        const char* value;
        QByteArray after;
    } cases[] = {
        { "replaces a value, keeping the key as written", "; top\r\n[A]\r\n Key = old \r\nz=1\r\n",
            "a", "KEY", " new ", "; top\r\n[A]\r\n Key = new \r\nz=1\r\n" },
        { "adds a key after the last line of its section",
            "[A]\r\nx=1\r\n; note\r\n\r\n[B]\r\ny=2\r\n", "A", "New", "v",
            "[A]\r\nx=1\r\n; note\r\nNew=v\r\n\r\n[B]\r\ny=2\r\n" },
        { "adds a key to an empty section", "[A]\r\n[B]\r\n", "A", "k", "v",
            "[A]\r\nk=v\r\n[B]\r\n" },
        { "adds a section at the end", "[A]\r\nx=1\r\n", "B", "k", "v",
            "[A]\r\nx=1\r\n[B]\r\nk=v\r\n" },
        { "keeps LF line breaks", "[A]\nx=1\n", "A", "k", "", "[A]\nx=1\nk=\n" },
        { "ends a last line that had no break", "[A]\r\nx=1", "A", "k", "v",
            "[A]\r\nx=1\r\nk=v\r\n" },
        { "keeps a missing final break when changing the last line", "[A]\r\nx=1", "A", "x", "2",
            "[A]\r\nx=2" },
        { "creates a missing file", "", "Setup", "RecStrFileName", "French.txt",
            "[Setup]\r\nRecStrFileName=French.txt\r\n" },
        { "does not take a commented line for the key", "[A]\r\n;k=old\r\n", "A", "k", "new",
            "[A]\r\n;k=old\r\nk=new\r\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is removed before each case, so a case with no starting bytes tests creating
        // the file.
        QFile::remove(name);
        if (!c.before.isEmpty())
            store(c.before);
        // In the cases above, an added key goes after the last non-blank line of its section,
        // comments included, and takes the file's line break; the mixed-break case below shows it
        // follows the first line's break, LF, not the CR of the line before it.
        ini.writeString(c.section, c.key, c.value);
        EXPECT_EQ(stored(), c.after);
    }
}

// A file that is not valid UTF-8 counts as Windows-1252; a pure ASCII file is written in 8-bit
// code if the new text fits (the euro sign as 0x80), and in UTF-8 otherwise.
TEST_F(IniFileTest, KeepsTheEncodingItWasReadIn)
{
    const struct {
        const char* what;
        QByteArray before;
        QString value;
        QByteArray after;
    } cases[] = {
        { "Windows-1252", "[A]\r\nName=Caf\xE9\r\n", QString::fromUtf8("Cr\u00e8me"),
            "[A]\r\nName=Caf\xE9\r\nNew=Cr\xE8me\r\n" },
        { "UTF-8", "[A]\r\nName=Caf\xC3\xA9\r\n", QString::fromUtf8("Cr\u00e8me"),
            "[A]\r\nName=Caf\xC3\xA9\r\nNew=Cr\xC3\xA8me\r\n" },
        { "UTF-8 with a mark", "\xEF\xBB\xBF[A]\r\n", QString::fromUtf8("\u20ac"),
            "\xEF\xBB\xBF[A]\r\nNew=\xE2\x82\xAC\r\n" },
        { "plain ASCII stays 8-bit", "[A]\r\n", QString::fromUtf8("\u20ac"),
            "[A]\r\nNew=\x80\r\n" },
        { "plain ASCII takes UTF-8 rather than lose text", "[A]\r\n", QString::fromUtf8("\u4e2d"),
            "[A]\r\nNew=\xE4\xB8\xAD\r\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store(c.before);
        ini.writeString("A", "New", c.value);
        EXPECT_EQ(stored(), c.after);
        // Whatever bytes were written, the value reads back as the same text.
        EXPECT_EQ(ini.value("A", "New"), c.value);
    }
}

TEST_F(IniFileTest, KeepsTheBytesOfEveryLineItDoesNotChange)
{
    const struct {
        const char* what;
        QByteArray before;
        const char* key;
        const char* value;
        QByteArray after;
    } cases[] = {
        { "a UTF-8 mark with a Windows-1252 byte in a comment",
            "\xEF\xBB\xBF; caf\xE9 menu\r\n[A]\r\nx=1\r\n", "x", "2",
            "\xEF\xBB\xBF; caf\xE9 menu\r\n[A]\r\nx=2\r\n" },
        { "the same, with a new key", "\xEF\xBB\xBF; caf\xE9\r\n[A]\r\nx=1\r\n", "new",
            "\xE2\x82\xAC", "\xEF\xBB\xBF; caf\xE9\r\n[A]\r\nx=1\r\nnew=\xE2\x82\xAC\r\n" },
        { "a bad byte in the key's own line before the value",
            "\xEF\xBB\xBF[A]\r\nx =1 \r\n y\xFF=\xFF\r\n", "x", "2",
            "\xEF\xBB\xBF[A]\r\nx =2\r\n y\xFF=\xFF\r\n" },
        { "UTF-16LE with an odd last byte", utf16("[A]\r\nx=1\r\n") + "\x41", "x", "2",
            utf16("[A]\r\nx=2\r\n") + "\x41" },
        { "UTF-16LE with an odd last byte and a new key", utf16("[A]\r\nx=1") + "\x41", "k", "v",
            utf16("[A]\r\nx=1\r\nk=v\r\n") + "\x41" },
        { "UTF-16BE", utf16("[A]\nx=1\n;\u00e9\n", true), "x", "22",
            utf16("[A]\nx=22\n;\u00e9\n", true) },
        { "CR-only lines", "[A]\rx=1\ry=2\r", "x", "9", "[A]\rx=9\ry=2\r" },
        { "CR-only lines, a new key", "[A]\rx=1\ry=2\r\r[B]\r", "z", "3",
            "[A]\rx=1\ry=2\rz=3\r\r[B]\r" },
        { "no final line break", "[A]\r\nx=1\r\ny=2", "x", "5", "[A]\r\nx=5\r\ny=2" },
        { "mixed line breaks", "[A]\nx=1\r\ny=2\r", "k", "v", "[A]\nx=1\r\ny=2\rk=v\n" },
        { "Windows-1252 with bytes the code page leaves undefined", "[A]\r\n;\x81\x8D\r\nx=1\r\n",
            "x", "2", "[A]\r\n;\x81\x8D\r\nx=2\r\n" },
    };
    // Only the changed or added line is re-encoded; in the bad-byte case the key's own text before
    // '=' keeps its bytes while the whole value, its trailing blank included, is replaced.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store(c.before);
        ini.writeString("A", c.key, QString::fromUtf8(c.value));
        EXPECT_EQ(stored(), c.after);
        // Looking the section up as "a" checks the edited file still reads through the usual
        // matching.
        EXPECT_EQ(ini.value("a", c.key), QString::fromUtf8(c.value));
    }
}

TEST_F(IniFileTest, DeletesTheLineOfAKey)
{
    const struct {
        const char* what;
        QByteArray before;
        const char* section;
        const char* key;
        bool deleted;
        QByteArray after;
    } cases[] = {
        { "a key between others", "[A]\r\nx=1\r\n Y = 2 \r\nz=3\r\n", "a", "y", true,
            "[A]\r\nx=1\r\nz=3\r\n" },
        { "the last line without a break", "[A]\r\nx=1\r\ny=2", "A", "y", true, "[A]\r\nx=1\r\n" },
        { "the first key of its name only", "[A]\r\nx=1\r\nx=2\r\n", "A", "x", true,
            "[A]\r\nx=2\r\n" },
        { "in the first section of its name only", "[A]\r\n[B]\r\n[A]\r\nx=1\r\n", "A", "x", false,
            "[A]\r\n[B]\r\n[A]\r\nx=1\r\n" },
        { "not a commented key", "[A]\r\n;x=1\r\n", "A", "x", false, "[A]\r\n;x=1\r\n" },
        { "a missing section", "[A]\r\nx=1\r\n", "B", "x", false, "[A]\r\nx=1\r\n" },
        { "keeping other bytes", "\xEF\xBB\xBF;\xE9\r\n[A]\r\nx=1\r\n", "A", "x", true,
            "\xEF\xBB\xBF;\xE9\r\n[A]\r\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store(c.before);
        // deleteKey reports whether it removed a line; the line goes with its break, and only the
        // first key of that name in the first section of that name is looked at.
        EXPECT_EQ(ini.deleteKey(c.section, c.key), c.deleted);
        EXPECT_EQ(stored(), c.after);
    }
    QFile::remove(name);
    EXPECT_FALSE(ini.deleteKey("A", "x"));
    // Deleting from a missing file returns false and writes nothing.
    EXPECT_FALSE(QFile::exists(name)); // nothing to delete creates no file
}

TEST_F(IniFileTest, ChangesMadeTogetherGiveTheFileOfChangesMadeOneByOne)
{
    struct Change {
        QString section, key;
        std::optional<QString> value; // nothing: delete
    };
    const QString euro = QString::fromUtf8("\u20ac");
    const QString han = QString::fromUtf8("\u4e2d");
    const QString eAcute = QString::fromUtf8("\u00e9");
    const struct {
        const char* what;
        QByteArray before;
        QList<Change> changes;
    } cases[] = {
        { "a layout saved into a new file", QByteArray(),
            { { "EmpPix", "LogoImgLeft", "132" }, { "EmpPix", "LogoImgTop", "38" },
                { "EmpPix", "CompanyName1", " Acme " }, { "EmpPix", "CompanyName3", {} },
                { "EmpPix", "IsY2K", "1" }, { "EmpPix", "CoFontColor", "-2147483640" } } },
        { "a save over an older layout",
            "[Other]\r\nk=v\r\n[EmpPix]\r\nCompanyName1=a\r\nCompanyName2=b\r\n"
            "CompanyName3=c\r\nIsY2K=0",
            { { "EmpPix", "CompanyName1", "x" }, { "EmpPix", "CompanyName2", {} },
                { "EmpPix", "CompanyName3", {} }, { "EmpPix", "CompanyName2", "y" },
                { " empPIX ", " isy2k ", "1" } } },
        { "an ASCII file takes Windows-1252, then cannot take more", "[A]\r\n",
            { { "A", "a", euro }, { "A", "b", han } } },
        { "an ASCII file becomes UTF-8 at once", "[A]\r\n",
            { { "A", "b", han }, { "A", "a", euro } } },
        { "a UTF-8 file that loses its last non-ASCII line", "[A]\r\nx=caf\xC3\xA9\r\n",
            { { "A", "x", {} }, { "A", "y", euro } } },
        { "a Windows-1252 file that becomes valid UTF-8", "[A]\r\nx=\xC3\xA9\r\ny=\xE9\r\n",
            { { "A", "y", {} }, { "A", "z", eAcute } } },
        { "a section name Windows-1252 holds, then text it does not", QByteArray(),
            { { eAcute, "k", "v" }, { eAcute, "h", han } } },
        { "deleting what a write just added", "[A]\r\nx=1",
            { { "A", "n", "1" }, { "A", "n", {} }, { "A", "x", {} } } },
    };
    // The same starting bytes go to a second file, which gets each change at once through a
    // separate IniFile, to give the expected result.
    const QString oneByOne = folder.filePath("OneByOne.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(name);
        QFile::remove(oneByOne);
        if (!c.before.isEmpty()) {
            store(c.before);
            ASSERT_TRUE(writeFileBytes(oneByOne, c.before));
        }
        // The batch only gathers the changes here; the shared file is touched when apply runs.
        IniChanges together;
        IniFile single(oneByOne);
        for (const Change& change : c.changes) {
            if (change.value) {
                together.writeString(change.section, change.key, *change.value);
                single.writeString(change.section, change.key, *change.value);
            } else {
                together.deleteKey(change.section, change.key);
                single.deleteKey(change.section, change.key);
            }
        }
        CountingFileSystem counting;
        {
            const FileSystemOverride use(counting);
            ini.apply(together);
        }
        // However many changes the batch holds, it replaces the file once.
        EXPECT_EQ(counting.replacements, 1);
        // Several cases hinge on order, such as the encoding a file takes after each write or
        // deleting a key just added, so the batch must follow its changes in order to end with the
        // same bytes.
        EXPECT_EQ(stored(), readFileBytes(oneByOne, "<missing>"));
    }
    // The typed writes of a batch write what the single ones write.
    QFile::remove(name);
    // The typed calls return the batch, so they can be chained into one apply.
    ini.apply(IniChanges().writeInteger("T", "i", -7).writeBool("T", "b", false));
    EXPECT_EQ(stored(), "[T]\r\ni=-7\r\nb=0\r\n");
}

TEST_F(IniFileTest, ChangesMadeTogetherRefuseBeforeWriting)
{
    store("[A]\r\nx=1\r\n");
    // One bad value in a batch makes apply throw before anything is written, so the good change
    // before it is lost too.
    EXPECT_THROW(ini.apply(IniChanges().writeString("A", "x", "2").writeString("A", "y", "a\nb")),
        EIniFileError);
    EXPECT_EQ(stored(), "[A]\r\nx=1\r\n");
    CountingFileSystem counting;
    const FileSystemOverride use(counting);
    ini.apply(IniChanges().deleteKey("A", "missing").deleteKey("B", "x"));
    ini.apply(IniChanges());
    // Deletes that match nothing and an empty batch do not replace the file.
    EXPECT_EQ(counting.replacements, 0);
    EXPECT_EQ(stored(), "[A]\r\nx=1\r\n");
}

TEST_F(IniFileTest, ReadsAFileOncePerChange)
{
    store("[A]\r\nx=1\r\ny=2\r\n");
    // The file is dated an hour back, so it counts as settled and its stamp can be trusted for
    // caching.
    ageFile(name);
    CountingFileSystem counting;
    const FileSystemOverride use(counting);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(ini.value("A", "x"), "1");
    // Fifty lookups of an unchanged, settled file read it once.
    EXPECT_EQ(counting.reads, 1);

    const auto replaceAged = [&](const QByteArray& content) {
        // Another program replaces the file; it is dated back so that only its stamp tells.
        const QString other = folder.filePath("other.ini");
        ASSERT_TRUE(writeFileBytes(other, content));
        ageFile(other);
        ASSERT_EQ(
            ::rename(QFile::encodeName(other).constData(), QFile::encodeName(name).constData()), 0);
    };
    // The new file has the old size and time, so only the stamp that a replaced file changes can
    // show the difference.
    replaceAged("[A]\r\nx=3\r\ny=2\r\n"); // same size, same time, another file
    EXPECT_EQ(ini.value("A", "x"), "3");
    EXPECT_EQ(ini.value("A", "y"), "2");
    EXPECT_EQ(counting.reads, 2);

    ini.writeString("A", "x", "44");
    const int readsAfterWrite = counting.reads;
    // A file changed a moment ago may change again within its stamp's resolution: it is read
    // at every call until it has settled.
    EXPECT_EQ(ini.value("A", "x"), "44");
    EXPECT_EQ(ini.value("A", "x"), "44");
    // A file written just now is read again at each of the two lookups.
    EXPECT_EQ(counting.reads, readsAfterWrite + 2);

    QFile::remove(name);
    // Once the file is gone, the cached contents are not used.
    EXPECT_EQ(ini.value("A", "x"), std::nullopt);
}

// Text read by its caller is looked up by the lines rather than through the file's index: every
// name of every file below reads the same both ways, the first section and key of a name, other
// case, blanks, comments, NUL bytes and the encodings included.
TEST_F(IniFileTest, TextReadByItsCallerReadsAsTheFile)
{
    const QByteArray files[] = {
        "; setup\r\nOrphan=1\r\n[SCHEDULE]\r\n  StartDayOfWeek =  3  \r\nweeksinschedule=2\r\n"
        "WeeksInSchedule=9\r\n;Commented=1\r\nEmpty=\r\nNoEquals\r\n[ Billing ] words\r\n"
        "MaxRegHrs=40.00\r\n[schedule]\r\nLate=second\r\nStartDayOfWeek=8\r\n[Eamil]\n"
        "Server=a=b\rLast=no final break",
        literal("[Schedules]\r\nLockKey=12\0 34\r\nLockValue= -2147483648 \r\n"),
        "[schedules]\nlockkey=12345\nlockvalue=4250990x\n[Schedules]\nLockKey=1\n",
        "\xEF\xBB\xBF[Caf\xC3\xA9]\r\nK\xC3\xA9y=\xE2\x82\xAC 5\r\n",
        "[Caf\xE9]\r\nK\xE9y=\x80 5\r\n",
        utf16("[Schedules]\r\nLockKey=7\r\nLockValue=8\r\n"),
        utf16("[Schedules]\r\nLockKey=7\r\n[ schedules ]\r\nLockValue=8\r\n", true),
        "[A]\r\nx=1\r\n[B]\r\n[A]\r\ny=2\r\n; x=3\r\n",
        "",
        "no section at all\r\nx=1\r\n",
    };
    for (const QByteArray& file : files) {
        SCOPED_TRACE(file.toStdString());
        store(file);
        // IniText is built from the very bytes stored on disk, so both sides see the same text.
        const IniText text(file);
        // The sections the file reports, plus one that does not exist, are all asked for.
        QStringList sections = ini.sections() << "Missing";
        for (const QString& section : std::as_const(sections)) {
            QStringList keys{ "Missing", "x", "y", ";Commented", "NoEquals", "Orphan" };
            for (const QString& line : QString::fromUtf8(file).split(QRegularExpression("[\r\n]")))
                keys << line.section(QLatin1Char('='), 0, 0);
            for (const QString& name :
                { section, section.toLower(), " " + section.toUpper() + " " }) {
                for (const QString& key : std::as_const(keys)) {
                    EXPECT_EQ(text.value(name, key), ini.value(name, key))
                        << (name + "/" + key).toStdString();
                    EXPECT_EQ(text.readInteger(name, key, -5), ini.readInteger(name, key, -5));
                }
            }
        }
    }
    // The key is matched with its blanks trimmed and without case.
    EXPECT_EQ(IniText("[Schedules]\r\nLockKey=12345\r\n").readInteger("schedules", " lockKEY ", 0),
        12345);
}

TEST_F(IniFileTest, RefusesWhatWouldBreakTheLines)
{
    store("[A]\r\nx=1\r\n");
    const struct {
        QString section, key, value;
    } cases[] = {
        { "A", "x", "1\r\nAdmin=1" },
        { "A", "x", "1\nAdmin=1" },
        { "A", "x", "1\rAdmin=1" },
        { "A", "x", QString::fromUtf8("1\0rest", 6) },
        { "A]\r\n[B", "x", "1" },
        { "A]", "x", "1" },
        { "A=", "x", "1" },
        { "A", "x=y", "1" },
        { "A", "x\ny", "1" },
        { "A", "[B]", "1" },
        { "A", ";x", "1" },
        { "A", "x]", "1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.section + "|" + c.key + "|" + c.value).toStdString());
        EXPECT_THROW(ini.writeString(c.section, c.key, c.value), EIniFileError);
        // A refused write leaves the file's bytes as they were.
        EXPECT_EQ(stored(), "[A]\r\nx=1\r\n");
    }
}

TEST_F(IniFileTest, AFailedWriteLeavesTheFileAsItWas)
{
    using Op = FaultyFileSystem::Operation;
    // A file that cannot be read must not be replaced by one holding only the new key.
    for (const Op failing : { Op::OpenForReading, Op::Read, Op::Append, Op::Rename }) {
        SCOPED_TRACE(int(failing));
        store("[A]\r\nx=1\r\n");
        FaultyFileSystem faulty;
        faulty.failOn(failing);
        const FileSystemOverride use(faulty);
        EXPECT_THROW(ini.writeString("A", "y", "2"), EStreamError);
        EXPECT_EQ(stored(), "[A]\r\nx=1\r\n");
        // The folder still holds only the one file, hidden ones included, so no partly written
        // copy was left beside it.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
}

TEST_F(IniFileTest, TwoProcessesWritingAtOnceKeepEachOthersKeys)
{
    constexpr int kKeysEach = 60;
    store("[Shared]\r\nKeep=me\r\n");
    int go[2];
    // Both processes block on this pipe until the parent writes, so neither starts ahead of the
    // other.
    ASSERT_EQ(::pipe(go), 0);
    const auto writeKeys = [&](const char* prefix) {
        char start;
        // Both processes wait for one signal, so that their writes overlap.
        if (::read(go[0], &start, 1) != 1)
            return false;
        // Each process uses its own IniFile on the shared path, so nothing cached is shared
        // between them.
        try {
            IniFile mine(name);
            for (int i = 0; i < kKeysEach; ++i)
                mine.writeString("Shared", QStringLiteral("%1%2").arg(prefix).arg(i), "v");
        } catch (const Exception&) {
            return false;
        }
        return true;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(writeKeys("Child") ? 0 : 1);
    // Two bytes release both waiting readers, one each.
    ASSERT_EQ(::write(go[1], "gg", 2), 2);
    const bool parentDone = writeKeys("Parent");
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(go[0]);
    ::close(go[1]);
    ASSERT_TRUE(parentDone);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The starting key and all 120 written keys must be there, showing neither process wrote over
    // the other's changes.
    EXPECT_EQ(ini.value("Shared", "Keep"), "me");
    for (int i = 0; i < kKeysEach; ++i) {
        EXPECT_EQ(ini.value("Shared", QStringLiteral("Child%1").arg(i)), "v") << i;
        EXPECT_EQ(ini.value("Shared", QStringLiteral("Parent%1").arg(i)), "v") << i;
    }
}

} // namespace
