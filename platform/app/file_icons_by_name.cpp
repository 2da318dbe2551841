/*
 * Gives each dialog entry an icon and a type name without reading the file. Folders take the base
 * provider's folder answers, and files get a MIME type matched on the name's extension alone.
 */
#include "platform/app/file_icons_by_name.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace {

QMimeType mimeTypeOfName(const QFileInfo& info)
{
    // Passing only the name, with MatchExtension, keeps the lookup from ever reading content.
    return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
}

} // namespace

FileIconsByName::FileIconsByName()
{
    // A folder's own icon would be read from a file inside it.
    setOptions(DontUseCustomDirectoryIcons);
}

QIcon FileIconsByName::icon(const QFileInfo& info) const
{
    if (info.isDir())
        return QFileIconProvider::icon(Folder);
    const QMimeType type = mimeTypeOfName(info);
    const QIcon fallback = QFileIconProvider::icon(File);
    return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), fallback));
}

QString FileIconsByName::type(const QFileInfo& info) const
{
    if (info.isDir())
        return QFileIconProvider::type(info);
    const QMimeType type = mimeTypeOfName(info);
    return type.comment().isEmpty() ? type.name() : type.comment();
}
