#include "platform/files/open_database_files.h"

#include "platform/files/file_system.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMutex>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One connection's database: the path it was opened by, and the folder and name SQLite makes
// the names of its other files from (the links followed, as SQLite follows them).
struct Database {
    QString path;
    QString folder;
    QString name;
};

QMutex mutex;
QList<Database>& databases()
{
    static QList<Database> open; // one entry a connection
    return open;
}

constexpr const char* kCompanions[] = { "", "-wal", "-shm", "-journal" };
// A transaction that writes to several attached databases names its super-journal after the
// main database: "-mj" and eight random characters.
constexpr char kSuperJournal[] = "-mj";

QByteArray nativeName(const QString& path)
{
    return QFile::encodeName(path);
}

bool statOf(const QString& path, struct stat& info)
{
    return ::stat(nativeName(path).constData(), &info) == 0;
}

bool sameFile(const struct stat& file, const QString& path)
{
    struct stat other;
    return statOf(path, other) && other.st_dev == file.st_dev && other.st_ino == file.st_ino;
}

qsizetype lastSlash(const QString& path)
{
    return path.lastIndexOf(QLatin1Char('/'));
}

// The path a write through `path` reaches: the symbolic links at its end followed, whether the
// file they lead to exists or not (a loop is left where it was found).
QString followLinks(QString path)
{
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info;
        if (::lstat(nativeName(path).constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(nativeName(path).constData(), target, sizeof target);
        if (length <= 0 || length == ssize_t(sizeof target))
            return path;
        const QString link = QFile::decodeName(QByteArray(target, length));
        path = link.startsWith(QLatin1Char('/')) ? link : folderOf(path) + QLatin1Char('/') + link;
    }
    return path;
}

bool isNameOf(const Database& database, const QString& name)
{
    for (const char* companion : kCompanions)
        if (name.compare(database.name + QLatin1String(companion), Qt::CaseInsensitive) == 0)
            return true;
    return name.startsWith(database.name + QLatin1String(kSuperJournal), Qt::CaseInsensitive);
}

// SQLite's files are beside the real database file, not beside a link it was opened through.
bool holdsFile(const Database& database, const struct stat& file)
{
    const QString real = database.folder + QLatin1Char('/') + database.name;
    for (const char* companion : kCompanions)
        if (sameFile(file, real + QLatin1String(companion)))
            return true;
    return false;
}

} // namespace

void OpenDatabaseFiles::add(const QString& databasePath)
{
    const QFileInfo file(databasePath);
    const QString canonical = file.canonicalFilePath();
    const QFileInfo real(canonical.isEmpty() ? file.absoluteFilePath() : canonical);
    const QMutexLocker lock(&mutex);
    databases().append({ file.absoluteFilePath(), real.absolutePath(), real.fileName() });
}

void OpenDatabaseFiles::remove(const QString& databasePath)
{
    const QString path = QFileInfo(databasePath).absoluteFilePath();
    const QMutexLocker lock(&mutex);
    QList<Database>& open = databases();
    for (qsizetype i = 0; i < open.size(); ++i) {
        if (open[i].path == path) {
            open.removeAt(i);
            return;
        }
    }
}

bool OpenDatabaseFiles::contains(const QString& typed)
{
    const QMutexLocker lock(&mutex);
    if (databases().isEmpty())
        return false;
    // "VYX.db-wal/" spells the log's name.
    const QString path = withoutTrailingSlashes(typed);
    struct stat file;
    if (statOf(path, file)) {
        for (const Database& database : databases())
            if (holdsFile(database, file))
                return true;
    }
    const QString reached = followLinks(path);
    const QString name = reached.mid(lastSlash(reached) + 1);
    struct stat folder;
    bool folderKnown = false;
    for (const Database& database : databases()) {
        if (!isNameOf(database, name))
            continue;
        if (!folderKnown && !statOf(folderOf(reached), folder))
            return false;
        folderKnown = true;
        if (sameFile(folder, database.folder))
            return true;
    }
    return false;
}
