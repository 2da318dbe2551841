/*
 * Builds the text of each layout-engine failure by joining fixed wording with the names and
 * numbers passed in. Every function hands its result to msg, which puts the class tag and a
 * carriage return in front. Numbers go through num in decimal, and "\r" breaks lines inside a
 * message. These functions only return strings: the callers, such as SetExtraBoxLnWidth and
 * CalculateRowWidths, throw EReptFrmError with them.
 */
#include "report_engine/layout/rept_frm_messages.h"

namespace ReptFrmMsg {
namespace {

// Example: msg("x") gives "(ReptFrmObj) ReptFrm Error  :\rx", with two spaces before the colon.
QString msg(const QString& text)
{
    return QStringLiteral("(ReptFrmObj) ReptFrm Error  :\r") + text;
}

// Takes long long so that any int argument is formatted without narrowing.
QString num(long long value)
{
    return QString::number(value);
}

} // namespace

// The routine text is fixed as AddRowName, so it is not passed in.
QString rowAlreadyInGroup(const QString& rowName)
{
    return msg(QStringLiteral("Row Name already in Group :\rRtn: AddRowName : ") + rowName);
}

QString cellIndexOutOfBounds(int index, const QString& routine)
{
    // Example: index 7 from "SetColWidth" reads "Index out of Bounds (7) in GetCellRec Function
    // called from SetColWidth" after the prefix.
    return msg(QStringLiteral("Index out of Bounds (") + num(index)
        + QStringLiteral(") in GetCellRec Function called from ") + routine);
}

QString fieldNotInRow(
    const QString& fldName, const QString& rowName, const QString& lookup, const QString& routine)
{
    // "Row :" has no trailing space, so the row name follows the colon directly.
    return msg(QStringLiteral("Field Name : ") + fldName + QStringLiteral(" Not Found in Row :")
        + rowName + QStringLiteral("\r in ") + lookup + QStringLiteral(" Function called from ")
        + routine);
}

QString fontNameBlank(const QString& routine, const QString& name)
{
    return msg(QStringLiteral("Input font name and default font name blank :\rRtn: ") + routine
        + QStringLiteral(" : ") + name);
}

QString fontSizeZero(const QString& routine, const QString& name)
{
    return msg(QStringLiteral("Input font size and default font size zero :\rRtn: ") + routine
        + QStringLiteral(" : ") + name);
}

QString headingRowsBelowOne()
{
    // Takes no arguments; the routine is always given as MakeGrpHdg.
    return msg(QStringLiteral("Number of Headings Rows requested for group < 1 \rRtn: MakeGrpHdg"));
}

QString groupRowExists(const QString& rowName)
{
    return msg(QStringLiteral("Row Name for group already exist:\rRtn: MakeGrpHdg : ") + rowName);
}

QString tableNil(const QString& routine, const QString& what)
{
    return msg(
        QStringLiteral("Specified Table Nil\rRtn: ") + routine + QStringLiteral(" : ") + what);
}

QString fieldIndexNotInTable(const QString& routine, const QString& what)
{
    return msg(
        QStringLiteral("Out of Range Field Index\rRtn: ") + routine + QStringLiteral(" : ") + what);
}

QString nullHeading(const QString& grpName)
{
    return msg(QStringLiteral("Null Heading String not allowed\rRtn: AddGrpHdg : ") + grpName);
}

QString headingTooManyParts(const QString& hdgStr, const QString& grpName)
{
    return msg(QStringLiteral("Heading String:") + hdgStr
        + QStringLiteral(" has more parts than the number of Group Rows\rRtn: AddGrpHdg : ")
        + grpName);
}

QString needPrinter(const QString& routine)
{
    return msg(
        QStringLiteral("Pass ReportPrinter Object before Performing this operation :") + routine);
}

QString needReady(const QString& routine)
{
    return msg(QStringLiteral("Must be in Ready State to Perform this operation :") + routine);
}

QString groupNotFound(const QString& routine, const QString& name)
{
    return msg(QStringLiteral("Group Name does not exists :\rRtn: ") + routine
        + QStringLiteral(" : ") + name);
}

QString rowNotFound(const QString& routine, const QString& name)
{
    return msg(QStringLiteral("Row Name does not exists :\rRtn: ") + routine + QStringLiteral(" : ")
        + name);
}

QString notDataRow(const QString& rowName, const QString& routine)
{
    return msg(QStringLiteral("Row : ") + rowName + QStringLiteral(" is not a Data Row \rRtn: ")
        + routine);
}

QString notHeadingRow(const QString& rowName, const QString& routine)
{
    return msg(QStringLiteral("Row : ") + rowName + QStringLiteral(" is not a Heading Row \rRtn: ")
        + routine);
}

QString groupWithoutRows(const QString& routine, const QString& grpName)
{
    return msg(
        QStringLiteral("Group Has no Rows\rRtn: ") + routine + QStringLiteral(" : ") + grpName);
}

QString rowWithoutCells(const QString& rowName, const QString& routine)
{
    return msg(QStringLiteral("Data Row : ") + rowName + QStringLiteral(" Has no Fields\rRtn: ")
        + routine);
}

QString displayLenOutOfBounds(int displayLen, const QString& fname, const QString& routine)
{
    // Example: length 0 for field "Amount" in "CalculateRowWidths" reads "DisplayLen (0) out of
    // bounds (1 .. 255) during Width calculations \r For FieldName Amount\rCalculateRowWidths".
    return msg(QStringLiteral("DisplayLen (") + num(displayLen)
        + QStringLiteral(") out of bounds (1 .. 255) during Width calculations \r For FieldName ")
        + fname + QStringLiteral("\r") + routine);
}

QString extraWidthOutOfRange(int width)
{
    // Example: a width of 150 ends in "Width :150".
    return msg(
        QStringLiteral(
            "Extra Box Line Width must be between 0 and 100 :\rRtn: SetExtraBoxLnWidth Width :")
        + num(width));
}

QString negativePrintWidth(const QString& routine)
{
    return msg(
        QStringLiteral("Printing Width less than zero  in PrintCellUsingSetTabs Rtn called from :")
        + routine);
}

QString unknownJustification(const QString& just, const QString& routine)
{
    return msg(QStringLiteral("Unknown Justification (") + just
        + QStringLiteral(")  in PrintCellUsingSetTabs Rtn called from :") + routine);
}

QString tableNotOpen(const QString& tableName, const QString& where, const QString& routine)
{
    // Example: table "T" read in "GetTCellTableData" for routine "R" reads "Table: T not open  in
    // GetTCellTableData Rtn called from :R".
    return msg(QStringLiteral("Table: ") + tableName + QStringLiteral(" not open  in ") + where
        + QStringLiteral(" Rtn called from :") + routine);
}

QString fieldIndexOutOfRange(int index, const QString& where, const QString& routine)
{
    return msg(QStringLiteral("Field Index out of range(") + num(index) + QStringLiteral(")  in ")
        + where + QStringLiteral(" Rtn called from :") + routine);
}

} // namespace ReptFrmMsg
