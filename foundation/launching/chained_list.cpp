/*
 * Starts other programs and keeps the ones TzChainedList started in a list keyed by the trimmed,
 * upper-cased full path, so asking again for a running program brings it forward instead of
 * starting a second copy. launch performs the start, an optional wait for the child's ready
 * signal, and raises EChainError through RaiseChainError on failure. A started program's process
 * id is stored as its ProcessID and ThreadID, and window lookups return that id as the window:
 * GetRunningWindow yields it when the process runs and is reachable on the message bus.
 * BringWindowToFront posts that program's own ShowWindow message to it.
 */
#include "foundation/launching/chained_list.h"

#include "foundation/routines/register_msg.h"
#include "foundation/routines/string_routines.h"
#include "platform/app/application.h"
#include "platform/app/prompt_service.h"
#include "platform/ipc/message_bus.h"
#include "platform/process/child_processes.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace {

const QString kApplicationClass = QStringLiteral("TApplication");
// Ten minutes, used when the wait time is 0.
constexpr long long kDefaultWaitMs = 600000;

// The desktop's error numbers for the failures the chaining message names.
LongWord desktopErrorCode(int error)
{
    switch (error) {
    case ENOENT:
        return 2;
    case ENOTDIR:
        return 3;
    case ENOEXEC:
        return 11;
    case ENOMEM:
    case EAGAIN:
        return 0;
    default:
        return LongWord(error);
    }
}

QString meaningOf(LongWord code)
{
    switch (code) {
    case 0:
        return QStringLiteral("Out of memory or system resources");
    case 2:
        return QStringLiteral("File not found");
    case 3:
        return QStringLiteral("Path not found");
    case 11:
        return QStringLiteral("Corrupt or invalid exe file");
    default:
        return QStringLiteral("Unknown error");
    }
}

// Starts the exact program file with its arguments and fills the record; the common step of
// LaunchProgram and ExecuteRtn. `commandLine` is the text the messages quote.
bool launch(const QString& program, const QStringList& arguments, const QString& commandLine,
    TProcessRec& ProcessRec, long long WaitTime, bool WaitFlag)
{
    const LongWord waitMs = checkedCast<LongWord>(WaitTime);
    // Zeroed first, so a failed start leaves an empty record.
    ProcessRec.ProcessID = 0;
    ProcessRec.ThreadID = 0;
    int error = 0;
    const pid_t pid = startProcess(program, arguments, error);
    if (pid == 0)
        RaiseChainError(desktopErrorCode(error), QStringLiteral("Command Line: ") + commandLine);
    // Clears any ready state held for this pid before the wait below checks it.
    MessageBus::instance().forgetReady(pid);
    Application::instance().processMessages();
    // A wait of 0 becomes 600000 ms; anything above INT_MAX is capped, since waitForReady takes an
    // int.
    const long long boundMs = std::min<long long>(waitMs == 0 ? kDefaultWaitMs : waitMs, INT_MAX);
    // A timeout only informs the user; the record is still filled and true returned.
    if (WaitFlag && !MessageBus::instance().waitForReady(pid, int(boundMs)))
        PromptService::current().ask({ PromptKind::Information, Application::instance().title(),
            QStringLiteral("Time out waiting for ") + commandLine + QStringLiteral(" to load"),
            { PromptButton::Ok } });
    ProcessRec.ProcessID = LongWord(pid);
    ProcessRec.ThreadID = LongWord(pid);
    return true;
}

} // namespace

QString ShowWindowMsgName(const QString& programPath)
{
    return QStringLiteral("Zarc VyxV7 ShowWindow ") + programPath;
}

TzChainedList::TzChainedList()
    : FChainedPrograms(std::make_unique<std::vector<Entry>>())
{
}

TzChainedList::~TzChainedList()
{
    // The list is created in the constructor; CheckList throws if it is ever missing.
    Clear();
}

void TzChainedList::CheckList(const QString& rtn) const
{
    if (!FChainedPrograms)
        throw EChainedListError(QStringLiteral("(ChainedList) Error  :\r"
                                               "Attempt to use a Chained List when not allocated\r"
                                               "in rtn: ")
            + rtn);
}

void TzChainedList::Clear()
{
    if (FChainedPrograms)
        FChainedPrograms->clear();
}

