// The schedule folders the launcher's folders step writes, read back by the schedule routines.
#include "foundation/schedules/sel_sch.h"
#include "schedule_fixture.h"
#include "support/modal_script.h"
#include "tools/launcher/suite_folders.h"

namespace {

using DemoSchedulesTest = ScheduleFixture;

TEST_F(DemoSchedulesTest, TheDemoSchedulesAreListedAndTheRegistrysOneIsTaken)
{
    // WriteSuiteFolders builds the demo folders under the test's temp folder. The data and program
    // folders it returns are pointed at next, so the schedule routines and the registry read them.
    const SuiteFolders folders = WriteSuiteFolders({ folder.path("demo"), {}, std::nullopt });
    ProjectVar->DataPath = folders.dataFolder;
    Registry::setDefaultFileName(folders.programFolder + "Registry.ini");

    ScheduleList list;
    LoadSchDirList(list);
    // Every other Sunday of the three months up to 30 November 2026.
    const struct {
        const char* caption;
        bool locked;
    } expected[] = {
        { "Sun, November 22, 2026", false }, { "Sun, November 8, 2026", false },
        { "Sun, October 25, 2026", false }, { "Sun, October 11, 2026", false },
        { "Sun, September 27, 2026", false }, // named in lower case
        { "Sun, September 13, 2026", true }, // no Control.ini
        { "Sun, August 30, 2026", true }, // locked
    };
    // ASSERT rather than EXPECT, so that expected[i] below stays in range.
    ASSERT_EQ(list.size(), std::size(expected));
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].caption, expected[i].caption);
        EXPECT_EQ(list[i].object->Locked, expected[i].locked);
    }
    // The folder named in lower case keeps that spelling on disk, and the locked-by-absence folder
    // really has no Control.ini.
    EXPECT_TRUE(QDir(folders.dataFolder + "20260927.sch").exists());
    EXPECT_FALSE(QFile::exists(folders.dataFolder + "20260913.SCH/Control.ini"));
    // None of the odd folders made the load show a message.
    EXPECT_TRUE(prompts->shownTexts().isEmpty());

    // ModalScript records any modal dialog shown, and an empty seen() list shows that the
    // registry's folder was taken without one.
    ModalScript script;
    TSelSchForm form;
    EXPECT_TRUE(form.SelCurrSchUsingRegistry());
    EXPECT_EQ(script.seen(), QStringList{});
    // The registry's folder 20261122.SCH becomes current, and its SchCurr.Dat path is built under
    // the data folder.
    EXPECT_EQ(CurrSchDir, "20261122.SCH");
    EXPECT_EQ(CurrSchFileName, folders.dataFolder + "20261122.SCH/SchCurr.Dat");
    EXPECT_TRUE(form.CurrSchSelected());
}

} // namespace
