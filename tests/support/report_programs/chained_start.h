#pragma once

#include "tools/launcher/suite_folders.h"

#include <QString>

#include <memory>

class tProjectVar;

// A program's chained start inside the test process, on the folders the launcher writes: the
// menu's part (the setup files read, user DEMO signed on with the rights `authStr`, every right by
// default, the passed-variable block published and held), then the foundation's start-up with
// /CHAINED for the program file <program folder>/<programName>. The foundation's units are
// finalised when it goes.
class ChainedStart {
public:
    ChainedStart(const SuiteFolders& folders, const QString& programName,
        const QString& authStr = QStringLiteral("Y"));
    ~ChainedStart();
    ChainedStart(const ChainedStart&) = delete;
    ChainedStart& operator=(const ChainedStart&) = delete;

    // Publishes the block and runs the start-up; false when the start-up ended the module.
    bool Start();

private:
    void PublishPassedBlock();

    SuiteFolders folders_;
    QString programName_;
    QString authStr_;
    std::unique_ptr<tProjectVar> blockHolder_;
    bool initialized_ = false;
};
