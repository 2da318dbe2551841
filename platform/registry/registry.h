#pragma once

#include <QString>

#include <optional>

// The stand-in for the machine-wide registry: one key/value file (an IniFile). Key paths are
// written with backslashes ("Software\Vendor\Product") and compared without regard to case; each
// key is a section of the file, its values the entries. Values are single lines, read trimmed.
// The file is read for every access and replaced atomically under a lock on every change, so
// several processes see each other's writes.
class Registry {
public:
    // Works on `fileName`; the default is "Registry.ini" in the folder of the running program.
    explicit Registry(QString fileName = defaultFileName());

    static QString defaultFileName();
    // Points the default at another file (tests, demo folders); empty restores the built-in one.
    static void setDefaultFileName(const QString& fileName);

    QString fileName() const { return fileName_; }

    // True when the key exists; with `canCreate` a missing key is created first.
    bool openKey(const QString& keyPath, bool canCreate);
    bool keyExists(const QString& keyPath) const;
    bool valueExists(const QString& keyPath, const QString& name) const;
    std::optional<QString> readString(const QString& keyPath, const QString& name) const;
    // Writes the value, creating the key when needed. Raises EStreamError when the file cannot be
    // written and EIniFileError for a value or name that would break the file's lines.
    void writeString(const QString& keyPath, const QString& name, const QString& value);
    // Deletes the key with every key below it; false when there was no such key.
    bool deleteKey(const QString& keyPath);

private:
    QString fileName_;
};
