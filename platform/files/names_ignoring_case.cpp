#include "platform/files/names_ignoring_case.h"

#include "platform/files/file_system.h"

#include <algorithm>

namespace {

QChar asciiUpper(QChar c)
{
    return c >= u'a' && c <= u'z' ? QChar(c.unicode() - (u'a' - u'A')) : c;
}

// A name with no lower-case letter is returned as it is, without a copy.
QString asciiUpperName(const QString& name)
{
    const auto lower
        = std::find_if(name.cbegin(), name.cend(), [](QChar c) { return c != asciiUpper(c); });
    if (lower == name.cend())
        return name;
    QString upper = name;
    for (qsizetype i = lower - name.cbegin(); i < upper.size(); ++i)
        upper[i] = asciiUpper(upper[i]);
    return upper;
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
    return FolderNamesIgnoringCase(folder).find(name);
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
    return FolderNamesIgnoringCase(folder).matching(mask);
}

bool matchesMaskIgnoringCase(const QString& name, const QString& mask)
{
    return matches(name, mask);
}

FolderNamesIgnoringCase::FolderNamesIgnoringCase(const QString& folder)
    : folder_(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'))
    , names_(FileSystem::current().entryNames(folder))
{
    spellings_.reserve(names_.size());
    for (const QString& entry : names_)
        spellings_[asciiUpperName(entry)].append(entry);
}

std::optional<QString> FolderNamesIgnoringCase::find(const QString& name) const
{
    const auto found = spellings_.constFind(asciiUpperName(name));
    if (found == spellings_.constEnd())
        return std::nullopt;
    // The exact spelling wins, else the first in code-unit order.
    if (found->contains(name))
        return name;
    return *std::min_element(found->begin(), found->end());
}

QString FolderNamesIgnoringCase::pathOf(const QString& name) const
{
    return folder_ + find(name).value_or(name);
}

QStringList FolderNamesIgnoringCase::matching(const QString& mask) const
{
    QStringList found = names_;
    found.removeIf([&](const QString& name) { return !matches(name, mask); });
    std::sort(found.begin(), found.end());
    return found;
}
