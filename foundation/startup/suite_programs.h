#pragma once

#include <QString>

// The suite's programs by name. The suite names its program files with ".EXE"; program files
// here carry no extension, so names are compared without a trailing ".exe" (any case) and by
// SameTrimmed otherwise.

// The name without folder and without a trailing ".exe".
QString ProgramNameWoExe(const QString& fileName);
// True when the program file `fileName` is the suite program `suiteName` ("VyxV7.EXE",
// "Varnsey").
bool SameProgramName(const QString& fileName, const QString& suiteName);
// True when the program file `fileName` is the program a passed-variable block names by
// `pgmNameWoExe` (SameTrimmed). The block's name is taken as it is: one that carries an extension
// of its own ("Varnsey.exe") names no program, as "Varnsey.exe" + ".exe" names none.
bool IsPassedProgram(const QString& fileName, const QString& pgmNameWoExe);
// True for the suite programs that may run without a signed-on user: the four main programs, the
// suite's utility programs, and every program whose file name begins with "_".
bool MayRunWithoutUser(const QString& fileName);
