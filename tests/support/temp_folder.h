#pragma once

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

// A throw-away folder for the files a test writes, removed with everything in it at the end.
class TempFolder {
public:
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString path() const { return dir_.path(); }
    // The names of the files in the folder, hidden ones included: what a run left behind.
    QStringList files() const
    {
        return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

private:
    QTemporaryDir dir_;
};
