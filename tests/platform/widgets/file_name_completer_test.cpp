// The completion of a typed path from the names of the typed folder.
#include "platform/widgets/file_name_completer.h"
#include "support/folder_events.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The names the popup offers for the text typed, key by key, into an empty field.
QStringList offeredFor(QLineEdit& edit, const QString& typed)
{
    edit.clear();
    QTest::keyClicks(&edit, typed);
    QCompleter* completer = edit.completer();
    QStringList offered;
    if (!completer->popup()->isVisible())
        return offered;
    for (int row = 0; row < completer->completionModel()->rowCount(); ++row)
        offered << completer->completionModel()->index(row, 0).data().toString();
    return offered;
}

// A folder of files whose content a type sniffer would read, a hidden file and a subfolder.
class FolderToComplete {
public:
    TempFolder folder;

    FolderToComplete()
    {
        for (const char* name : { "a.txt", "ab.pdf", "b.db", "noextension", ".hidden" })
            EXPECT_TRUE(writeFileBytes(folder.path(QLatin1String(name)), "#!/bin/sh\n\x89PNG\r\n"));
        EXPECT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
        EXPECT_TRUE(writeFileBytes(folder.path(QStringLiteral("sub/inner.txt")), "x"));
    }
};

// The popup offers the entries of the folder typed so far that start with the name typed after
// it, in the file system's letter case; it reads the folders' listings and opens no file.
TEST(FileNameCompleter, OffersTheNamesOfTheTypedFolderAndOpensNoFile)
{
    const FolderToComplete files;
    const QString root = files.folder.path() + QLatin1Char('/');
    QLineEdit edit;
    edit.show();
    new FileNameCompleter(&edit);
    FolderEvents events(files.folder.path());
    const struct {
        QString typed;
        QStringList offered;
    } cases[] = {
        { root + "a", { "a.txt", "ab.pdf" } },
        { root, { "a.txt", "ab.pdf", "b.db", "noextension", "sub" } }, // not the hidden file
        { root + "b", { "b.db" } }, { root + "A", {} }, { root + "x", {} },
        { root + "sub/", { "inner.txt" } }, { root + "sub/i", { "inner.txt" } },
        { root + "missing/", {} }, { root + "a.txt/", {} }, // a file is no folder
        { "a", {} }, // no folder typed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(offeredFor(edit, c.typed).join(u','), c.offered.join(u','));
    }
    QTest::qWait(100);
    QStringList opened; // the listed folders aside
    for (const QString& event : events.take())
        if (!event.endsWith(QLatin1Char('/')))
            opened << event;
    EXPECT_EQ(opened.join(u','), QString());
}

// A name chosen in the popup puts the typed folder and the name into the field.
TEST(FileNameCompleter, TheChosenNameFollowsTheTypedFolder)
{
    const FolderToComplete files;
    for (const QString& folder : { files.folder.path() + QStringLiteral("/"),
             files.folder.path() + QStringLiteral("/sub/../") }) {
        SCOPED_TRACE(folder.toStdString());
        QLineEdit edit;
        edit.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
        edit.setFocus(); // a line edit takes its completer's choices while it has the focus
        new FileNameCompleter(&edit);
        ASSERT_EQ(
            offeredFor(edit, folder + QStringLiteral("ab")), QStringList(QStringLiteral("ab.pdf")));
        QAbstractItemView* popup = edit.completer()->popup();
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        EXPECT_EQ(edit.text().toStdString(), (folder + QStringLiteral("ab.pdf")).toStdString());
    }
}

// Put in place of a completer over Qt's file system model, it ends that model: nothing goes on
// looking at the disk for the field.
TEST(FileNameCompleter, TakesThePlaceOfTheFieldsCompleterAndItsModel)
{
    QLineEdit edit;
    auto* model = new QFileSystemModel(&edit);
    auto* completer = new QCompleter(model, &edit);
    edit.setCompleter(completer);
    const QPointer<QFileSystemModel> oldModel(model);
    const QPointer<QCompleter> oldCompleter(completer);
    auto* names = new FileNameCompleter(&edit);
    EXPECT_EQ(edit.completer(), names);
    EXPECT_TRUE(oldCompleter.isNull());
    EXPECT_TRUE(oldModel.isNull());
}

} // namespace
