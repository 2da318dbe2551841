/*
 * Builds a fresh suite installation under a root folder. WriteSuiteFolders makes the Program and
 * Data folders and writes the main ini and the version file. It fills one tProjectVar with the
 * demo setup values and company identity and saves it through the foundation's writers into
 * VyxSys.ini and VyxInfo.sys. It then writes the database, the pictures and the schedules, and
 * copies the program files last. The same tProjectVar feeds the later steps: the schedules take
 * their period start and length from it, and the pictures take the company's names.
 */
#include "tools/launcher/suite_folders.h"

#include "foundation/project_vars/project_var.h"
#include "foundation/project_vars/sys_info.h"
#include "foundation/routines/file_routines.h"
#include "foundation/startup/module_end.h"
#include "foundation/startup/suite_programs.h"
#include "platform/core/exceptions.h"
#include "platform/files/file_system.h"
#include "platform/ini/ini_file.h"
#include "tools/launcher/demo_pictures.h"
#include "tools/launcher/demo_schedules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Creates the folder with any missing parents (an existing one passes) and returns its absolute
// path with a trailing "/", so callers can append file names: "demo/Program" gives "<current
// folder>/demo/Program/".
QString makeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        throw EStreamError(QStringLiteral("Cannot create the folder %1").arg(path));
    return QDir(path).absolutePath() + QLatin1Char('/');
}

// An empty name falls back to the source's file name, so "build/Pellidor" is copied as "Pellidor".
QString copyName(const ProgramCopy& program)
{
    return program.name.isEmpty() ? QFileInfo(program.source).fileName() : program.name;
}

void copyProgram(const ProgramCopy& program, const QString& folder)
{
    const QString target = folder + copyName(program);
    CopyFileStreams(program.source, target);
    // The copy takes the source's permissions, so an executable source stays executable.
    QFile::setPermissions(target, QFile::permissions(program.source));
}

// The actual schedules of the demo's last three months, over the same days as the database.
void writeSchedules(
    const SuiteFolders& folders, const tProjectVar& vars, const DemoDataOptions& data)
{
    // The period start and length come from the setup values saved to VyxSys.ini, so the folders
    // match what the programs read; the registry file sits in the program folder.
    WriteDemoSchedules({ folders.dataFolder, folders.programFolder + QStringLiteral("Registry.ini"),
        data.lastDay, vars.SchStartDow, vars.DaysInSch, data.seed });
}

// The pictures take most of a large demo's time and disk, and only the pictures program shows them.
bool picturesWanted(const SuiteFolderRequest& request)
{
    return request.pictures
        || std::any_of(
            request.programs.begin(), request.programs.end(), [](const ProgramCopy& program) {
                // Judged by the name the copy gets, as SameProgramName compares them, so any
                // program copied under the name Pellidor counts.
                return SameProgramName(copyName(program), QStringLiteral("Pellidor"));
            });
}

} // namespace

// DaysInSch keeps to WeeksInSch weeks (2 × 7 = 14); the schedule folders are laid out by
// SchStartDow and DaysInSch.
void SetDemoSetupValues(tProjectVar& vars)
{
    vars.SchStartDow = 1;
    vars.WeeksInSch = 2;
    vars.SchEditCutOffHrs = 24;
    vars.DaysInSch = 14;
    vars.MilitaryTimeFormat = true;
    vars.ActualScheduleCanCrossoverWeek = true;
    vars.PayrollMaxRegHrs = 40;
    vars.PayrollMaxRegHrsDays = 7;
    vars.PayrollOvertimeFactor = 1.5;
    vars.PayrollHolidayFactor = 1.5;
    vars.PayrollHolidayOvertimeFactor = 2;
    vars.BillingMaxRegHrs = 40;
    vars.BillingMaxRegHrsDays = 7;
    vars.BillingOvertimeFactor = 1.5;
    vars.BillingHolidayFactor = 1.5;
    vars.BillingHolidayOvertimeFactor = 2;
    vars.PaymentTermsEnabled = true;
    vars.PCSGridRefreshRateSecs = 5;
    vars.BranchesEnabled = true;
    vars.CityLabel = QStringLiteral("City");
    vars.StateLabel = QStringLiteral("State");
    vars.ZipEnabled = true;
    vars.ZipLabel = QStringLiteral("Zip");
    vars.SSNLabel = QStringLiteral("SSN");
    vars.OtherEmpIdLabel = QStringLiteral("Other Id");
    vars.EqOpClsLabel = QStringLiteral("Eq Op Class");
    vars.EqOpClsName = QStringLiteral("Equal Opertunity Class");
    vars.TaxesEnabled = true;
}

