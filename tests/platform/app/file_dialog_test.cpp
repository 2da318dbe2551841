// The Qt file and font dialogs of the prompt service, answered by a modal script.
#include "platform/app/file_dialog.h"
#include "platform/app/font_dialog.h"
#include "platform/report/print_dialog.h"
#include "platform/table/sqlite_statement.h"
#include "support/database_locks.h"
#include "support/file_dialog_disk_actions.h"
#include "support/modal_script.h"
#include "support/qt_printers.h"
#include "support/scripted_prompts.h"
#include "support/sqlite_rows.h"
#include "support/temp_folder.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPrinter>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

TEST(QtFileDialog, TheCanCloseCheckKeepsTheDialogOpenUntilItAcceptsAFile)
{
    TempFolder folder;
    ASSERT_TRUE(writeFileBytes(folder.path("a.bmp"), "x"));
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    request.caption = QStringLiteral("Save Picture");
    request.folder = folder.path();
    request.filter
        = fileDialogFilter(QStringLiteral("Windows Bitmap (BMP)|*.bmp|JPEG Bitmap (JPG)|*.jpg"));
    request.filterIndex = 2;
    request.preview = true;
    QList<ChosenFile> asked;
    request.canClose = [&](const ChosenFile& file) {
        asked.append(file);
        return file.path.endsWith(QLatin1String("b.jpg"));
    };
    bool stayedOpen = false;
    ModalScript script;
    script.then([&](QWidget& window) {
        auto& dialog = dynamic_cast<QFileDialog&>(window);
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog.selectedNameFilter(), request.filter.split(";;").at(1));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        name->setText(QStringLiteral("first.jpg"));
        static_cast<QDialog&>(dialog).accept();
        stayedOpen = dialog.isVisible();
        dialog.selectNameFilter(request.filter.split(";;").at(0));
        name->setText(QStringLiteral("b.jpg"));
        static_cast<QDialog&>(dialog).accept();
    });

    const std::optional<ChosenFile> chosen = runFileDialog(request);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(script.unexpected(), 0);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->path, folder.path("b.jpg"));
    EXPECT_EQ(chosen->filterIndex, 1);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].path, folder.path("first.jpg"));
    EXPECT_EQ(asked[0].filterIndex, 2);
}

TEST(QtFileDialog, ADialogWithoutACaptionIsTitledAsTheDesktopsOwn)
{
    struct Case {
        FileDialogRequest::Mode mode;
        const char* caption;
        const char* title;
    };
    const Case cases[] = {
        { FileDialogRequest::Mode::Save, "", "Save As" },
        { FileDialogRequest::Mode::Open, "", "Open" },
        { FileDialogRequest::Mode::Save, "Save Picture", "Save Picture" },
        { FileDialogRequest::Mode::Open, "Open Picture", "Open Picture" },
    };
    TempFolder folder;
    ModalScript script;
    for (const Case& c : cases) {
        FileDialogRequest request;
        request.mode = c.mode;
        request.caption = QString::fromLatin1(c.caption);
        request.folder = folder.path();
        EXPECT_EQ(fileDialogTitle(request), QString::fromLatin1(c.title));
        script.then([](QWidget& window) { dynamic_cast<QDialog&>(window).reject(); });
        EXPECT_EQ(runFileDialog(request), std::nullopt);
    }
    QStringList titles;
    for (const Case& c : cases)
        titles << QString::fromLatin1(c.title);
    EXPECT_EQ(script.seen(), titles);
}

// A folder beside a database this process holds open (its log and shared memory exist), with a
// picture and a folder.
class FolderBesideDatabase {
public:
    TempFolder folder;
    const QString database = folder.path(QStringLiteral("VYX.db"));

    FolderBesideDatabase()
    {
        execSqlite(openSqlite(database).get(), QStringLiteral("CREATE TABLE t (x)"));
        connection_ = std::make_unique<SqliteConnection>(database);
        connection_->exec("INSERT INTO t VALUES (1)");
        QImage photo(40, 30, QImage::Format_RGB32);
        photo.fill(Qt::blue);
        EXPECT_TRUE(photo.save(folder.path(QStringLiteral("photo.jpg")), "JPEG"));
        EXPECT_TRUE(QDir().mkpath(folder.path(QStringLiteral("Pictures"))));
    }

private:
    std::unique_ptr<SqliteConnection> connection_;
};

