// Schedule folder names, the schedule list, lock values and the registry value routines.
#include "foundation/routines/file_routines.h"
#include "foundation/routines/string_routines.h"
#include "schedule_fixture.h"
#include "support/faulty_file_system.h"

#include <limits>

namespace {

using SchDirsTest = ScheduleFixture;

TEST(SchDirNames, ParsesOnlyNamesOfRealDays)
{
    const double unchanged = 123.0;
    const struct {
        const char* name;
        double date; // unchanged: not a schedule folder
        const char* caption;
    } cases[] = {
        { "20240105.SCH", dayOf(2024, 1, 5), "Fri, January 5, 2024" },
        { " 20240105.sch ", dayOf(2024, 1, 5), "Fri, January 5, 2024" },
        { "2024015.SCH", unchanged, "" }, // seven characters before ".SCH"
        { "20241305.SCH", unchanged, "" }, // month 13
        { "2024AB05.SCH", unchanged, "" }, // letters for the month
        { "20240231.SCH", unchanged, "" }, // 31 February
        { "20240105.DAT", unchanged, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double date = unchanged;
        QString caption = "old";
        ParseSchDirName(c.name, date, caption);
        EXPECT_EQ(date, c.date);
        EXPECT_EQ(caption, c.caption);
    }
    EXPECT_EQ(MakeSchDirName(dayOf(2024, 3, 5)), "20240305.SCH");
    EXPECT_EQ(FormatLongDate(dayOf(2024, 3, 5)), "Tue, March 5, 2024");
}

TEST_F(SchDirsTest, ListsScheduleFoldersNewestFirst)
{
    addSchedule(QDate(2024, 1, 8));
    addSchedule(QDate(2024, 1, 1), Lock::Locked);
    addSchedule(QDate(2024, 1, 15), Lock::Unlocked, "20240115.sch");
    ASSERT_TRUE(QDir(dataPath()).mkdir("notes.sch"));
    ASSERT_TRUE(QDir(dataPath()).mkdir("20240231.SCH"));
    ASSERT_TRUE(QDir(dataPath()).mkdir("20240122.old"));

    ScheduleList list;
    list.push_back({ "stale", std::make_unique<tSchDirRec>() });
    LoadSchDirList(list);

    ASSERT_EQ(list.size(), 3u);
    const struct {
        const char* caption;
        const char* dirName;
        double date;
        bool locked;
    } expected[] = {
        { "Mon, January 15, 2024", "20240115.SCH", dayOf(2024, 1, 15), false },
        { "Mon, January 8, 2024", "20240108.SCH", dayOf(2024, 1, 8), false },
        { "Mon, January 1, 2024", "20240101.SCH", dayOf(2024, 1, 1), true },
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].caption, expected[i].caption);
        ASSERT_NE(list[i].object, nullptr);
        EXPECT_EQ(list[i].object->DirName, expected[i].dirName);
        EXPECT_EQ(list[i].object->Dt, expected[i].date);
        EXPECT_EQ(list[i].object->Locked, expected[i].locked);
    }
    EXPECT_TRUE(prompts->shownTexts().isEmpty());
    // The files of a folder named in lower case are where the folder is.
    EXPECT_EQ(SchCurrFileName("20240115.SCH"), dataPath() + "20240115.sch/SchCurr.Dat");
    EXPECT_EQ(InvGenLogFileName("20240108.SCH"), dataPath() + "20240108.SCH/InvGen.Log");
}

TEST_F(SchDirsTest, APlainFileNamedLikeAScheduleIsListedLocked)
{
    ASSERT_TRUE(writeFileBytes(dataPath() + "20240110.SCH", "not a folder"));
    ScheduleList list;
    LoadSchDirList(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0].object->Locked);
    EXPECT_EQ(prompts->shownTexts(),
        QStringList{ "Actual Schedule directory " + dataPath() + "20240110.SCHdoes not exists" });
    EXPECT_FALSE(SchDirExists(dataPath() + "20240110.SCH"));
}

TEST_F(SchDirsTest, ListDirectoriesUpperCasesFilesAndFoldersAlike)
{
    ASSERT_TRUE(writeFileBytes(dataPath() + "b.sch", ""));
    ASSERT_TRUE(QDir(dataPath()).mkdir("a.Sch"));
    ASSERT_TRUE(QDir(dataPath()).mkdir("c.txt"));
    QStringList names{ "old" };
    ListDirectories(dataPath() + "*.sch", names);
    EXPECT_EQ(names, (QStringList{ "A.SCH", "B.SCH" }));
}

