// Schedule folder names, the schedule list, lock values and the registry value routines.
#include "foundation/routines/file_routines.h"
#include "foundation/routines/string_routines.h"
#include "platform/files/file_system_wrapper.h"
#include "schedule_fixture.h"
#include "support/faulty_file_system.h"

#include <limits>

namespace {

using SchDirsTest = ScheduleFixture;

// ParseSchDirName writes the date and caption only for an eight-digit real day followed by ".SCH"
// in any case, with blanks around it allowed. Other names leave the date alone and give an empty
// caption.
TEST(SchDirNames, ParsesOnlyNamesOfRealDays)
{
    // 123.0 is a value no valid name produces, so an unchanged date shows that the name was
    // rejected.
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
        // The date and caption are primed each time, so the check sees what ParseSchDirName
        // writes. A rejected name turns "old" into "".
        double date = unchanged;
        QString caption = "old";
        ParseSchDirName(c.name, date, caption);
        EXPECT_EQ(date, c.date);
        EXPECT_EQ(caption, c.caption);
    }
    // MakeSchDirName writes yyyymmdd followed by ".SCH" in upper case, and FormatLongDate gives
    // the caption form used in the lists.
    EXPECT_EQ(MakeSchDirName(dayOf(2024, 3, 5)), "20240305.SCH");
    EXPECT_EQ(FormatLongDate(dayOf(2024, 3, 5)), "Tue, March 5, 2024");
}

TEST_F(SchDirsTest, ListsScheduleFoldersNewestFirst)
{
    // Three schedules a week apart are made: 1 January is locked, and 15 January is in a
    // lower-case folder.
    addSchedule(QDate(2024, 1, 8));
    addSchedule(QDate(2024, 1, 1), Lock::Locked);
    addSchedule(QDate(2024, 1, 15), Lock::Unlocked, "20240115.sch");
    // These folders are not schedules (no eight digits, 31 February, wrong extension), and none of
    // them is listed.
    ASSERT_TRUE(QDir(dataPath()).mkdir("notes.sch"));
    ASSERT_TRUE(QDir(dataPath()).mkdir("20240231.SCH"));
    ASSERT_TRUE(QDir(dataPath()).mkdir("20240122.old"));

    ScheduleList list;
    // A stale entry is put in before the load; the load leaves only the three schedules, so it
    // replaces what the list held.
    list.push_back({ "stale", std::make_unique<tSchDirRec>() });
    LoadSchDirList(list);

    // ASSERT so that expected[i] below stays in range.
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
        // DirName is upper case even for the folder created as "20240115.sch".
        EXPECT_EQ(list[i].object->DirName, expected[i].dirName);
        EXPECT_EQ(list[i].object->Dt, expected[i].date);
        EXPECT_EQ(list[i].object->Locked, expected[i].locked);
    }
    EXPECT_TRUE(prompts->shownTexts().isEmpty());
    // The files of a folder named in lower case are where the folder is.
    EXPECT_EQ(SchCurrFileName("20240115.SCH"), dataPath() + "20240115.sch/SchCurr.Dat");
    // For a folder whose name is already in upper case, the path is built with the name as given.
    EXPECT_EQ(InvGenLogFileName("20240108.SCH"), dataPath() + "20240108.SCH/InvGen.Log");
}

TEST_F(SchDirsTest, APlainFileNamedLikeAScheduleIsListedLocked)
{
    // A plain file, not a folder, carries a schedule-like name.
    ASSERT_TRUE(writeFileBytes(dataPath() + "20240110.SCH", "not a folder"));
    ScheduleList list;
    LoadSchDirList(list);
    ASSERT_EQ(list.size(), 1u);
    // It is still listed, but locked, and a prompt names its path.
    EXPECT_TRUE(list[0].object->Locked);
    EXPECT_EQ(prompts->shownTexts(),
        QStringList{ "Actual Schedule directory " + dataPath() + "20240110.SCHdoes not exists" });
    // SchDirExists is false for a plain file.
    EXPECT_FALSE(SchDirExists(dataPath() + "20240110.SCH"));
}

