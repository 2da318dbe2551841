// The schedule selection without its window: a recording view, a fixed clock, scripted prompts
// and a registry file of the test's own.
#include "platform/core/exceptions.h"
#include "platform/files/file_system_wrapper.h"
#include "schedule_fixture.h"

#include <functional>

namespace {

// The model with a list view and dialog of plain values; each showing of the dialog runs the
// next scripted step, which plays the user and tells whether the dialog closed with OK.
class RecordingSelSch : public ScheduleSelectionModel {
public:
    using Step = std::function<bool(RecordingSelSch&)>;

    using ScheduleSelectionModel::FormActivate;
    using ScheduleSelectionModel::LoadSchList;
    using ScheduleSelectionModel::RefreshBtnClick;
    using ScheduleSelectionModel::SchListViewClick;
    using ScheduleSelectionModel::SelCurrSchBtnClick;
    using ScheduleSelectionModel::SelMastSchBtnClick;

    // SelSch stands in for the dialog. It records whether the master was offered, then runs and
    // removes the first step, whose result becomes ok. With no steps left the dialog counts as
    // cancelled.
    void SelSch(bool WithMaster) override
    {
        masterOffered.append(WithMaster);
        ok = false;
        if (!steps.empty()) {
            // The step is copied out before the erase, which destroys the stored function.
            Step step = steps.front();
            steps.erase(steps.begin());
            ok = step(*this);
        }
    }

    std::vector<Step> steps;
    QList<bool> masterOffered; // one per showing
    // items and pictures hold what the view shows: each caption and its locked flag.
    QStringList items;
    QList<bool> pictures;
    // -1 means no row is selected.
    int row = -1;
    bool selectEnabled = true;
    double shownDate = 0;
    bool ok = false;

    // The user clicks an item of the list view.
    void click(int index)
    {
        // row is set before the click handler runs, so selectedRow() returns the clicked row.
        row = index;
        SchListViewClick();
    }

protected:
    void showSchList() override
    {
        // Each showing rebuilds items and pictures from SchList and clears the selection.
        items.clear();
        pictures.clear();
        row = -1;
        for (const ScheduleListEntry& entry : SchList()) {
            items.append(entry.caption);
            pictures.append(entry.object->Locked);
        }
    }
    int selectedRow() const override { return row; }
    void selectRow(int index) override { row = index; }
    void enableSelectButton(bool enabled) override { selectEnabled = enabled; }
    void showSchDate(double date) override { shownDate = date; }
    bool dialogClosedWithOk() const override { return ok; }
};

class SelSchModelTest : public ScheduleFixture {
protected:
    void SetUp() override
    {
        ScheduleFixture::SetUp();
        // The schedules are 1 January (locked), 8 January (folder in lower case) and 15 January,
        // listed newest first at indexes 0 to 2.
        addSchedule(QDate(2024, 1, 1), Lock::Locked);
        addSchedule(QDate(2024, 1, 8), Lock::Unlocked, "20240108.sch");
        addSchedule(QDate(2024, 1, 15));
    }

    // Every selection variable, for comparing whole states.
    static QStringList selection()
    {
        // The order of these values matches the expected lists in the tests below.
        return { CurrSchName, CurrSchDir, QString::number(CurrSchDt),
            QString::number(CurrSchLocked), QString::number(MastSchSelectedSw),
            QString::number(CurrSchPastEditCutOff), QString::number(CurrSchIsFirst),
            CurrSchFileName, CurrSchPtInFileName, CurrSchPatrFileName, CurrSchPrRtFileName,
            CurrSchRateFileName, CurrSchChngFileName, CurrSchChDtFileName, CurrSchGenLogFileName,
            CurrPayGenLogFileName, CurrPayPostLogFileName, CurrBillGenLogFileName,
            CurrInvGenLogFileName };
    }

