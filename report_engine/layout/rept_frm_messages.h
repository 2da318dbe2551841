#pragma once

#include "platform/core/exceptions.h"

#include <QString>

// The layout engine's exception; it adds nothing to the common one.
VYX_DECLARE_EXCEPTION(EReptFrmError, Exception);

// The texts of every failure of the layout engine. Each begins with the class in parentheses
// and ends with the routine concerned; the routine names are fixed texts, not always the public
// name of the operation that failed.
namespace ReptFrmMsg {

QString rowAlreadyInGroup(const QString& rowName);
QString cellIndexOutOfBounds(int index, const QString& routine);
// `lookup` is the internal routine that searched ("FldNameToCol", "GetCellRecByName").
QString fieldNotInRow(
    const QString& fldName, const QString& rowName, const QString& lookup, const QString& routine);
QString fontNameBlank(const QString& routine, const QString& name);
QString fontSizeZero(const QString& routine, const QString& name);
QString headingRowsBelowOne();
QString groupRowExists(const QString& rowName);
QString tableNil(const QString& routine, const QString& what);
QString fieldIndexNotInTable(const QString& routine, const QString& what);
QString nullHeading(const QString& grpName);
QString headingTooManyParts(const QString& hdgStr, const QString& grpName);
QString needPrinter(const QString& routine);
QString needReady(const QString& routine);
QString groupNotFound(const QString& routine, const QString& name);
QString rowNotFound(const QString& routine, const QString& name);
QString notDataRow(const QString& rowName, const QString& routine);
QString notHeadingRow(const QString& rowName, const QString& routine);
QString groupWithoutRows(const QString& routine, const QString& grpName);
QString rowWithoutCells(const QString& rowName, const QString& routine);
QString displayLenOutOfBounds(int displayLen, const QString& fname, const QString& routine);
QString extraWidthOutOfRange(int width);
QString negativePrintWidth(const QString& routine);
QString unknownJustification(const QString& just, const QString& routine);
// `where` is the cell routine that read the table ("PrintCellTableMemoData",
// "GetTCellTableData").
QString tableNotOpen(const QString& tableName, const QString& where, const QString& routine);
QString fieldIndexOutOfRange(int index, const QString& where, const QString& routine);

// The routine name that the cell printing hands on to the memo and extra-line paths.
inline const char* const kCellPrintCaller = " in PrintCellUsingSetTabs Rtn called from :";

} // namespace ReptFrmMsg
