#pragma once

#include <QCompleter>

class QLineEdit;
class QStringListModel;

// Completes a path typed into a line edit with the names of the entries of the folder typed so
// far ("/data/VY" offers the names in "/data/" that start with "VY"), from the folder's listing
// alone. Qt's completer over a file system model finds each listed file's type by reading its
// first bytes: opening and closing a file of the open database drops SQLite's locks on it (see
// OpenDatabaseFiles). This one opens no file and looks at none. Hidden entries are not offered,
// as Qt's file completer leaves them out.
class FileNameCompleter : public QCompleter {
public:
    // Takes the place of the line edit's completer; a completer, and its model, that the line
    // edit owns are deleted.
    explicit FileNameCompleter(QLineEdit* edit);

    QStringList splitPath(const QString& path) const override;
    QString pathFromIndex(const QModelIndex& index) const override;

private:
    void listFolderOf(const QString& typed);

    QStringListModel* names_;
    QString folder_; // the folder part of the text the names were listed for, as typed
};