// Folders spelt alike but for case are one schedule, whose lock is the folder's that a path of
// that schedule leads to: the upper-case spelling, else the first in code-unit order.
TEST_F(SchDirsTest, FoldersSpeltAlikeButForCaseAreListedOnce)
{
    // Each case lists the case-variant folders of 5 January with their locks, the lock the merged
    // entry should get, and the folder spelling that its files resolve to.
    const struct {
        const char* what;
        QList<QPair<const char*, Lock>> folders;
        bool locked;
        const char* onDisk; // the folder the schedule's files are in
    } cases[] = {
        { "upper case wins",
            { { "20240105.sch", Lock::Unlocked }, { "20240105.SCH", Lock::Locked } }, true,
            "20240105.SCH" },
        { "upper case wins, listed first",
            { { "20240105.SCH", Lock::Unlocked }, { "20240105.sch", Lock::Locked } }, false,
            "20240105.SCH" },
        { "else the first in code-unit order",
            { { "20240105.sch", Lock::Locked }, { "20240105.Sch", Lock::Unlocked } }, false,
            "20240105.Sch" },
        { "blanks around the name",
            { { " 20240105.sch", Lock::Unlocked }, { "20240105.sCH", Lock::Locked } }, true,
            "20240105.sCH" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty data folder, so folders from earlier cases do not mix in.
        QDir(dataPath()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dataPath()));
        for (const auto& [name, lock] : c.folders)
            addSchedule(QDate(2024, 1, 5), lock, name);
        // A second schedule a week later checks that the merged entry keeps its place after the
        // newer one.
        addSchedule(QDate(2024, 1, 12), Lock::Unlocked, "20240112.sch");

        ScheduleList list;
        LoadSchDirList(list);
        // The list has two entries, not three: the spellings of 5 January merge into one.
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].object->DirName, "20240112.SCH");
        EXPECT_EQ(list[1].object->DirName, "20240105.SCH");
        EXPECT_EQ(list[1].caption, "Fri, January 5, 2024");
        EXPECT_EQ(list[1].object->Locked, c.locked);
        // IsSchLocked agrees with the listed lock, so both read the Control.ini of the same
        // folder.
        EXPECT_EQ(list[1].object->Locked, IsSchLocked(dayOf(2024, 1, 5)));
        // The upper-case name resolves to the spelling the case picked on disk. For example,
        // "20240105.sch" and "20240105.Sch" resolve to ".Sch", which comes first in code-unit
        // order because 'S' is below 's'.
        EXPECT_EQ(SchCurrFileName("20240105.SCH"),
            dataPath() + c.onDisk + QStringLiteral("/SchCurr.Dat"));
    }
    EXPECT_TRUE(prompts->shownTexts().isEmpty());
}

// The data folder is read once per load, whatever the case of the names in it: a look-up per
// folder would read it again for every name not spelt in upper case.
TEST_F(SchDirsTest, ALoadListsTheDataFolderOnce)
{
    // Records each folder whose entries are listed, then lists it through the standard file
    // system.
    struct CountingFileSystem : FileSystemWrapper {
        CountingFileSystem()
            : FileSystemWrapper(FileSystem::standard())
        {
        }
        QStringList entryNames(const QString& folder) override
        {
            // cleanPath makes a trailing slash count as the same folder.
            listed.append(QDir::cleanPath(folder));
            return FileSystemWrapper::entryNames(folder);
        }
        QStringList listed;
    } counting;
    // Twenty February days alternate between ".sch" and ".Sch", so none is in upper case. Days
    // divisible by 3 (3, 6, …, 18) are locked.
    for (int day = 1; day <= 20; ++day) {
        const QDate date(2024, 2, day);
        const QString name = date.toString("yyyyMMdd") + (day % 2 ? ".sch" : ".Sch");
        addSchedule(date, day % 3 ? Lock::Unlocked : Lock::Locked, name);
    }
    ScheduleList list;
    {
        // The override is scoped to the load, so only that load's listings are counted.
        FileSystemOverride use(counting);
        LoadSchDirList(list);
    }
    ASSERT_EQ(list.size(), 20u);
    // Newest first: list[0] is 20 February (20 % 3 is 2, unlocked), and list[2] is 18 February (18
    // % 3 is 0, locked).
    EXPECT_FALSE(list[0].object->Locked); // 20 February
    EXPECT_TRUE(list[2].object->Locked); // 18 February
    EXPECT_EQ(counting.listed.count(QDir::cleanPath(dataPath())), 1);
}