    // The clock is set to noon on 20 January, since 0.5 is half a day.
    ClockOverride clock{ dayOf(2024, 1, 20) + 0.5 };
    RecordingSelSch model;
};

TEST_F(SelSchModelTest, TheRegistrysFolderIsTakenWithoutADialog)
{
    // 15 January is selected first, so taking the registry's folder is a visible change.
    ASSERT_TRUE(model.SelCurrSchUsingSchDir("20240115.SCH"));
    // The registry value has blanks and lower case, yet it still matches the 8 January entry.
    ASSERT_TRUE(RegWriteString(RegKeySchedules, "ActualScheduleDir", " 20240108.sch "));

    EXPECT_TRUE(model.SelCurrSchUsingRegistry());
    EXPECT_TRUE(model.masterOffered.isEmpty());
    // The file names use the spelling on disk, "20240108.sch".
    const QString folder = dataPath() + "20240108.sch/";
    // The four "0"s: not locked, not the master, not past the cut-off (8 January + 14 days + 24
    // hours is 23 January, after the clock), and not the first schedule.
    EXPECT_EQ(selection(),
        (QStringList{ "Mon, January 8, 2024", "20240108.SCH", QString::number(dayOf(2024, 1, 8)),
            "0", "0", "0", "0", folder + "SchCurr.Dat", folder + "ScCPtIn.Dat",
            folder + "ScCPatr.Dat", folder + "ScCPrRt.Dat", folder + "ScCRate.Dat",
            folder + "ScCChng.Dat", folder + "ScCChDt.Dat", folder + "SchGen.Log",
            folder + "PayGen.Log", folder + "PayPost.Log", folder + "BillGen.Log",
            folder + "InvGen.Log" }));
    // The registry is rewritten with the upper-case name.
    EXPECT_EQ(registryValue(), "20240108.SCH");
    EXPECT_TRUE(model.CurrSchSelected());
    EXPECT_FALSE(model.MastSchSelected());
    EXPECT_TRUE(prompts->shownTexts().isEmpty());
}

TEST_F(SelSchModelTest, TheFolderAlreadySelectedIsNotTakenAgain)
{
    ASSERT_TRUE(model.SelCurrSchUsingSchDir("20240115.SCH"));
    EXPECT_FALSE(CurrSchPastEditCutOff);
    // A later clock and a different registry value would both show if the folder were taken again.
    ClockOverride later(dayOf(2024, 3, 1));
    ASSERT_TRUE(RegWriteString(RegKeySchedules, "ActualScheduleDir", "elsewhere"));

    // The same folder in another case returns true, yet the cut-off is not recomputed and the
    // registry is not written.
    EXPECT_TRUE(model.SelCurrSchUsingSchDir("20240115.sch"));
    EXPECT_FALSE(CurrSchPastEditCutOff);
    EXPECT_EQ(registryValue(), "elsewhere");
    EXPECT_TRUE(model.masterOffered.isEmpty());
}

TEST_F(SelSchModelTest, TheOldestIsFirstUntilTheListIsLoadedAgain)
{
    // Locked schedules are allowed here, so the locked oldest schedule can be taken.
    model.PreventLockedSchSelection = false;
    ASSERT_TRUE(model.SelCurrSchUsingSchDir("20240101.SCH"));
    EXPECT_TRUE(CurrSchIsFirst);
    EXPECT_TRUE(CurrSchLocked);
    // Reloading the list clears CurrSchIsFirst but keeps the selected folder.
    model.LoadSchList();
    EXPECT_FALSE(CurrSchIsFirst);
    EXPECT_EQ(CurrSchDir, "20240101.SCH");
}

TEST_F(SelSchModelTest, PlanningAfterActualBlanksTheFilesAndKeepsTheRegistry)
{
    ASSERT_TRUE(model.SelCurrSchUsingSchDir("20240115.SCH"));
    // The step opens the dialog and picks the planning (master) schedule.
    model.steps.push_back([](RecordingSelSch& dialog) {
        dialog.FormActivate();
        dialog.SelMastSchBtnClick();
        return true;
    });
    // The dialog is offered without the master (false).
    EXPECT_TRUE(model.SelCurrSchUsingSchDir("20991231.SCH")); // no such folder: the dialog
    EXPECT_EQ(model.masterOffered, QList<bool>{ false });
    // The master shows as "Planning Schedule" with file "ScheduleMaster" and blank paths, while
    // the registry keeps 15 January.
    EXPECT_EQ(selection(),
        (QStringList{ "Planning Schedule", "", "0", "0", "1", "0", "0", "ScheduleMaster", "", "",
            "", "", "", "", "", "", "", "", "" }));
    EXPECT_TRUE(model.MastSchSelected());
    EXPECT_FALSE(model.CurrSchSelected());
    EXPECT_EQ(registryValue(), "20240115.SCH");
}

TEST_F(SelSchModelTest, TheEditCutOffIsDaysInScheduleAndCutOffHoursAfterTheDate)
{
    // 15 January + 14 days + 24 hours: 30 January, midnight.
    const struct {
        double now;
        bool past;
    } cases[] = {
        { dayOf(2024, 1, 30) - 1.0 / 86400, false },
        { dayOf(2024, 1, 30), false },
        { dayOf(2024, 1, 30) + 1.0 / 86400, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        ClockOverride now(c.now);
        // The selection is reset so each case selects afresh; without it the same folder would not
        // be taken again.
        ResetSchSelection();
        // Index 0 is 15 January. Being exactly at the cut-off is not past it.
        ASSERT_TRUE(model.SelectCurrSchByIndex(0));
        EXPECT_EQ(CurrSchPastEditCutOff, c.past);
    }
}

TEST_F(SelSchModelTest, SteppingStopsAtBothEnds)
{
    // Locked schedules are allowed, so stepping can reach 1 January.
    model.PreventLockedSchSelection = false;
    const struct {
        const char* step;
        // A pointer to a member function lets one table drive all four stepping calls.
        bool (RecordingSelSch::*operation)();
        bool result;
        const char* dirName; // after the step
        const char* message; // nullptr: none
    } steps[] = {
        { "last, nothing selected", &RecordingSelSch::SelLastCurrSch, false, "",
            "This is the last Schedule" },
        { "next, nothing selected", &RecordingSelSch::SelNextCurrSch, false, "",
            "No more Schedules" },
        { "first", &RecordingSelSch::SelFirstCurrSch, true, "20240101.SCH", nullptr },
        { "first again", &RecordingSelSch::SelFirstCurrSch, false, "20240101.SCH",
            "This is the first Schedule" },
        { "previous of the oldest", &RecordingSelSch::SelPrevCurrSch, false, "20240101.SCH",
            "No more Schedules" },
        { "next", &RecordingSelSch::SelNextCurrSch, true, "20240108.SCH", nullptr },
        { "previous", &RecordingSelSch::SelPrevCurrSch, true, "20240101.SCH", nullptr },
        { "last", &RecordingSelSch::SelLastCurrSch, true, "20240115.SCH", nullptr },
        { "last again", &RecordingSelSch::SelLastCurrSch, false, "20240115.SCH",
            "This is the last Schedule" },
        { "next of the newest", &RecordingSelSch::SelNextCurrSch, false, "20240115.SCH",
            "No more Schedules" },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        // The prompts are cleared per step, so only that step's message is compared.
        prompts->clear();
        EXPECT_EQ((model.*s.operation)(), s.result);
        EXPECT_EQ(CurrSchDir, s.dirName);
        EXPECT_EQ(prompts->shownTexts(), s.message ? QStringList{ s.message } : QStringList{});
    }
    EXPECT_TRUE(model.masterOffered.isEmpty());
}

TEST_F(SelSchModelTest, ALockedScheduleIsRefusedWhenLocksArePrevented)
{
    model.PreventLockedSchSelection = true;
    // The step clicks row 2 (1 January, locked), where selection is refused.
    model.steps.push_back([](RecordingSelSch& dialog) {
        dialog.FormActivate();
        dialog.click(2);
        EXPECT_FALSE(dialog.SelCurrSchBtnClick()); // the dialog stays open
        return false; // and is cancelled
    });
    EXPECT_FALSE(model.SelCurrSchUsingSchDir("20240101.SCH"));
    // The refusal message appears twice over the whole call.
    EXPECT_EQ(
        prompts->shownTexts(), QStringList(2, "Schedule Locked .. must be unlocked before using"));
    EXPECT_FALSE(model.AnySchSelected());
    // The registry was never written.
    EXPECT_EQ(registryValue(), "<none>");
    // Index 1, 8 January, is unlocked and is taken.
    EXPECT_TRUE(model.SelectCurrSchByIndex(1)); // an unlocked one is taken
}

TEST_F(SelSchModelTest, WithoutSchedulesNothingCanBeSelected)
{
    // With all three folders gone, the list is empty.
    for (const char* name : { "20240101.SCH", "20240108.sch", "20240115.SCH" })
        QDir(dataPath() + name).removeRecursively();
    model.steps.push_back([](RecordingSelSch& dialog) {
        dialog.FormActivate();
        // With an empty list the select button is off, and pressing it takes nothing.
        EXPECT_FALSE(dialog.selectEnabled);
        EXPECT_FALSE(dialog.SelCurrSchBtnClick());
        return false;
    });
    EXPECT_FALSE(model.SelCurrSchUsingRegistry());
    EXPECT_EQ(prompts->shownTexts(), QStringList{ "No schedules present to Select" });
    EXPECT_EQ(model.CurrSchCount(), 0);
}

// A list that fails to load (more folders than the list holds) leaves nothing to take: the
// select button is off until a load succeeds.
TEST_F(SelSchModelTest, AListThatFailedToLoadOffersNothingToTake)
{
    // One round makes activation fail, and the other makes refresh fail.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "activation" : "refresh");
        model.FormActivate();
        EXPECT_TRUE(model.selectEnabled);
        ASSERT_EQ(model.items.size(), 3);
        // Returns 32,769 names, one more than the list holds.
        struct TooManyFolders : FileSystemWrapper {
            TooManyFolders()
                : FileSystemWrapper(FileSystem::standard())
            {
            }
            QStringList entryNames(const QString&) override
            {
                QStringList names;
                for (int n = 0; n < 32769; ++n)
                    names.append(QString::number(20240101 + n) + ".SCH");
                return names;
            }
        } tooMany;
        {
            // The override covers only the call that is meant to fail.
            FileSystemOverride use(tooMany);
            if (i == 0)
                EXPECT_THROW(model.FormActivate(), ERangeError);
            else
                EXPECT_THROW(model.RefreshBtnClick(), ERangeError);
        }
        EXPECT_TRUE(model.items.isEmpty());
        EXPECT_FALSE(model.selectEnabled);
        EXPECT_FALSE(model.SelCurrSchBtnClick()) << "nothing selected, nothing taken";
        // The folder read again as it is now offers its schedules again.
        model.RefreshBtnClick();
        EXPECT_EQ(model.items.size(), 3);
    }
    // Nothing was selected at any point.
    EXPECT_FALSE(model.AnySchSelected());
}

TEST_F(SelSchModelTest, RefreshAfterTheListShrankSelectsNothing)
{
    model.FormActivate();
    EXPECT_EQ(model.items,
        (QStringList{ "Mon, January 15, 2024", "Mon, January 8, 2024", "Mon, January 1, 2024" }));
    EXPECT_EQ(model.pictures, (QList<bool>{ false, false, true }));
    // Activation selects row 0 and shows its date, 15 January.
    EXPECT_EQ(model.row, 0);
    EXPECT_EQ(model.shownDate, dayOf(2024, 1, 15));
    model.click(2);
    EXPECT_EQ(model.shownDate, dayOf(2024, 1, 1));
    // The 1 January folder is deleted while row 2 is selected.
    QDir(dataPath() + "20240101.SCH").removeRecursively();

    // After the refresh the list has two entries, row 2 no longer exists, and the selection
    // becomes -1 with a message.
    model.RefreshBtnClick();
    EXPECT_EQ(model.items.size(), 2);
    EXPECT_EQ(model.row, -1);
    EXPECT_EQ(prompts->shownTexts(), QStringList{ "Unable to Set Schedule List view Itemindex" });
    EXPECT_FALSE(model.SelCurrSchBtnClick());
}

// An index outside the list takes nothing, not the entry that happened to be selected.
TEST_F(SelSchModelTest, AnIndexOutsideTheListTakesNothing)
{
    ASSERT_TRUE(model.SelectCurrSchByIndex(1));
    EXPECT_EQ(CurrSchDir, "20240108.SCH");
    // -2 and 3 lie outside rows 0 to 2.
    for (const int index : { -2, 3 }) {
        SCOPED_TRACE(index);
        prompts->clear();
        EXPECT_FALSE(model.SelectCurrSchByIndex(index));
        EXPECT_EQ(
            prompts->shownTexts(), QStringList{ "Unable to Set Schedule List view Itemindex" });
        // An index outside the list also drops the earlier selection.
        EXPECT_FALSE(model.AnySchSelected());
        EXPECT_EQ(model.row, -1);
    }
    prompts->clear();
    // -1 means no row at all: nothing is taken and no message is shown.
    EXPECT_FALSE(model.SelectCurrSchByIndex(-1));
    EXPECT_TRUE(prompts->shownTexts().isEmpty());
}

// A registry value that names a folder outside the list falls back to the dialog; the registry
// changes only once an entry is taken there.
TEST_F(SelSchModelTest, AFolderOutsideTheListFallsBackToTheDialog)
{
    // NOTES.SCH is not a date, so it never enters the list.
    ASSERT_TRUE(QDir(dataPath()).mkdir("NOTES.SCH"));
    ASSERT_TRUE(RegWriteString(RegKeySchedules, "ActualScheduleDir", "notes.sch"));
    model.steps.push_back([](RecordingSelSch& dialog) {
        // Inside the dialog the registry still holds the old value.
        EXPECT_EQ(registryValue(), "notes.sch");
        dialog.FormActivate();
        // Activation selects row 0, 15 January, and the button takes it.
        return dialog.SelCurrSchBtnClick();
    });
    EXPECT_TRUE(model.SelCurrSchUsingRegistry());
    EXPECT_EQ(CurrSchName, "Mon, January 15, 2024");
    EXPECT_EQ(registryValue(), "20240115.SCH");
}

} // namespace
