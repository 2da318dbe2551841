/*
 * Keeps the program's current schedule selection in global variables and drives the schedule list
 * a dialog shows. ScheduleSelectionModel loads the schedule folders into schList_, newest first,
 * and keeps the selected row in the dialog's list view through selectedRow and selectRow. When a
 * schedule is taken, the model copies its date, lock, caption and folder into the globals, saves
 * the folder in the registry and derives every data and log path. A selection can come from a
 * folder name, the registry, stepping through the list, or the dialog; folder and stepping
 * selection fall back to the dialog when they fail.
 */
#include "foundation/schedules/sel_sch_model.h"

#include "foundation/project_vars/project_var.h"
#include "foundation/routines/string_routines.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/app/prompt_service.h"
#include "platform/app/screen_cursor.h"
#include "platform/datetime/calendar.h"

QString CurrSchName;
QString CurrSchDir;
double CurrSchDt = 0;
bool CurrSchLocked = false;
bool MastSchSelectedSw = false;
bool CurrSchPastEditCutOff = false;
bool CurrSchIsFirst = false;
QString CurrSchFileName;
QString CurrSchPtInFileName;
QString CurrSchPatrFileName;
QString CurrSchPrRtFileName;
QString CurrSchRateFileName;
QString CurrSchChngFileName;
QString CurrSchChDtFileName;
QString CurrSchGenLogFileName;
QString CurrPayGenLogFileName;
QString CurrPayPostLogFileName;
QString CurrBillGenLogFileName;
QString CurrInvGenLogFileName;

namespace {

const QString kActualScheduleDir = QStringLiteral("ActualScheduleDir");

// The data files of a schedule folder other than SchCurr.Dat, each with its variable.
struct SchDataFile {
    QString* variable;
    const char* name;
};
// Each name is appended to the folder's on-disk path.
const SchDataFile kSchDataFiles[] = {
    { &CurrSchPtInFileName, "/ScCPtIn.Dat" },
    { &CurrSchPatrFileName, "/ScCPatr.Dat" },
    { &CurrSchPrRtFileName, "/ScCPrRt.Dat" },
    { &CurrSchRateFileName, "/ScCRate.Dat" },
    { &CurrSchChngFileName, "/ScCChng.Dat" },
    { &CurrSchChDtFileName, "/ScCChDt.Dat" },
};

QString* const kLogFileNames[] = { &CurrSchGenLogFileName, &CurrPayGenLogFileName,
    &CurrPayPostLogFileName, &CurrBillGenLogFileName, &CurrInvGenLogFileName };

void showMessage(const char* text)
{
    PromptService::current().showMessage(QString::fromLatin1(text));
}

// The data and log file names of a chosen schedule; all blank for the planning schedule.
void setScheduleFiles(const QString& dirName)
{
    // An empty dirName stands for the planning schedule and blanks every path.
    for (const SchDataFile& file : kSchDataFiles)
        *file.variable
            = dirName.isEmpty() ? QString() : SchDirPath(dirName) + QLatin1String(file.name);
    if (dirName.isEmpty()) {
        for (QString* log : kLogFileNames)
            log->clear();
        return;
    }
    CurrSchGenLogFileName = SchGenLogFileName(dirName);
    CurrPayGenLogFileName = PayGenLogFileName(dirName);
    CurrPayPostLogFileName = PayPostLogFileName(dirName);
    CurrBillGenLogFileName = BillGenLogFileName(dirName);
    CurrInvGenLogFileName = InvGenLogFileName(dirName);
}

} // namespace

void ResetSchSelection()
{
    // Returns every global to the state of no selection; with CurrSchName empty, AnySchSelected
    // gives false.
    CurrSchName.clear();
    CurrSchDir.clear();
    CurrSchDt = 0;
    CurrSchLocked = false;
    MastSchSelectedSw = false;
    CurrSchPastEditCutOff = false;
    CurrSchIsFirst = false;
    CurrSchFileName.clear();
    setScheduleFiles(QString());
}

ScheduleSelectionModel::ScheduleSelectionModel() = default;

ScheduleSelectionModel::~ScheduleSelectionModel()
{
    // Frees the records so none outlive the model.
    FreeSchList();
}

int ScheduleSelectionModel::CurrSchCount()
{
    // The list loads lazily. An empty list is read again on each call, so with no schedule folders
    // every call lists the data folder.
    if (schList_.empty())
        LoadSchList();
    return static_cast<int>(schList_.size());
}

