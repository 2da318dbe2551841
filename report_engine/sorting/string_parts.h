#pragma once

#include "platform/core/checked_int.h"

#include <QString>
#include <QStringView>

// A string treated as a fixed buffer of UTF-16 code units (positions from 1): runs of characters
// are copied into place, runs are cleared to U+0000, and numbers are stored as their raw bytes,
// two bytes to a character. Sort keys are built and taken apart with these routines. A bad
// argument raises EConvertError with the message the callers' error boxes show.

void FillStringPartWithNulls(QString& s, qint32 pos, qint32 count);
void FillStringWithNulls(QString& s);

// Copies `count` characters of `fromString` starting at `fromPos` over the characters of
// `toString` starting at `toPos`; the length of `toString` does not change.
void MoveStringPartToStringPos(
    const QString& fromString, QString& toString, qint32 fromPos, qint32 toPos, qint32 count);
void MoveStringPartToStart(
    const QString& fromString, QString& toString, qint32 fromPos, qint32 count);
void MoveStringToStringPos(const QString& fromString, QString& toString, qint32 toPos);

// A number packed into a string takes as many characters as it has bytes; only the first half
// of them hold the value (little-endian), the rest are never read.
QString PackSmallInt(SmallInt value);
QString PackInteger(qint32 value);
QString PackDouble(double value);

SmallInt UnpackSmallInt(QStringView s);
qint32 UnpackInteger(QStringView s);
double UnpackDouble(QStringView s);

void PutSmallIntAtPos(QString& s, qint32 pos, SmallInt value);
void PutIntegerAtPos(QString& s, qint32 pos, qint32 value);
void PutDoubleAtPos(QString& s, qint32 pos, double value);
