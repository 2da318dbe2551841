#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

// Starting programs and watching the processes they become.
//
// A program is started from its exact file with an argument list (posix_spawn, no shell, no
// search of PATH); it inherits only the standard descriptors. Every child is reaped
// as soon as it ends, so no zombie is left, and a child's id that the system gives to a new
// process later still reads as ended.

// Starts `program` with `arguments` (argv[0] is the program file). Returns the new process id;
// on failure returns 0 and sets `error` to the error number.
pid_t startProcess(const QString& program, const QStringList& arguments, int& error);

// True while the process runs: for our children, until they end (they are reaped here); for
// other processes, while the id exists.
bool isProcessRunning(pid_t pid);

// Splits a command line as the desktop does: blanks separate, double quotes group (and are
// removed). The first item is the program.
QStringList splitCommandLine(const QString& commandLine);
