/*
 * Keeps one program-wide translation table in a function-local static; LoadLanguage fills it from
 * the file named under [Setup] RecStrFileName of the language ini. SetLanguageFile writes that
 * name only when it changed, reloads and then calls the installed announcer. TranslateRtn searches
 * the loaded sources one by one.
 */
#include "foundation/language/translation.h"

#include "foundation/routines/file_routines.h"
#include "foundation/routines/string_routines.h"
#include "platform/files/file_system.h"
#include "platform/text/text_encoding.h"

#include <QStringList>

namespace {

const QString kSetupSection = QStringLiteral("Setup");
const QString kTableNameKey = QStringLiteral("RecStrFileName");
const QString kFieldDelimiter = QStringLiteral("~|~");

// The loaded table: sources and translations in file order, and the name it was loaded by.
struct LanguageState {
    QString iniFileName;
    QString tableFileName;
    QStringList sources;
    QStringList translations;
    std::function<void()> announce;
};

LanguageState& state()
{
    static LanguageState instance;
    return instance;
}

// Appends without clearing; LoadLanguage empties both lists before calling it, keeping sources and
// translations index-aligned.
void loadTable(const QString& fileName)
{
    LanguageState& table = state();
    const DecodedText decoded = decodeText(FileSystem::current().readAll(fileName));
    for (const QString& line : splitLines(decoded.text)) {
        table.translations.append(GetDelimField(line, kFieldDelimiter, 2));
        // Sources are blank-trimmed here because TranslateRtn compares against blank-trimmed text.
        table.sources.append(TrimBlanks(GetDelimField(line, kFieldDelimiter, 1)));
    }
}

} // namespace

void InitializeLanguage(const QString& programFolder)
{
    // The folder is joined directly, so it must end with a separator: "Prog/" gives
    // "Prog/Language.INI".
    SetLanguageIniFileName(programFolder + QStringLiteral("Language.INI"));
    SetLanguageFile(IniReadString(LanguageIniFileName(), kSetupSection, kTableNameKey));
}

QString LanguageIniFileName()
{
    return state().iniFileName;
}

void SetLanguageIniFileName(const QString& fileName)
{
    state().iniFileName = fileName;
}

QString Translate(const QString& text)
{
    return TranslateRtn(text);
}

QString TranslateRtn(const QString& text)
{
    // A text of only control characters or blanks yields the empty text.
    if (TrimControls(text).isEmpty())
        return {};
    const LanguageState& table = state();
    const QString source = TrimBlanks(text);
    // First match wins: a later line with the same source is never used.
    for (qsizetype i = 0; i < table.sources.size(); ++i) {
        if (table.sources[i].compare(source, Qt::CaseInsensitive) != 0)
            continue;
        const QString& translation = table.translations[i];
        // An empty translation returns the caller's text as given, not the trimmed form.
        if (translation.isEmpty())
            return text;
        if (UpperCaseAscii(table.tableFileName).contains(QLatin1StringView("PARTNER")))
            return translation + Spaces(int(translation.size() / 4));
        return translation;
    }
    return text;
}

void LoadLanguage()
{
    LanguageState& table = state();
    table.sources.clear();
    table.translations.clear();
    // The name comes from the ini file, so the table loaded is whatever the file holds after
    // SetLanguageFile's write.
    table.tableFileName = IniReadString(table.iniFileName, kSetupSection, kTableNameKey);
    // A missing file leaves the table empty, and every text then comes back unchanged.
    if (!table.tableFileName.isEmpty() && FileSystem::current().exists(table.tableFileName))
        loadTable(table.tableFileName);
}

void SetLanguageFile(const QString& tableFileName)
{
    const QString iniFileName = LanguageIniFileName();
    if (IniReadString(iniFileName, kSetupSection, kTableNameKey) != tableFileName)
        IniWriteString(iniFileName, kSetupSection, kTableNameKey, tableFileName);
    LoadLanguage();
    if (state().announce)
        state().announce();
}

void SetLanguageChangeAnnouncer(std::function<void()> announce)
{
    state().announce = std::move(announce);
}
