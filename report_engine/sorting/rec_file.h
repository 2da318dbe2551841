#pragma once

#include "platform/core/exceptions.h"

#include <QString>

#include <memory>

class RandomAccessFile;

// Misuse of a record file and its I/O failures; the message is translated.
VYX_DECLARE_EXCEPTION(TzRecFileError, Exception);

enum IOState { stInactive, stBrowsing, stEditing };

// A file of fixed-length records of UTF-16LE code units, without header: record n starts at byte
// n * 2 * RecLen. Records are appended, read by number (from 0) and counted. A temporary file is
// created exclusively under a fresh random name in a given folder and deleted when closed; its
// appends are written in blocks, so an I/O failure of an append is reported by the operation that
// writes the block (a later append, or the next read or ClearRecs).
class TzRecFile {
public:
    TzRecFile();
    ~TzRecFile();
    TzRecFile(const TzRecFile&) = delete;
    TzRecFile& operator=(const TzRecFile&) = delete;

    // Creates the file, or empties an existing one, and closes it again. The record length plays
    // no part.
    bool CreateFile(const QString& AFileName, qint32 ARecLen);
    bool OpenReadOnly(const QString& AFileName, qint32 ARecLen);
    bool OpenReadWrite(const QString& AFileName, qint32 ARecLen);
    // Creates and opens a new file "<8 capitals or digits>.<ext>" in the folder.
    bool OpenTempFile(const QString& TempFilePath, const QString& TempFileExt, qint32 ARecLen);

    // Appends the value, cut or padded with U+0000 to the record length; returns its number.
    qint32 AddRec(const QString& Value);
    void ClearRecs();
    void CloseRecFile();
    qint32 RecCount();
    QString GetRec(qint32 n);

    const QString& FileName() const { return FFileName; }
    IOState RecFileState() const { return FRecFileState; }

private:
    enum class Access { ReadOnly, ReadWrite };

    void ResetState();
    void DeleteTempFile();
    [[noreturn]] void RaiseError(const QString& message) const;
    void CheckIOResult(int result, const char* operation) const;
    bool OpenFile(const QString& AFileName, qint32 ARecLen, Access access);
    void SetRecLen(qint32 ARecLen);
    void CheckRecIndex(qint32 n, const char* routine);
    void PutRec(qint32 n, const QString& value);
    qint64 SeekRec(qint32 n);
    void CloseFile();
    void SizeRecBuf();
    void CheckInactive(const char* operation) const;
    void CheckBrowseOrEdit(const char* operation) const;
    void CheckEditing(const char* operation) const;

    QString FFileName;
    qint32 FRecLen = 0; // bytes
    QString FRecBuf;
    IOState FRecFileState = stInactive;
    std::unique_ptr<RandomAccessFile> FFileHandle;
    bool FIsOpen = false;
    bool FIsATempFile = false;
    // The file's size, read at open and kept up to date by this object's own writes: counting
    // the records before every append would otherwise ask the system for it each time.
    qint64 fileSize_ = 0;
    // Records appended to a temporary file wait here and go to the file in large blocks, before
    // any read, truncation or close: a sort appends a million small records. `fileSize_`
    // includes them.
    QByteArray pendingAppends_;
    void FlushAppends();
};
