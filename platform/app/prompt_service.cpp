/*
 * Routes every prompt through one installed service: either a lazily created Qt service that shows
 * real message boxes, file and font dialogs, or a scripted service that answers from a queue and
 * records each prompt in a list and an optional tab-separated log. Button, icon and name
 * conversions all go through the kButtons table. Scripted answers are consumed in order, so each
 * question, file or font dialog must meet an answer of its own kind; a mismatch records the prompt
 * and then throws. installFromEnvironment fills the queue from a script file and installs the
 * service.
 */
#include "platform/app/prompt_service.h"

#include "platform/app/application.h"
#include "platform/app/file_dialog.h"
#include "platform/app/font_dialog.h"
#include "platform/app/title_bar.h"
#include "platform/core/exceptions.h"

#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTextStream>

namespace {

std::unique_ptr<PromptService>& installedService()
{
    static std::unique_ptr<PromptService> service;
    return service;
}

struct ButtonName {
    PromptButton button;
    const char* name;
    QMessageBox::StandardButton qtButton;
};

// Each button, name and Qt button appears once, so toQt, fromQt and the name lookups invert each
// other; None has no entry and maps to NoButton or the name "None".
constexpr ButtonName kButtons[] = {
    { PromptButton::Ok, "Ok", QMessageBox::Ok },
    { PromptButton::Cancel, "Cancel", QMessageBox::Cancel },
    { PromptButton::Yes, "Yes", QMessageBox::Yes },
    { PromptButton::No, "No", QMessageBox::No },
    { PromptButton::Abort, "Abort", QMessageBox::Abort },
    { PromptButton::Retry, "Retry", QMessageBox::Retry },
    { PromptButton::Ignore, "Ignore", QMessageBox::Ignore },
};

QMessageBox::StandardButton toQt(PromptButton button)
{
    for (const auto& b : kButtons)
        if (b.button == button)
            return b.qtButton;
    return QMessageBox::NoButton;
}

PromptButton fromQt(int qtButton)
{
    for (const auto& b : kButtons)
        if (b.qtButton == qtButton)
            return b.button;
    return PromptButton::None;
}

QMessageBox::Icon iconOf(PromptKind kind)
{
    switch (kind) {
    case PromptKind::Information:
        return QMessageBox::Information;
    case PromptKind::Warning:
        return QMessageBox::Warning;
    case PromptKind::Error:
        return QMessageBox::Critical;
    case PromptKind::Confirmation:
        return QMessageBox::Question;
    case PromptKind::Plain:
        break;
    }
    return QMessageBox::NoIcon;
}

// "<face>|<points>|<styles>|<colour code>", styles a word of the letters b, i, u and s.
FontDescription fontFromScriptLine(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('|'));
    FontDescription font;
    font.name = parts.value(0).trimmed();
    // Missing or non-numeric fields read as empty or 0, since parts.value gives an empty string
    // past the end and toInt gives 0 on failure; "Arial|12" yields Arial at 12 points, no styles
    // and colour code 0.
    font.points = parts.value(1).trimmed().toInt();
    const QString styles = parts.value(2).trimmed().toLower();
    // Letters are looked for anywhere in the word, so "bi" and "ib" both mean bold italic, and
    // other letters are ignored.
    font.bold = styles.contains(QLatin1Char('b'));
    font.italic = styles.contains(QLatin1Char('i'));
    font.underline = styles.contains(QLatin1Char('u'));
    font.strikeOut = styles.contains(QLatin1Char('s'));
    font.color = parts.value(3).trimmed().toInt();
    return font;
}

// An unset default resolves to the first listed button, or to Ok when the list is empty; buttons
// {Yes, No} with no default give Yes.
PromptButton defaultOf(const PromptRequest& request)
{
    if (request.defaultButton != PromptButton::None)
        return request.defaultButton;
    return request.buttons.isEmpty() ? PromptButton::Ok : request.buttons.first();
}

} // namespace

QString promptButtonName(PromptButton button)
{
    for (const auto& b : kButtons)
        if (b.button == button)
            return QString::fromLatin1(b.name);
    return QStringLiteral("None");
}

