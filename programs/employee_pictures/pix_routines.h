#pragma once
// The routines only the pictures program uses: the open end of time ranges, the change stamp of a
// picture record, the user-right test, the limits of packed-decimal numbers, the branch caption
// of a dialog, the range that keeps one branch of a table, the number in an index name and the
// folder of one employee's pictures. They keep no state and read the project variables
// (ProjectVar), which start-up has loaded.
#include <QString>
#include <QtGlobal>

class Field;
class Table;

// 23:59:59.999 as a fraction of a day, the open end of time ranges.
double MaxTime();

// Stamps a changed record: the signed-on user, today's date without a time and the time of day
// without a date. The fields cut what does not fit (the picture table keeps 7 characters of the
// user).
void StampChange(Field& ChangedBy, Field& ChangedDt, Field& ChangedTime);

// Right 0 is always granted and a negative right never; an "AuthStr" beginning with "Y" grants
// every right, otherwise right n is granted when its n-th character is "Y". The right number is
// a signed 16-bit value: one that does not fit raises ERangeError.
bool HasUserRight(long long Right);

// The largest value of a packed-decimal field of `Size` bytes (2 * Size - 1 digits) with
// `Decimals` of its digits after the point, read exactly from its decimal text whatever the
// locale. Size and decimals are unsigned 16-bit (ERangeError otherwise); a size below 2, or more
// decimals than digits, raises EConvertError.
long double HighCobolComp3(long long Size, long long Decimals);
// HighCobolComp3 of the same arguments times -1.
long double LowCobolComp3(long long Size, long long Decimals);

// "Branch : <LoginBrnId> - <LoginBrnName>" when the branch login is on, else the empty text.
QString BranchCaption();

// Writes the lowest (IsStart) or highest value of the type of the table's `IndexFieldNo`-th
// index field into the range buffer being edited; true when it wrote one. An index field the
// table cannot give, or a type without limits, shows its message and gives false.
bool MakeSetRangeRanges(Table& table, qint32 IndexFieldNo, bool IsStart);

// Switches the table to `IndexName` and applies a range that lets through exactly the records
// of the login branch ("BrnId"), in that index's order. False for a missing or closed table, an
// index without fields, or a key field MakeSetRangeRanges refuses; errors of the range (an index
// without "BrnId" raises the field-not-found error) cancel it and pass on.
bool SetBranchRange(Table* table, const QString& IndexName);

// The number an index name begins with, before its first "-" (" 2 - LastName+FirstName" gives
// 2). A name without one shows "error converting index name to integer : <name>" and raises
// EConvertError.
qint32 IndexNameToNo(const QString& IndexName);

// The folder of one employee's picture files: DataPath + "Pictures/Employee/<id>/".
QString EmpPictureFolder(qint32 EmpId);
