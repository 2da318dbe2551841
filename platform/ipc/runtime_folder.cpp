/*
 * Resolves the per-user runtime folder and checks it again at every call, then builds the names of
 * the object files inside it and opens them with ownership checks.
 */
#include "platform/ipc/runtime_folder.h"

#include "platform/ipc/system_error.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates the folder when missing and checks that only its owner, the user, can use it.
void ensurePrivateFolder(const QByteArray& folder)
{
    // EEXIST is accepted here because the lstat below checks whatever already exists at the path.
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        throw SystemError(
            QStringLiteral("Cannot create the runtime folder %1").arg(QFile::decodeName(folder)),
            errno);
    struct stat info { };
    // lstat does not follow links, so a symbolic link put at the folder's path fails the S_ISDIR
    // check.
    if (::lstat(folder.constData(), &info) != 0)
        throw SystemError(
            QStringLiteral("Cannot read the runtime folder %1").arg(QFile::decodeName(folder)),
            errno);
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & 0077) != 0)
        throw SystemError(
            QStringLiteral("The runtime folder %1 is not a private folder of the user")
                .arg(QFile::decodeName(folder)),
            EACCES);
}

} // namespace

QString RuntimeFolder::path()
{
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    // An empty XDG_RUNTIME_DIR counts as unset.
    const QByteArray folder = !xdg.isEmpty()
        ? xdg + "/vyxv7"
        : QByteArray("/tmp/vyxv7-") + QByteArray::number(::getuid());
    ensurePrivateFolder(folder);
    return QFile::decodeName(folder);
}

QString RuntimeFolder::subFolder(const QString& name)
{
    const QString folder = path() + QLatin1Char('/') + name;
    ensurePrivateFolder(QFile::encodeName(folder));
    return folder;
}

QString RuntimeFolder::objectFile(const QString& kind, const QString& name)
{
    // Letters, digits, '.', '_', '-', '~' and spaces stay as they are, and every other byte, '/'
    // included, becomes %XX, so "a/b" names the file "kind-a%2Fb" and a name can never leave the
    // folder.
    const QByteArray escaped = name.toUtf8().toPercentEncoding(" ", "");
    return path() + QLatin1Char('/') + kind + QLatin1Char('-') + QString::fromLatin1(escaped);
}

int openRuntimeFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NOFOLLOW refuses a link as the last part of the path, and 0600 is further narrowed by the
    // umask.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw SystemError(QStringLiteral("Cannot open %1").arg(path), errno);
    struct stat info { };
    // fstat checks the file that was actually opened, not the path, which could have changed in
    // between.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()) {
        ::close(fd);
        throw SystemError(QStringLiteral("%1 is not a file of the user").arg(path), EACCES);
    }
    // A file made under a wider umask by an older run is narrowed to the owner.
    if ((info.st_mode & 0077) != 0)
        ::fchmod(fd, 0600);
    return fd;
}
