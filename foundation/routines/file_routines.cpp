/*
 * Wraps one-shot ini access, with each call opening its own IniFile, and builds file names from
 * folder, name and extension. It also provides a file copy that replaces the target only when
 * complete, and a random unused temporary name.
 */
#include "foundation/routines/file_routines.h"

#include "foundation/routines/string_routines.h"
#include "platform/files/file_system.h"
#include "platform/ini/ini_file.h"

namespace {

const QChar kFolderSeparator = QLatin1Char('/');

} // namespace

QString IniReadString(const QString& fileName, const QString& section, const QString& key)
{
    return IniFile(fileName).readString(section, key, QString());
}

void IniWriteString(
    const QString& fileName, const QString& section, const QString& key, const QString& value)
{
    IniFile(fileName).writeString(section, key, value);
}

int IniReadInteger(const QString& fileName, const QString& section, const QString& key)
{
    return IniFile(fileName).readInteger(section, key, 0);
}

bool IniReadFlag(const QString& fileName, const QString& section, const QString& key)
{
    // Any value other than 1, such as 2, gives false.
    return IniReadInteger(fileName, section, key) == 1;
}

void IniWriteFlag(const QString& fileName, const QString& section, const QString& key, bool flag)
{
    IniFile(fileName).writeBool(section, key, flag);
}

QString AddBackslash(const QString& path)
{
    const QString trimmed = TrimControls(path);
    // For example, "work" becomes "work/", and "work/" stays as it is.
    return trimmed.endsWith(kFolderSeparator) ? trimmed : trimmed + kFolderSeparator;
}

QString DottedExt(const QString& extension)
{
    const QString trimmed = TrimControls(extension);
    // "txt" gives ".txt", and ".txt" is kept.
    return trimmed.startsWith(QLatin1Char('.')) ? trimmed : QLatin1Char('.') + trimmed;
}

QString MakeFileName(const QString& folder, const QString& name, const QString& extension)
{
    // For example, ("tmp", "AB12CD34", "dat") gives "tmp/AB12CD34.dat".
    return AddBackslash(folder) + name + DottedExt(extension);
}

bool DirExists(const QString& path)
{
    return FileSystem::current().isDirectory(path);
}

void CopyFileStreams(const QString& source, const QString& target)
{
    FileSystem& files = FileSystem::current();
    // Copying onto itself would empty the file before reading it.
    if (files.isSameFile(source, target)) {
        throw EStreamError(
            QStringLiteral("Cannot copy file \"%1\" onto itself (\"%2\")").arg(source, target));
    }
    const auto input = files.openForReading(source);
    files.replaceAtomically(target, [&](WritableFile& output) {
        // A 64 KiB buffer on the stack. The loop ends when read returns 0 at end of file or a
        // negative value.
        char buffer[64 * 1024];
        for (qint64 got; (got = input->read(buffer, sizeof buffer)) > 0;)
            output.append(QByteArrayView(buffer, got));
    });
}

QString UniqueTempFileName(const QString& folder, const QString& extension)
{
    if (!DirExists(folder))
        return {};
    FileSystem& files = FileSystem::current();
    QString candidate;
    // Draws new 8-character names until exists reports none; there is no limit on attempts.
    do {
        candidate = MakeFileName(folder, GetRandomAlphaStr(8), extension);
    } while (files.exists(candidate));
    return candidate;
}
