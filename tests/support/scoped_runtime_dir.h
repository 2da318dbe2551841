#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Points the runtime folder of the desktop objects at another folder for a scope.
class ScopedRuntimeDir {
public:
    explicit ScopedRuntimeDir(const QString& dir)
        : saved_(qgetenv("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
    }
    ~ScopedRuntimeDir() { qputenv("XDG_RUNTIME_DIR", saved_); }
    ScopedRuntimeDir(const ScopedRuntimeDir&) = delete;
    ScopedRuntimeDir& operator=(const ScopedRuntimeDir&) = delete;

private:
    QByteArray saved_;
};
