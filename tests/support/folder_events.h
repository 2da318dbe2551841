#pragma once
// What any process does to the entries of one folder, as the kernel tells it (inotify): each
// entry opened, made, deleted or renamed. A file opened and closed again, or made and deleted
// again, leaves no trace in a listing before and after, nor in the locks of the process.

#include <QString>
#include <QStringList>

class FolderEvents {
public:
    // Watches `folder` from now on.
    explicit FolderEvents(const QString& folder);
    ~FolderEvents();
    FolderEvents(const FolderEvents&) = delete;
    FolderEvents& operator=(const FolderEvents&) = delete;

    // The events since the last call, in order, as "open NAME", "create NAME", "delete NAME",
    // "rename NAME" (either name of a rename), a folder's NAME ending in "/"; the watched
    // folder's own opens are left out.
    QStringList take();

private:
    int fd_ = -1;
};
