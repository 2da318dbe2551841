/*
 * Holds a module's suite globals and runs the start-up that fills them. ModuleStartup registers
 * the messages, creates the three global objects and derives the paths from the program folder. It
 * then loads ProjectVar either from the block a chaining caller passed or from VYX.ini and the
 * setup files, and checks the result. A ModuleEndUnwind from any step is caught there and recorded
 * for ModuleEnded. The context is read lazily through ModuleContext, so SetModuleContext must come
 * before ModuleStartup. FinalizeVyxGlb frees what ModuleStartup created.
 */
#include "foundation/startup/vyx_glb.h"

#include "foundation/launching/chained_list.h"
#include "foundation/project_vars/project_var.h"
#include "foundation/routines/dataset_routines.h"
#include "foundation/routines/file_routines.h"
#include "foundation/routines/register_msg.h"
#include "foundation/routines/string_routines.h"
#include "foundation/shared_memory/pass_vars.h"
#include "foundation/startup/development_folders.h"
#include "foundation/startup/module_end.h"
#include "foundation/startup/suite_programs.h"
#include "platform/app/screen_cursor.h"
#include "platform/files/file_system.h"
#include "platform/ini/ini_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <optional>

Word SysCloseMsg = 0;
Word ShowWndMsg = 0;
Word ReleaseResourceMsg = 0;
Word UnderControlMsg = 0;

tProjectVar* ProjectVar = nullptr;
TzChainedList* ChainedList = nullptr;
TzVyxPassVars* PassVars = nullptr;

QString RegKeyBase = QStringLiteral("Software\\Zarc\\VyxV7");
QString RegKey;
QString RegKeyFormInfo;
QString RegKeyVariables;
QString RegKeySchedules;

QString MainIniFile;
QString TempPath;
QString SysVarsIniFile;
QString SysInfoFile;
QString VersionIniFile;

bool Chained = false;
bool UnderControl = false;
QString AutoRun;
bool AutoRunFlag = false;
QString TimeDisplayFormat = QStringLiteral("hh:nn");
QString TimeEditMask = QStringLiteral("!90:00;1;_");

namespace {

constexpr int kShortTextMax = 255;
const QString kPassFailure
    = QStringLiteral("Unable to Pass data between modules\r.. Restart application or/and WIndows");

bool moduleEnded = false;

// The context is built from the running process on first use unless SetModuleContext has put one
// in place. Once set, it stays for the rest of the process.
std::optional<StartupContext>& contextOverride()
{
    static std::optional<StartupContext> context;
    return context;
}

// The normal cursor whichever way start-up is left.
struct NormalCursorAtExit {
    ~NormalCursorAtExit() { ScreenCursor::setShape(CursorShape::Default); }
};

bool anyParameterIs(const QString& switchText)
{
    for (const QString& parameter : ModuleContext().parameters)
        if (SameTrimmed(parameter, switchText))
            return true;
    return false;
}

void checkTempFolder()
{
    if (DirExists(TempPath))
        return;
    // Only a missing folder reaches the question. Declining it calls EndModule, and a failed mkdir
    // ends the module with the busy cursor. QDir::mkdir makes only the last level, so the program
    // folder itself must exist.
    if (!ConfirmWarning(QStringLiteral("Cannot Find Temporary Files Directory :") + TempPath
            + QStringLiteral("\r.. Create ?")))
        EndModule();
    if (!QDir().mkdir(TempPath))
        EndModuleWithMessage(
            QStringLiteral("Cannot create Temporary Directory .. Exiting Appplication"),
            StartupCursor::Busy);
}

bool inDevelopmentFolder()
{
    // Blank entries are skipped so they cannot match. ExePath is compared with each folder both as
    // listed and with AddBackslash applied.
    for (const QString& folder : ModuleContext().developmentFolders)
        if (!TrimControls(folder).isEmpty()
            && (SameTrimmed(ProjectVar->ExePath, folder)
                || SameTrimmed(ProjectVar->ExePath, AddBackslash(folder))))
            return true;
    return false;
}

void setTimeFormats()
{
    // MilitaryTimeFormat picks the 24-hour pair. Otherwise the display format adds AM/PM, and the
    // mask gains a two-letter part after the minutes.
    if (ProjectVar->MilitaryTimeFormat) {
        TimeDisplayFormat = QStringLiteral("hh:nn");
        TimeEditMask = QStringLiteral("!90:00;1;_");
    } else {
        TimeDisplayFormat = QStringLiteral("h:nnAM/PM");
        TimeEditMask = QStringLiteral("!90:00>LL;1;_");
    }
}

void checkStartedFromMenu()
{
    // Only a blank UserId leads further. A program that MayRunWithoutUser refuses then ends the
    // module with the normal cursor and points the user to the menu.
    if (!SameTrimmed(ProjectVar->UserId, QString()))
        return;
    if (!MayRunWithoutUser(QFileInfo(ModuleContext().programFile).fileName()))
        EndModuleWithMessage(QStringLiteral("This program cannot be executed in this manner.\r\r"
                                            "Please use the main menu to access this program."),
            StartupCursor::Normal);
}

} // namespace