// A file dialog lists a folder, in both views, and walks its cursor over every entry, beside a
// database this process has open. Listing finds types and icons from the names and opens no file,
// so a POSIX lock this process holds on any file stays in place (the close of any descriptor of a
// file drops it); the preview reads the file under the cursor through the file system, which
// refuses the database's files, so SQLite's locks stay in place also then.
TEST(QtFileDialog, ListingAFolderOpensNoFileAndThePreviewNoDatabaseFile)
{
    const FolderBesideDatabase beside;
    const TempFolder& folder = beside.folder;
    const QString& database = beside.database;
    ASSERT_TRUE(holdsPosixLock(::getpid(), database));

    // Other files, each locked as SQLite locks its files, with content a sniffer would look into.
    const QStringList locked = { "notes.txt", "report.pdf", "table.csv", "script.sh",
        "noextension", "archive.zip", "page.html", "copy.db" };
    QList<int> descriptors;
    for (const QString& name : locked) {
        ASSERT_TRUE(writeFileBytes(folder.path(name), QByteArray("#!/bin/sh\n\x89PNG\r\n")));
        descriptors << ::open(QFile::encodeName(folder.path(name)).constData(), O_RDWR);
        ASSERT_GE(descriptors.last(), 0);
    }
    // Taken again before each dialog: a preview before may have dropped them.
    const auto lockAll = [&] {
        for (int fd : descriptors) {
            struct flock lock {};
            lock.l_type = F_RDLCK;
            lock.l_whence = SEEK_SET;
            lock.l_start = 0;
            lock.l_len = 1;
            ASSERT_EQ(::fcntl(fd, F_SETLK, &lock), 0);
        }
    };
    const QStringList walked = locked
        + QStringList{ "VYX.db", "VYX.db-wal", "VYX.db-shm", "photo.jpg" };

    struct Case {
        FileDialogRequest::Mode mode;
        const char* filter;
        bool preview;
    };
    const Case cases[] = {
        { FileDialogRequest::Mode::Open, "", false },
        { FileDialogRequest::Mode::Open, "Pictures (*.jpg)", true },
        { FileDialogRequest::Mode::Open, "", true },
        { FileDialogRequest::Mode::Save, "", true },
        { FileDialogRequest::Mode::Save, "PDF Files (*.pdf)", false },
    };
    ModalScript script;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + (c.preview ? " with preview" : ""));
        lockAll();
        FileDialogRequest request;
        request.mode = c.mode;
        request.folder = folder.path();
        request.filter = QString::fromLatin1(c.filter);
        request.preview = c.preview;
        script.then([&](QWidget& window) {
            auto& dialog = dynamic_cast<QFileDialog&>(window);
            auto* model = dialog.findChild<QFileSystemModel*>();
            ASSERT_TRUE(model);
            const QModelIndex root = model->index(folder.path());
            for (const auto mode : { QFileDialog::Detail, QFileDialog::List }) {
                dialog.setViewMode(mode);
                // The folder and at least one file pass every filter here.
                EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(root) >= 2; }, 10000));
                // The cursor walks every entry, as arrow keys would, and ends on the picture.
                auto* view = dialog.findChild<QAbstractItemView*>(
                    mode == QFileDialog::Detail ? QStringLiteral("treeView")
                                                : QStringLiteral("listView"));
                ASSERT_TRUE(view);
                for (const QString& name : walked)
                    view->setCurrentIndex(model->index(folder.path(name)));
                QTest::qWait(150);
                for (QLabel* label : dialog.findChildren<QLabel*>()) {
                    if (label->minimumSize() == QSize(160, 160)) {
                        EXPECT_FALSE(label->pixmap().isNull()) << "the picture is previewed";
                    }
                }
            }
            dialog.reject();
        });
        runFileDialog(request);
        EXPECT_TRUE(holdsPosixLock(::getpid(), database)) << "the database was opened";
        // Without a preview nothing at all is read.
        if (!c.preview) {
            for (const QString& name : locked)
                EXPECT_TRUE(holdsPosixLock(::getpid(), folder.path(name)))
                    << name.toStdString() << " was opened";
        }
    }
    EXPECT_EQ(script.unexpected(), 0);
    for (int fd : descriptors)
        ::close(fd);
}

// Opens the report's print dialog on a print to file to `path` and leaves it to the script; the
// file dialogs it opens are the real ones.
void browseForPrintFile(const QString& path)
{
    ScopedPrompts<RealFileDialogPrompts> prompts;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    ReportPrintDialog dialog(&printer, 1);
    dialog.exec();
}

