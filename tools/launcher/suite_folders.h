#pragma once

#include "tools/demo_data/demo_data.h"

#include <QList>
#include <QString>

#include <optional>

class tProjectVar;

// Writes a fresh program folder and data folder of the suite, with valid setup files, for the
// demo and the end-to-end tests:
//   <root>/Program/  VYX.ini ([DATA] path = the data folder), Version.ini, Temp/, and copies of
//                    the given program files
//   <root>/Data/     VyxSys.ini (every key, valid values), VyxInfo.sys (the demo company's
//                    identity), the demo database VYX.db and the schedule folders of the last
//                    three months (see WriteDemoSchedules), whose newest is named in the program
//                    folder's Registry.ini, and with the database, when Pellidor is among the
//                    programs or the pictures are asked for, the employees' pictures, the card
//                    design and sample photos in the program folder (see WriteDemoPictures)
// The setup files are written through the foundation's own writers, so they are what the
// programs read. Folders are created as needed; existing files are replaced.

// A program file to copy into the program folder, under `name` (its own name when empty).
struct ProgramCopy {
    QString source;
    QString name;
};

struct SuiteFolderRequest {
    QString root;
    QList<ProgramCopy> programs;
    // The demo database and its size and seed; none when empty (tests of the start-up alone).
    std::optional<DemoDataOptions> database = DemoDataOptions{};
    // The employees' pictures also when Pellidor is not among the programs.
    bool pictures = false;
};

struct SuiteFolders {
    QString programFolder; // with a trailing "/"
    QString dataFolder; // with a trailing "/"
};

// Raises Exception when a folder or file cannot be written (EDemoDataError for the database).
SuiteFolders WriteSuiteFolders(const SuiteFolderRequest& request);

// The setup values of the demo company: every rule of the setup ini passes.
void SetDemoSetupValues(tProjectVar& vars);
// The company identity of the demo data, as the reports print it.
void SetDemoCompany(tProjectVar& vars);
