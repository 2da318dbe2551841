/*
 * Decides, by file name, which suite program a program file is and whether it may start without a
 * signed-on user. Each name is cut to its last path part and any trailing ".exe" before
 * SameTrimmed compares it. MayRunWithoutUser adds a rule for names starting with "_" to the fixed
 * list below.
 */
#include "foundation/startup/suite_programs.h"

#include "foundation/routines/string_routines.h"

namespace {

// The programs that may start without the menu: the suite's four main programs, then its
// utility programs. This is the one place the list is kept.
const char* const kProgramsWithoutUser[] = {
    "Vyx.EXE",
    "DRQv7.EXE",
    "VyxDm.EXE",
    "DRQDm.EXE",
    "VyxSetup.EXE",
    "VyxUpdate.EXE",
    "VyxBackup.EXE",
    "VyxRestore.EXE",
    "VyxReindex.EXE",
    "VyxRepair.EXE",
    "VyxConvert.EXE",
    "VyxUsers.EXE",
    "VyxRegister.EXE",
    "VyxPurge.EXE",
    "VyxDiag.EXE",
};

} // namespace

QString ProgramNameWoExe(const QString& fileName)
{
    QString name = fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
    const QString trimmed = TrimControls(name);
    // The extension test and the chop use the control-trimmed name, but a name without ".exe"
    // comes back untrimmed. For example, "a/b/Tool.exe" gives "Tool", and "a/b/Tool" gives "Tool"
    // as written.
    if (trimmed.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        return trimmed.chopped(4);
    return name;
}

bool SameProgramName(const QString& fileName, const QString& suiteName)
{
    return SameTrimmed(ProgramNameWoExe(fileName), ProgramNameWoExe(suiteName));
}

bool IsPassedProgram(const QString& fileName, const QString& pgmNameWoExe)
{
    return SameTrimmed(ProgramNameWoExe(fileName), pgmNameWoExe);
}

bool MayRunWithoutUser(const QString& fileName)
{
    const QString name = fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
    if (StartsTrimmed(name, QStringLiteral("_")))
        return true;
    for (const char* program : kProgramsWithoutUser)
        if (SameProgramName(name, QString::fromLatin1(program)))
            return true;
    return false;
}
