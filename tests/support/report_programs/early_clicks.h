#pragma once
// A program's main form driven by an impatient user, in this process on the launcher's folders:
// every button clicked on a window the window system never activated (a desktop without a window
// manager; the first click runs the form's activation) or after a first activation that failed,
// then the suite's close.
#include "platform/app/prompt_service.h"
#include "tools/launcher/suite_folders.h"

#include <QList>
#include <QStringList>

#include <functional>

class Application;
class QAbstractButton;
class QWidget;

// A run ended by the suite's close leaves Qt's quit pending for the next loop of this process (a
// real program exits there): one loop takes it, so later tests' dialogs run.
void takeThePendingQuit();

// A broadcast meant for an earlier test's program (the launcher's suite close) may still wait at
// this process's message socket: call after the application object is made and before the
// program body, so that it is read and dispatched while there is no form to act on it.
void takeStaleBroadcasts();

// Clicks every button of `form` a user can reach (visible and enabled) except those named in
// `skip`, once each, in passes until no newly reachable button is left. A modal window a click
// opens is closed. Returns the buttons clicked, in order, by object name (by caption when they
// have none).
QStringList clickEveryButton(QWidget& form, const QStringList& skip);

// A program as the early clicks start it.
struct EarlyClickProgram {
    QString pathInBuild; // the program file in the build folder
    std::function<void(Application&)> body; // the program body
    std::function<QWidget*()> mainForm; // the main form, once the body has run
    QStringList mustClick; // buttons the clicks must have reached
};

// One way in, and what the user is shown.
struct EarlyClickCase {
    const char* name;
    // Empty: the window system never activates the window. Else this table is dropped from the
    // database before the start, so that the first activation fails to open it.
    const char* failingTable;
    QStringList started; // the texts of the boxes shown before the first click
    QStringList errors; // the texts of the error boxes the clicks give, in order
    QStringList others; // the texts of the other boxes the clicks give
    QList<PromptButton> answers = {}; // what the user answers the questions, in order
};

// On the demo folders, starts the program chained in this process, runs its body, waits for the
// first activation when the case has one, clicks every button of the main form but "ExitBtn",
// and posts the suite's close. Checks the boxes shown, that the close ended the message loop and
// hid the form, and that no file was made or removed under the folders.
void expectEarlyClicks(const EarlyClickProgram& program, const EarlyClickCase& c);

// A report run that is the user's very first action on a window the window system never
// activated: Generate Report (its output window answered with a PDF file) or Export (its file
// dialog answered with the file, its type picked in the export-type form).
struct FirstRun {
    QString programName; // the program file's name in the program folder
    std::function<void(Application&)> body; // the program body
    std::function<QWidget*()> mainForm; // the main form, once the body has run
    std::function<QAbstractButton*()> button; // Generate Report or Export
    bool exportRun = false; // Export: the file comes from the file dialog
    int exportType = 0; // 0 PDF, 1 Excel, 2 Csv
    QString file; // where the output goes
};

// Starts the program chained on `folders` in this process, keeps the window system from
// activating its main form, clicks the run's button as the first action, and closes the form.
// Checks that no box was shown but the export's success message.
void runFirstWithoutActivation(const SuiteFolders& folders, const FirstRun& run);