PromptButton promptButtonFromName(const QString& name)
{
    for (const auto& b : kButtons)
        if (name.trimmed().compare(QLatin1String(b.name), Qt::CaseInsensitive) == 0)
            return b.button;
    return PromptButton::None;
}

PromptService::~PromptService() = default;

void PromptService::showMessage(const QString& text)
{
    ask({ PromptKind::Plain, Application::instance().title(), text, { PromptButton::Ok } });
}

void PromptService::showError(const QString& text)
{
    ask({ PromptKind::Error, Application::instance().title(), text, { PromptButton::Ok } });
}

// The filter index is copied from the request because chooseFile reports none; a missing canClose
// accepts every file.
std::optional<ChosenFile> PromptService::chooseFileAndFilter(const FileDialogRequest& request)
{
    const std::optional<QString> path = chooseFile(request);
    if (!path)
        return std::nullopt;
    const ChosenFile chosen{ *path, request.filterIndex };
    if (request.canClose && !request.canClose(chosen))
        return std::nullopt;
    return chosen;
}

std::optional<FontDescription> PromptService::chooseFont(const FontDialogRequest&)
{
    return std::nullopt;
}

PromptService& PromptService::current()
{
    auto& service = installedService();
    // Created on first use, so a service installed before the first call replaces the Qt one
    // without it ever being built.
    if (!service)
        service = std::make_unique<QtPromptService>();
    return *service;
}

std::unique_ptr<PromptService> PromptService::install(std::unique_ptr<PromptService> service)
{
    // The old service is moved out before the new one goes in, so the caller owns it and it is not
    // destroyed here; installing null makes the next current() build a fresh Qt service.
    auto previous = std::move(installedService());
    installedService() = std::move(service);
    return previous;
}