bool TzChainedList::Execute1(const QString& Path, const QString& PgmName, const QString& PgmParms)
{
    // Never waits: wait time 0 and WaitFlag false.
    return ExecuteRtn(Path, PgmName, 0, false, PgmParms);
}

bool TzChainedList::Execute2(const QString& FullFileName, const QString& PgmParms)
{
    // "dir/sub/prog" splits into "dir/sub/" and "prog"; with no '/', slash is -1, so the path is
    // empty and the whole text is the name.
    const qsizetype slash = FullFileName.lastIndexOf(QLatin1Char('/'));
    return Execute1(FullFileName.left(slash + 1), FullFileName.mid(slash + 1), PgmParms);
}

bool TzChainedList::ExecuteWait1(
    const QString& Path, const QString& PgmName, const QString& PgmParms, long long SecToWait)
{
    return ExecuteRtn(Path, PgmName, SecToWait, true, PgmParms);
}

bool TzChainedList::ExecuteRtn(const QString& Path, const QString& PgmName, long long WaitTime,
    bool WaitFlag, const QString& PgmParms)
{
    CheckList(QStringLiteral("ExecuteRtn"));
    auto record = std::make_unique<TProcessRec>(); // freed on every way out but the append
    // A listed, running copy whose window can be activated ends the call; a listed copy that
    // cannot be activated is started again.
    if (GetExecutingProcess(Path + PgmName, *record) && ActivateRunning(*record, kApplicationClass))
        return true;
    // The parameters are split into arguments, while the quoted command line joins path, name, a
    // space and the raw parameters.
    launch(Path + PgmName, splitCommandLine(PgmParms), Path + PgmName + QLatin1Char(' ') + PgmParms,
        *record, WaitTime, WaitFlag);
    // Stored under the same trimmed, upper-cased key that GetExecutingProcess searches with.
    FChainedPrograms->push_back({ TrimUpper(Path + PgmName), std::move(record) });
    return true;
}

bool TzChainedList::GetExecutingProcess(const QString& FullFileName, TProcessRec& ProcessRec)
{
    CheckList(QStringLiteral("GetExecutingProcess"));
    ProcessRec.ProcessID = 0;
    ProcessRec.ThreadID = 0;
    const QString key = TrimUpper(FullFileName);
    for (auto it = FChainedPrograms->begin(); it != FChainedPrograms->end(); ++it) {
        if (!SameTrimmed(it->key, key))
            continue;
        // Returns at the first matching entry, so the erase below never disturbs an iteration
        // still in progress.
        ProcessRec = *it->process;
        if (IsProcessRunning(ProcessRec.ProcessID))
            return true;
        // A dead entry is dropped when it is looked up.
        FChainedPrograms->erase(it);
        ProcessRec.ProcessID = 0;
        return false;
    }
    return false;
}

bool TzChainedList::GetProcessWinHandle(
    const TProcessRec& ProcessRec, LongWord& WinHandle, const QString& WinClassName)
{
    CheckList(QStringLiteral("GetProcessWinHandle"));
    WinHandle = GetRunningWindow(ProcessRec, WinClassName);
    return WinHandle != 0;
}

bool TzChainedList::GetPgmWinHandle(
    const QString& PgmFullExeName, LongWord& WinHandle, const QString& AFormClassName)
{
    TProcessRec record;
    // Zeroed first, so a program not in the list leaves 0.
    WinHandle = 0;
    return GetExecutingProcess(PgmFullExeName, record)
        && GetProcessWinHandle(record, WinHandle, AFormClassName);
}

bool TzChainedList::Delete(long long Index)
{
    CheckList(QStringLiteral("Delete"));
    // With three entries, Index 3 or -1 throws, the message naming the index.
    if (Index < 0 || Index >= static_cast<long long>(FChainedPrograms->size()))
        throw EChainedListError(QStringLiteral("(ChainedList) Error  :\r"
                                               "List index out of bounds (%1)\r"
                                               "in rtn: Delete")
                                    .arg(Index));
    FChainedPrograms->erase(FChainedPrograms->begin() + Index);
    return true;
}

SmallInt TzChainedList::Count()
{
    CheckList(QStringLiteral("Count"));
    return toSmallInt(static_cast<long long>(FChainedPrograms->size()));
}