bool ScheduleSelectionModel::SelCurrSchUsingSchDir(const QString& InSchDir)
{
    if (SelectSchByDir(InSchDir))
        return true;
    return selectByDialog();
}

bool ScheduleSelectionModel::SelCurrSchUsingRegistry()
{
    QString dirName;
    // The result is ignored: with no stored value dirName stays empty, SelectSchByDir fails, and
    // the dialog opens.
    RegReadString(RegKeySchedules, kActualScheduleDir, dirName);
    return SelCurrSchUsingSchDir(dirName);
}

bool ScheduleSelectionModel::SelLastCurrSch()
{
    // The list is newest first, so index 0 is the last schedule; Next steps toward 0 and Prev away
    // from it.
    if (SelectedIndex() <= 0) {
        showMessage("This is the last Schedule");
        return false;
    }
    SetSelectedIndex(0);
    return takeSteppedTo();
}

bool ScheduleSelectionModel::SelFirstCurrSch()
{
    // The end of the list, CurrSchCount() - 1, is the oldest, first schedule.
    if (SelectedIndex() >= CurrSchCount() - 1) {
        showMessage("This is the first Schedule");
        return false;
    }
    SetSelectedIndex(CurrSchCount() - 1);
    return takeSteppedTo();
}

bool ScheduleSelectionModel::SelPrevCurrSch()
{
    if (SelectedIndex() >= CurrSchCount() - 1) {
        showMessage("No more Schedules");
        return false;
    }
    SetSelectedIndex(SelectedIndex() + 1);
    return takeSteppedTo();
}

bool ScheduleSelectionModel::SelNextCurrSch()
{
    if (SelectedIndex() <= 0) {
        showMessage("No more Schedules");
        return false;
    }
    SetSelectedIndex(SelectedIndex() - 1);
    return takeSteppedTo();
}

bool ScheduleSelectionModel::SelectCurrSchByIndex(int Index)
{
    // Cleared first, so a failed take leaves no schedule named as selected.
    CurrSchName.clear();
    CurrSchDir.clear();
    CurrSchDt = 0;
    if (schList_.empty())
        LoadSchList();
    SetSelectedIndex(Index);
    return TakeSelectedSch();
}

bool ScheduleSelectionModel::AnySchSelected() const
{
    // A name of blanks or controls only counts as no selection.
    return !TrimControls(CurrSchName).isEmpty();
}

bool ScheduleSelectionModel::CurrSchSelected() const
{
    return AnySchSelected() && !MastSchSelectedSw;
}

bool ScheduleSelectionModel::MastSchSelected() const
{
    return AnySchSelected() && MastSchSelectedSw;
}

bool ScheduleSelectionModel::takeSteppedTo()
{
    const int index = SelectedIndex();
    // No valid row after stepping, or a folder that is gone, hands the choice to the dialog.
    if (index >= 0 && SelectSchByDir(schList_[std::size_t(index)].object->DirName))
        return true;
    return selectByDialog();
}

bool ScheduleSelectionModel::selectByDialog()
{
    // Cleared first so that a cancelled dialog leaves no schedule selected.
    CurrSchName.clear();
    SelSch(false);
    return dialogClosedWithOk();
}

bool ScheduleSelectionModel::SelectSchByDir(const QString& folder)
{
    const QString dirName = TrimUpper(folder);
    if (dirName.isEmpty())
        return false;
    // A folder that is gone fails here without touching the current selection.
    if (!SchDirExists(ProjectVar->DataPath + dirName))
        return false;
    // Already the current schedule: nothing is reloaded or published again.
    if (SameTrimmed(dirName, CurrSchDir))
        return true;
    if (schList_.empty())
        LoadSchList();
    // Clearing first means a folder not in the list selects no row, so TakeSelectedSch fails
    // instead of taking whatever row was selected before.
    selectRow(-1);
    for (std::size_t i = 0; i < schList_.size(); ++i) {
        if (SameTrimmed(schList_[i].object->DirName, dirName)) {
            selectRow(static_cast<int>(i));
            break;
        }
    }
    return TakeSelectedSch();
}

bool ScheduleSelectionModel::TakeSelectedSch()
{
    const int index = SelectedIndex();
    // CurrSchCount loads the list when it is empty.
    if (index < 0 || index >= CurrSchCount())
        return false;
    // When locked schedules are refused, a locked row shows the message and the current selection
    // stays unchanged.
    if (PreventLockedSchSelection && LockedMessage(index))
        return false;
    const ScheduleListEntry& entry = schList_[std::size_t(index)];
    CurrSchDt = entry.object->Dt;
    CurrSchLocked = entry.object->Locked;
    CurrSchName = entry.caption;
    CurrSchDir = entry.object->DirName;
    PublishSelectedSch();
    return true;
}

