#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class tProjectVar;

// The passed-variable block: the record image of the project variables that the suite's modules
// hand to one another. A wire format shared with the suite's menu program: every offset is fixed.
// Booleans are one byte (non-zero reads as true), numbers little-endian, texts a length byte and
// up to 255 Windows-1252 characters in a 256-byte slot.

// The 11936-byte image of the carried fields; padding, reserved places and the bytes after each
// text are zero.
QByteArray EncodePassedVariables(const tProjectVar& vars);
// Sets every carried field from the image (ExePath is not carried). An image shorter than the
// block reads as if the missing bytes were zero.
void DecodePassedVariables(const QByteArray& image, tProjectVar& vars);

// The carried fields by name, in block order ("Passed", "PgmNameWoExe", ...), for the tools that
// show or set a block.
QStringList PassedVariableNames();
// The field's value as text: flags "1" or "0", numbers in plain decimal; empty for an unknown name.
QString PassedVariableText(const tProjectVar& vars, const QString& name);
// Sets the field (name in any case) from text; false for an unknown name. A number that does not
// convert raises EConvertError, one beyond the field ERangeError.
bool SetPassedVariableText(tProjectVar& vars, const QString& name, const QString& text);
// Raises as SetPassedVariableText would for this text, and answers as it would, changing nothing:
// a command line checks its settings before it reads or writes anything.
bool CheckPassedVariableText(const QString& name, const QString& text);
