#include "platform/ini/ini_file.h"
#include "support/faulty_file_system.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    void store(const QByteArray& content) { ASSERT_TRUE(writeFileBytes(name, content)); }
    QByteArray stored() const { return readFileBytes(name, "<missing>"); }

    QTemporaryDir folder;
    QString name = folder.filePath("VyxSys.ini");
    IniFile ini{ name };
};

TEST_F(IniFileTest, ReadsAsTheProfileFunctionsDo)
{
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
    EXPECT_EQ(ini.readString("Schedule", "Empty", "fallback"), "");
    EXPECT_EQ(ini.readString("Schedule", "Missing", "fallback"), "fallback");
}

TEST_F(IniFileTest, AMissingFileReadsAsEmpty)
{
    EXPECT_EQ(ini.value("Setup", "RecStrFileName"), std::nullopt);
    EXPECT_EQ(IniFile(folder.filePath("no/such/folder/x.ini")).readInteger("a", "b", 7), 7);
}

TEST_F(IniFileTest, IntegersAndFlags)
{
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
        QFile::remove(name);
        if (!c.before.isEmpty())
            store(c.before);
        ini.writeString(c.section, c.key, c.value);
        EXPECT_EQ(stored(), c.after);
    }
}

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
        EXPECT_EQ(ini.value("A", "New"), c.value);
    }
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
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
}

TEST_F(IniFileTest, TwoProcessesWritingAtOnceKeepEachOthersKeys)
{
    constexpr int kKeysEach = 60;
    store("[Shared]\r\nKeep=me\r\n");
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    const auto writeKeys = [&](const char* prefix) {
        char start;
        // Both processes wait for one signal, so that their writes overlap.
        if (::read(go[0], &start, 1) != 1)
            return false;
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
    ASSERT_EQ(::write(go[1], "gg", 2), 2);
    const bool parentDone = writeKeys("Parent");
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(go[0]);
    ::close(go[1]);
    ASSERT_TRUE(parentDone);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_EQ(ini.value("Shared", "Keep"), "me");
    for (int i = 0; i < kKeysEach; ++i) {
        EXPECT_EQ(ini.value("Shared", QStringLiteral("Child%1").arg(i)), "v") << i;
        EXPECT_EQ(ini.value("Shared", QStringLiteral("Parent%1").arg(i)), "v") << i;
    }
}

} // namespace