// No file dialog changes the disk. Beside a database this process holds, Delete, F2 and every
// entry of the context menu, on the database's log, a picture and a folder, in both views,
// delete, rename and make nothing: in the prompt service's open and save dialogs and in the one
// the print dialog's "..." button opens for a print to file. The database keeps its locks and its
// log outlives another process's connection.
TEST(QtFileDialog, NoFileDialogDeletesRenamesOrMakesAnything)
{
    const FolderBesideDatabase beside;
    const TempFolder& folder = beside.folder;
    const QString& database = beside.database;
    const QStringList targets = { database + QStringLiteral("-wal"),
        folder.path(QStringLiteral("photo.jpg")), folder.path(QStringLiteral("Pictures")) };
    const QStringList listed = treeListing(folder.path());

    const auto request = [&](FileDialogRequest::Mode mode, const char* filter, bool preview) {
        FileDialogRequest r;
        r.mode = mode;
        r.folder = folder.path();
        r.filter = QString::fromLatin1(filter);
        r.preview = preview;
        return r;
    };
    const struct {
        const char* kind;
        std::function<void()> show;
    } dialogs[] = {
        { "open picture",
            [&] {
                runFileDialog(request(FileDialogRequest::Mode::Open,
                    "Pictures (*.jpg);;All Files (*)", true));
            } },
        { "save picture",
            [&] { runFileDialog(request(FileDialogRequest::Mode::Save, "", true)); } },
        { "open", [&] { runFileDialog(request(FileDialogRequest::Mode::Open, "", false)); } },
        { "save report file",
            [&] { runFileDialog(request(FileDialogRequest::Mode::Save, "All Files (*)", false)); } },
        { "print to file", [&] { browseForPrintFile(folder.path(QStringLiteral("out.pdf"))); } },
    };
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.kind);
        DiskActionsTried tried;
        FileDialogOnFolder onFolder(folder.path(), [&](QFileDialog& shown) {
            if (shown.acceptMode() == QFileDialog::AcceptOpen && !shown.nameFilters().isEmpty())
                shown.selectNameFilter(shown.nameFilters().constLast());
            tried = tryDiskActions(shown, targets);
        });
        std::optional<ModalScript> script;
        if (QLatin1String(dialog.kind) == QLatin1String("print to file")) {
            script.emplace().then([](QWidget& window) {
                auto* browse = window.findChild<QToolButton*>(QStringLiteral("fileBrowser"));
                ASSERT_TRUE(browse);
                EXPECT_TRUE(browse->isEnabled());
                browse->click();
                dynamic_cast<QDialog&>(window).reject();
            });
        }
        dialog.show();
        EXPECT_EQ(script ? script->unexpected() + script->pending() : 0, 0);
        EXPECT_EQ(onFolder.handled(), 1);
        EXPECT_EQ(tried.notListed, QStringList());
        EXPECT_EQ(tried.menusShown, 2 * targets.size());
        EXPECT_EQ(tried.enabledMenuEntries.size(), tried.menusShown);
        EXPECT_EQ(QStringList(tried.enabledMenuEntries).filter(QStringLiteral("hidden")),
            tried.enabledMenuEntries)
            << "only the view's own entry is offered";
        EXPECT_EQ(tried.nameEditors, 0);
        EXPECT_EQ(tried.boxes, QStringList());
        EXPECT_EQ(treeListing(folder.path()), listed);
        EXPECT_TRUE(holdsPosixLock(::getpid(), database));
    }
    expectDatabaseLocksKept(::getpid(), database, QStringLiteral("every file dialog"));
}

// The test's own keys and menu reach the dialog: with Qt's list made writable again, Delete asks
// to delete and F2 opens the name's editor.
TEST(QtFileDialog, TheKeysOfTheDiskActionsReachAWritableList)
{
    TempFolder folder;
    ASSERT_TRUE(writeFileBytes(folder.path(QStringLiteral("scratch.txt")), "x"));
    FileDialogRequest request;
    request.folder = folder.path();
    DiskActionsTried tried;
    ModalScript script;
    script.then([&](QWidget& window) {
        auto& shown = dynamic_cast<QFileDialog&>(window);
        shown.setOption(QFileDialog::ReadOnly, false);
        shown.setViewMode(QFileDialog::Detail);
        tried = tryDiskActions(shown, { folder.path(QStringLiteral("scratch.txt")) });
        shown.reject();
    });
    runFileDialog(request);
    EXPECT_FALSE(tried.boxes.isEmpty()) << "Delete asked nothing";
    EXPECT_GE(tried.nameEditors, 1);
}

// Answers each input dialog that opens, also over another modal window, with the next of
// `names` (an empty name takes the text offered), keeping the texts offered.
class InputDialogAnswers : public QObject {
public:
    explicit InputDialogAnswers(QStringList names)
        : names_(std::move(names))
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!input || !input->isVisible() || names_.isEmpty())
                return;
            offered << input->textValue();
            const QString name = names_.takeFirst();
            if (!name.isEmpty())
                input->setTextValue(name);
            input->accept();
        });
        timer_.start(5);
    }
    QStringList offered;

