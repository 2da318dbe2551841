// The picture files of an employee: opening from elsewhere, saving into the employee's folder
// with the dialogs' checks, renames and deletes, and stored names that are missing, spelt in
// another case, unsafe or unreadable.
#include "foundation/project_vars/project_var.h"
#include "foundation/startup/vyx_glb.h"
#include "pix_form_fixture.h"
#include "platform/files/file_system_wrapper.h"
#include "support/database_locks.h"
#include "support/sqlite_rows.h"
#include "support/write_fault_vfs.h"
#include "ui_emp_pix_form.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

// Shorthands for employee 10's folder: whether a file is there, its first two bytes, opening a
// picture from outside, and saving through a scripted dialog with a filter index.
class PixFilesTest : public PixFormFixture {
protected:
    bool exists(const QString& name) const { return QFile::exists(folder(10) + name); }
    QByteArray head(const QString& name) const { return readFileBytes(folder(10) + name).left(2); }
    void openOutside(const QString& name = QStringLiteral("face.png"))
    {
        db->prompts().scriptFile(outsidePicture(name));
        click(ui().btnOpen);
    }
    void saveAs(const QString& name, int filter = 0)
    {
        db->prompts().scriptFile(folder(10) + name, filter);
        click(ui().btnSave);
    }
};

