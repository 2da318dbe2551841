#include "platform/files/open_database_files.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>

#include <sys/stat.h>

namespace {

QMutex mutex;
QStringList& databases()
{
    static QStringList paths; // one entry a connection
    return paths;
}

constexpr const char* kCompanions[] = { "", "-wal", "-shm", "-journal" };

bool sameFile(const struct stat& file, const QString& path)
{
    struct stat other;
    return ::stat(QFile::encodeName(path).constData(), &other) == 0
        && other.st_dev == file.st_dev && other.st_ino == file.st_ino;
}

} // namespace

void OpenDatabaseFiles::add(const QString& databasePath)
{
    const QMutexLocker lock(&mutex);
    databases().append(QFileInfo(databasePath).absoluteFilePath());
}

void OpenDatabaseFiles::remove(const QString& databasePath)
{
    const QMutexLocker lock(&mutex);
    databases().removeOne(QFileInfo(databasePath).absoluteFilePath());
}

bool OpenDatabaseFiles::contains(const QString& path)
{
    const QMutexLocker lock(&mutex);
    if (databases().isEmpty())
        return false;
    struct stat file;
    if (::stat(QFile::encodeName(path).constData(), &file) != 0)
        return false;
    for (const QString& database : databases())
        for (const char* companion : kCompanions)
            if (sameFile(file, database + QLatin1String(companion)))
                return true;
    return false;
}