StartupContext RunningModuleContext()
{
    StartupContext context;
    context.programFile = QCoreApplication::applicationFilePath();
    context.parameters = QCoreApplication::arguments().mid(1);
    // Empty entries are dropped, so an empty build setting adds no folder.
    for (const char* folder : kDevelopmentFolders)
        if (*folder)
            context.developmentFolders.append(QString::fromUtf8(folder));
    return context;
}

const StartupContext& ModuleContext()
{
    auto& context = contextOverride();
    if (!context)
        context = RunningModuleContext();
    return *context;
}

void SetModuleContext(const StartupContext& context)
{
    contextOverride() = context;
}

bool ModuleEnded()
{
    return moduleEnded;
}

bool IsChained()
{
    // Each call recomputes Chained from the current context and overwrites the global, including
    // the call GetAutoRunParam makes.
    Chained = ModuleContext().library || anyParameterIs(QStringLiteral("/CHAINED"));
    return Chained;
}

bool IsUnderControl()
{
    UnderControl = anyParameterIs(QStringLiteral("/UNDERCONTROL"));
    return UnderControl;
}

QString GetAutoRunParam()
{
    if (!IsChained())
        return {};
    const QString marker = QStringLiteral("/AUTORUN:");
    QString value;
    for (const QString& parameter : ModuleContext().parameters) {
        // Upper-casing a to z keeps every position, so the value is cut from the parameter itself.
        const qsizetype at = UpperCaseAscii(parameter).indexOf(marker);
        // Every match overwrites value, so the last "/AutoRun:" parameter wins. For example,
        // "/autorun:Report1" matches at 0, and mid(9) gives "Report1".
        if (at >= 0)
            value = parameter.mid(at + marker.size());
    }
    return value;
}

void SetSystemFileNames()
{
    SysVarsIniFile = ProjectVar->DataPath + QStringLiteral("VyxSys.ini");
    SysInfoFile = ProjectVar->DataPath + QStringLiteral("VyxInfo.sys");
    VersionIniFile = ProjectVar->ExePath + QStringLiteral("Version.ini");
}

void LoadSystemFiles()
{
    ProjectVar->LoadFromSystemFiles(SysVarsIniFile, SysInfoFile, VersionIniFile);
}

void LoadMainIni()
{
    if (!FileSystem::current().exists(MainIniFile))
        EndModuleFileMissing(QStringLiteral("Main\rini file:"), MainIniFile);
    // The "ERROR" default marks a missing DATA path entry. The value is cut to 255 characters
    // before that check, as ExePath is.
    ProjectVar->DataPath
        = IniFile(MainIniFile)
              .readString(QStringLiteral("DATA"), QStringLiteral("path"), QStringLiteral("ERROR"))
              .left(kShortTextMax);
    if (ProjectVar->DataPath == QLatin1String("ERROR"))
        EndModuleWithMessage(QStringLiteral("Unable read System Data Path in\rini file:")
                + MainIniFile + QLatin1Char('\r') + QString::fromLatin1(kMustBeResolved),
            StartupCursor::Normal);
    SetSystemFileNames();
    LoadSystemFiles();
    // The variables are published only once the start-up has passed every check (see
    // ModuleStartup), so that a refused start leaves the block of a running session alone.
}