private:
    QStringList names_;
    QTimer timer_;
};

// A save dialog keeps "New Folder": its own button asks for the name and makes the folder, which
// the dialog then opens; a taken or unusable name is refused with a message.
TEST(QtFileDialog, NewFolderInASaveDialogMakesTheFolderItIsTold)
{
    TempFolder folder;
    ASSERT_TRUE(QDir().mkpath(folder.path(QStringLiteral("New Folder"))));
    ASSERT_TRUE(QDir().mkpath(folder.path(QStringLiteral("Pictures"))));
    ScopedScriptedPrompts prompts;
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    request.folder = folder.path();
    InputDialogAnswers answers({ "Exports", "Pictures", "a/b", "*.pdf", "" });
    QString entered;
    FileDialogOnFolder onFolder(folder.path(), [&](QFileDialog& dialog) {
        auto* button = dialog.findChild<QToolButton*>(QStringLiteral("createFolderButton"));
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->isVisible() && button->isEnabled());
        auto* qtButton = dialog.findChild<QToolButton*>(QStringLiteral("newFolderButton"));
        EXPECT_TRUE(qtButton && !qtButton->isVisible());
        for (int click = 0; click < 5; ++click) {
            dialog.setDirectory(folder.path());
            button->click();
        }
        entered = dialog.directory().absolutePath();
    });
    runFileDialog(request);
    EXPECT_EQ(onFolder.handled(), 1);
    EXPECT_EQ(answers.offered,
        QStringList({ "New Folder (2)", "New Folder (2)", "New Folder (2)", "New Folder (2)",
            "New Folder (2)" }));
    EXPECT_TRUE(QFileInfo(folder.path(QStringLiteral("Exports"))).isDir());
    EXPECT_TRUE(QFileInfo(folder.path(QStringLiteral("New Folder (2)"))).isDir());
    EXPECT_EQ(entered, folder.path(QStringLiteral("New Folder (2)")));
    EXPECT_EQ(treeListing(folder.path()).size(), 4) << treeListing(folder.path()).join(' ').toStdString();
    EXPECT_EQ(prompts->shownTexts(),
        QStringList({ QStringLiteral("A file or folder named \"Pictures\" already exists."),
            QStringLiteral("The folder name \"a/b\" is not valid."),
            QStringLiteral("The folder name \"*.pdf\" is not valid.") }));
}