bool ScheduleSelectionModel::LockedMessage(int index)
{
    if (!schList_[std::size_t(index)].object->Locked)
        return false;
    showMessage("Schedule Locked .. must be unlocked before using");
    return true;
}

void ScheduleSelectionModel::PublishSelectedSch()
{
    // A failed registry write is ignored; a stored folder lets SelCurrSchUsingRegistry resume this
    // schedule next time.
    RegWriteString(RegKeySchedules, kActualScheduleDir, CurrSchDir);
    MastSchSelectedSw = false;
    CurrSchIsFirst = SelectedIndex() == CurrSchCount() - 1;
    // Compared in days: with DaysInSch 7 and SchEditCutOffHrs 36, editing closes 8.5 days after
    // the schedule date.
    CurrSchPastEditCutOff = currentDateTime()
        > CurrSchDt + ProjectVar->DaysInSch + ProjectVar->SchEditCutOffHrs / 24.0;
    CurrSchFileName = SchCurrFileName(CurrSchDir);
    setScheduleFiles(CurrSchDir);
}

void ScheduleSelectionModel::SelMastSchBtnClick()
{
    CurrSchLocked = false;
    MastSchSelectedSw = true;
    CurrSchPastEditCutOff = false;
    CurrSchDt = 0;
    CurrSchName = QStringLiteral("Planning Schedule");
    // The planning schedule's file name is this fixed text, not a path.
    CurrSchFileName = QStringLiteral("ScheduleMaster");
    CurrSchDir.clear();
    setScheduleFiles(QString());
}

void ScheduleSelectionModel::LoadSchList()
{
    CurrSchIsFirst = false;
    ScopedScreenCursor hourGlass(CursorShape::HourGlass);
    // The old records are freed before the reload.
    FreeSchList();
    // The view follows the list also when loading fails half-way, so that every item it shows
    // has its entry, and nothing can be taken from the list that failed.
    try {
        LoadSchDirList(schList_);
    } catch (...) {
        showSchList();
        enableSelectButton(false);
        // The view and button are brought in line before the error goes on to the caller.
        throw;
    }
    showSchList();
}

void ScheduleSelectionModel::FreeSchList()
{
    ClearObjectList(schList_);
}

void ScheduleSelectionModel::FormActivate()
{
    LoadSchList();
    if (CurrSchCount() == 0)
        showMessage("No schedules present to Select");
    // On an empty list this selects nothing and shows no message, because SetSelectedIndex returns
    // early.
    SetSelectedIndex(0);
    UpdateSelectButton();
    ShowSchDate();
}

bool ScheduleSelectionModel::SelCurrSchBtnClick()
{
    return TakeSelectedSch();
}

void ScheduleSelectionModel::SchListViewClick()
{
    ShowSchDate();
    UpdateSelectButton();
}

void ScheduleSelectionModel::RefreshBtnClick()
{
    // The row is applied again after the reload; if the list shrank, SetSelectedIndex reports it
    // and selects nothing.
    const int index = SelectedIndex();
    LoadSchList();
    SetSelectedIndex(index);
    // The button follows the list read again (one that failed to load before may load now).
    UpdateSelectButton();
}

void ScheduleSelectionModel::UpdateSelectButton()
{
    enableSelectButton(CurrSchCount() != 0 && SelectedIndex() >= 0);
}

void ScheduleSelectionModel::ShowSchDate()
{
    const int index = SelectedIndex();
    // Checked against the loaded list without loading it, so an empty list shows no date.
    if (index >= 0 && index < static_cast<int>(schList_.size()))
        showSchDate(schList_[std::size_t(index)].object->Dt);
}

int ScheduleSelectionModel::SelectedIndex() const
{
    return selectedRow();
}

void ScheduleSelectionModel::SetSelectedIndex(int index)
{
    // -1 clears the selection without a message, even on an empty list.
    if (index == -1) {
        selectRow(-1);
        return;
    }
    // On an empty list the selection is left as it is, with no message.
    if (schList_.empty())
        return;
    // An index outside the list selects nothing, so that no other entry is taken in its place.
    if (index >= 0 && index < CurrSchCount()) {
        selectRow(index);
        return;
    }
    selectRow(-1);
    showMessage("Unable to Set Schedule List view Itemindex");
}