// More folders than a 16-bit index reaches raise the range error before any is listed.
TEST_F(SchDirsTest, MoreThan32768FoldersRaiseTheRangeError)
{
    // Returns count made-up schedule names for any folder without touching the disk.
    struct ManyFolders : FileSystemWrapper {
        explicit ManyFolders(int count)
            : FileSystemWrapper(FileSystem::standard())
        {
            for (int i = 0; i < count; ++i)
                names.append(QString::number(20240101 + i) + ".sch");
        }
        QStringList entryNames(const QString&) override { return names; }
        QStringList names;
    };
    // 32769 is one more than the 32,768 entries the list holds.
    ManyFolders tooMany(32769);
    ScheduleList list;
    // After the throw the list is empty: the stale entry is gone and nothing new was added.
    list.push_back({ "stale", std::make_unique<tSchDirRec>() });
    FileSystemOverride use(tooMany);
    EXPECT_THROW(LoadSchDirList(list), ERangeError);
    EXPECT_TRUE(list.empty());
}

TEST_F(SchDirsTest, ListDirectoriesUpperCasesFilesAndFoldersAlike)
{
    // A file b.sch and a folder a.Sch both match the pattern, while c.txt does not.
    ASSERT_TRUE(writeFileBytes(dataPath() + "b.sch", ""));
    ASSERT_TRUE(QDir(dataPath()).mkdir("a.Sch"));
    ASSERT_TRUE(QDir(dataPath()).mkdir("c.txt"));
    // names starts as "old" to show that it is replaced, not appended to.
    QStringList names{ "old" };
    ListDirectories(dataPath() + "*.sch", names);
    // Both names come back in upper case, in the order A, B, although b.sch was made first.
    EXPECT_EQ(names, (QStringList{ "A.SCH", "B.SCH" }));
}

TEST_F(SchDirsTest, LockValuesUnlockExactlyTheirDay)
{
    const double march5 = dayOf(2024, 3, 5);
    // 45356 is dayOf for 5 March 2024, the day added in the lock values below.
    ASSERT_EQ(march5, 45356.0);
    // The unlocking value is LockKey's seven drawn digits plus the day. For key 12345 the digits
    // are 4205634, and 4205634 + 45356 = 4250990.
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
        // The folder is rebuilt for each case, so a Control.ini from the previous case does not
        // remain.
        QDir(dataPath() + "20240305.SCH").removeRecursively();
        ASSERT_TRUE(QDir(dataPath()).mkdir("20240305.SCH"));
        // With a null control no file is written, and the schedule counts as locked.
        if (c.control) {
            ASSERT_TRUE(writeFileBytes(dataPath() + "20240305.SCH/Control.ini", c.control));
        }
        // In the "no keys" case both read 0. Key 0 draws 1082263, and 1082263 + 45356 is not 0, so
        // the schedule stays locked.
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
    // The lowest int is read exactly, not clamped.
    EXPECT_EQ(IniReadInteger(dataPath() + "20240305.SCH/Control.ini", "Schedules", "LockValue"),
        std::numeric_limits<int>::min());
    // The decode runs in 64 bits, so this value minus the digits stays far below any day and does
    // not wrap onto 45356.
    EXPECT_TRUE(IsSchLocked(march5));

    // Control.ini and the folder as Windows may have named them.
    QDir(dataPath() + "20240305.SCH").removeRecursively();
    // The folder and the file are spelt in other cases than the code uses.
    ASSERT_TRUE(QDir(dataPath()).mkdir("20240305.sch"));
    ASSERT_TRUE(writeFileBytes(dataPath() + "20240305.sch/CONTROL.INI",
        "[Schedules]\nLockKey=12345\nLockValue=4250990\n"));
    EXPECT_FALSE(IsSchLocked(march5));
    // SchDirExists finds the lower-case folder under the upper-case name.
    EXPECT_TRUE(SchDirExists(dataPath() + "20240305.SCH"));
}

