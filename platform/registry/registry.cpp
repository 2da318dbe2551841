#include "platform/registry/registry.h"

#include "platform/core/exceptions.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QPair>
#include <QSaveFile>

namespace {

QString& overriddenDefault()
{
    static QString fileName;
    return fileName;
}

struct Key {
    QString path;
    QList<QPair<QString, QString>> values;
};

// Characters that would break the line structure are written as %XX.
QString escape(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('\r') || c == QLatin1Char('\n')
            || c == QLatin1Char('=') || c == QLatin1Char('[') || c == QLatin1Char(']'))
            out += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

QString unescape(const QString& text)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

// Backslashes at either end and doubled ones do not change the key.
QString normalised(const QString& keyPath)
{
    QStringList parts = keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('\\'));
}

bool sameKey(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isBelow(const QString& path, const QString& key)
{
    return path.size() > key.size() && path.at(key.size()) == QLatin1Char('\\')
        && sameKey(path.left(key.size()), key);
}

QList<Key> load(const QString& fileName)
{
    QList<Key> keys;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            keys.append({ unescape(line.mid(1, line.size() - 2)), {} });
        } else if (const qsizetype eq = line.indexOf(QLatin1Char('=')); eq > 0 && !keys.isEmpty()) {
            keys.last().values.append({ unescape(line.left(eq)), unescape(line.mid(eq + 1)) });
        }
    }
    return keys;
}

void save(const QString& fileName, const QList<Key>& keys)
{
    QString text;
    for (const Key& key : keys) {
        text += QLatin1Char('[') + escape(key.path) + QLatin1String("]\n");
        for (const auto& [name, value] : key.values)
            text += escape(name) + QLatin1Char('=') + escape(value) + QLatin1Char('\n');
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw EStreamError(QStringLiteral("Cannot write %1").arg(fileName));
}

qsizetype findKey(const QList<Key>& keys, const QString& path)
{
    for (qsizetype i = 0; i < keys.size(); ++i)
        if (sameKey(keys[i].path, path))
            return i;
    return -1;
}

// A key exists when it has a section or when a key below it has one.
bool exists(const QList<Key>& keys, const QString& path)
{
    for (const Key& key : keys)
        if (sameKey(key.path, path) || isBelow(key.path, path))
            return true;
    return false;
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
    const QString path = normalised(keyPath);
    QList<Key> keys = load(fileName_);
    if (exists(keys, path))
        return true;
    if (!canCreate || path.isEmpty())
        return false;
    keys.append({ path, {} });
    save(fileName_, keys);
    return true;
}

bool Registry::keyExists(const QString& keyPath) const
{
    return exists(load(fileName_), normalised(keyPath));
}

bool Registry::valueExists(const QString& keyPath, const QString& name) const
{
    return readString(keyPath, name).has_value();
}

std::optional<QString> Registry::readString(const QString& keyPath, const QString& name) const
{
    const QList<Key> keys = load(fileName_);
    const qsizetype index = findKey(keys, normalised(keyPath));
    if (index < 0)
        return std::nullopt;
    for (const auto& [valueName, value] : keys[index].values)
        if (valueName.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

void Registry::writeString(const QString& keyPath, const QString& name, const QString& value)
{
    const QString path = normalised(keyPath);
    QList<Key> keys = load(fileName_);
    qsizetype index = findKey(keys, path);
    if (index < 0) {
        keys.append({ path, {} });
        index = keys.size() - 1;
    }
    auto& values = keys[index].values;
    auto it = std::find_if(values.begin(), values.end(),
        [&](const auto& v) { return v.first.compare(name, Qt::CaseInsensitive) == 0; });
    if (it != values.end())
        it->second = value;
    else
        values.append({ name, value });
    save(fileName_, keys);
}

bool Registry::deleteKey(const QString& keyPath)
{
    const QString path = normalised(keyPath);
    QList<Key> keys = load(fileName_);
    if (path.isEmpty() || !exists(keys, path))
        return false;
    keys.removeIf(
        [&](const Key& key) { return sameKey(key.path, path) || isBelow(key.path, path); });
    save(fileName_, keys);
    return true;
}
