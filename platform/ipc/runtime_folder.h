#pragma once

#include <QString>

// The per-user runtime folder that holds the desktop-wide objects of the programs: shared memory,
// mutexes, the message-name table and the message sockets. It is $XDG_RUNTIME_DIR/vyxv7, else
// /tmp/vyxv7-<uid>; created with mode 0700 and refused (SystemError) unless it is a real folder
// owned by the user and closed to everybody else.
class RuntimeFolder {
public:
    // The checked folder, without a trailing slash; created when missing.
    static QString path();
    // A checked sub-folder (mode 0700), created when missing.
    static QString subFolder(const QString& name);
    // The file for the desktop object `name` of the given kind ("shm", "mutex"...). Any name is
    // safe: characters other than letters, digits, '.', '_', '-' and blanks are escaped.
    static QString objectFile(const QString& kind, const QString& name);
};

// Opens (creating with mode 0600 when missing) a regular file of the runtime folder, refusing
// links and files owned by another user. Returns the descriptor; raises SystemError.
int openRuntimeFile(const QString& path);
