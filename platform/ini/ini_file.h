#pragma once

#include "platform/core/exceptions.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// A name or value the ini layer will not write: it would break the file's line structure.
VYX_DECLARE_EXCEPTION(EIniFileError, Exception);

// A sectioned text file with the behaviour of the Windows private-profile functions, which
// Windows programs read and write their setup files with:
// - section and key names are trimmed and compared without regard to case; the first matching
//   section, and in it the first matching key, wins;
// - values are read up to a NUL, if any, and trimmed; a key that is present with an empty value
// differs from a missing
//   one; lines starting with ";" are comments; a missing file reads as empty;
// - a write changes only the line of its key (a new key goes after the last line of its section,
//   a new section at the end of the file) and keeps the bytes of every other line, comment and
//   line break as they were, also bytes that are not valid in the file's encoding.
// Reads take the file from a process-wide cache that is checked against the file's size, times
// and inode at every call, so a large file is read once per change; a file changed in the last
// two seconds is read again at every call, since a change within the time stamps' granularity
// could leave the stamp as it was. A write takes an exclusive advisory lock on the file's folder,
// re-reads the file under it and replaces the file atomically, so programs writing different keys
// of one file at the same time keep each other's keys, and a reader never sees half a file. The
// file keeps the encoding it was read in (see detectTextEncoding); a new file is Windows-1252, or
// UTF-8 when a plain ASCII file gets text Windows-1252 cannot hold.
class IniChanges;

class IniFile {
public:
    explicit IniFile(QString fileName);

    const QString& fileName() const { return fileName_; }

    // The value of the key, or nothing when the section or key is missing.
    std::optional<QString> value(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& fallback) const;
    // A value that is not a whole number counts as missing.
    int readInteger(const QString& section, const QString& key, int fallback) const;
    // Any whole number but 0 is true; a value that is not a whole number counts as missing.
    bool readBool(const QString& section, const QString& key, bool fallback) const;

    // Raise EIniFileError for a value holding CR, LF or NUL, and for a section or key holding "]",
    // "=", CR, LF or NUL or a key starting with "[" or ";"; file failures raise EStreamError. The
    // value is written as given (untrimmed).
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    // Writes "1" or "0".
    void writeBool(const QString& section, const QString& key, bool value);

    // Removes the line of the key (the first matching key of the first matching section); false
    // (and no write) when the key is missing.
    bool deleteKey(const QString& section, const QString& key);
    // Makes the changes, in their order, under one lock and with one replacement of the file;
    // the file is the one that making them one call at a time gives. A name or value that
    // writeString refuses raises before anything is written; nothing is written when no change
    // touches the file (only deletions of missing keys).
    void apply(const IniChanges& changes);

    // The names of the sections, trimmed, in file order.
    QStringList sections() const;
    // Adds an empty section at the end unless the file has it (same rules for names as writes).
    void addSection(const QString& section);
    // Removes every section whose trimmed name `drop` accepts, with all its lines, in one write;
    // false (and no write) when none matched.
    bool eraseSections(const std::function<bool(const QString& section)>& drop);

private:
    QString fileName_;
};

class IniDocument;

// Ini text its caller has read already, looked up as IniFile looks up a file holding it. For a
// caller that reads many small files once each: nothing goes through the process-wide cache.
class IniText {
public:
    explicit IniText(const QByteArray& bytes);
    ~IniText();

    std::optional<QString> value(const QString& section, const QString& key) const;
    // As IniFile::readInteger.
    int readInteger(const QString& section, const QString& key, int fallback) const;

private:
    std::unique_ptr<const IniDocument> document_;
};

// Writes and deletions of keys to make in one go (IniFile::apply), kept in the order given.
class IniChanges {
public:
    IniChanges& writeString(const QString& section, const QString& key, const QString& value);
    IniChanges& writeInteger(const QString& section, const QString& key, int value);
    IniChanges& writeBool(const QString& section, const QString& key, bool value);
    IniChanges& deleteKey(const QString& section, const QString& key);

    bool isEmpty() const { return changes_.isEmpty(); }

private:
    friend class IniFile;
    struct Change {
        QString section;
        QString key;
        std::optional<QString> value; // nothing: delete the key
    };
    QList<Change> changes_;
};
