#pragma once
// The choice of an actual schedule (a schedule folder of the data folder) or of the planning
// schedule, without the widgets: the "Actual Schedule Selection" dialog (TSelSchForm) is this
// model with a window over it. The choice is published in the selection variables below and, for
// an actual schedule, in the registry value ActualScheduleDir under RegKeySchedules, from which
// the next selection can start.
#include "foundation/schedules/sch_dirs.h"

#include <QString>

// The selection variables: blank, 0 or false at program start; they keep the last choice until
// the next one.
extern QString CurrSchName; // the entry's caption, or "Planning Schedule"
extern QString CurrSchDir; // the entry's DirName; blank for the planning schedule
extern double CurrSchDt; // the schedule date; 0 for the planning schedule
extern bool CurrSchLocked;
extern bool MastSchSelectedSw; // the planning schedule is chosen
// Now is later than the schedule date + DaysInSch days + SchEditCutOffHrs hours.
extern bool CurrSchPastEditCutOff;
// The chosen entry is the oldest of the list; cleared whenever the list is loaded.
extern bool CurrSchIsFirst;
extern QString CurrSchFileName; // SchCurrFileName of the folder, or "ScheduleMaster"
extern QString CurrSchPtInFileName;
extern QString CurrSchPatrFileName;
extern QString CurrSchPrRtFileName;
extern QString CurrSchRateFileName;
extern QString CurrSchChngFileName;
extern QString CurrSchChDtFileName;
extern QString CurrSchGenLogFileName;
extern QString CurrPayGenLogFileName;
extern QString CurrPayPostLogFileName;
extern QString CurrBillGenLogFileName;
extern QString CurrInvGenLogFileName;

// Puts every selection variable back to its start value (blank, 0, false).
void ResetSchSelection();

class ScheduleSelectionModel {
public:
    ScheduleSelectionModel();
    virtual ~ScheduleSelectionModel();
    ScheduleSelectionModel(const ScheduleSelectionModel&) = delete;
    ScheduleSelectionModel& operator=(const ScheduleSelectionModel&) = delete;

    // When true, a locked schedule cannot be taken ("Schedule Locked .. must be unlocked before
    // using").
    bool PreventLockedSchSelection = false;

    // The number of schedules listed; the list is loaded first when it is empty.
    int CurrSchCount();
    // The schedule list: captions with their records, newest first, as the list view shows them.
    const ScheduleList& SchList() const { return schList_; }

    // Shows the planning-schedule button only when withMaster, then shows the dialog modally.
    virtual void SelSch(bool WithMaster) = 0;

    // Takes the schedule of the folder without a dialog when it is listed; otherwise shows the
    // dialog and tells whether it was closed with OK.
    bool SelCurrSchUsingSchDir(const QString& InSchDir);
    // The same for the folder named by the registry value ActualScheduleDir.
    bool SelCurrSchUsingRegistry();
    // Stepping from the selected entry to the newest, the oldest, one older or one newer
    // schedule; false with a message at either end.
    bool SelLastCurrSch();
    bool SelFirstCurrSch();
    bool SelPrevCurrSch();
    bool SelNextCurrSch();
    // Takes the entry at the index (the list is loaded when empty); false when it cannot.
    bool SelectCurrSchByIndex(int Index);

    bool AnySchSelected() const;
    bool CurrSchSelected() const;
    bool MastSchSelected() const;

protected:
    // What the window does, each the dialog's part of a step below.

    // The list view shows SchList() again: one item per entry in order, the lock picture on the
    // locked ones, nothing selected.
    virtual void showSchList() = 0;
    // The selected item's index, -1 when none.
    virtual int selectedRow() const = 0;
    // Selects the item (-1: none).
    virtual void selectRow(int row) = 0;
    virtual void enableSelectButton(bool enabled) = 0;
    // The calendar shows the date.
    virtual void showSchDate(double date) = 0;
    // The last showing of the dialog ended with OK.
    virtual bool dialogClosedWithOk() const = 0;

    // The handlers' steps.

    // The first activation of a showing: loads the list, selects the newest entry.
    void FormActivate();
    // "Select Actual Schedule": true when the selected entry was taken and the dialog closes.
    bool SelCurrSchBtnClick();
    // "Select Planning Schedule": chooses the planning schedule; the dialog closes.
    void SelMastSchBtnClick();
    void SchListViewClick();
    void RefreshBtnClick();

    void LoadSchList();
    void FreeSchList();

private:
    bool SelectSchByDir(const QString& folder);
    bool TakeSelectedSch();
    bool LockedMessage(int index);
    void PublishSelectedSch();
    void UpdateSelectButton();
    void ShowSchDate();
    int SelectedIndex() const;
    void SetSelectedIndex(int index);
    // The rest of a step: takes the newly selected entry by its folder name, or falls back to
    // the dialog.
    bool takeSteppedTo();
    bool selectByDialog();

    ScheduleList schList_;
};
