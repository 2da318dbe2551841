#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// Every message box, question and file dialog of the programs goes through the one prompt
// service. The Qt service shows real dialogs; tests and end-to-end runs install the scripted one,
// which records what was shown and answers from a script, so that no person is needed.
//
// Texts keep the suite's "\r" line breaks; only the Qt display turns them into new lines.

enum class PromptKind { Information, Warning, Error, Confirmation, Plain };

enum class PromptButton { None, Ok, Cancel, Yes, No, Abort, Retry, Ignore };

// One message box or question.
struct PromptRequest {
    PromptKind kind = PromptKind::Plain;
    QString caption;
    QString text;
    QList<PromptButton> buttons{ PromptButton::Ok };
    // The button that Enter chooses; None means the first button.
    PromptButton defaultButton = PromptButton::None;
};

// One file open or save dialog.
struct FileDialogRequest {
    enum class Mode { Open, Save };
    Mode mode = Mode::Open;
    QString caption;
    QString folder;
    QString fileName;
    QString filter; // Qt filter text, e.g. "PDF files (*.pdf)"; see fileDialogFilter
    // Save: the dialog itself asks before an existing file is chosen; off when the caller asks.
    bool confirmOverwrite = true;
};

// The class library's filter text, "Description|*.a;*.b" pairs joined by "|", as a Qt filter:
// "Description (*.a *.b)", pairs joined by ";;". Parentheses that end a description are replaced
// by the patterns. The patterns match regardless of letter case, as they did on Windows: each is
// offered in its lower- and upper-case form as well.
QString fileDialogFilter(const QString& pipeFilter);

class PromptService {
public:
    virtual ~PromptService();

    // Shows the box and returns the button chosen (Cancel or the default when closed otherwise).
    virtual PromptButton ask(const PromptRequest& request) = 0;
    // Returns the chosen file, or nothing when the dialog was cancelled.
    virtual std::optional<QString> chooseFile(const FileDialogRequest& request) = 0;

    // A plain box with an OK button under the application title.
    void showMessage(const QString& text);
    // The error box of an exception that escaped an event handler.
    void showError(const QString& text);

    // The service in use; the Qt service until another one is installed.
    static PromptService& current();
    // Installs `service` and returns the one it replaces (null for the built-in Qt service).
    static std::unique_ptr<PromptService> install(std::unique_ptr<PromptService> service);
};

// Shows real Qt dialogs.
class QtPromptService : public PromptService {
public:
    PromptButton ask(const PromptRequest& request) override;
    std::optional<QString> chooseFile(const FileDialogRequest& request) override;

    // The text as a Qt widget shows it: "\r\n" and "\r" become new lines.
    static QString displayText(const QString& text);
};

// One prompt as the scripted service recorded it, with the answer it gave.
struct ShownPrompt {
    bool isFileDialog = false;
    PromptRequest request; // for boxes and questions
    FileDialogRequest fileRequest; // for file dialogs
    PromptButton answer = PromptButton::None;
    std::optional<QString> fileAnswer;
};

// Records every prompt and answers from a script. Boxes with a single button are answered with
// that button and take nothing from the script; questions take the next scripted button and file
// dialogs the next scripted file (or cancel). With the script used up, a question gets its default
// button and a file dialog is cancelled, so an unattended run never waits for a person.
class ScriptedPromptService : public PromptService {
public:
    void scriptButton(PromptButton button);
    void scriptFile(const QString& fileName);
    void scriptCancelFile();

    PromptButton ask(const PromptRequest& request) override;
    std::optional<QString> chooseFile(const FileDialogRequest& request) override;

    const QList<ShownPrompt>& shown() const { return shown_; }
    // The texts of the boxes and questions shown, in order.
    QStringList shownTexts() const;
    // Script entries not used yet.
    int pendingAnswers() const;
    void clear();

    // An unattended run: reads the script from the file named by VYX_PROMPT_SCRIPT (one answer a
    // line: a button name such as "Yes", "file:<path>" or "cancel-file") and appends a line per
    // prompt to the file named by VYX_PROMPT_LOG. Returns false when neither variable is set.
    static bool installFromEnvironment();

    // Appends a line per prompt to this file from now on (empty: no log).
    void setLogFile(const QString& fileName) { logFile_ = fileName; }

private:
    struct ScriptedAnswer {
        bool forFile = false;
        PromptButton button = PromptButton::None;
        std::optional<QString> fileName;
    };
    QList<ScriptedAnswer> script_;
    QList<ShownPrompt> shown_;
    QString logFile_;

    void record(const ShownPrompt& prompt);
};

QString promptButtonName(PromptButton button);
PromptButton promptButtonFromName(const QString& name);
