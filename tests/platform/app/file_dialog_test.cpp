// The Qt file and font dialogs of the prompt service, answered by a modal script.
#include "platform/app/file_dialog.h"
#include "platform/app/font_dialog.h"
#include "support/database_locks.h"
#include "support/modal_script.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileSystemModel>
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

// A file dialog lists a folder, in both views, and walks its cursor over every file: the files
// are never opened, so a POSIX lock this process holds on each stays in place (the close of any
// descriptor of a file would drop it). Only a file named as a picture is read, for the preview.
TEST(QtFileDialog, ListingAFolderOpensNoFileOfIt)
{
    TempFolder folder;
    const QStringList locked = { "VYX.db", "VYX.db-wal", "VYX.db-shm", "notes.txt", "report.pdf",
        "table.csv", "script.sh", "noextension", "archive.zip", "page.html" };
    QList<int> descriptors;
    for (const QString& name : locked) {
        // Content that a sniffer would look into: a database header, a script, a picture.
        ASSERT_TRUE(writeFileBytes(folder.path(name),
            name.startsWith(QLatin1String("VYX")) ? QByteArray("SQLite format 3\0", 16)
                                                   : QByteArray("#!/bin/sh\n\x89PNG\r\n")));
        const int fd = ::open(QFile::encodeName(folder.path(name)).constData(), O_RDWR);
        ASSERT_GE(fd, 0);
        struct flock lock {};
        lock.l_type = F_RDLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0;
        lock.l_len = 1;
        ASSERT_EQ(::fcntl(fd, F_SETLK, &lock), 0);
        descriptors << fd;
    }
    ASSERT_TRUE(writeFileBytes(folder.path(QStringLiteral("photo.jpg")), "not really"));
    ASSERT_TRUE(QDir().mkpath(folder.path(QStringLiteral("Pictures"))));

    struct Case {
        FileDialogRequest::Mode mode;
        const char* filter;
        bool preview;
    };
    const Case cases[] = {
        { FileDialogRequest::Mode::Open, "", false },
        { FileDialogRequest::Mode::Open, "Pictures (*.jpg)", true },
        { FileDialogRequest::Mode::Save, "", true },
        { FileDialogRequest::Mode::Save, "PDF Files (*.pdf)", false },
    };
    ModalScript script;
    for (const Case& c : cases) {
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
                for (const QString& name : locked + QStringList{ "photo.jpg" })
                    dialog.selectFile(name);
                QTest::qWait(150);
            }
            dialog.reject();
        });
        runFileDialog(request);
        for (const QString& name : locked)
            EXPECT_TRUE(holdsPosixLock(::getpid(), folder.path(name)))
                << name.toStdString() << " was opened by the dialog " << c.filter;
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
