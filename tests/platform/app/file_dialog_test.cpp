// The Qt file and font dialogs of the prompt service, answered by a modal script.
#include "platform/app/file_dialog.h"
#include "platform/app/font_dialog.h"
#include "platform/table/sqlite_statement.h"
#include "support/database_locks.h"
#include "support/modal_script.h"
#include "support/qt_printers.h"
#include "support/sqlite_rows.h"
#include "support/temp_folder.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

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

// A file dialog lists a folder, in both views, and walks its cursor over every entry, beside a
// database this process has open. Listing finds types and icons from the names and opens no file,
// so a POSIX lock this process holds on any file stays in place (the close of any descriptor of a
// file drops it); the preview reads the file under the cursor through the file system, which
// refuses the database's files, so SQLite's locks stay in place also then.
TEST(QtFileDialog, ListingAFolderOpensNoFileAndThePreviewNoDatabaseFile)
{
    TempFolder folder;
    const QString database = folder.path(QStringLiteral("VYX.db"));
    execSqlite(openSqlite(database).get(), QStringLiteral("CREATE TABLE t (x)"));
    SqliteConnection connection(database);
    connection.exec("INSERT INTO t VALUES (1)"); // the log and the shared memory exist now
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
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    ASSERT_TRUE(photo.save(folder.path(QStringLiteral("photo.jpg")), "JPEG"));
    ASSERT_TRUE(QDir().mkpath(folder.path(QStringLiteral("Pictures"))));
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