void LoadPassedVars()
{
    // Passed stays false until the block's UserId proves non-blank after upper-trimming. Then the
    // block's program name must match this program file, and EditCheck validates the values with a
    // note that they were passed.
    ProjectVar->CopyIn();
    ProjectVar->Passed = false;
    SetSystemFileNames();
    ProjectVar->Passed = !TrimUpper(ProjectVar->UserId).isEmpty();
    if (!ProjectVar->Passed)
        EndModuleWithMessage(kPassFailure, StartupCursor::Busy);
    if (!IsPassedProgram(
            QFileInfo(ModuleContext().programFile).fileName(), ProjectVar->PgmNameWoExe))
        EndModuleWithMessage(
            QStringLiteral("Program Name error: ") + kPassFailure, StartupCursor::Busy);
    ProjectVar->EditCheck(QStringLiteral("\rPassed between Modules"));
}

void SetRegistryKeys()
{
    // All four keys derive from RegKeyBase, so a base changed before this call moves all of them.
    RegKey = RegKeyBase + QStringLiteral("\\20061231");
    RegKeyFormInfo = RegKey + QStringLiteral("\\FormInfo");
    RegKeyVariables = RegKey + QStringLiteral("\\Variables");
    RegKeySchedules = RegKeyVariables + QStringLiteral("\\Schedules");
}

void ModuleStartup()
{
    // The flag is reset first, so ModuleEnded reports only this run.
    moduleEnded = false;
    const StartupContext& context = ModuleContext();
    // The messages are registered before any step that can refuse, so their ids are set even when
    // the module ends.
    SysCloseMsg = RegisterMsg(QLatin1String(kSysCloseMsgName));
    ShowWndMsg = RegisterMsg(ShowWindowMsgName(context.programFile));
    ReleaseResourceMsg = RegisterMsg(QLatin1String(kReleaseResourceMsgName));
    UnderControlMsg = RegisterMsg(QLatin1String(kUnderControlMsgName));

    ProjectVar = new tProjectVar;
    ChainedList = new TzChainedList;
    PassVars = new TzVyxPassVars;

    DeleteRegKey(RegKeyBase + QStringLiteral("\\20061201"));
    SetRegistryKeys();

    // These are reset before the try, so a refused start leaves them false rather than carrying
    // values from an earlier run.
    ProjectVar->Passed = false;
    Chained = false;
    AutoRunFlag = false;

    ScreenCursor::setShape(CursorShape::HourGlass);
    // The hourglass covers the whole start-up. normalCursor restores the default cursor when the
    // function returns, after a refusal as well.
    NormalCursorAtExit normalCursor;
    try {
        // ExePath is the absolute program folder plus "/", cut to 255 characters. VYX.ini and
        // Temp/ are joined straight to it, so "/opt/app/" gives "/opt/app/VYX.ini".
        ProjectVar->ExePath = (QFileInfo(context.programFile).absolutePath() + QLatin1Char('/'))
                                  .left(kShortTextMax);
        // The return values are ignored; the globals these calls set drive the steps below.
        IsChained();
        IsUnderControl();
        MainIniFile = ProjectVar->ExePath + QStringLiteral("VYX.ini");
        TempPath = ProjectVar->ExePath + QStringLiteral("Temp/");
        checkTempFolder();
        // The preset user lets the later menu check pass unless loading replaces it.
        if (inDevelopmentFolder()) {
            ProjectVar->UserId = QStringLiteral("ADMIN");
            ProjectVar->AuthStr = QStringLiteral("Y");
        }
        if (Chained)
            LoadPassedVars();
        else
            LoadMainIni();
        setTimeFormats();
        // The menu check comes after loading because the user id is only known then.
        checkStartedFromMenu();
        // A chained start does not republish the block it has just read.
        if (!Chained)
            ProjectVar->SavePvar();
        AutoRun = GetAutoRunParam();
        // The flag needs more than control characters; an unchained start always leaves AutoRun
        // empty.
        AutoRunFlag = !TrimControls(AutoRun).isEmpty();
    } catch (const ModuleEndUnwind&) {
        // The caller sees a normal return and must ask ModuleEnded whether the module started.
        moduleEnded = true;
    }
}

void FinalizeVyxGlb()
{
    delete ProjectVar;
    // Each pointer is nulled after deletion, so a second FinalizeVyxGlb deletes nothing twice.
    ProjectVar = nullptr;
    delete ChainedList;
    ChainedList = nullptr;
    delete PassVars;
    PassVars = nullptr;
    // RegKeyBase, the time formats and the flags keep their values.
    for (QString* text : { &RegKey, &RegKeyFormInfo, &RegKeyVariables, &RegKeySchedules,
             &MainIniFile, &TempPath, &SysVarsIniFile, &SysInfoFile, &VersionIniFile, &AutoRun })
        text->clear();
}
