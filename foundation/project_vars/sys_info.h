#pragma once

#include "platform/core/checked_int.h"

#include <QByteArray>
#include <QString>

class tProjectVar;

// The system information file VyxInfo.sys: the identity of the company that uses the suite, kept
// as a fixed image of 30 records of 51 bytes (1530 bytes). A record is a length byte (a reader
// takes at most 50) and 50 bytes: the stored text, then random filler. Records 3 to 10 hold the
// company identity; the others are reserved and left alone.
//
// The file is not plain text. Two transformations, both their own inverse and both keeping the
// length, are applied when a record or the file is stored and again when it is read back:
// - a record's text bytes: byte i (from 0) XOR (0x6B + 0x35 * i) mod 256;
// - the whole image, length bytes and filler included: byte k XOR (0xC3 + 0x1D * k + k / 256)
//   mod 256.
// Texts are Windows-1252.
class TSysInfo {
public:
    static constexpr int RecordCount = 30;
    static constexpr int RecordSize = 51;
    static constexpr int TextSize = 50;
    static constexpr int ImageSize = RecordCount * RecordSize;

    // An image of 1530 zero bytes.
    TSysInfo();

    // 0 read, 1 file missing, 2 read error, 3 the file is not 1530 bytes long. On any result but
    // 0 the image stays as it was.
    SmallInt GetInfo(const QString& InfoFile);
    // 0 written, 1 no file name, 2 write error, 4 the backup failed (the file is untouched). The
    // backups VyxInfo.bk0 (newest) to .bk5 are kept first; the file is then replaced atomically.
    SmallInt SaveInfo(const QString& InfoFile);
    // Every record 1 to 30 becomes the empty text.
    void ClearAllRecs();

    QString CompanyName1() const { return GetRecord(3); }
    void SetCompanyName1(const QString& value) { PutRecord(value, 3); }
    QString CompanyName2() const { return GetRecord(4); }
    void SetCompanyName2(const QString& value) { PutRecord(value, 4); }
    QString Address1() const { return GetRecord(5); }
    void SetAddress1(const QString& value) { PutRecord(value, 5); }
    QString Address2() const { return GetRecord(6); }
    void SetAddress2(const QString& value) { PutRecord(value, 6); }
    QString Address3() const { return GetRecord(7); }
    void SetAddress3(const QString& value) { PutRecord(value, 7); }
    QString Address4() const { return GetRecord(8); }
    void SetAddress4(const QString& value) { PutRecord(value, 8); }
    QString Telephone1() const { return GetRecord(9); }
    void SetTelephone1(const QString& value) { PutRecord(value, 9); }
    QString Fax1() const { return GetRecord(10); }
    void SetFax1(const QString& value) { PutRecord(value, 10); }

    // The plain (untransformed) image.
    const QByteArray& DataBuf() const { return DataBuf_; }

private:
    QByteArray DataBuf_;

    // Stores the first 50 characters of the value, blank-trimmed, as record n (1 to 30).
    void PutRecord(const QString& value, int n);
    QString GetRecord(int n) const;
};

// Keeps rotating copies of FileName before it is overwritten: generation g is FileName with its
// extension replaced by Ext and the digit g; 0 is the newest, MaxHistory (at most 9) the oldest.
// True when a copy was made or the file does not exist. Otherwise shows its message and returns
// false; generations already shifted stay shifted.
bool BackupFile(int MaxHistory, const QString& FileName, const QString& Ext);

// The company records (3 to 10) into or out of the project variables' fields of the same names;
// texts are cut to 255 characters when read.
void PutCompanyRecords(TSysInfo& info, const tProjectVar& vars);
void TakeCompanyRecords(const TSysInfo& info, tProjectVar& vars);
