#pragma once

#include "tools/launcher/suite_folders.h"

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Throw-away program and data folders with copies of the module probe (tests/helpers/
// module_probe) under the names "Varnsey", "Corlith", "_probe" and "VyxV7", and runs of those
// copies or of the launcher in them. Every run answers its questions from a script and records
// every box through the scripted prompts (VYX_PROMPT_SCRIPT, VYX_PROMPT_LOG); the probe records
// what it sees when its main form is created (VYX_PROBE_TRACE).
class SuiteRun {
public:
    // The demo database is written only when asked for: the start-up itself does not open it.
    explicit SuiteRun(bool withDatabase = false);

    QString root() const { return dir_.path(); }
    const SuiteFolders& folders() const { return folders_; }
    QString program(const QString& name) const { return folders_.programFolder + name; }
    // "{P}", "{D}" and "{R}" in `text` become the program folder, the data folder (both with their
    // trailing "/") and the root folder.
    QString expand(const QString& text) const;

    struct Result {
        int exitCode = -1;
        QStringList boxes; // the texts of the boxes and questions, in order
        bool windowCreated = false;
        QMap<QString, QString> seen; // what the probe's main form saw
        QString output;
    };

    // Runs the copy `name` with the arguments, answering questions with `answers` ("Yes", "No").
    Result runProgram(
        const QString& name, const QStringList& arguments, const QStringList& answers = {});
    // Runs the next programs with their own, fresh runtime folder (desktop objects of their own).
    void useFreshRuntimeFolder();
    // Runs vyx-launcher with the arguments.
    Result runLauncher(const QStringList& arguments, const QStringList& answers = {});
    // Starts vyx-launcher without waiting for it; the caller waits on the process.
    std::unique_ptr<QProcess> startLauncher(const QStringList& arguments);
    // Waits until the probe's main form was created (reads the trace); false after the timeout.
    bool waitForWindow(int timeoutMs = 20000) const;

    static QString launcherPath();
    static QString probePath();

private:
    QTemporaryDir dir_;
    SuiteFolders folders_;
    QString runtimeFolder_;

    QProcessEnvironment environment() const;
    Result run(const QString& program, const QStringList& arguments, const QStringList& answers);
    Result collect(QProcess& process);
};
