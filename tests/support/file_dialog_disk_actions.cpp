#include "support/file_dialog_disk_actions.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Clicks No or Cancel: a question that is merely closed answers neither, and Qt's file dialog
// takes any answer but No for a yes.
void answerNo(QWidget* window)
{
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        for (const auto button : { QMessageBox::No, QMessageBox::Cancel }) {
            if (QAbstractButton* no = box->button(button)) {
                no->click();
                return;
            }
        }
    }
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
}

// Closes the context menu once it is open, keeping its entries, and answers every other window
// that opens over the dialog with No or Cancel.
class OverDialog : public QObject {
public:
    explicit OverDialog(QFileDialog& dialog, DiskActionsTried& tried)
        : dialog_(dialog)
        , tried_(tried)
    {
        connect(&timer_, &QTimer::timeout, this, &OverDialog::poll);
        timer_.start(5);
    }

    // The entries of the menu closed last that still exist (a menu deleted on its close takes
    // its separators with it).
    QList<QPointer<QAction>> takeMenuEntries() { return std::exchange(entries_, {}); }

private:
    void poll()
    {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            ++tried_.menusShown;
            for (QAction* entry : menu->actions()) {
                if (entry->isSeparator())
                    continue;
                entries_ << entry;
                if (entry->isEnabled())
                    tried_.enabledMenuEntries << entry->text();
            }
            menu->close();
            return;
        }
        QWidget* window = QApplication::activeModalWidget();
        if (window && window != &dialog_ && window->isVisible()) {
            tried_.boxes << window->windowTitle();
            answerNo(window);
        }
    }

    QFileDialog& dialog_;
    DiskActionsTried& tried_;
    QTimer timer_;
    QList<QPointer<QAction>> entries_;
};

QAbstractItemView* viewOf(QFileDialog& dialog)
{
    return dialog.findChild<QAbstractItemView*>(dialog.viewMode() == QFileDialog::Detail
            ? QStringLiteral("treeView")
            : QStringLiteral("listView"));
}

// Selects `path` in the current view; false when the dialog does not list it.
bool select(QFileDialog& dialog, QFileSystemModel& model, const QString& path)
{
    QAbstractItemView* view = viewOf(dialog);
    const QModelIndex index = model.index(path);
    if (!view || !index.isValid())
        return false;
    view->setFocus();
    view->setCurrentIndex(index);
    view->selectionModel()->select(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return view->currentIndex().isValid();
}

} // namespace

DiskActionsTried tryDiskActions(QFileDialog& dialog, const QStringList& paths)
{
    DiskActionsTried tried;
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!model) {
        ADD_FAILURE() << "a file dialog without Qt's file list";
        return tried;
    }
    OverDialog over(dialog, tried);
    for (const QString& path : paths) {
        const QFileInfo file(path);
        dialog.setDirectory(file.absolutePath());
        const QModelIndex folder = model->index(file.absolutePath());
        // A file the model never lists is counted as not listed below.
        static_cast<void>(QTest::qWaitFor(
            [&] { return model->rowCount(folder) > 0 && model->index(path).isValid(); }, 10000));
        for (const auto mode : { QFileDialog::Detail, QFileDialog::List }) {
            dialog.setViewMode(mode);
            QAbstractItemView* view = viewOf(dialog);
            if (!select(dialog, *model, path)) {
                tried.notListed << path;
                continue;
            }
            QTest::keyClick(view, Qt::Key_Delete);
            QTest::qWait(20);

            select(dialog, *model, path);
            QTest::keyClick(view, Qt::Key_F2);
            QTest::qWait(20);
            if (auto* editor = view->viewport()->findChild<QLineEdit*>();
                editor && editor->isVisible()) {
                ++tried.nameEditors;
                editor->setText(QStringLiteral("renamed"));
                QTest::keyClick(editor, Qt::Key_Return);
                QTest::qWait(20);
            }

            if (select(dialog, *model, path)) {
                const int menus = tried.menusShown;
                const QPoint at = view->visualRect(view->currentIndex()).center();
                QContextMenuEvent menuKey(
                    QContextMenuEvent::Keyboard, at, view->viewport()->mapToGlobal(at));
                QApplication::sendEvent(view->viewport(), &menuKey);
                // A menu that never shows is told by the count the caller checks.
                static_cast<void>(
                    QTest::qWaitFor([&] { return tried.menusShown > menus; }, 5000));
            }
            // Triggered once the menu is closed, as a click on an entry does.
            for (const QPointer<QAction>& entry : over.takeMenuEntries())
                if (entry)
                    entry->trigger();
            QTest::qWait(20);
        }
    }
    return tried;
}

FileDialogOnFolder::FileDialogOnFolder(const QString& folder, Finish finish)
    : folder_(QDir(folder).absolutePath())
    , finish_(std::move(finish))
{
    connect(&timer_, &QTimer::timeout, this, &FileDialogOnFolder::poll);
    timer_.start(5);
}

void FileDialogOnFolder::poll()
{
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible() || dialog == done_)
        return;
    done_ = dialog;
    ++handled_;
    dialog->setViewMode(QFileDialog::Detail);
    dialog->setDirectory(folder_);
    auto* model = dialog->findChild<QFileSystemModel*>();
    if (!model) {
        ADD_FAILURE() << "a file dialog without Qt's file list";
        dialog->reject();
        return;
    }
    const QModelIndex root = model->index(folder_);
    // Listed when the rows (the folders at least) are there and their count holds still.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(root) > 0; }, 10000));
    for (int rows = -1; rows != model->rowCount(root);) {
        rows = model->rowCount(root);
        QTest::qWait(200);
    }
    // Painting asks for the icons and types of what is shown.
    QTest::qWait(300);
    finish_(*dialog);
    if (dialog->isVisible())
        dialog->reject();
}

QStringList treeListing(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        entries << entry.filePath() + (entry.isDir() ? QStringLiteral("/") : QString());
    }
    entries.sort();
    return entries;
}