// A typed name with "*" or "?" filters the list, as the desktop's dialogs do, and is never
// chosen as a file: the dialog stays open on the files it matches.
TEST(QtFileDialog, ATypedPatternFiltersTheListAndIsNeverTheFileChosen)
{
    TempFolder folder;
    for (const char* name : { "a.xlsx", "b.xlsx", "c.pdf", "d1.csv" })
        ASSERT_TRUE(writeFileBytes(folder.path(QString::fromLatin1(name)), "x"));
    ASSERT_TRUE(QDir().mkpath(folder.path(QStringLiteral("sub"))));
    ASSERT_TRUE(writeFileBytes(folder.path(QStringLiteral("sub/e.pdf")), "x"));
    for (const auto mode : { FileDialogRequest::Mode::Save, FileDialogRequest::Mode::Open }) {
        FileDialogRequest request;
        request.mode = mode;
        request.folder = folder.path();
        request.filter = QStringLiteral("Excel Files (*.xlsx);;All Files (*)");
        QList<ChosenFile> asked;
        request.canClose = [&](const ChosenFile& file) {
            asked.append(file);
            return true;
        };
        struct Typed {
            const char* text;
            const char* folder; // under the temporary folder
            QStringList shown; // the files listed
        };
        const Typed typed[] = {
            { "*", "", { "a.xlsx", "b.xlsx", "c.pdf", "d1.csv" } },
            { "*.pdf", "", { "c.pdf" } },
            { "?1.*", "", { "d1.csv" } },
            { "sub/*.pdf", "sub", { "e.pdf" } },
        };
        ModalScript script;
        script.then([&](QWidget& window) {
            auto& dialog = dynamic_cast<QFileDialog&>(window);
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* model = dialog.findChild<QFileSystemModel*>();
            ASSERT_TRUE(name && model);
            for (const Typed& t : typed) {
                SCOPED_TRACE(t.text);
                dialog.setDirectory(folder.path());
                name->setText(QString::fromLatin1(t.text));
                QTest::keyClick(name, Qt::Key_Return);
                EXPECT_TRUE(dialog.isVisible());
                const QString shownFolder = QDir(folder.path()).filePath(QString::fromLatin1(t.folder));
                EXPECT_EQ(QDir(dialog.directory()).absolutePath(), QDir(shownFolder).absolutePath());
                const QModelIndex root = model->index(QDir(shownFolder).absolutePath());
                QStringList files;
                EXPECT_TRUE(QTest::qWaitFor([&] {
                    files.clear();
                    for (int row = 0; row < model->rowCount(root); ++row)
                        if (!model->isDir(model->index(row, 0, root)))
                            files << model->fileName(model->index(row, 0, root));
                    files.sort();
                    return files == t.shown;
                }, 5000)) << files.join(' ').toStdString();
            }
            dialog.reject();
        });
        EXPECT_EQ(runFileDialog(request), std::nullopt);
        EXPECT_EQ(script.unexpected(), 0);
        EXPECT_TRUE(asked.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(folder.path(QStringLiteral("*"))));
}

// The detail view shows each file's size, type and date in full, all columns in view beside the
// preview of a save dialog as far as the screen allows (Qt's widths cut "210.5 KiB").
TEST(QtFileDialog, TheDetailViewShowsSizeTypeAndDateInFull)
{
    TempFolder folder;
    ASSERT_TRUE(writeFileBytes(folder.path(QStringLiteral("photo.jpg")), QByteArray(215552, 'x')));
    ASSERT_TRUE(writeFileBytes(folder.path(QStringLiteral("VYX.db-wal")), QByteArray(1234567, 'x')));
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    request.folder = folder.path();
    request.preview = true;
    QStringList sizes;
    FileDialogOnFolder onFolder(folder.path(), [&](QFileDialog& dialog) {
        auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        auto* model = dialog.findChild<QFileSystemModel*>();
        ASSERT_TRUE(tree && model);
        QHeaderView* header = tree->header();
        int columns = 0;
        for (int column = 0; column < header->count(); ++column)
            columns += header->sectionSize(column);
        // The dialog grows for them as far as the screen allows.
        if (dialog.width() < dialog.screen()->availableGeometry().width()) {
            EXPECT_LE(columns, tree->viewport()->width()) << "a column is out of view";
        }
        EXPECT_GT(dialog.width(), 624) << "wider than Qt's own dialog";
        for (const char* name : { "photo.jpg", "VYX.db-wal" }) {
            const QModelIndex file = model->index(folder.path(QString::fromLatin1(name)));
            for (int column = 1; column < header->count(); ++column) {
                const QString text = file.siblingAtColumn(column).data().toString();
                EXPECT_GT(header->sectionSize(column), tree->fontMetrics().horizontalAdvance(text))
                    << name << ": " << text.toStdString();
                if (column == 1)
                    sizes << text;
            }
        }
    });
    runFileDialog(request);
    EXPECT_EQ(onFolder.handled(), 1);
    // Sizes are told in the desktop's own number format.
    const QLocale desktop = QLocale::system();
    EXPECT_EQ(sizes,
        QStringList({ desktop.formattedDataSize(215552), desktop.formattedDataSize(1234567) }));
}

TEST(QtFontDialog, EditsFaceSizeStyleAndKeepsAnUnchangedColourCode)
{
    FontDialogRequest request;
    request.caption = QStringLiteral("Font");
    request.font.name = QStringLiteral("MS Sans Serif");
    request.font.points = 8;
    ModalScript script;
    script.then([](QWidget& window) {
        window.findChild<QSpinBox*>()->setValue(11);
        for (QCheckBox* box : window.findChildren<QCheckBox*>())
            if (box->text() == QLatin1String("Bold") || box->text() == QLatin1String("Strikeout"))
                box->setChecked(true);
        dynamic_cast<QDialog&>(window).accept();
    });
    const std::optional<FontDescription> font = runFontDialog(request);
    EXPECT_EQ(script.seen(), QStringList({ "Font" }));
    EXPECT_EQ(script.unexpected(), 0);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->name, "MS Sans Serif"); // the face as given while not changed
    EXPECT_EQ(font->points, 11);
    EXPECT_TRUE(font->bold);
    EXPECT_FALSE(font->italic);
    EXPECT_TRUE(font->strikeOut);
    EXPECT_EQ(font->color, color_codes::kWindowText);

    script.then([](QWidget& window) { dynamic_cast<QDialog&>(window).reject(); });
    EXPECT_EQ(runFontDialog(request), std::nullopt);
}

} // namespace
