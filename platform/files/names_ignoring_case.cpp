#include "platform/files/names_ignoring_case.h"

#include "platform/files/file_system.h"

#include <algorithm>

namespace {

QChar asciiUpper(QChar c)
{
    return c >= u'a' && c <= u'z' ? QChar(c.unicode() - (u'a' - u'A')) : c;
}

bool sameIgnoringAsciiCase(QStringView a, QStringView b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](QChar x, QChar y) {
        return asciiUpper(x) == asciiUpper(y);
    });
}

// Matches with backtracking to the last "*" only, which is enough for "*" and "?" masks and
// never takes more than name length times mask length steps.
bool matches(QStringView name, QStringView mask)
{
    qsizetype n = 0, m = 0;
    qsizetype starAt = -1, nameAtStar = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == u'*') {
            starAt = m++;
            nameAtStar = n;
        } else if (m < mask.size()
            && (mask[m] == u'?' || asciiUpper(mask[m]) == asciiUpper(name[n]))) {
            ++m;
            ++n;
        } else if (starAt >= 0) {
            m = starAt + 1;
            n = ++nameAtStar;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
}

} // namespace

std::optional<QString> findNameIgnoringCase(const QString& folder, const QString& name)
{
    QStringList found;
    for (const QString& entry : FileSystem::current().entryNames(folder)) {
        if (entry == name)
            return entry;
        if (sameIgnoringAsciiCase(entry, name))
            found.append(entry);
    }
    if (found.isEmpty())
        return std::nullopt;
    return *std::min_element(found.begin(), found.end());
}

QString existingPathIgnoringCase(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    // The exact spelling wins over others, and needs no look at the folder.
    if (name.isEmpty() || FileSystem::current().exists(path))
        return path;
    const std::optional<QString> onDisk = findNameIgnoringCase(folderOf(path), name);
    return onDisk ? path.left(slash + 1) + *onDisk : path;
}

QStringList listByMaskIgnoringCase(const QString& folder, const QString& mask)
{
    QStringList names = FileSystem::current().entryNames(folder);
    names.removeIf([&](const QString& name) { return !matches(name, mask); });
    std::sort(names.begin(), names.end());
    return names;
}

bool matchesMaskIgnoringCase(const QString& name, const QString& mask)
{
    return matches(name, mask);
}