// The lock is read from the Control.ini a path of the folder leads to: the exact spelling, else
// the first spelling in code-unit order; a folder of that name or a file that cannot be read
// leaves the schedule locked, with no message, and the load goes on to the next folder.
TEST_F(SchDirsTest, TheLockIsReadFromTheControlFileAsWindowsFindsIt)
{
    const double march5 = dayOf(2024, 3, 5);
    const QByteArray unlocking = "[Schedules]\nLockKey=12345\nLockValue=4250990\n";
    const QByteArray locking = "[Schedules]\nLockKey=12345\nLockValue=4250991\n";
    const struct {
        const char* what;
        QList<QPair<const char*, QByteArray>> files; // an empty name's content: a folder
        bool unreadable; // Control.ini cannot be opened
        bool locked;
    } cases[] = {
        { "exact spelling", { { "Control.ini", unlocking } }, false, false },
        { "upper case", { { "CONTROL.INI", unlocking } }, false, false },
        { "exact spelling wins", { { "Control.ini", locking }, { "CONTROL.INI", unlocking } },
            false, true },
        { "else the first in code-unit order",
            { { "control.ini", locking }, { "CONTROL.INI", unlocking } }, false, false },
        { "a folder of the exact name", { { "Control.ini", {} }, { "CONTROL.INI", unlocking } },
            false, true },
        { "a folder of the only name", { { "control.INI", {} } }, false, true },
        { "cannot be read", { { "Control.ini", unlocking } }, true, true },
        { "empty", { { "Control.ini", "" } }, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a data folder holding only an empty 5 March folder.
        QDir(dataPath()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dataPath() + "20240305.SCH"));
        // A later, unlocked schedule shows that the load goes on past the 5 March folder.
        addSchedule(QDate(2024, 3, 12));
        for (const auto& [name, content] : c.files) {
            const QString path = dataPath() + "20240305.SCH/" + name;
            // A null QByteArray makes a folder. An empty but non-null one ("") writes an empty
            // file, which is the "empty" case.
            ASSERT_TRUE(content.isNull() ? QDir().mkdir(path) : writeFileBytes(path, content));
        }
        // The faulty file system fails reads of the exact "Control.ini" path, and it is installed
        // only for the unreadable case.
        FaultyFileSystem faulty;
        faulty.failOn(
            FaultyFileSystem::Operation::OpenForReading, dataPath() + "20240305.SCH/Control.ini");
        // optional, so the override exists only when c.unreadable and lasts through both the load
        // and IsSchLocked.
        std::optional<FileSystemOverride> use;
        if (c.unreadable)
            use.emplace(faulty);
        ScheduleList list;
        LoadSchDirList(list);
        ASSERT_EQ(list.size(), 2u);
        // list[0] is 12 March, which comes first because the list is newest first.
        EXPECT_FALSE(list[0].object->Locked); // 12 March
        EXPECT_EQ(list[1].object->Locked, c.locked);
        EXPECT_EQ(IsSchLocked(march5), c.locked);
    }
    EXPECT_TRUE(prompts->shownTexts().isEmpty());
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
        // DecodeLockValue takes the digits back off. For example, 4205634 + 45356 with seed 12345
        // decodes to 45356.
        EXPECT_EQ(DecodeLockValue(d.digits + 45356, d.seed, 7), 45356);
    }
    // Computed in 64 bits: far outside any day number, without wrapping.
    EXPECT_EQ(DecodeLockValue(-2147483647 - 1, 12345, 7), -2147483648LL - 4205634);
    ClassicRandom generator(0);
    EXPECT_EQ(RandomDigits(generator, 1), 1);
    // Asking for 11 digits raises EConvertError.
    EXPECT_THROW(RandomDigits(generator, 11), EConvertError);
}

