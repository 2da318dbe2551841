#pragma once

#include "platform/core/checked_int.h"

#include <QString>
#include <QStringList>

class tProjectVar;
class TzChainedList;
class TzVyxPassVars;

// The suite's globals of a module and its start-up. ModuleStartup runs once per process, last of
// the foundation's unit initialisations (see module_main.h). It either starts the module, with
// every global set and ProjectVar loaded and valid, or ends it: one message box was shown, the
// application was told to terminate, and ModuleEnded() is true.

// The names the messages are registered under, the same in every program (the menu's stand-in
// broadcasts them too).
inline constexpr const char* kSysCloseMsgName = "Zarc VyxV7 System Close";
inline constexpr const char* kReleaseResourceMsgName = "Zarc VyxV7 Release Resource";
inline constexpr const char* kUnderControlMsgName = "Zarc VyxV7 Under Control Command";

// Registered message ids.
extern Word SysCloseMsg; // kSysCloseMsgName
extern Word ShowWndMsg; // ShowWindowMsgName of the full path of this program file
extern Word ReleaseResourceMsg; // kReleaseResourceMsgName
extern Word UnderControlMsg; // kUnderControlMsgName; nothing reacts to it

// The foundation's global objects, created by ModuleStartup and freed by FinalizeVyxGlb.
extern tProjectVar* ProjectVar;
extern TzChainedList* ChainedList;
extern TzVyxPassVars* PassVars;

// Registry key names (nothing is created): "Software\Zarc\VyxV7", then "\20061231",
// "\FormInfo", "\Variables", "\Variables\Schedules".
extern QString RegKeyBase;
extern QString RegKey;
extern QString RegKeyFormInfo;
extern QString RegKeyVariables;
extern QString RegKeySchedules;
// Sets RegKey and the keys below it from RegKeyBase, as the module start-up does.
void SetRegistryKeys();

// File names: the main ini VYX.ini and the Temp/ folder under ExePath; the setup files under
// DataPath (joined as written: DataPath must end with "/") and Version.ini under ExePath. The last
// three stay empty until a loading path sets them.
extern QString MainIniFile;
extern QString TempPath;
extern QString SysVarsIniFile;
extern QString SysInfoFile;
extern QString VersionIniFile;

extern bool Chained; // started with /CHAINED (or running as a library)
extern bool UnderControl; // started with /UNDERCONTROL
extern QString AutoRun; // the /AutoRun: value of a chained start
extern bool AutoRunFlag; // AutoRun is not blank
extern QString TimeDisplayFormat; // "hh:nn" or "h:nnAM/PM"
extern QString TimeEditMask; // "!90:00;1;_" or "!90:00>LL;1;_"

// What start-up knows of the running program. The default is the real one: this program file,
// its command-line parameters (the program itself excluded), not a library, and the development
// folders of the build.
struct StartupContext {
    QString programFile;
    QStringList parameters;
    bool library = false;
    QStringList developmentFolders;
};
StartupContext RunningModuleContext();
// The context start-up uses; tests put another one in place.
const StartupContext& ModuleContext();
void SetModuleContext(const StartupContext& context);

void ModuleStartup();
// True when the last ModuleStartup ended the module.
bool ModuleEnded();

// The two loading paths (each ends the module itself on failure) and their steps.
void LoadMainIni();
void SetSystemFileNames();
void LoadSystemFiles();
void LoadPassedVars();

// Set Chained or UnderControl from the parameters and return it: a parameter equal to the switch
// by SameTrimmed.
bool IsChained();
bool IsUnderControl();
// The value of the last "/AutoRun:" parameter of a chained start, in its own case; '' otherwise.
QString GetAutoRunParam();

// Frees ProjectVar, ChainedList and PassVars, in this order, and clears the text globals.
void FinalizeVyxGlb();
