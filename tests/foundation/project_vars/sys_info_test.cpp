// The system information file VyxInfo.sys: its image, its sizes, and the rotating backups kept
// before it is overwritten.
#include "foundation/project_vars/project_var.h"
#include "foundation/project_vars/sys_info.h"
#include "foundation/startup/module_end.h"
#include "platform/app/application.h"
#include "support/faulty_file_system.h"
#include "support/scripted_prompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Ends the read and save error prompts, after the file name.
const char* const kRunSetup = "\rRun setup to reinstall the program correctly.";

// Gives an empty array when the file cannot be opened, so a missing backup compares as empty.
QByteArray contentOf(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& fileName, const QByteArray& content)
{
    QFile file(fileName);
    // ASSERT_TRUE inside a void helper only leaves the helper; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

class SysInfoFile : public ::testing::Test {
protected:
    // Clears the Application's terminated flag so no test carries it into the next.
    void TearDown() override { Application::instance().resetTerminated(); }

    QString infoFile() const { return dir_.filePath("VyxInfo.sys"); }
    // Backup generation g, named VyxInfo.bk0 for g = 0; the saves test shows bk0 holds the newest.
    QString backup(int g) const { return dir_.filePath(QStringLiteral("VyxInfo.bk%1").arg(g)); }
    // Plain files only, sorted by name, which fixes the order of the expected lists.
    QStringList files() const { return QDir(dir_.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir_;
    ScopedScriptedPrompts prompts_;
};

TEST_F(SysInfoFile, CompanyRecordsRoundTripThroughTheFile)
{
    tProjectVar saved;
    // Cut to 50 characters this is two blanks, 46 N and "am"; trimming then drops the blanks,
    // giving 46 N and "am".
    saved.CompanyName1 = "  " + QString(46, 'N') + "ame beyond fifty";
    saved.CompanyName2 = QString::fromUtf8("Caf\u00e9 \u20ac Services");
    saved.Address1 = "1200 Commerce Street";
    saved.Address2 = "Dallas, TX 75202";
    saved.Address3 = "";
    saved.Address4 = "Attn: Billing";
    saved.Telephone1 = "(214) 555-0142";
    saved.Fax1 = "(214) 555-0143";
    // The save is made over an existing file of the full image size.
    writeFile(infoFile(), QByteArray(TSysInfo::ImageSize, '\0'));
    saved.SaveToSysInfoFile(infoFile());

    const QByteArray stored = contentOf(infoFile());
    EXPECT_EQ(stored.size(), TSysInfo::ImageSize);
    EXPECT_FALSE(stored.contains("Commerce")) << "the file is stored transformed";

    tProjectVar loaded;
    loaded.LoadFromSysInfoFile(infoFile());
    EXPECT_EQ(loaded.CompanyName1, QString(46, 'N') + "am") << "cut to 50, then trimmed";
    EXPECT_EQ(loaded.CompanyName2, saved.CompanyName2);
    EXPECT_EQ(loaded.Address1, saved.Address1);
    EXPECT_EQ(loaded.Address2, saved.Address2);
    EXPECT_EQ(loaded.Address3, "");
    EXPECT_EQ(loaded.Address4, saved.Address4);
    EXPECT_EQ(loaded.Telephone1, saved.Telephone1);
    EXPECT_EQ(loaded.Fax1, saved.Fax1);
    EXPECT_TRUE(prompts_->shownTexts().isEmpty());
}

TEST_F(SysInfoFile, WrongSizesAndMissingFileGiveTheirCodes)
{
    TSysInfo info;
    // A missing file gives 1; every size tried below, empty included, gives 3.
    EXPECT_EQ(info.GetInfo(infoFile()), 1);
    for (int size : { 0, 1529, 1531, 3060 }) {
        SCOPED_TRACE(size);
        writeFile(infoFile(), QByteArray(size, 'x'));
        EXPECT_EQ(info.GetInfo(infoFile()), 3);
    }
    EXPECT_EQ(info.DataBuf(), QByteArray(TSysInfo::ImageSize, '\0'))
        << "a failed read changes nothing";

    // At start-up the wrong size is reported and the start goes on with the fields as they were.
    tProjectVar vars;
    // At start-up a wrong size only shows the prompt for error 3; nothing is thrown and the fields
    // keep their values.
    vars.CompanyName1 = "Kept";
    writeFile(infoFile(), QByteArray(1531, 'x'));
    EXPECT_NO_THROW(vars.LoadFromSysInfoFile(infoFile()));
    EXPECT_EQ(vars.CompanyName1, "Kept");
    EXPECT_EQ(prompts_->shownTexts(),
        QStringList{ "Error # 3 Reading System Information\rfile:" + infoFile() + kRunSetup });
}

TEST_F(SysInfoFile, SevenSavesKeepSixGenerationsNewestFirst)
{
    TSysInfo info;
    QList<QByteArray> written;
    // Save 1 backs up nothing, and each later save moves the current file into generation 0, so
    // after eight saves bk g holds the content of save 7 - g, that is written[6 - g]: bk0 is save
    // 7, bk5 save 2, and save 1 is dropped.
    for (int save = 1; save <= 8; ++save) {
        info.SetCompanyName1(QStringLiteral("Save %1").arg(save));
        ASSERT_EQ(info.SaveInfo(infoFile()), 0);
        written.append(contentOf(infoFile()));
        if (save == 1) {
            EXPECT_EQ(files(), QStringList{ "VyxInfo.sys" }) << "nothing to back up yet";
        } else if (save == 2) {
            EXPECT_EQ(files(), (QStringList{ "VyxInfo.bk0", "VyxInfo.sys" }));
        }
    }
    EXPECT_EQ(files(),
        (QStringList{ "VyxInfo.bk0", "VyxInfo.bk1", "VyxInfo.bk2", "VyxInfo.bk3", "VyxInfo.bk4",
            "VyxInfo.bk5", "VyxInfo.sys" }));
    for (int g = 0; g <= 5; ++g)
        EXPECT_EQ(contentOf(backup(g)), written[6 - g]) << "generation " << g;
    EXPECT_TRUE(prompts_->shownTexts().isEmpty());
}

TEST_F(SysInfoFile, BackupRefusesWrongSettings)
{
    writeFile(infoFile(), "content");
    // A history of 10 is refused and 9 accepted; the extension must be three characters with its
    // period, and blanks around it are trimmed, so " .bk " makes a backup.
    const struct {
        int maxHistory;
        const char* ext;
        bool made;
        const char* message;
    } cases[] = {
        { 10, ".bk", false, "Backup Variable Max History :10 out of range" },
        { 5, "bk", false, "Backup Extension :bk must be length 3 (including period)" },
        { 5, ".bak", false, "Backup Extension :.bak must be length 3 (including period)" },
        { 9, " .bk ", true, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ext);
        prompts_->clear();
        EXPECT_EQ(BackupFile(c.maxHistory, infoFile(), c.ext), c.made);
        EXPECT_EQ(prompts_->shownTexts(),
            c.message ? QStringList{ QString::fromLatin1(c.message) } : QStringList{});
    }
    // Only the accepted case made a copy, into generation 0.
    EXPECT_EQ(contentOf(backup(0)), "content");
    // A file that does not exist is not an error: there is nothing to copy.
    EXPECT_TRUE(BackupFile(5, dir_.filePath("absent.sys"), ".bk")) << "nothing to back up";
}

// A backup that fails leaves the file as it was and reports 4, whether a generation could not
// be moved or the copy itself failed; no error escapes the save.
TEST_F(SysInfoFile, FailedBackupLeavesTheFileAndReturnsFour)
{
    // Every rename fails; with bk0 present, shifting it to bk1 fails first with its own prompt,
    // without it the copy fails, and either way the save prompt follows, two prompts in all.
    const struct {
        const char* name;
        bool withGeneration;
        QString message;
    } cases[] = {
        { "generation cannot be moved", true,
            QStringLiteral(
                "Error renaming Files :\r%1\rto\r%2\r.. During Backup .. process aborted")
                .arg(backup(0), backup(1)) },
        { "copy cannot be made", false, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // bk0 is removed so the second case starts without a generation.
        QFile::remove(backup(0));
        writeFile(infoFile(), "original");
        if (c.withGeneration)
            writeFile(backup(0), "older");
        prompts_->clear();
        FaultyFileSystem faulty;
        faulty.failOn(FaultyFileSystem::Operation::Rename);
        FileSystemOverride override(faulty);
        tProjectVar vars;
        vars.CompanyName1 = "New";
        EXPECT_NO_THROW(vars.SaveToSysInfoFile(infoFile()));
        EXPECT_EQ(contentOf(infoFile()), "original");
        const QStringList shown = prompts_->shownTexts();
        ASSERT_EQ(shown.size(), 2);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(shown[0], c.message);
        }
        EXPECT_EQ(shown[1], "Error # 4Saving System Information\rfile:" + infoFile() + kRunSetup);
    }
}

TEST_F(SysInfoFile, SaveWithoutNameOrFolder)
{
    TSysInfo info;
    // An empty file name gives 1, a folder that does not exist gives 2.
    EXPECT_EQ(info.SaveInfo(""), 1);
    EXPECT_EQ(info.SaveInfo(dir_.filePath("no/such/folder/VyxInfo.sys")), 2);
}

} // namespace