QString QtPromptService::displayText(const QString& text)
{
    QString shown = text;
    // The pair is replaced first; replacing a lone "\r" first would turn "\r\n" into two line
    // breaks.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

PromptButton QtPromptService::ask(const PromptRequest& request)
{
    QMessageBox box(iconOf(request.kind), displayText(request.caption), displayText(request.text));
    QMessageBox::StandardButtons buttons;
    for (auto b : request.buttons)
        buttons |= toQt(b);
    // An empty or all-unknown button list still gets an Ok button so the box can be closed.
    box.setStandardButtons(buttons ? buttons : QMessageBox::Ok);
    box.setDefaultButton(toQt(defaultOf(request)));
    makeRoomForTitle(box);
    const int chosen = box.exec();
    const PromptButton answer = fromQt(chosen);
    if (answer != PromptButton::None)
        return answer;
    // A result outside the table counts as Cancel when Cancel was offered, else as the default;
    // Yes/No closed this way answers Yes.
    return request.buttons.contains(PromptButton::Cancel) ? PromptButton::Cancel
                                                          : defaultOf(request);
}

std::optional<QString> QtPromptService::chooseFile(const FileDialogRequest& request)
{
    const std::optional<ChosenFile> chosen = chooseFileAndFilter(request);
    if (!chosen)
        return std::nullopt;
    return chosen->path;
}

std::optional<ChosenFile> QtPromptService::chooseFileAndFilter(const FileDialogRequest& request)
{
    return runFileDialog(request);
}

std::optional<FontDescription> QtPromptService::chooseFont(const FontDialogRequest& request)
{
    return runFontDialog(request);
}

void ScriptedPromptService::scriptButton(PromptButton button)
{
    ScriptedAnswer answer;
    answer.button = button;
    script_.append(answer);
}

void ScriptedPromptService::scriptFile(const QString& fileName, int filterIndex)
{
    ScriptedAnswer answer;
    answer.kind = ScriptedAnswer::Kind::File;
    answer.fileName = fileName;
    answer.filterIndex = filterIndex;
    script_.append(answer);
}

void ScriptedPromptService::scriptCancelFile()
{
    ScriptedAnswer answer;
    answer.kind = ScriptedAnswer::Kind::File;
    script_.append(answer);
}

void ScriptedPromptService::scriptFont(const FontDescription& font)
{
    ScriptedAnswer answer;
    answer.kind = ScriptedAnswer::Kind::Font;
    answer.font = font;
    script_.append(answer);
}

void ScriptedPromptService::scriptCancelFont()
{
    ScriptedAnswer answer;
    answer.kind = ScriptedAnswer::Kind::Font;
    script_.append(answer);
}

namespace {

QString kindName(bool isFile, bool isFont, PromptButton button)
{
    if (isFile)
        return QStringLiteral("file");
    if (isFont)
        return QStringLiteral("font");
    return promptButtonName(button);
}

} // namespace

PromptButton ScriptedPromptService::ask(const PromptRequest& request)
{
    ShownPrompt prompt;
    prompt.request = request;
    prompt.answer = defaultOf(request);
    // Single-button boxes and an empty script take no entry and give the default; an Ok box
    // between two questions leaves the queue untouched.
    if (request.buttons.size() > 1 && !script_.isEmpty()) {
        const ScriptedAnswer next = script_.takeFirst();
        // Before throwing, the prompt is recorded with its default answer, so shown() and the log
        // still hold the question the script failed on.
        if (next.kind != ScriptedAnswer::Kind::Button || !request.buttons.contains(next.button)) {
            record(prompt);
            throw Exception(QStringLiteral("Scripted answer %1 does not fit the question: %2")
                                .arg(kindName(next.kind == ScriptedAnswer::Kind::File,
                                         next.kind == ScriptedAnswer::Kind::Font, next.button),
                                    request.text));
        }
        prompt.answer = next.button;
    }
    record(prompt);
    return prompt.answer;
}

std::optional<QString> ScriptedPromptService::chooseFile(const FileDialogRequest& request)
{
    const std::optional<ChosenFile> chosen = chooseFileAndFilter(request);
    if (!chosen)
        return std::nullopt;
    return chosen->path;
}

std::optional<ChosenFile> ScriptedPromptService::chooseFileAndFilter(
    const FileDialogRequest& request)
{
    // Loops until an answer ends the dialog: each refused file records one prompt, marks it
    // refused and takes the next entry, as a user would choose again.
    for (;;) {
        ShownPrompt prompt;
        prompt.isFileDialog = true;
        prompt.fileRequest = request;
        // The check belongs to the caller's scope; the record keeps no way back into it.
        prompt.fileRequest.canClose = nullptr;
        if (script_.isEmpty()) {
            record(prompt);
            return std::nullopt;
        }
        const ScriptedAnswer next = script_.takeFirst();
        if (next.kind != ScriptedAnswer::Kind::File) {
            record(prompt);
            throw Exception(
                QStringLiteral("Scripted answer %1 does not fit the file dialog: %2")
                    .arg(kindName(false, next.kind == ScriptedAnswer::Kind::Font, next.button),
                        request.caption));
        }
        prompt.fileAnswer = next.fileName;
        if (!next.fileName) {
            record(prompt);
            return std::nullopt;
        }
        const ChosenFile chosen{ *next.fileName,
            next.filterIndex > 0 ? next.filterIndex : request.filterIndex };
        prompt.filterAnswer = chosen.filterIndex;
        // Recorded before the check runs, so that the messages it shows follow it in order.
        const qsizetype at = shown_.size();
        record(prompt);
        if (!request.canClose || request.canClose(chosen))
            return chosen;
        shown_[at].fileRefused = true;
        appendToLog({ QStringLiteral("refused"), request.caption, chosen.path });
    }
}

std::optional<FontDescription> ScriptedPromptService::chooseFont(const FontDialogRequest& request)
{
    ShownPrompt prompt;
    prompt.isFontDialog = true;
    prompt.fontRequest = request;
    // An empty script leaves fontAnswer empty, so the dialog counts as cancelled, as it does for a
    // scripted cancel, whose font is unset.
    if (!script_.isEmpty()) {
        const ScriptedAnswer next = script_.takeFirst();
        if (next.kind != ScriptedAnswer::Kind::Font) {
            record(prompt);
            throw Exception(
                QStringLiteral("Scripted answer %1 does not fit the font dialog: %2")
                    .arg(kindName(next.kind == ScriptedAnswer::Kind::File, false, next.button),
                        request.caption));
        }
        prompt.fontAnswer = next.font;
    }
    record(prompt);
    return prompt.fontAnswer;
}

QStringList ScriptedPromptService::shownTexts() const
{
    QStringList texts;
    for (const auto& prompt : shown_)
        if (!prompt.isFileDialog && !prompt.isFontDialog)
            texts.append(prompt.request.text);
    return texts;
}

int ScriptedPromptService::pendingAnswers() const
{
    return int(script_.size());
}

void ScriptedPromptService::clear()
{
    script_.clear();
    shown_.clear();
}

namespace {

// One line of the prompt log; the "\r" breaks of a text are written as the two characters \r.
QString oneLogLine(QString text)
{
    return text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

} // namespace

void ScriptedPromptService::record(const ShownPrompt& prompt)
{
    shown_.append(prompt);
    // One line per prompt holds kind, caption and answer, with a cancelled file or font shown as
    // <cancel>; boxes also log their text before the button name.
    if (prompt.isFileDialog)
        appendToLog({ QStringLiteral("file"), prompt.fileRequest.caption,
            prompt.fileAnswer.value_or(QStringLiteral("<cancel>")) });
    else if (prompt.isFontDialog)
        appendToLog({ QStringLiteral("font"), prompt.fontRequest.caption,
            prompt.fontAnswer ? describeFont(*prompt.fontAnswer) : QStringLiteral("<cancel>") });
    else
        appendToLog({ QStringLiteral("box"), prompt.request.caption, prompt.request.text,
            promptButtonName(prompt.answer) });
}

void ScriptedPromptService::appendToLog(const QStringList& fields)
{
    // Without a log file, or when it cannot be opened, the line is dropped silently and the prompt
    // still counts.
    if (logFile_.isEmpty())
        return;
    QFile log(logFile_);
    if (!log.open(QIODevice::Append | QIODevice::Text))
        return;
    QStringList line;
    for (const QString& field : fields)
        line << oneLogLine(field);
    QTextStream(&log) << line.join(QLatin1Char('\t')) << '\n';
}

bool ScriptedPromptService::installFromEnvironment()
{
    const QString scriptFile = qEnvironmentVariable("VYX_PROMPT_SCRIPT");
    const QString logFile = qEnvironmentVariable("VYX_PROMPT_LOG");
    // Either variable alone is enough: a log with no script records prompts answered by defaults,
    // and a script with no log answers silently.
    if (scriptFile.isEmpty() && logFile.isEmpty())
        return false;
    auto service = std::make_unique<ScriptedPromptService>();
    service->setLogFile(logFile);
    QFile script(scriptFile);
    if (!scriptFile.isEmpty() && script.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&script);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (line.isEmpty())
                continue;
            static const QRegularExpression fileWithFilter(QStringLiteral("^file@(\\d+):(.*)$"));
            const QRegularExpressionMatch withFilter = fileWithFilter.match(line);
            // The "file:" prefix is tested before "file@N:". A line matching no form becomes a
            // button entry, and an unknown name gives None, which a question with several buttons
            // rejects unless it lists None.
            if (line.startsWith(QLatin1String("file:")))
                service->scriptFile(line.mid(5));
            else if (withFilter.hasMatch())
                service->scriptFile(withFilter.captured(2), withFilter.captured(1).toInt());
            else if (line.compare(QLatin1String("cancel-file"), Qt::CaseInsensitive) == 0)
                service->scriptCancelFile();
            else if (line.startsWith(QLatin1String("font:")))
                service->scriptFont(fontFromScriptLine(line.mid(5)));
            else if (line.compare(QLatin1String("cancel-font"), Qt::CaseInsensitive) == 0)
                service->scriptCancelFont();
            else
                service->scriptButton(promptButtonFromName(line));
        }
    }
    install(std::move(service));
    return true;
}

QString fileDialogFilter(const QString& pipeFilter)
{
    static const QRegularExpression trailingParentheses(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Walks description and pattern pairs; a trailing description without patterns is dropped, so
    // "Text|*.txt|Extra" gives only the Text filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        // Removes one trailing parenthesised group and the spaces around it, so "Text files
        // (*.txt)" becomes "Text files" before the patterns are added back.
        description.remove(trailingParentheses);
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            for (const QString& form :
                { pattern.trimmed(), pattern.trimmed().toLower(), pattern.trimmed().toUpper() }) {
                if (!patterns.contains(form))
                    patterns << form;
            }
        }
        filters << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
    }
    return filters.join(QStringLiteral(";;"));
}
