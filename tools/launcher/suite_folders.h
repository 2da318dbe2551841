#pragma once

#include <QList>
#include <QString>

class tProjectVar;

// Writes a fresh program folder and data folder of the suite, with valid setup files, for the
// demo and the end-to-end tests:
//   <root>/Program/  VYX.ini ([DATA] path = the data folder), Version.ini, Temp/, and copies of
//                    the given program files
//   <root>/Data/     VyxSys.ini (every key, valid values), VyxInfo.sys (the company identity)
// The setup files are written through the foundation's own writers, so they are what the
// programs read. Folders are created as needed; existing files are replaced.

// A program file to copy into the program folder, under `name` (its own name when empty).
struct ProgramCopy {
    QString source;
    QString name;
};

struct SuiteFolderSpec {
    QString root;
    QList<ProgramCopy> programs;
};

struct SuiteFolders {
    QString programFolder; // with a trailing "/"
    QString dataFolder; // with a trailing "/"
};

// Raises Exception when a folder or file cannot be written.
SuiteFolders WriteSuiteFolders(const SuiteFolderSpec& spec);

// The setup values of the demo company: every rule of the setup ini passes.
void SetDemoSetupValues(tProjectVar& vars);
// The company identity printed on the demo reports.
void SetDemoCompany(tProjectVar& vars);
