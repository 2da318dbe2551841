#include "platform/widgets/file_name_completer.h"

#include "platform/core/exceptions.h"
#include "platform/files/file_system.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPointer>
#include <QStringListModel>

namespace {

// The folder part of a typed path, up to and with its last slash; empty when none is typed.
QString folderTyped(const QString& typed)
{
    return typed.left(typed.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

FileNameCompleter::FileNameCompleter(QLineEdit* edit)
    : QCompleter(edit)
    , names_(new QStringListModel(this))
{
    setModel(names_);
    setCaseSensitivity(Qt::CaseSensitive); // as the file system tells names apart
    const QPointer<QCompleter> previous = edit->completer();
    const QPointer<QAbstractItemModel> previousModel = previous ? previous->model() : nullptr;
    edit->setCompleter(this); // deletes a previous completer of the line edit's
    if (previous && previous->parent() == edit)
        delete previous.data();
    if (previousModel && previousModel->parent() == edit)
        delete previousModel.data(); // a file system model stops looking at the disk
    // The line edit tells of the edit before it completes the new text.
    connect(edit, &QLineEdit::textEdited, this, &FileNameCompleter::listFolderOf);
}

QStringList FileNameCompleter::splitPath(const QString& path) const
{
    return { path.mid(folderTyped(path).size()) };
}

QString FileNameCompleter::pathFromIndex(const QModelIndex& index) const
{
    return folder_ + index.data().toString();
}

void FileNameCompleter::listFolderOf(const QString& typed)
{
    const QString folder = folderTyped(typed);
    if (folder == folder_)
        return;
    folder_ = folder;
    QStringList names;
    if (!folder.isEmpty()) {
        try {
            for (const QString& name : FileSystem::current().entryNames(folder))
                if (!name.startsWith(QLatin1Char('.')))
                    names << name;
        } catch (const EStreamError&) {
            // A folder that cannot be read offers nothing.
        }
    }
    names.sort();
    names_->setStringList(names);
}
