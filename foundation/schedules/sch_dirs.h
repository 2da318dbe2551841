#pragma once
// Schedule folders. Each actual schedule is a folder of the data folder named after its date
// ("yyyymmdd.SCH"); a Control.ini in it holds the schedule's lock, written by the suite's
// scheduling programs. Folders and Control.ini may come from Windows and are found ignoring the
// case of a to z; names kept for comparison (DirName, the registry) are trimmed and upper-cased,
// while every path built here uses the folder's name as it is on disk.
#include "platform/core/classic_random.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// One schedule folder of a schedule list.
class tSchDirRec {
public:
    QString DirName; // the folder name, trimmed and upper-cased
    double Dt = 0; // the schedule date
    bool Locked = false; // the lock state when the list was made
};

// One entry of a schedule list: the caption and the record it owns (none once freed).
struct ScheduleListEntry {
    QString caption;
    std::unique_ptr<tSchDirRec> object;
};

// Captions with their records, newest schedule first. Indexes are 16-bit: a list handled by the
// routines below holds at most 32,768 entries, more raise ERangeError.
using ScheduleList = std::vector<ScheduleListEntry>;

// The date and caption of a schedule folder name ("20240105.SCH", any case, blanks around it
// allowed). When the name is not one (no ".SCH" right after eight characters, a part that is not
// a number, a day that does not exist) the caption is blank and `date` is left as it was.
void ParseSchDirName(const QString& name, double& date, QString& caption);
// The folder name of a schedule date: year without leading zeros, two-digit month and day, then
// ".SCH"; the empty text for a value that is not a day of years 1 to 9999.
QString MakeSchDirName(double date);
// "ddd, mmmm d, yyyy" ("Tue, March 5, 2024").
QString FormatLongDate(double date);

// ProjectVar's data folder + the folder's name as on disk (the name as given when no entry
// matches it).
QString SchDirPath(const QString& dirName);
// The files of a schedule folder: SchDirPath(dirName) + "/SchCurr.Dat" and so on.
QString SchCurrFileName(const QString& dirName);
QString SchGenLogFileName(const QString& dirName);
QString PayGenLogFileName(const QString& dirName);
QString PayPostLogFileName(const QString& dirName);
QString BillGenLogFileName(const QString& dirName);
QString InvGenLogFileName(const QString& dirName);

// Fills the list (cleared first) with the schedule folders of the data folder, newest first;
// names that are not schedule folders are skipped. Lock messages of IsSchLocked appear while it
// runs.
void LoadSchDirList(ScheduleList& list);
// True when the schedule of that date is locked: its folder is missing (with the message
// "Actual Schedule directory <path>does not exists"), it has no Control.ini, or LockValue minus
// the number drawn from LockKey is not the date's day number.
bool IsSchLocked(double date);
// The folder exists; its last name is found ignoring ASCII case.
bool SchDirExists(const QString& path);

// An n-digit number from the generator: a first digit from 1 to 9, then n - 1 digits from 0 to
// 9. Raises EConvertError when the digits do not fit 32 bits (n above 10, or 10 digits too big).
int RandomDigits(ClassicRandom& generator, int n);
// value - RandomDigits(n) drawn from a generator of its own seeded with `seed`. Computed in 64
// bits: a result outside 32 bits can never equal a day number.
long long DecodeLockValue(int value, int seed, int n);

// Writes a text value under the registry key, creating the key; false (no message) when the key
// cannot be made or the registry file cannot be written.
bool RegWriteString(const QString& key, const QString& name, const QString& value);
// Reads a text value without writing anything; false, with `value` untouched, when the key or
// value is missing or the registry cannot be read.
bool RegReadString(const QString& key, const QString& name, QString& value);

// Replaces the list's items with the names the mask (a folder + "/" + a name with "*" and "?")
// matches, files and folders alike, ignoring ASCII case, each trimmed and upper-cased.
void ListDirectories(const QString& mask, QStringList& list);
// Frees every record the list holds; the entries stay, without records.
void FreeListObjects(ScheduleList& list);
// Frees the records, then empties the list.
void ClearObjectList(ScheduleList& list);
