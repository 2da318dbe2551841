#pragma once

#include <QString>
#include <QStringList>

#include <QHash>

#include <optional>

// Names that may have been written on Windows (picture files, schedule folders) are found as
// Windows finds them: without regard to the case of the letters a to z. Other characters,
// accented letters included, must match exactly. The folders are read through
// FileSystem::current().

// The name of the entry of `folder` (a file or a folder) that equals `name` ignoring ASCII case,
// spelt as it is on disk. When several entries match, the one spelt exactly as asked wins, else
// the first in code-unit order. Nothing when no entry matches or the folder does not exist.
std::optional<QString> findNameIgnoringCase(const QString& folder, const QString& name);

// `path` with its last name spelt as on disk when an entry of its folder matches that name
// ignoring ASCII case; `path` as given otherwise (so a missing file keeps the name asked for).
QString existingPathIgnoringCase(const QString& path);

// The names of the entries of `folder` (files and folders alike) that `mask` matches ignoring
// ASCII case, sorted in code-unit order. In the mask "*" stands for any run of characters, "?"
// for exactly one; every other character stands for itself. Empty when the folder does not
// exist.
QStringList listByMaskIgnoringCase(const QString& folder, const QString& mask);

// True when `mask` (as above) matches the whole of `name` ignoring ASCII case.
bool matchesMaskIgnoringCase(const QString& name, const QString& mask);

// One listing of a folder that answers many look-ups, as findNameIgnoringCase and
// existingPathIgnoringCase do, without reading the folder again: a caller that resolves a name
// for every entry of a large folder reads it once instead of once per name.
class FolderNamesIgnoringCase {
public:
    // Lists `folder` (ending with "/" or not) through FileSystem::current().
    explicit FolderNamesIgnoringCase(const QString& folder);

    // The entry that equals `name` ignoring ASCII case, spelt as on disk, chosen as
    // findNameIgnoringCase chooses; nothing when none matches.
    std::optional<QString> find(const QString& name) const;
    // The folder + the name as on disk; the folder + `name` as given when no entry matches.
    QString pathOf(const QString& name) const;
    // The entries that `mask` matches ignoring ASCII case (as listByMaskIgnoringCase), sorted
    // in code-unit order.
    QStringList matching(const QString& mask) const;

private:
    QString folder_; // with a trailing "/"
    QStringList names_;
    // Each name upper-cased (a to z only) with the entries spelt so, mostly one.
    QHash<QString, QStringList> spellings_;
};
