#pragma once
// A user's attempts to change the disk through a Qt file dialog: Delete, F2 and every entry of
// the context menu, on chosen files and folders, in both views.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QFileDialog;

// Waits for the next modal file dialog, also one that opens while a step of a ModalScript runs,
// takes it to `folder` in the detail view and lets it list the folder with every entry's icon
// and type, as a user looking there would see it; then `finish` ends the dialog (rejected when
// it leaves it open). Counts the dialogs it handled.
class FileDialogOnFolder : public QObject {
public:
    using Finish = std::function<void(QFileDialog&)>;

    FileDialogOnFolder(const QString& folder, Finish finish);
    int handled() const { return handled_; }

private:
    void poll();

    QString folder_;
    Finish finish_;
    QTimer timer_;
    QFileDialog* done_ = nullptr;
    int handled_ = 0;
};

// What the dialog did meanwhile.
struct DiskActionsTried {
    int menusShown = 0; // context menus that opened (one a path and view)
    QStringList enabledMenuEntries; // the context menus' entries that were enabled
    int nameEditors = 0; // F2 opened an editor for the name (a new name was typed and entered)
    QStringList boxes; // titles of the windows the actions opened (each answered No or Cancel)
    QStringList notListed; // paths the view did not list (once a view)
};

// Takes the shown, modal `dialog` to the folder of each of `paths` in turn, selects the path in
// the detail and in the list view and there presses Delete, presses F2 (typing a new name and
// Enter when an editor opens), opens the context menu and triggers each of its entries.
DiskActionsTried tryDiskActions(QFileDialog& dialog, const QStringList& paths);

// The paths of the entries of `folder` and of its subfolders (a folder's ending in "/"): a
// listing that any delete, rename or new file or folder changes.
QStringList treeListing(const QString& folder);
