#pragma once

#include <QString>

// One-line access to ini files and the file-name routines the work files take their names from.
// Section and key names are trimmed; each call opens the file for the one access (see IniFile).

// The value under the section and key; the empty text when missing.
QString IniReadString(const QString& fileName, const QString& section, const QString& key);
// Writes the value as given (untrimmed). Raises for a value that would break the file's lines.
void IniWriteString(
    const QString& fileName, const QString& section, const QString& key, const QString& value);
// The value as a whole number; 0 when it is missing or not a whole number.
int IniReadInteger(const QString& fileName, const QString& section, const QString& key);
// True only when the value reads as the whole number 1.
bool IniReadFlag(const QString& fileName, const QString& section, const QString& key);
// Writes "1" or "0".
void IniWriteFlag(const QString& fileName, const QString& section, const QString& key, bool flag);

// The trimmed path with a trailing folder separator ("/" here, where the suite wrote "\"); an
// empty path gives the separator alone.
QString AddBackslash(const QString& path);
// The trimmed extension with a leading full stop; an empty one gives a lone full stop.
QString DottedExt(const QString& extension);
// AddBackslash(folder) + name + DottedExt(extension).
QString MakeFileName(const QString& folder, const QString& name, const QString& extension);
bool DirExists(const QString& path);
// Copies the whole source into the target. The copy goes to a temporary file beside the target
// that replaces it only when complete, so a failure leaves the target as it was; copying a file
// onto itself is refused. Failures raise EStreamError.
void CopyFileStreams(const QString& source, const QString& target);
// A name of 8 capital letters and digits in the folder with the extension, taken by no file yet;
// the empty text when the folder does not exist. The file is not created.
QString UniqueTempFileName(const QString& folder, const QString& extension);
