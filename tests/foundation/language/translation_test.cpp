/*
 * Tests the translation table: a Language.INI names a table file whose lines hold
 * source~|~translation, LoadLanguage reads it, and Translate and TranslateRtn look texts up in it.
 * The fixture points the module at a Language.INI in a temporary folder and counts language-change
 * announcements; TearDown removes both and reloads so no table outlives a test. Cases cover the
 * matching rules, padding for a table file named PartnerTerms.txt, encodings and line endings,
 * missing files, and writing a newly chosen file name back to the ini.
 */
#include "foundation/language/translation.h"
#include "foundation/routines/file_routines.h"
#include "support/faulty_file_system.h"
#include "support/temp_folder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string_view>

namespace {

// Writes each UTF-16 unit low byte first, so unit 0x20AC becomes 0xAC then 0x20; no byte-order
// mark is added, callers put it in the text.
QByteArray utf16le(std::u16string_view text)
{
    QByteArray bytes;
    for (const char16_t unit : text) {
        bytes.append(char(unit & 0xFF));
        bytes.append(char(unit >> 8));
    }
    return bytes;
}

class TranslationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLanguageIniFileName(iniName);
        SetLanguageChangeAnnouncer([this] { ++announcements; });
    }
    // Reloads with no ini file name so the next test does not start with this test's table.
    void TearDown() override
    {
        SetLanguageChangeAnnouncer(nullptr);
        SetLanguageIniFileName(QString());
        LoadLanguage();
    }
    QString path(const QString& name) const { return folder.filePath(name); }
    void store(const QString& name, const QByteArray& content)
    {
        ASSERT_TRUE(writeFileBytes(path(name), content));
    }
    // Names the table in the language ini file and loads it.
    void useTable(const QString& name, const QByteArray& content)
    {
        store(name, content);
        // The table is named by its full path in the RecStrFileName key of [Setup], with CRLF line
        // ends.
        store("Language.INI", "[Setup]\r\nRecStrFileName=" + path(name).toUtf8() + "\r\n");
        LoadLanguage();
    }

    QTemporaryDir folder;
    // Initialised from folder, which is declared first and so is built before this member.
    QString iniName = folder.filePath("Language.INI");
    int announcements = 0;
};

TEST_F(TranslationTest, TranslatesByTheTable)
{
    // Covers an empty translation, blanks around both sides, two sources differing only in case, a
    // second separator and a line without any separator.
    useTable("French.txt",
        "No records to print~|~Aucun enregistrement\r\n"
        "Export File: ~|~\r\n"
        "  Padded source  ~|~ kept as written \r\n"
        "Twice~|~first\r\n"
        "twice~|~second\r\n"
        "Extra~|~part~|~ignored\r\n"
        "Lonely line\r\n");
    // Matching ignores case and surrounding blanks; the translation keeps its blanks; an empty
    // translation gives the text back; the first of two sources that match regardless of case
    // wins; text after a second ~|~ is dropped; a text of whitespace only gives "", while a
    // leading tab prevents the match.
    const struct {
        const char* text;
        const char* result;
    } cases[] = {
        { "No records to print", "Aucun enregistrement" },
        { "  no records to print  ", "Aucun enregistrement" },
        { "NO RECORDS TO PRINT", "Aucun enregistrement" },
        { "Export File: ", "Export File: " }, // empty translation
        { "Padded source", " kept as written " }, { "Twice", "first" }, { "Extra", "part" },
        { "Lonely line", "Lonely line" }, { "   ", "" }, { "\t\r\n", "" }, { "", "" },
        { "Not in the table ", "Not in the table " },
        { "\tNo records to print", "\tNo records to print" }, // only blanks are trimmed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Translate(QString::fromUtf8(c.text)), QString::fromUtf8(c.result));
        EXPECT_EQ(TranslateRtn(QString::fromUtf8(c.text)), QString::fromUtf8(c.result));
    }
}

TEST_F(TranslationTest, APartnerTableAddsAQuarterOfBlanks)
{
    // Translations gain a quarter of their length in blanks, rounded down: 12 characters get 3, 10
    // get 2, 3 get none; untranslated texts are not padded.
    useTable("PartnerTerms.txt", "Twelve~|~abcdefghijkl\r\nThree~|~abc\r\nTen~|~abcdefghij\r\n");
    EXPECT_EQ(Translate("Twelve"), "abcdefghijkl   ");
    EXPECT_EQ(Translate("Three"), "abc");
    EXPECT_EQ(Translate("Ten"), "abcdefghij  ");
    EXPECT_EQ(Translate("Untranslated"), "Untranslated");
}