TEST_F(SchDirsTest, LockValuesUnlockExactlyTheirDay)
{
    const double march5 = dayOf(2024, 3, 5);
    ASSERT_EQ(march5, 45356.0);
    const struct {
        const char* name;
        const char* control; // nullptr: no Control.ini
        bool locked;
    } cases[] = {
        { "the key's digits plus the day", "[Schedules]\nLockKey=12345\nLockValue=4250990\n",
            false },
        { "one more", "[Schedules]\nLockKey=12345\nLockValue=4250991\n", true },
        { "another key", "[Schedules]\nLockKey=12346\nLockValue=4250990\n", true },
        { "section and keys in other case", "[schedules]\nlockkey=12345\nlockvalue=4250990\n",
            false },
        { "no keys: 0 and 0", "[Schedules]\n", true },
        { "a value that is no number", "[Schedules]\nLockKey=12345\nLockValue=4250990x\n", true },
        { "far below zero", "[Schedules]\nLockKey=12345\nLockValue=-2147483648\n", true },
        { "no Control.ini", nullptr, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dataPath() + "20240305.SCH").removeRecursively();
        ASSERT_TRUE(QDir(dataPath()).mkdir("20240305.SCH"));
        if (c.control) {
            ASSERT_TRUE(writeFileBytes(dataPath() + "20240305.SCH/Control.ini", c.control));
        }
        EXPECT_EQ(IsSchLocked(march5), c.locked);
    }
    EXPECT_TRUE(prompts->shownTexts().isEmpty());
    // Missing keys read as 0.
    ASSERT_TRUE(writeFileBytes(dataPath() + "20240305.SCH/Control.ini", "[Schedules]\n"));
    for (const char* key : { "LockKey", "LockValue" })
        EXPECT_EQ(IniReadInteger(dataPath() + "20240305.SCH/Control.ini", "Schedules", key), 0);

    // The lowest LockValue is read as it is, and the lock test does not wrap on it.
    ASSERT_TRUE(writeFileBytes(dataPath() + "20240305.SCH/Control.ini",
        "[Schedules]\nLockKey=12345\nLockValue=-2147483648\n"));
    EXPECT_EQ(IniReadInteger(dataPath() + "20240305.SCH/Control.ini", "Schedules", "LockValue"),
        std::numeric_limits<int>::min());
    EXPECT_TRUE(IsSchLocked(march5));

    // Control.ini and the folder as Windows may have named them.
    QDir(dataPath() + "20240305.SCH").removeRecursively();
    ASSERT_TRUE(QDir(dataPath()).mkdir("20240305.sch"));
    ASSERT_TRUE(writeFileBytes(dataPath() + "20240305.sch/CONTROL.INI",
        "[Schedules]\nLockKey=12345\nLockValue=4250990\n"));
    EXPECT_FALSE(IsSchLocked(march5));
    EXPECT_TRUE(SchDirExists(dataPath() + "20240305.SCH"));
}

TEST(LockValues, DecodeWithTheClassicSequence)
{
    const struct {
        int seed;
        int digits;
    } draws[] = { { 12345, 4205634 }, { 0, 1082263 }, { 1, 1822631 }, { -1, 9251804 } };
    for (const auto& d : draws) {
        SCOPED_TRACE(d.seed);
        ClassicRandom generator(d.seed);
        EXPECT_EQ(RandomDigits(generator, 7), d.digits);
        EXPECT_EQ(DecodeLockValue(d.digits + 45356, d.seed, 7), 45356);
    }
    // Computed in 64 bits: far outside any day number, without wrapping.
    EXPECT_EQ(DecodeLockValue(-2147483647 - 1, 12345, 7), -2147483648LL - 4205634);
    ClassicRandom generator(0);
    EXPECT_EQ(RandomDigits(generator, 1), 1);
    EXPECT_THROW(RandomDigits(generator, 11), EConvertError);
}

// The lock test draws from a generator of its own: the temporary names go on as before.
TEST_F(SchDirsTest, ALockTestLeavesTheTemporaryNamesAlone)
{
    addSchedule(QDate(2024, 3, 5));
    SeedRandomAlphaStr(777);
    const QString first = GetRandomAlphaStr(8);
    const QString second = GetRandomAlphaStr(8);
    SeedRandomAlphaStr(777);
    EXPECT_EQ(GetRandomAlphaStr(8), first);
    EXPECT_FALSE(IsSchLocked(dayOf(2024, 3, 5)));
    EXPECT_EQ(GetRandomAlphaStr(8), second);
}

TEST_F(SchDirsTest, RegistryValuesRoundTrip)
{
    const QString key = "Software\\Zarc\\VyxV7\\Test";
    QString value = "unchanged";
    EXPECT_FALSE(RegReadString(key, "Name", value));
    EXPECT_EQ(value, "unchanged");
    EXPECT_FALSE(QFile::exists(folder.path("Registry.ini")));

    EXPECT_TRUE(RegWriteString(key, "Name", "20240105.SCH"));
    EXPECT_TRUE(RegReadString(key, "Name", value));
    EXPECT_EQ(value, "20240105.SCH");

    value = "unchanged";
    EXPECT_FALSE(RegReadString(key, "Other", value));
    EXPECT_FALSE(RegReadString(key + "\\Below", "Name", value));
    EXPECT_EQ(value, "unchanged");
    EXPECT_FALSE(RegWriteString("", "Name", "x"));
}

TEST_F(SchDirsTest, AnUnwritableRegistryGivesFalse)
{
    ASSERT_TRUE(RegWriteString("Software\\Zarc", "Name", "old"));
    const QByteArray before = readFileBytes(folder.path("Registry.ini"));
    FaultyFileSystem faulty;
    FileSystemOverride override(faulty);
    faulty.markReadOnly(folder.path("Registry.ini"));
    EXPECT_FALSE(RegWriteString("Software\\Zarc", "Name", "new"));
    EXPECT_FALSE(RegWriteString("Software\\Zarc\\New", "Name", "new"));
    EXPECT_EQ(readFileBytes(folder.path("Registry.ini")), before);
    QString value;
    EXPECT_TRUE(RegReadString("Software\\Zarc", "Name", value));
    EXPECT_EQ(value, "old");
}

// The lists are walked with a 16-bit index: 32,768 entries at most.
TEST(SchList, HoldsAtMost32768Entries)
{
    ScheduleList list(32768);
    for (ScheduleListEntry& entry : list)
        entry.object = std::make_unique<tSchDirRec>();
    FreeListObjects(list);
    EXPECT_EQ(list.size(), 32768u);
    EXPECT_EQ(list.back().object, nullptr);

    list.emplace_back();
    list.back().object = std::make_unique<tSchDirRec>();
    EXPECT_THROW(ClearObjectList(list), ERangeError);
    EXPECT_NE(list.back().object, nullptr); // nothing freed half-way
    list.pop_back();
    ClearObjectList(list);
    EXPECT_TRUE(list.empty());
}

} // namespace