void TzChainedList::Refresh()
{
    CheckList(QStringLiteral("Refresh"));
    // Keeps only entries whose process still runs.
    std::erase_if(*FChainedPrograms,
        [](const Entry& entry) { return !IsProcessRunning(entry.process->ProcessID); });
}

void TzChainedList::BringChainedToTop()
{
    CheckList(QStringLiteral("BringChainedToTop"));
    Refresh();
    // Copies: activating lets messages run, and a handler may change the list meanwhile.
    std::vector<TProcessRec> started;
    for (const Entry& entry : *FChainedPrograms)
        started.push_back(*entry.process);
    // Activation runs from the latest start back to the earliest.
    for (auto it = started.rbegin(); it != started.rend(); ++it)
        ActivateRunning(*it, kApplicationClass);
}

bool LaunchProgram(
    const QString& CommandLine, TProcessRec& ProcessRec, long long WaitTime, bool WaitFlag)
{
    QStringList items = splitCommandLine(CommandLine);
    // The first item is the program, the rest its arguments; the whole line is what error and
    // timeout messages quote.
    const QString program = items.isEmpty() ? QString() : items.takeFirst();
    return launch(program, items, CommandLine, ProcessRec, WaitTime, WaitFlag);
}

void RaiseChainError(LongWord ErrorCode, const QString& Text)
{
    // Code 2 with text "Command Line: x" gives "Program Chaining Error :\rCommand Line: x\rFile
    // not found\rError no: 2".
    throw EChainError(QStringLiteral("Program Chaining Error :\r") + Text + QLatin1Char('\r')
        + meaningOf(ErrorCode) + QStringLiteral("\rError no: ") + QString::number(ErrorCode));
}

bool OpenProcessForQuery(LongWord ProcessId, LongWord& Handle)
{
    // The handle is the process id itself when the process runs, else 0.
    Handle = isProcessRunning(pid_t(ProcessId)) ? ProcessId : 0;
    return Handle != 0;
}

bool IsProcessRunning(LongWord ProcessId)
{
    LongWord handle = 0;
    // Id 0 is never queried and never counts as running.
    return ProcessId != 0 && OpenProcessForQuery(ProcessId, handle);
}

bool FindWindowEnumProc(LongWord Window, tEnumPassedVars& Search)
{
    // Every program has one top-level window here, its application's, owned by its process.
    const bool matches = SameTrimmed(kApplicationClass.left(255), Search.FormClassName)
        && Window == Search.ThreadID && Window == Search.ProcessID;
    if (matches)
        Search.WinHandle = Window;
    return !matches; // false stops the enumeration
}

bool FindProcessWindow(const TProcessRec& ProcessRec, LongWord& Window, const QString& ClassName)
{
    tEnumPassedVars search;
    search.ProcessID = ProcessRec.ProcessID;
    search.ThreadID = ProcessRec.ThreadID;
    search.FormClassName = ClassName;
    Window = 0;
    // The windows of the desktop: the processes that take messages.
    const LongWord candidate = ProcessRec.ProcessID;
    // The process itself is the only candidate; one the message bus cannot reach has no window.
    // FindWindowEnumProc returns false on a match, hence the negation.
    if (candidate != 0 && MessageBus::instance().isReachable(pid_t(candidate))
        && !FindWindowEnumProc(candidate, search))
        Window = search.WinHandle;
    return Window != 0;
}

LongWord GetRunningWindow(const TProcessRec& ProcessRec, const QString& ClassName)
{
    LongWord window = 0;
    if (IsProcessRunning(ProcessRec.ProcessID) && FindProcessWindow(ProcessRec, window, ClassName))
        return window;
    return 0;
}

bool ActivateRunning(const TProcessRec& ProcessRec, const QString& ClassName)
{
    const LongWord window = GetRunningWindow(ProcessRec, ClassName);
    if (window == 0)
        return false;
    BringWindowToFront(window);
    return true;
}

void BringWindowToFront(LongWord Window)
{
    // The executable's path, read from the /proc link, names the message the program listens for;
    // with no link, nothing is posted.
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(Window));
    if (!program.isEmpty())
        MessageBus::instance().postToProcess(
            pid_t(Window), RegisterMsg(ShowWindowMsgName(program)), 0, 0);
    // Pending messages are processed whether or not anything was posted.
    Application::instance().processMessages();
}