TEST_F(TranslationTest, ReadsTheTableInEveryEncodingAndLineEnding)
{
    // Every content below holds this same text; the UTF-16 case also ends without a final line
    // break.
    const QString expected = QString::fromUtf8("Cr\u00e8me \u20ac");
    const struct {
        const char* what;
        QByteArray content;
    } cases[] = {
        { "UTF-8 with a mark", "\xEF\xBB\xBFOne~|~Cr\xC3\xA8me \xE2\x82\xAC\r\nTwo~|~2\r\n" },
        { "UTF-8 without a mark", "One~|~Cr\xC3\xA8me \xE2\x82\xAC\nTwo~|~2\n" },
        { "Windows-1252", "One~|~Cr\xE8me \x80\rTwo~|~2\r" },
        { "UTF-16LE", utf16le(u"\uFEFFOne~|~Cr\u00e8me \u20ac\r\nTwo~|~2") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are rewritten and reloaded for each case, so nothing read earlier is reused.
        useTable("Table.txt", c.content);
        EXPECT_EQ(Translate("One"), expected);
        EXPECT_EQ(Translate("Two"), "2");
    }
}

TEST_F(TranslationTest, MissingFilesLeaveTextsUntranslated)
{
    useTable("French.txt", "Hello~|~Bonjour\r\n");
    ASSERT_EQ(Translate("Hello"), "Bonjour");
    // Removing the table or the ini and reloading drops the translations already loaded.
    QFile::remove(path("French.txt"));
    LoadLanguage();
    EXPECT_EQ(Translate("Hello"), "Hello");

    useTable("French.txt", "Hello~|~Bonjour\r\n");
    QFile::remove(iniName);
    LoadLanguage();
    EXPECT_EQ(Translate("Hello"), "Hello");
}

// The ini also holds a comment line before [Setup], as a file written by setup might.
TEST_F(TranslationTest, SetLanguageFileWritesOnlyAChangedNameAndAnnouncesIt)
{
    store("French.txt", "Hello~|~Bonjour\r\n");
    store("German.txt", "Hello~|~Hallo\r\n");
    const QByteArray ini
        = "; chosen by setup\r\n[Setup]\r\nRecStrFileName=" + path("French.txt").toUtf8() + "\r\n";
    store("Language.INI", ini);

    // The start-up call stores the same name again: nothing is written, so a read-only file
    // does not stop the program.
    FaultyFileSystem faulty;
    // The ini is read-only only while the override below is in scope, so the German change after
    // it writes normally.
    faulty.markReadOnly(iniName);
    {
        const FileSystemOverride use(faulty);
        InitializeLanguage(folder.path() + "/");
    }
    // InitializeLanguage takes the folder with a trailing slash and uses Language.INI inside it.
    EXPECT_EQ(LanguageIniFileName(), iniName);
    EXPECT_EQ(Translate("Hello"), "Bonjour");
    EXPECT_EQ(announcements, 1);

    SetLanguageFile(path("German.txt"));
    EXPECT_EQ(Translate("Hello"), "Hallo");
    EXPECT_EQ(IniReadString(iniName, "Setup", "RecStrFileName"), path("German.txt"));
    EXPECT_EQ(announcements, 2);

    // A new name that cannot be stored is reported, and the table stays as it was.
    const FileSystemOverride use(faulty);
    // Under the read-only override a new name raises EStreamError, and the German table loaded
    // before stays in use.
    EXPECT_THROW(SetLanguageFile(path("French.txt")), EStreamError);
    EXPECT_EQ(Translate("Hello"), "Hallo");
}

TEST_F(TranslationTest, AStartWithoutLanguageIniCreatesNoFile)
{
    // With no Language.INI the start still announces once, but creates no file and translates
    // nothing.
    InitializeLanguage(folder.path() + "/");
    EXPECT_FALSE(QFile::exists(iniName));
    EXPECT_EQ(Translate("Hello"), "Hello");
    EXPECT_EQ(announcements, 1);
}

} // namespace