void SetDemoCompany(tProjectVar& vars)
{
    const DemoCompanyIdentity company = demoCompanyIdentity();
    vars.CompanyName1 = company.companyName1;
    vars.CompanyName2 = company.companyName2;
    vars.Address1 = company.address1;
    vars.Address2 = company.address2;
    vars.Address3 = company.address3;
    vars.Address4 = company.address4;
    vars.Telephone1 = company.telephone1;
    vars.Fax1 = company.fax1;
}

SuiteFolders WriteSuiteFolders(const SuiteFolderRequest& request)
{
    SuiteFolders folders;
    folders.programFolder = makeFolder(request.root + QStringLiteral("/Program"));
    folders.dataFolder = makeFolder(request.root + QStringLiteral("/Data"));
    // A program running on the folder keeps the database; nothing of the folder is rewritten.
    if (request.database)
        ensureDatabaseNotInUse(folders.dataFolder + QStringLiteral("VYX.db"));
    makeFolder(folders.programFolder + QStringLiteral("Temp"));

    IniFile(folders.programFolder + QStringLiteral("VYX.ini"))
        .writeString(QStringLiteral("DATA"), QStringLiteral("path"), folders.dataFolder);
    IniFile version(folders.programFolder + QStringLiteral("Version.ini"));
    version.writeString(
        QStringLiteral("VERSION"), QStringLiteral("VersionNo"), QStringLiteral("7.0"));
    version.writeString(QStringLiteral("VERSION"), QStringLiteral("UpdateNo"), QStringLiteral("1"));

    tProjectVar vars;
    SetDemoSetupValues(vars);
    SetDemoCompany(vars);
    // The foundation's writer keeps the keys of an existing file and refuses a missing one.
    const QString sysVars = folders.dataFolder + QStringLiteral("VyxSys.ini");
    if (!FileSystem::current().exists(sysVars))
        FileSystem::current().replaceAtomically(sysVars, QByteArray());
    try {
        vars.SaveToSystemVars(sysVars);
    } catch (const ModuleEndUnwind&) {
        // The foundation's refusal ends in a module-end unwind; it is turned into an Exception
        // naming the file, so the caller gets the failure the header promises.
        throw Exception(QStringLiteral("The demo setup values were refused: ") + sysVars);
    }
    // A fresh file, written whole: the backups are for replacing a file that is in use.
    FileSystem::current().remove(folders.dataFolder + QStringLiteral("VyxInfo.sys"));
    TSysInfo info;
    PutCompanyRecords(info, vars);
    // SaveInfo answers 0 on success; any other number is the error, carried into the message.
    if (const int result = info.SaveInfo(folders.dataFolder + QStringLiteral("VyxInfo.sys")))
        throw EStreamError(QStringLiteral("Cannot write %1VyxInfo.sys (error %2)")
                               .arg(folders.dataFolder)
                               .arg(result));

    if (request.database) {
        writeDemoDatabase(folders.dataFolder + QStringLiteral("VYX.db"), *request.database);
        // The pictures take the same last day and seed as the database, and the company names set
        // above.
        if (picturesWanted(request))
            WriteDemoPictures({ folders.dataFolder, folders.programFolder, vars.CompanyName1,
                vars.CompanyName2, request.database->lastDay, request.database->seed });
    }
    // The schedules are written with or without the database; without it they take the default
    // options' last day and seed.
    writeSchedules(folders, vars, request.database.value_or(DemoDataOptions{}));

    for (const ProgramCopy& program : request.programs)
        copyProgram(program, folders.programFolder);
    // Both paths end in "/", as makeFolder returns them.
    return folders;
}