// The lock test draws from a generator of its own: the temporary names go on as before.
TEST_F(SchDirsTest, ALockTestLeavesTheTemporaryNamesAlone)
{
    // An unlocked 5 March schedule makes IsSchLocked read its Control.ini and draw its digits.
    addSchedule(QDate(2024, 3, 5));
    SeedRandomAlphaStr(777);
    const QString first = GetRandomAlphaStr(8);
    const QString second = GetRandomAlphaStr(8);
    // Reseeding with 777 replays the sequence, so the next name equals first.
    SeedRandomAlphaStr(777);
    EXPECT_EQ(GetRandomAlphaStr(8), first);
    EXPECT_FALSE(IsSchLocked(dayOf(2024, 3, 5)));
    // The name after the lock test is still second: IsSchLocked took nothing from the alpha-string
    // generator.
    EXPECT_EQ(GetRandomAlphaStr(8), second);
}

TEST_F(SchDirsTest, RegistryValuesRoundTrip)
{
    // The key lives in the fixture's own Registry.ini under the temp folder.
    const QString key = "Software\\Zarc\\VyxV7\\Test";
    QString value = "unchanged";
    // Reading a missing value gives false, leaves value unchanged and creates no file.
    EXPECT_FALSE(RegReadString(key, "Name", value));
    EXPECT_EQ(value, "unchanged");
    EXPECT_FALSE(QFile::exists(folder.path("Registry.ini")));

    EXPECT_TRUE(RegWriteString(key, "Name", "20240105.SCH"));
    EXPECT_TRUE(RegReadString(key, "Name", value));
    EXPECT_EQ(value, "20240105.SCH");

    value = "unchanged";
    // Another name and a subkey are both missing, and value stays unchanged across both reads.
    EXPECT_FALSE(RegReadString(key, "Other", value));
    EXPECT_FALSE(RegReadString(key + "\\Below", "Name", value));
    EXPECT_EQ(value, "unchanged");
    // An empty key is refused.
    EXPECT_FALSE(RegWriteString("", "Name", "x"));
}

TEST_F(SchDirsTest, AnUnwritableRegistryGivesFalse)
{
    // The first write creates the file, and its bytes are kept to compare after the failed writes.
    ASSERT_TRUE(RegWriteString("Software\\Zarc", "Name", "old"));
    const QByteArray before = readFileBytes(folder.path("Registry.ini"));
    FaultyFileSystem faulty;
    FileSystemOverride override(faulty);
    // The file is marked read-only inside the faulty file system that is now in use.
    faulty.markReadOnly(folder.path("Registry.ini"));
    // Writing fails both for an existing key and for a new one.
    EXPECT_FALSE(RegWriteString("Software\\Zarc", "Name", "new"));
    EXPECT_FALSE(RegWriteString("Software\\Zarc\\New", "Name", "new"));
    // Neither failed write changed the file.
    EXPECT_EQ(readFileBytes(folder.path("Registry.ini")), before);
    QString value;
    EXPECT_TRUE(RegReadString("Software\\Zarc", "Name", value));
    EXPECT_EQ(value, "old");
}

// The lists are walked with a 16-bit index: 32,768 entries at most.
TEST(SchList, HoldsAtMost32768Entries)
{
    // The list is filled to its limit of 32,768 entries, each with an object.
    ScheduleList list(32768);
    for (ScheduleListEntry& entry : list)
        entry.object = std::make_unique<tSchDirRec>();
    // FreeListObjects frees the objects but keeps the entries: the size stays the same and the
    // objects become null.
    FreeListObjects(list);
    EXPECT_EQ(list.size(), 32768u);
    EXPECT_EQ(list.back().object, nullptr);

    // A 32,769th entry is added.
    list.emplace_back();
    list.back().object = std::make_unique<tSchDirRec>();
    // ClearObjectList raises before freeing anything, so the last object survives.
    EXPECT_THROW(ClearObjectList(list), ERangeError);
    EXPECT_NE(list.back().object, nullptr); // nothing freed half-way
    list.pop_back();
    // Back at 32,768 entries, clearing succeeds and empties the list.
    ClearObjectList(list);
    EXPECT_TRUE(list.empty());
}

} // namespace
