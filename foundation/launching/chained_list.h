#pragma once

#include "platform/core/checked_int.h"
#include "platform/core/exceptions.h"

#include <QString>

#include <memory>
#include <vector>

// A program cannot be started.
VYX_DECLARE_EXCEPTION(EChainError, Exception);
// A chained list used wrongly: without its list, or with an index it does not have.
VYX_DECLARE_EXCEPTION(EChainedListError, Exception);

// The ids of a started program. The primary thread of a process here carries the process id.
class TProcessRec {
public:
    LongWord ProcessID = 0;
    LongWord ThreadID = 0;
};

// The context of one search for a program's window. A program's window is its application's
// message endpoint: its class is "TApplication", its handle the process id.
class tEnumPassedVars {
public:
    LongWord ProcessID = 0;
    LongWord WinHandle = 0;
    QString FormClassName;
    LongWord ThreadID = 0;
};

// The programs this module started, each activated instead of being started a second time.
class TzChainedList {
public:
    TzChainedList();
    ~TzChainedList();
    TzChainedList(const TzChainedList&) = delete;
    TzChainedList& operator=(const TzChainedList&) = delete;

    void Clear();
    bool Execute1(const QString& Path, const QString& PgmName, const QString& PgmParms);
    bool Execute2(const QString& FullFileName, const QString& PgmParms);
    // SecToWait is handed to the idle wait as milliseconds (0 means 600,000).
    bool ExecuteWait1(
        const QString& Path, const QString& PgmName, const QString& PgmParms, long long SecToWait);
    bool ExecuteRtn(const QString& Path, const QString& PgmName, long long WaitTime, bool WaitFlag,
        const QString& PgmParms);
    bool GetExecutingProcess(const QString& FullFileName, TProcessRec& ProcessRec);
    bool GetProcessWinHandle(
        const TProcessRec& ProcessRec, LongWord& WinHandle, const QString& WinClassName);
    bool GetPgmWinHandle(
        const QString& PgmFullExeName, LongWord& WinHandle, const QString& AFormClassName);
    // Raises EChainedListError when the index is not one of the list's.
    bool Delete(long long Index);
    SmallInt Count();
    void Refresh();
    void BringChainedToTop();

private:
    struct Entry {
        QString key;
        std::unique_ptr<TProcessRec> process;
    };
    std::unique_ptr<std::vector<Entry>> FChainedPrograms;

    void CheckList(const QString& rtn) const;
};

// Starts the program of the command line (its first item, blanks separate, double quotes group)
// with the other items as arguments. On failure raises RaiseChainError's error with
// "Command Line: " + the command line. With WaitFlag, waits at most WaitTime ms (0: 600,000) for
// the program to report its message loop running, else shows "Time out waiting for ... to load".
bool LaunchProgram(
    const QString& CommandLine, TProcessRec& ProcessRec, long long WaitTime, bool WaitFlag);
[[noreturn]] void RaiseChainError(LongWord ErrorCode, const QString& Text);
bool OpenProcessForQuery(LongWord ProcessId, LongWord& Handle);
bool IsProcessRunning(LongWord ProcessId);
bool FindWindowEnumProc(LongWord Window, tEnumPassedVars& Search);
bool FindProcessWindow(const TProcessRec& ProcessRec, LongWord& Window, const QString& ClassName);
LongWord GetRunningWindow(const TProcessRec& ProcessRec, const QString& ClassName);
bool ActivateRunning(const TProcessRec& ProcessRec, const QString& ClassName);
// Restores and raises the program by sending it "Zarc VyxV7 ShowWindow <its program path>".
void BringWindowToFront(LongWord Window);

// The name of the message that restores and raises the program `programPath`.
QString ShowWindowMsgName(const QString& programPath);
