#pragma once

#include "platform/core/checked_int.h"
#include "report_engine/layout/named_list.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class ReptFieldSource;

// Enumerations of the layout engine; declaration order is the ordinal value.
enum ObjStates : std::uint8_t { osEmpty, osReady, osCanPrint };
enum CellTypes : std::uint8_t { ctSimpleFld, ctDataSetFld, ctFld };
enum RowTypes : std::uint8_t { rtHdg, rtData };
enum GrpTypes : std::uint8_t { gtHdg };
enum DataPrintTypes : std::uint8_t { cpPrintValue, cpPrintBlanks, cpPrintValueOnce };

// Which extra box lines of a cell a width is set for (the effect of each value is a table in
// extra_box_lines.cpp).
enum ExBoxLineType : std::uint8_t {
    ExBoxLineAll,
    ExBoxLineNone,
    ExBoxLineSetLeftOnly,
    ExBoxLineSetRightOnly,
    ExBoxLineSetTopOnly,
    ExBoxLineSetBottomOnly,
    ExBoxLineLeft,
    ExBoxLineRight,
    ExBoxLineTop,
    ExBoxLineBottom,
    ExBoxLineNOTop,
    ExBoxLineNoBottom,
    ExBoxLineNoLeft,
    ExBoxLineNoRight,
    ExBoxLineRightTop,
    ExBoxLineRightBottom,
    ExBoxLineLeftTop,
    ExBoxLineLeftBottom,
    ExBoxLineLeftRight,
    ExBoxLineTopBottom,
};
inline constexpr int kExBoxLineTypeCount = 20;

using Byte = std::uint8_t;

// The common properties of a group, a row or a cell. Lengths in inches; the margin is handed to
// the report printer, which takes it in hundredths of an inch; extra box-line widths are in
// hundredths of an inch.
class tCommProp {
public:
    double Margin = 0;
    double ColGutter = 0;
    Byte BoxLn = 0; // bit 1 left, 2 right, 4 top, 8 bottom
    Byte Shade = 0;
    QString FontName;
    SmallInt FontSize = 0;
    bool Bold = false;
    bool Italic = false;
    bool UnderLine = false;
    SmallInt ExtraBoxLnTopWidth = 0;
    SmallInt ExtraBoxLnBottomWidth = 0;
    SmallInt ExtraBoxLnLeftWidth = 0;
    SmallInt ExtraBoxLnRightWidth = 0;

    // Stores the first six values and the attributes; the extra box-line widths stay.
    void SetProps(double iMargin, double iColGutter, int iBoxLn, int iShade,
        const QString& iFontName, int iFontSize, const QString& iFontAttrib);
    // Bold, Italic and UnderLine from the letters B, I and U anywhere in the text, any case.
    void SetFontAttrib(const QString& iFontAttrib);
    void CopyIn(const tCommProp& iCommProp) { *this = iCommProp; }
    void CopyOut(tCommProp& iCommProp) const { iCommProp = *this; }
    // Sets the extra box-line widths selected by InExBoxLn; a width outside 0..100 raises
    // EReptFrmError and changes nothing.
    void SetExtraBoxLnWidth(ExBoxLineType InExBoxLn, int Width100ofAnInch);
    bool HasExtraBoxLines() const;
};

// One cell (field) of a row.
class tCellRec {
public:
    CellTypes CellType = ctSimpleFld;
    bool IsADataSetMemoField = false;
    QString Just;
    ReptFieldSource* Table = nullptr; // dataset of a dataset cell; not owned
    QString Fname;
    SmallInt FIdx = -1;
    QString Text;
    SmallInt DisplayLen = 0;
    QString DataHdgStr; // heading lines separated by "~"
    DataPrintTypes DataPrinting = cpPrintValue;
    double WidthInches = 0;
    tCommProp CommProp;
};

// One row: heading or data. Its own properties are copied into every cell added later.
class tRowRec {
public:
    explicit tRowRec(RowTypes type, const tCommProp& props)
        : RowType(type)
        , CommProp(props)
    {
    }
    RowTypes RowType;
    double Indent = 0;
    tCommProp CommProp;
    NamedList<tCellRec> Cells;
};

// One heading group: the names of its heading rows, top row first. The rows themselves belong
// to the layout object's row list.
class tGrpRec {
public:
    explicit tGrpRec(const tCommProp& props)
        : CommProp(props)
    {
    }
    GrpTypes GrpType = gtHdg;
    tCommProp CommProp;
    QStringList RowNames;

    // Appends a row name; a name already there (any case) raises EReptFrmError.
    void AddRowName(const QString& RowName);
};
