/*
 * Stores registry keys as sections of an IniFile that is opened afresh on every call, with key
 * paths normalised and compared without regard to case. A key counts as existing when any section
 * lies at or below it, so a section "A\B\C" alone makes "A" and "A\B" exist as well. Deletion
 * removes that same set of sections. Reads and writes address the exact normalised section and do
 * not look at the keys around it.
 */
#include "platform/registry/registry.h"

#include "platform/ini/ini_file.h"

#include <QCoreApplication>

namespace {

// Set by setDefaultFileName; while it is empty, defaultFileName builds the name beside the running
// program.
QString& overriddenDefault()
{
    static QString fileName;
    return fileName;
}

// Backslashes at either end and doubled ones do not change the key.
QString normalised(const QString& keyPath)
{
    // Example: "\Software\\Vendor\" splits into "Software" and "Vendor" and joins as
    // "Software\Vendor"; a path of only backslashes becomes empty.
    return keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('\\'));
}

bool sameKey(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The key itself or a key below it.
bool isAtOrBelow(const QString& path, const QString& key)
{
    // The backslash test keeps "Softwares" from counting as below "Software": "Software\Vendor" is
    // below "software" because character 8 is a backslash and its first 8 characters match without
    // regard to case.
    return sameKey(path, key)
        || (path.size() > key.size() && path.at(key.size()) == QLatin1Char('\\')
            && sameKey(path.left(key.size()), key));
}

} // namespace

Registry::Registry(QString fileName)
    : fileName_(std::move(fileName))
{
}

QString Registry::defaultFileName()
{
    if (!overriddenDefault().isEmpty())
        return overriddenDefault();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Registry.ini");
}

void Registry::setDefaultFileName(const QString& fileName)
{
    overriddenDefault() = fileName;
}

bool Registry::openKey(const QString& keyPath, bool canCreate)
{
    // An existing key, or a deeper section that implies it, answers true without writing the file.
    if (keyExists(keyPath))
        return true;
    const QString path = normalised(keyPath);
    // An empty normalised path names no key, so it is never created, even with canCreate.
    if (!canCreate || path.isEmpty())
        return false;
    IniFile(fileName_).addSection(path);
    return true;
}

bool Registry::keyExists(const QString& keyPath) const
{
    const QString path = normalised(keyPath);
    const QStringList keys = IniFile(fileName_).sections();
    // Each section name is normalised too, so one written with stray backslashes still matches; an
    // empty path never exists.
    return !path.isEmpty() && std::any_of(keys.begin(), keys.end(), [&](const QString& key) {
        return isAtOrBelow(normalised(key), path);
    });
}

bool Registry::valueExists(const QString& keyPath, const QString& name) const
{
    return readString(keyPath, name).has_value();
}

std::optional<QString> Registry::readString(const QString& keyPath, const QString& name) const
{
    return IniFile(fileName_).value(normalised(keyPath), name);
}

void Registry::writeString(const QString& keyPath, const QString& name, const QString& value)
{
    IniFile(fileName_).writeString(normalised(keyPath), name, value);
}

bool Registry::deleteKey(const QString& keyPath)
{
    const QString path = normalised(keyPath);
    if (path.isEmpty())
        return false;
    // The key and every section below it go in one erase; an empty path erases nothing.
    return IniFile(fileName_).eraseSections(
        [&](const QString& key) { return isAtOrBelow(normalised(key), path); });
}
