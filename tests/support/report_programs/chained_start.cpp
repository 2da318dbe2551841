/*
 * Plays the menu's part of a chained start, then runs the foundation's own start-up, inside the
 * test process. Start must be called first: it publishes the passed-variable block, sets the
 * module context and initializes the foundation units, and the destructor then finalizes them.
 */
#include "support/report_programs/chained_start.h"

#include "foundation/project_vars/project_var.h"
#include "foundation/startup/module_main.h"
#include "foundation/startup/vyx_glb.h"

ChainedStart::ChainedStart(
    const SuiteFolders& folders, const QString& programName, const QString& authStr)
    : folders_(folders)
    , programName_(programName)
    , authStr_(authStr)
{
}

ChainedStart::~ChainedStart()
{
    if (initialized_)
        FinalizeFoundationUnits();
}

void ChainedStart::PublishPassedBlock()
{
    ProjectVar = new tProjectVar;
    ProjectVar->ExePath = folders_.programFolder;
    MainIniFile = folders_.programFolder + QStringLiteral("VYX.ini");
    LoadMainIni();
    ProjectVar->Passed = true;
    ProjectVar->PgmNameWoExe = programName_;
    ProjectVar->UserId = QStringLiteral("DEMO");
    ProjectVar->AuthStr = authStr_;
    ProjectVar->SavePvar();
    blockHolder_ = std::make_unique<tProjectVar>();
    FinalizeVyxGlb();
}

bool ChainedStart::Start()
{
    PublishPassedBlock();
    StartupContext context;
    context.programFile = folders_.programFolder + programName_;
    context.parameters = { QStringLiteral("/CHAINED") };
    SetModuleContext(context);
    InitializeFoundationUnits();
    initialized_ = true;
    // initialized_ is set before the result is checked, so the destructor finalizes even when the
    // start-up ended the module and Start returns false.
    return !ModuleEnded();
}
