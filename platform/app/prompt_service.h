#pragma once

#include "platform/widgets/font_description.h"

#include <QList>
#include <QString>

#include <functional>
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

// The file a dialog ended with and the filter that was selected then (1 is the first filter).
struct ChosenFile {
    QString path;
    int filterIndex = 1;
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
    // The filter selected when the dialog opens, 1 for the first.
    int filterIndex = 1;
    // Asked when the user accepts a file; false keeps the dialog open for another choice. It may
    // show messages through the prompt service meanwhile.
    std::function<bool(const ChosenFile&)> canClose = nullptr;
    // Shows a preview of the picture file under the cursor.
    bool preview = false;
};

// One font dialog: it starts with `font` and edits face, size, style and colour.
struct FontDialogRequest {
    QString caption;
    FontDescription font{};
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
    // The chosen file with the filter selected at the end. A service that shows no dialog of its
    // own asks chooseFile and answers with the request's filter; a file refused by the request's
    // can-close check then counts as cancelled.
    virtual std::optional<ChosenFile> chooseFileAndFilter(const FileDialogRequest& request);
    // The font the user confirmed, or nothing when the dialog was cancelled (also by a service
    // that shows no font dialog).
    virtual std::optional<FontDescription> chooseFont(const FontDialogRequest& request);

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
    // A non-native dialog whose accept runs the request's can-close check.
    std::optional<ChosenFile> chooseFileAndFilter(const FileDialogRequest& request) override;
    std::optional<FontDescription> chooseFont(const FontDialogRequest& request) override;

    // The text as a Qt widget shows it: "\r\n" and "\r" become new lines.
    static QString displayText(const QString& text);
};

// One prompt as the scripted service recorded it, with the answer it gave.
struct ShownPrompt {
    bool isFileDialog = false;
    bool isFontDialog = false;
    PromptRequest request; // for boxes and questions
    FileDialogRequest fileRequest; // for file dialogs
    FontDialogRequest fontRequest; // for font dialogs
    PromptButton answer = PromptButton::None;
    std::optional<QString> fileAnswer;
    int filterAnswer = 0; // the filter index the file was chosen with
    bool fileRefused = false; // the request's can-close check kept the dialog open
    std::optional<FontDescription> fontAnswer;
};

// Records every prompt and answers from a script. Boxes with a single button are answered with
// that button and take nothing from the script; questions take the next scripted button and file
// dialogs the next scripted file (or cancel). With the script used up, a question gets its default
// button and a file dialog is cancelled, so an unattended run never waits for a person.
// A file refused by the request's can-close check is recorded as refused and the dialog takes the
// next scripted file, as a person would choose again. Font dialogs take the next scripted font
// (or cancel).
class ScriptedPromptService : public PromptService {
public:
    void scriptButton(PromptButton button);
    // `filterIndex` 0 keeps the filter the request selects.
    void scriptFile(const QString& fileName, int filterIndex = 0);
    void scriptCancelFile();
    void scriptFont(const FontDescription& font);
    void scriptCancelFont();

    PromptButton ask(const PromptRequest& request) override;
    std::optional<QString> chooseFile(const FileDialogRequest& request) override;
    std::optional<ChosenFile> chooseFileAndFilter(const FileDialogRequest& request) override;
    std::optional<FontDescription> chooseFont(const FontDialogRequest& request) override;

    const QList<ShownPrompt>& shown() const { return shown_; }
    // The texts of the boxes and questions shown, in order.
    QStringList shownTexts() const;
    // Script entries not used yet.
    int pendingAnswers() const;
    void clear();

    // An unattended run: reads the script from the file named by VYX_PROMPT_SCRIPT (one answer a
    // line: a button name such as "Yes", "file:<path>", "file@<filter index>:<path>",
    // "cancel-file", "font:<face>|<points>|<styles>|<colour code>" with styles a word of the
    // letters b, i, u, s, or "cancel-font") and appends a line per prompt to the file named by
    // VYX_PROMPT_LOG (a file the can-close check refused is logged as "refused"). Returns false
    // when neither variable is set.
    static bool installFromEnvironment();

    // Appends a line per prompt to this file from now on (empty: no log).
    void setLogFile(const QString& fileName) { logFile_ = fileName; }

private:
    struct ScriptedAnswer {
        enum class Kind { Button, File, Font };
        Kind kind = Kind::Button;
        PromptButton button = PromptButton::None;
        std::optional<QString> fileName;
        int filterIndex = 0;
        std::optional<FontDescription> font;
    };
    QList<ScriptedAnswer> script_;
    QList<ShownPrompt> shown_;
    QString logFile_;

    void record(const ShownPrompt& prompt);
    // One line of tab-separated fields in the log file, when there is one.
    void appendToLog(const QStringList& fields);
};

QString promptButtonName(PromptButton button);
PromptButton promptButtonFromName(const QString& name);
