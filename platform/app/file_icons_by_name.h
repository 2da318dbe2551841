#pragma once

#include <QFileIconProvider>

// The icons and type names of a file dialog's entries, found from each file's name alone.
// Qt's own provider finds a file's type by reading its first bytes, opening and closing every
// file of the folder it lists. Closing any descriptor of a file drops all the POSIX locks the
// process holds on it, so listing the data folder would silently drop SQLite's locks on the
// database the program has open; this provider never opens a file.
class FileIconsByName : public QFileIconProvider {
public:
    FileIconsByName();

    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};