TEST_F(PixFilesTest, TheFilterGivesTheExtensionAndTheFormat)
{
    addRecord(10, 1, QStringLiteral("Front"));
    open();
    struct Case {
        int filter;
        const char* typed;
        const char* stored;
        QByteArray head;
    };
    // Only the last extension is replaced by the filter's: with filter 2 face.bmp becomes face.jpg
    // and plain gains .jpg, and with filter 1 two.dots.jpeg becomes two.dots.bmp; the head shows
    // the written bytes match the stored extension.
    const Case cases[] = {
        { 2, "face.bmp", "face.jpg", QByteArray("\xFF\xD8") },
        { 1, "face.jpg", "face.bmp", QByteArray("BM") },
        { 2, "plain", "plain.jpg", QByteArray("\xFF\xD8") },
        { 1, "two.dots.jpeg", "two.dots.bmp", QByteArray("BM") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each pass opens the outside picture again before saving the same entry under a new name.
        openOutside();
        saveAs(QString::fromLatin1(c.typed), c.filter);
        EXPECT_EQ(storedName(1), QString::fromLatin1(c.stored));
        EXPECT_EQ(head(QString::fromLatin1(c.stored)), c.head);
        EXPECT_EQ(form->PicFileName, QString::fromLatin1(c.stored));
        EXPECT_TRUE(form->IsPicSaved);
        EXPECT_EQ(ui().StatusPanel0->text(), QString::fromLatin1(c.stored));
    }
    // Each save of the entry under a new name removed the file saved before it.
    EXPECT_EQ(QDir(folder(10)).entryList(QDir::Files), (QStringList{ "two.dots.bmp" }));
    EXPECT_EQ(db->prompts().pendingAnswers(), 0);
}

TEST_F(PixFilesTest, TheDialogsKeepPicturesOutOfAndIntoTheEmployeesFolder)
{
    addRecord(10, 1, QStringLiteral("Front"));
    savePicture(dataPath + QStringLiteral("Pictures/Employee/10/inside.png"), 20, 10, "PNG");
    open();
    // Opening from the employee's folder, also when named through another path.
    db->prompts().scriptFile(folder(10) + QStringLiteral("../10/inside.png"));
    // After the refusal the open dialog is shown again, and this cancel answers it.
    db->prompts().scriptCancelFile();
    click(ui().btnOpen);
    EXPECT_EQ(lastMessage(),
        QStringLiteral("Picture must not be opened from the following directory:\r") + folder(10));
    EXPECT_FALSE(form->IsPicLoaded);

    openOutside();
    ASSERT_TRUE(form->IsPicLoaded);
    EXPECT_EQ(form->PicFileName, QStringLiteral("face.png"));
    // Saving into the program folder is refused the same way, and the save dialog shown again is
    // cancelled.
    db->prompts().scriptFile(program.path(QStringLiteral("face.jpg")), 2);
    db->prompts().scriptCancelFile();
    click(ui().btnSave);
    EXPECT_EQ(lastMessage(),
        QStringLiteral("Picture must be saved in the following directory:\r") + folder(10));
    EXPECT_EQ(storedName(1), QString());
    EXPECT_FALSE(QFile::exists(program.path(QStringLiteral("face.jpg"))));
    EXPECT_EQ(db->prompts().pendingAnswers(), 0);
}

TEST_F(PixFilesTest, ReplaceAnsweredNoKeepsTheFileAndRecordsNothing)
{
    addRecord(10, 1, QStringLiteral("Front"));
    savePicture(dataPath + QStringLiteral("Pictures/Employee/10/face.jpg"), 30, 30, "JPG");
    const QByteArray before = readFileBytes(folder(10) + QStringLiteral("face.jpg"));
    open();
    openOutside();
    // FACE.jpg differs from face.jpg only in case, and the question names the existing file's
    // spelling, so the match ignores letter case.
    db->prompts().scriptFile(folder(10) + QStringLiteral("FACE.jpg"), 2);
    // No to replacing brings the dialog back, and the scripted cancel closes it.
    db->prompts().scriptButton(PromptButton::No);
    db->prompts().scriptCancelFile();
    click(ui().btnSave);
    EXPECT_TRUE(db->messages().contains(folder(10)
        + QStringLiteral("face.jpg\ralready exists.\rDo "
                         "you want to replace it?")));
    EXPECT_EQ(readFileBytes(folder(10) + QStringLiteral("face.jpg")), before);
    EXPECT_EQ(storedName(1), QString());
    EXPECT_FALSE(form->IsPicSaved);
}

TEST_F(PixFilesTest, ACancelledSaveRecordsAndDeletesNothing)
{
    addRecord(10, 1, QStringLiteral("Front"), QStringLiteral("old.jpg"));
    savePicture(folder(10) + QStringLiteral("old.jpg"), 40, 20, "JPG");
    open();
    ASSERT_TRUE(form->IsPicLoaded);
    openOutside(QStringLiteral("new.png"));
    db->prompts().scriptCancelFile();
    click(ui().btnSave);
    // The record keeps old.jpg and the file stays, while the new picture remains loaded but
    // unsaved.
    EXPECT_EQ(storedName(1), QStringLiteral("old.jpg"));
    EXPECT_TRUE(exists(QStringLiteral("old.jpg")));
    EXPECT_EQ(form->PicFileName, QStringLiteral("new.png"));
    EXPECT_FALSE(form->IsPicSaved);
}

TEST_F(PixFilesTest, OnlyASecondSaveOfTheEntryRemovesTheFileSavedBefore)
{
    addRecord(10, 1, QStringLiteral("Front"), QStringLiteral("old.jpg"));
    savePicture(folder(10) + QStringLiteral("old.jpg"), 40, 20, "JPG");
    open();
    openOutside();
    saveAs(QStringLiteral("a.jpg"), 2);
    // The first save since the employee was shown leaves the file the record named.
    EXPECT_TRUE(exists(QStringLiteral("old.jpg")));
    EXPECT_TRUE(exists(QStringLiteral("a.jpg")));
    // The second save removes a.jpg, the file the first save wrote, and stores b.jpg.
    saveAs(QStringLiteral("b.jpg"), 2);
    EXPECT_FALSE(exists(QStringLiteral("a.jpg")));
    EXPECT_TRUE(exists(QStringLiteral("b.jpg")));
    EXPECT_EQ(storedName(1), QStringLiteral("b.jpg"));
}

TEST_F(PixFilesTest, AFileAnotherEntryNamesIsNeitherReplacedNorDeleted)
{
    // Entries 1 and 2 name the same file in different letter cases; entry 3 names badge.jpg.
    addRecord(10, 1, QStringLiteral("Front"), QStringLiteral("shared.jpg"));
    addRecord(10, 2, QStringLiteral("Side"), QStringLiteral("SHARED.jpg"));
    addRecord(10, 3, QStringLiteral("Badge"), QStringLiteral("badge.jpg"));
    savePicture(folder(10) + QStringLiteral("shared.jpg"), 40, 20, "JPG");
    savePicture(folder(10) + QStringLiteral("badge.jpg"), 40, 20, "JPG");
    open();
    ASSERT_TRUE(form->IsPicSaved);
    // Saving entry 1 over badge.jpg is refused because entry 3 names it, and the record still
    // names shared.jpg.
    db->prompts().scriptFile(folder(10) + QStringLiteral("badge.jpg"), 2);
    db->prompts().scriptCancelFile();
    click(ui().btnSave);
    EXPECT_TRUE(lastMessage().startsWith(
        QStringLiteral("Another picture of this employee is kept in the file:\rbadge.jpg")));
    EXPECT_EQ(storedName(1), QStringLiteral("shared.jpg"));

    db->prompts().scriptButton(PromptButton::Yes);
    // Deleting entry 1's picture clears its name but keeps shared.jpg, which entry 2 still names.
    click(ui().DelPicBtn);
    EXPECT_EQ(storedName(1), QString());
    EXPECT_TRUE(exists(QStringLiteral("shared.jpg")));
    EXPECT_FALSE(form->IsPicLoaded);

    // Deleting the entry that named a file alone removes it.
    selectEntry(2);
    ASSERT_TRUE(form->IsPicLoaded);
    db->prompts().scriptButton(PromptButton::Yes);
    click(ui().DeleteBtn);
    EXPECT_FALSE(exists(QStringLiteral("badge.jpg")));
}

TEST_F(PixFilesTest, AStoredNameWithAFolderPartIsNoPicture)
{
    // The stored name leads out of folder 10 to a real file made in Pictures/Employee.
    addRecord(10, 1, QStringLiteral("Front"), QStringLiteral("../EmpPix.ini"));
    QDir().mkpath(folder(10));
    ASSERT_TRUE(QFile(dataPath + QStringLiteral("Pictures/Employee/EmpPix.ini"))
                    .open(QIODevice::WriteOnly));
    open();
    // Such a name is neither loaded nor reported.
    EXPECT_FALSE(form->IsPicLoaded);
    EXPECT_EQ(form->PicFileName, QString());
    EXPECT_TRUE(db->messages().isEmpty());
    db->prompts().scriptButton(PromptButton::Yes);
    // Deleting the entry removes the row but leaves the file the name pointed to.
    click(ui().DeleteBtn);
    EXPECT_TRUE(rows(10).isEmpty());
    EXPECT_TRUE(QFile::exists(dataPath + QStringLiteral("Pictures/Employee/EmpPix.ini")));
}

TEST_F(PixFilesTest, ANameLongerThanTheFieldIsRefused)
{
    addRecord(10, 1, QStringLiteral("Front"));
    open();
    openOutside();
    const QString name = QString(37, u'n') + QStringLiteral(".jpg"); // 41 characters
    // A 41-character name is refused before anything is written or stored.
    db->prompts().scriptFile(folder(10) + name, 2);
    db->prompts().scriptCancelFile();
    click(ui().btnSave);
    EXPECT_TRUE(lastMessage().startsWith(
        QStringLiteral("The picture file name must not be longer than 40 characters:")));
    EXPECT_FALSE(exists(name));
    EXPECT_EQ(storedName(1), QString());
    // 40 characters are stored whole.
    saveAs(QString(36, u'n') + QStringLiteral(".jpg"), 2);
    EXPECT_EQ(storedName(1), QString(36, u'n') + QStringLiteral(".jpg"));
}

TEST_F(PixFilesTest, AMissingFileClearsTheRecordOnlyWithTheRight)
{
    // Each pass starts from a single record and a fresh form, with scripted prompts cleared.
    for (const bool right : { true, false }) {
        SCOPED_TRACE(right);
        db->exec(QStringLiteral("DELETE FROM EmployeePictures"));
        addRecord(10, 1, QStringLiteral("Front"), QStringLiteral("gone.jpg"));
        ProjectVar->AuthStr = right ? QStringLiteral("Y") : QStringLiteral("N");
        db->prompts().clear();
        // Resetting the form lets open() build it anew under this pass's AuthStr.
        form.reset();
        open();
        EXPECT_EQ(db->messages(), (QStringList{ "File not found: gone.jpg" }));
        // Both passes report the missing file, but only the Y pass clears the stored name.
        EXPECT_EQ(storedName(1), right ? QString() : QStringLiteral("gone.jpg"));
        EXPECT_FALSE(form->IsPicLoaded);
    }
}

TEST_F(PixFilesTest, NamesAreFoundIgnoringLetterCase)
{
    addRecord(10, 1, QStringLiteral("Front"), QStringLiteral("PHOTO.JPG"));
    // The record names PHOTO.JPG, while the file on disk is photo.jpg.
    savePicture(folder(10) + QStringLiteral("photo.jpg"), 200, 100, "JPG");
    open();
    EXPECT_TRUE(db->messages().isEmpty());
    EXPECT_TRUE(form->IsPicLoaded);
    // Row 1 shows the picture's 200 x 100 pixels, so the file was really read.
    EXPECT_EQ(gridCell(1, 1), QStringLiteral("200"));
    EXPECT_EQ(gridCell(2, 1), QStringLiteral("100"));
}

TEST_F(PixFilesTest, MissingFoldersAreMade)
{
    // Only Pictures/Employee exists before opening.
    QDir().mkpath(dataPath + QStringLiteral("Pictures/Employee"));
    open();
    EXPECT_TRUE(QFileInfo(dataPath + QStringLiteral("Pictures/Temp")).isDir());
    EXPECT_TRUE(QFileInfo(folder(10)).isDir());
}

TEST_F(PixFilesTest, AFolderThatCannotBeMadeShowsNoListAndNoEditing)
{
    addRecord(10, 1, QStringLiteral("Front"));
    addRecord(11, 1, QStringLiteral("Other"));
    QDir().mkpath(dataPath + QStringLiteral("Pictures/Employee"));
    // A file where employee 11's folder belongs.
    ASSERT_TRUE(
        QFile(dataPath + QStringLiteral("Pictures/Employee/11")).open(QIODevice::WriteOnly));
    open();
    // A regular file at folder 11's path makes the folder impossible to create.
    showEmployee(11);
    EXPECT_EQ(lastMessage(), QStringLiteral("Cannot create the picture folder:\r") + folder(11));
    // The failure leaves no entries, and both the description and Add are disabled.
    EXPECT_EQ(listTexts(), QStringList());
    EXPECT_FALSE(ui().DescEdit->isEnabled());
    EXPECT_FALSE(ui().AddBtn->isEnabled());
    // Returning to employee 10 restores the list and editing, so the failure stays with employee
    // 11.
    showEmployee(10);
    EXPECT_EQ(listTexts(), (QStringList{ "Front" }));
    EXPECT_TRUE(ui().DescEdit->isEnabled());
}

TEST_F(PixFilesTest, AnUnreadableFileIsReportedAndItsRecordKept)
{
    addRecord(10, 1, QStringLiteral("Front"), QStringLiteral("bad.jpg"));
    QDir().mkpath(folder(10));
    QFile bad(folder(10) + QStringLiteral("bad.jpg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Plain text, with no picture header.
    bad.write("not a picture");
    bad.close();
    open();
    EXPECT_EQ(db->messages(),
        (QStringList{ "The stored picture file cannot be read: bad.jpg\r"
                      "The file is not a picture in a known format.\r"
                      "Open a picture and save it to replace it, or delete the picture." }));
    // The record and the file are both kept, so that the user can replace or delete the picture.
    EXPECT_EQ(storedName(1), QStringLiteral("bad.jpg"));
    EXPECT_FALSE(form->IsPicLoaded);
    EXPECT_TRUE(exists(QStringLiteral("bad.jpg")));
}

} // namespace

namespace {

// The database's own files chosen as a picture: never opened beside SQLite, whose locks on them
// stay; the user is told the picture cannot be loaded.
TEST_F(PixFilesTest, TheDatabaseFilesChosenAsAPictureAreNotOpened)
{
    addRecord(10, 1, QStringLiteral("Front"));
    open();
    const QString database = db->database.filePath();
    // POSIX record locks belong to the process and are released when it closes any descriptor for
    // that file, so even opening the database to read it as a picture would drop SQLite's lock.
    ASSERT_TRUE(holdsPosixLock(::getpid(), database));
    // The main file and its -wal and -shm companions, each chosen in turn.
    for (const QString& suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") }) {
        const QString name = QFileInfo(database).fileName() + suffix;
        db->prompts().scriptFile(database + suffix);
        click(ui().btnOpen);
        EXPECT_TRUE(
            lastMessage().startsWith(QStringLiteral("Cannot load picture: ") + name + u'\r'))
            << lastMessage().toStdString();
        EXPECT_TRUE(
            lastMessage().contains(QStringLiteral("The file belongs to the open database.")))
            << lastMessage().toStdString();
        EXPECT_FALSE(form->IsPicLoaded);
        // The lock is still held after each refusal.
        EXPECT_TRUE(holdsPosixLock(::getpid(), database)) << name.toStdString();
    }
}

TEST_F(PixFilesTest, TheDialogsStartWhereTheyShould)
{
    addRecord(10, 1, QStringLiteral("Front"));
    open();
    db->prompts().scriptCancelFile();
    // A cancelled open, the open that openOutside answers, then a cancelled save: three file
    // dialogs in all.
    click(ui().btnOpen);
    openOutside();
    ui().SaveAsJpgCb->setChecked(true);
    db->prompts().scriptCancelFile();
    click(ui().btnSave);
    QList<FileDialogRequest> requests;
    // Only file dialogs are kept from the shown prompts, in the order they were shown.
    for (const ShownPrompt& shown : db->prompts().shown())
        if (shown.isFileDialog)
            requests.append(shown.fileRequest);
    ASSERT_EQ(requests.size(), 3);
    // The first opening starts in the program folder, the next one where the dialog likes.
    EXPECT_EQ(requests[0].folder, ProjectVar->ExePath);
    EXPECT_EQ(requests[1].folder, QString());
    EXPECT_TRUE(requests[0].filter.startsWith(QStringLiteral("All Common Graphic Files (")));
    EXPECT_TRUE(requests[0].filter.contains(QStringLiteral("Windows Media Video (*.wmv")));
    // Entries are separated by ;; so the separators plus one give 28.
    EXPECT_EQ(requests[0].filter.count(QStringLiteral(";;")) + 1, 28); // entries
    // The save dialog proposes the opened file's name in the employee's folder, JPG when
    // "Always save as JPG" is checked.
    EXPECT_EQ(requests[2].folder, folder(10));
    EXPECT_EQ(requests[2].fileName, folder(10) + QStringLiteral("face.png"));
    // With the JPG box checked the save dialog starts on index 2, the index the filter cases save
    // as JPG.
    EXPECT_EQ(requests[2].filterIndex, 2);
    EXPECT_TRUE(requests[2].filter.startsWith(QStringLiteral("Windows Bitmap (*.bmp")));
}

} // namespace

namespace {

TEST_F(PixFilesTest, DeletingAnEntryRemovesItsOwnFileNotTheOneOpenedUnderAnotherName)
{
    addRecord(10, 1, QStringLiteral("Front"), QStringLiteral("front.jpg"));
    savePicture(folder(10) + QStringLiteral("front.jpg"), 40, 20, "JPG");
    savePicture(folder(10) + QStringLiteral("face.png"), 40, 20, "PNG");
    open();
    // The view shows face.png while the record still names front.jpg.
    openOutside(QStringLiteral("face.png"));
    ASSERT_EQ(form->PicFileName, QStringLiteral("face.png"));
    db->prompts().scriptButton(PromptButton::Yes);
    click(ui().DeleteBtn);
    EXPECT_TRUE(rows(10).isEmpty());
    // The entry's own front.jpg goes; face.png, which no record names, stays.
    EXPECT_FALSE(exists(QStringLiteral("front.jpg")));
    EXPECT_TRUE(exists(QStringLiteral("face.png")));
}

} // namespace

namespace {

// Names refused in the save dialog before anything is written or stored: a name that is only an
// extension (it would be the hidden ".bmp.bmp"), and every name holding a control character or a
// line break (a pasted newline would show the name on two lines).
TEST_F(PixFilesTest, NamesThatAreOnlyAnExtensionOrHoldAControlCharacterAreRefused)
{
    addRecord(10, 1, QStringLiteral("Front"));
    open();
    openOutside();
    const QString onlyExtension
        = QStringLiteral("The picture file name needs a name before its extension:\r");
    const QString unsafe = QStringLiteral(
        "The picture file name must not hold \"\\\", \"..\" or control characters:\r");
    // A stem of only a space counts as empty, as do the bare .bmp and .jpg.
    QList<std::pair<QString, QString>> cases{ { QStringLiteral(".bmp"), onlyExtension },
        { QStringLiteral(".jpg"), onlyExtension }, { QStringLiteral(" .jpg"), onlyExtension },
        { QStringLiteral("line") + QChar(0x2028) + QStringLiteral("break.jpg"), unsafe },
        { QStringLiteral("para") + QChar(0x2029) + QStringLiteral("graph.jpg"), unsafe } };
    // c runs from 0x00 to 0x1F, then jumps to 0x7F and runs to 0x9F: the C0 controls, DEL and the
    // C1 controls, each placed between a and b.
    for (char16_t c = 0; c < 0xA0; c = c == 0x1F ? 0x7F : c + 1)
        cases.append({ QStringLiteral("a") + QChar(c) + QStringLiteral("b.jpg"), unsafe });
    for (const auto& [typed, message] : cases) {
        SCOPED_TRACE(typed.toStdString());
        db->prompts().scriptFile(folder(10) + typed, 2);
        // Each refusal brings the save dialog back, and it is cancelled.
        db->prompts().scriptCancelFile();
        click(ui().btnSave);
        EXPECT_TRUE(lastMessage().startsWith(message)) << lastMessage().toStdString();
        EXPECT_EQ(storedName(1), QString());
        // Hidden files are listed too, so a file whose name starts with a dot would show here.
        EXPECT_EQ(QDir(folder(10)).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    EXPECT_EQ(db->prompts().pendingAnswers(), 0);
    // A name with a dot in front of more is a name.
    saveAs(QStringLiteral(".x.jpg"), 2);
    EXPECT_EQ(storedName(1), QStringLiteral(".x.jpg"));
}

// A name with a control character that reached a record is no picture: never loaded or deleted.
TEST_F(PixFilesTest, AStoredNameWithALineBreakIsNoPicture)
{
    const QString name = QStringLiteral("two\nlines.jpg");
    addRecord(10, 1, QStringLiteral("Front"), name);
    // The file really exists under that name, so only the name check keeps it from loading.
    savePicture(folder(10) + name, 40, 20, "JPG");
    open();
    EXPECT_FALSE(form->IsPicLoaded);
    EXPECT_TRUE(db->messages().isEmpty());
    db->prompts().scriptButton(PromptButton::Yes);
    click(ui().DeleteBtn);
    EXPECT_TRUE(rows(10).isEmpty());
    // Deleting the entry leaves the file with the line break in place.
    EXPECT_TRUE(exists(name));
}

} // namespace

namespace {

// The disk fills up once the picture file is written, before its record is committed: the
// transaction is rolled back, and the file is removed or put back as it was, so that "nothing was
// stored" holds for the folder too.
class PixSaveFullDiskTest : protected WriteFaultVfs, public PixFormFixture {
protected:
    // Makes the disk full once a file is first renamed into place under `name`.
    class FullOnceWritten : public FileSystemWrapper {
    public:
        // Passes file operations through to the standard file system; only rename adds a step.
        FullOnceWritten(WriteFaultVfs& vfs, const QString& name)
            : FileSystemWrapper(FileSystem::standard())
            , vfs_(vfs)
            , name_(name)
        {
        }
        void rename(const QString& from, const QString& to) override
        {
            // The rename completes first, so the picture file is in place when writes start to
            // fail.
            FileSystemWrapper::rename(from, to);
            // Only the first rename whose target ends in /name fills the disk; renames to any
            // other name pass through unchanged.
            if (!full_ && to.endsWith(u'/' + name_)) {
                full_ = true;
                vfs_.failWrites();
            }
        }

    private:
        WriteFaultVfs& vfs_;
        QString name_;
        // Set by the first matching rename, so later renames leave the VFS alone.
        bool full_ = false;
    };

    // Saves as `name`, answering Yes when asked to replace a file of that name.
    void saveAs(const QString& name)
    {
        // Filter 1 saves as bitmap.
        db->prompts().scriptFile(folder(10) + name, 1);
        // A replace question follows only when the file is already there.
        if (exists(name))
            db->prompts().scriptButton(PromptButton::Yes);
        click(ui().btnSave);
    }
    bool exists(const QString& name) const { return QFile::exists(folder(10) + name); }
};

TEST_F(PixSaveFullDiskTest, APictureWhoseRecordCannotBeCommittedLeavesTheFolderAsItWas)
{
    addRecord(10, 1, QStringLiteral("Front"), QStringLiteral("old.bmp"));
    savePicture(folder(10) + QStringLiteral("old.bmp"), 40, 20, "BMP");
    const QByteArray old = readFileBytes(folder(10) + QStringLiteral("old.bmp"));
    open();
    ASSERT_TRUE(form->IsPicLoaded);
    click(ui().btnRoate90);
    // The first pass saves under a new name, and the second over old.bmp itself, which must then
    // come back byte for byte.
    for (const QString& name : { QStringLiteral("new.bmp"), QStringLiteral("old.bmp") }) {
        SCOPED_TRACE(name.toStdString());
        {
            // full is declared before the override that uses it, so the override is destroyed
            // first at the closing brace.
            FullOnceWritten full(*this, name);
            const FileSystemOverride inPlace(full);
            saveAs(name);
        }
        // At least one write was refused, so the fault really struck.
        EXPECT_GT(refusedWrites(), 0);
        EXPECT_TRUE(lastMessage().startsWith(
            QStringLiteral("The database file cannot be written; nothing was stored.")))
            << lastMessage().toStdString();
        EXPECT_EQ(storedName(1), QStringLiteral("old.bmp"));
        EXPECT_EQ(QDir(folder(10)).entryList(QDir::Files | QDir::Hidden), QStringList{ "old.bmp" });
        EXPECT_EQ(readFileBytes(folder(10) + QStringLiteral("old.bmp")), old);
        // No transaction is left open after the rollback.
        EXPECT_FALSE(db->database.inTransaction());
        // heal lets writes through again, and the next rotation marks the picture modified for the
        // next pass.
        heal();
        click(ui().btnRoate90);
    }
    // With writes healed, the same save succeeds.
    saveAs(QStringLiteral("new.bmp"));
    EXPECT_EQ(storedName(1), QStringLiteral("new.bmp"));
    EXPECT_TRUE(exists(QStringLiteral("new.bmp")));
}

} // namespace
