// Column widths from font metrics, fitting to the page, heading-group alignment, box lines and
// the manual geometry of rows and cells.
#include "foundation/routines/string_routines.h"
#include "report_engine/layout/box_line_tables.h"
#include "report_engine/layout/rept_frm.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kCalculateRowWidths = QStringLiteral("CalculateRowWidths");

// v truncated toward zero to 4 decimals.
double trunc4(double v)
{
    // Example: 1.23459 becomes 12345.9, truncates to 12345 and returns 1.2345; negative values
    // truncate toward zero as well.
    return std::trunc(v * 10000.0) / 10000.0;
}

// With three rows, row 0 is First, row 1 Middle and row 2 Last; with two rows there is no Middle.
// A single row reports First, so callers treat one row on its own.
StackPos stackPos(std::size_t row, std::size_t rowCount)
{
    if (row == 0)
        return StackPos::First;
    return row + 1 == rowCount ? StackPos::Last : StackPos::Middle;
}

} // namespace

// ---- computed widths ----

void ReptFrmObj::selectCellFont(LayoutPrinter& printer, const tCellRec& cell) const
{
    const tCommProp& props = cell.CommProp;
    // The printer keeps its family for a blank name and prints a size below 1 at one point.
    printer.SetFont(props.FontName, props.FontSize);
    printer.SetBold(props.Bold);
    printer.SetItalic(props.Italic);
    printer.SetUnderline(props.UnderLine);
}

double ReptFrmObj::pageWidthForFitting(LayoutPrinter& printer)
{
    // The printer's section width is cached the first time through, and whenever the stored value
    // is at or below 0.1. A value above 0.1 set beforehand is used instead of the printer's
    // section.
    if (OverwriteLabelPapeWidth <= 0.1)
        OverwriteLabelPapeWidth = printer.SectionRight() - printer.SectionLeft();
    return OverwriteLabelPapeWidth;
}

// Needs the ready state and a printer. Each cell's DisplayLen must be 1..255, and the first cell
// outside that range throws after earlier cells already have new widths. Example: length 10, an X
// run of 120 pixels and an average width of 8 give (120 + 80) / 2 = 100 pixels; integer division
// drops any half pixel.
void ReptFrmObj::CalculateRowWidths(const QString& RowName)
{
    requireReady(kCalculateRowWidths);
    LayoutPrinter& printer = requireCanPrint(kCalculateRowWidths);
    Cells& cells = getRowCells(RowName, kCalculateRowWidths);
    for (int i = 0; i < cells.count(); ++i) {
        tCellRec& cell = cells.at(i);
        const int length = cell.DisplayLen;
        if (length < 1 || length > 255) {
            throw EReptFrmError(
                ReptFrmMsg::displayLenOutOfBounds(length, cell.Fname, kCalculateRowWidths));
        }
        selectCellFont(printer, cell);
        // The mean of two estimates: a run of "X" letters and the average character width.
        const int xRun = printer.TextWidth(QString(length, u'X'));
        const int pixels = (xRun + length * printer.AverageCharWidth()) / 2;
        cell.WidthInches = printer.XD2I(pixels);
    }
    // Fitting runs only when FitToPageByWidthAdjust is set, and uses the widths just computed.
    if (FitToPageByWidthAdjust)
        fitRowToPage(RowName, getRowRec(RowName, kCalculateRowWidths), printer);
}

// Scales the indent, widths and gutters by page / total. Example: indent 0.5 and two cells of
// width 3.0 with gutter 0.25 give a total of 7.0; on a 6.5 page the ratio is 0.92857, giving
// indent 0.4642, widths 2.7857 and gutters 0.2321. Truncation leaves the new total at 6.4998, just
// inside the page.
void ReptFrmObj::fitRowToPage(const QString& rowName, tRowRec& row, LayoutPrinter& printer)
{
    double total = row.Indent;
    for (int i = 0; i < row.Cells.count(); ++i)
        total += row.Cells.at(i).WidthInches + row.Cells.at(i).CommProp.ColGutter;
    const double page = pageWidthForFitting(printer);
    // A row that already fits is left alone unless ForceFitToPageWidth is set, in which case a
    // narrower row is widened by a ratio above 1. A total of zero or less returns before the
    // division.
    if (!(total > page || ForceFitToPageWidth) || total <= 0)
        return;
    const double ratio = page / total;
    // SetRowIndent finds the row again by name, requires the ready state and clamps a negative
    // indent to 0.
    SetRowIndent(rowName, trunc4(row.Indent * ratio));
    for (int i = 0; i < row.Cells.count(); ++i) {
        tCommProp& props = row.Cells.at(i).CommProp;
        row.Cells.at(i).WidthInches = trunc4(row.Cells.at(i).WidthInches * ratio);
        props.ColGutter = trunc4(props.ColGutter * ratio);
        // The factor, not the ratio, scales the font; refitting a row scales it again.
        if (ScaleFontWithPageFitting) {
            // Example: size 10 with factor 0.9 becomes 9; size 1 with factor 0.5 truncates to 0
            // and is raised to the floor of 1.
            const auto size
                = static_cast<long long>(trunc4(props.FontSize * ScaleFontWithPageFittingFactor));
            props.FontSize = toSmallInt(std::max(1LL, size));
        }
    }
}

// Each heading row is measured, and when fitting is on each row is fitted alone, so the rows of
// one group can end up with different ratios.
void ReptFrmObj::CalculateGrpHdgWidths(const QString& GrpName)
{
    const QString routine = QStringLiteral("CalculateGrpHdgWidths");
    requireReady(routine);
    const QStringList rowNames = getGrpRowNames(GrpName, routine);
    for (const QString& rowName : rowNames)
        CalculateRowWidths(rowName);
}

// ---- heading groups ----

ReptFrmObj::HdgRows ReptFrmObj::getHdgRows(const QString& grpName, const QString& routine) const
{
    // The column count starts at 32767, so the first row sets it, and it ends as the smallest cell
    // count among the group's rows. Callers therefore only touch columns that every heading row
    // has.
    HdgRows result;
    result.columns = 32767;
    for (const QString& rowName : getGrpRowNames(grpName, routine)) {
        result.columns = std::min<int>(result.columns, getHdgRowCells(rowName, routine).count());
        result.rows.push_back(&getRowRec(rowName, routine));
    }
    return result;
}

// Example: if column 2 has lengths 8, 12 and 5 in three heading rows, all three become 12. Columns
// past the shortest row keep their lengths.
void ReptFrmObj::EqualizeGrpHdgLengths(const QString& GrpName)
{
    const QString routine = QStringLiteral("EqualizeGrpHdgLengths");
    requireReady(routine);
    const HdgRows hdg = getHdgRows(GrpName, routine);
    for (int col = 0; col < hdg.columns; ++col) {
        SmallInt longest = 0;
        for (const tRowRec* row : hdg.rows)
            longest = std::max(longest, row->Cells.at(col).DisplayLen);
        for (tRowRec* row : hdg.rows)
            row->Cells.at(col).DisplayLen = longest;
    }
}

// Takes width and gutter from the top heading row only, for as many columns as both the headings
// and the data row have; extra data cells keep their widths.
void ReptFrmObj::CopyGrpHdgWidthInchessToDataRow(const QString& GrpName, const QString& RowName)
{
    const QString routine = QStringLiteral("CopyGrpHdgWidthInchessToDataRow");
    requireReady(routine);
    const HdgRows hdg = getHdgRows(GrpName, routine);
    Cells& dataCells = getDataRowCells(RowName, routine);
    const int columns = std::min<int>(hdg.columns, dataCells.count());
    const Cells& top = hdg.rows.front()->Cells;
    for (int col = 0; col < columns; ++col) {
        dataCells.at(col).WidthInches = top.at(col).WidthInches;
        dataCells.at(col).CommProp.ColGutter = top.at(col).CommProp.ColGutter;
    }
}

// The printer is checked first, so a missing printer fails before any lengths or box lines change.
// Lengths are equalized before widths are measured, so each column is measured from its longest
// heading. The data row is copied last, after the top row has its final widths.
void ReptFrmObj::AlignDataRowAndGrpHdg(const QString& GrpName, const QString& RowName)
{
    const QString routine = QStringLiteral("FixupDataRowAndGrpHdg");
    requireReady(routine);
    requireCanPrint(routine);
    EqualizeGrpHdgLengths(GrpName);
    GrpHdgBoxLnFixup(GrpName);
    CalculateGrpHdgWidths(GrpName);
    CopyGrpHdgWidthInchessToDataRow(GrpName, RowName);
}

// ---- box lines ----

void ReptFrmObj::setHdgBoxLn(const QString& grpName, Byte boxLn, const QString& routine)
{
    requireReady(routine);
    const HdgRows hdg = getHdgRows(grpName, routine);
    const std::size_t rowCount = hdg.rows.size();
    for (int col = 0; col < hdg.columns; ++col) {
        for (std::size_t r = 0; r < rowCount; ++r) {
            hdg.rows[r]->Cells.at(col).CommProp.BoxLn
                = rowCount == 1 ? boxLn : stackedHdgBoxLn(boxLn, stackPos(r, rowCount));
        }
    }
}

void ReptFrmObj::SetHdgBoxLn(const QString& GrpName, int InBoxLn)
{
    // The int is narrowed to a Byte by checkedCast before any cell is touched.
    setHdgBoxLn(GrpName, checkedCast<Byte>(InBoxLn), QStringLiteral("SetHdgBoxLn"));
}

void ReptFrmObj::GrpHdgBoxLnFixup(const QString& GrpName)
{
    const QString routine = QStringLiteral("GrpHdgBoxLnFixup");
    requireReady(routine);
    // The group's own box-line value is spread over its heading rows.
    setHdgBoxLn(GrpName, getGrpRec(GrpName, routine).CommProp.BoxLn, routine);
}

// Errors from this method name the routine "SetHdgBoxLn". Every call passes the same width, so a
// width outside 0..100 throws on the first SetExtraBoxLnWidth call, before any cell has changed.
void ReptFrmObj::SetHdgExBoxLn(
    const QString& GrpName, ExBoxLineType InExBoxLn, int Width100ofAnInch)
{
    const QString routine = QStringLiteral("SetHdgBoxLn");
    requireReady(routine);
    const HdgRows hdg = getHdgRows(GrpName, routine);
    const std::size_t rowCount = hdg.rows.size();
    for (int col = 0; col < hdg.columns; ++col) {
        for (std::size_t r = 0; r < rowCount; ++r) {
            tCommProp& props = hdg.rows[r]->Cells.at(col).CommProp;
            if (rowCount == 1) {
                props.SetExtraBoxLnWidth(InExBoxLn, Width100ofAnInch);
                continue;
            }
            // For some types the stacked cell is first set with ExBoxLineNone; when the position
            // then yields no value, the cell is left as that step made it.
            if (stackedHdgClearsFirst(InExBoxLn))
                props.SetExtraBoxLnWidth(ExBoxLineNone, Width100ofAnInch);
            if (const auto value = stackedHdgExBoxLn(InExBoxLn, stackPos(r, rowCount)))
                props.SetExtraBoxLnWidth(*value, Width100ofAnInch);
        }
    }
}

// ---- manual widths, indents and positions ----

void ReptFrmObj::setColWidth(
    const QString& rowName, int colNo, double width, const QString& routine)
{
    requireReady(routine);
    // getCellRec checks the column number against the row. The width itself is stored unchecked,
    // so zero or negative values are kept.
    getCellRec(getRowCells(rowName, routine), colNo, routine).WidthInches = width;
}

void ReptFrmObj::SetColWidth(const QString& RowName, int iColNo, double iWidth)
{
    setColWidth(RowName, toSmallInt(iColNo), iWidth, QStringLiteral("SetColWidth"));
}

void ReptFrmObj::setGrpHdgWidthsByColNo(
    const QString& grpName, int colNo, double width, const QString& routine)
{
    requireReady(routine);
    // The same column number is set in every row of the group.
    const QStringList rowNames = getGrpRowNames(grpName, routine);
    for (const QString& rowName : rowNames)
        setColWidth(rowName, colNo, width, routine);
}

void ReptFrmObj::SetGrpHdgWidthsByColNo(const QString& GrpName, int IColNo, double iWidth)
{
    setGrpHdgWidthsByColNo(
        GrpName, toSmallInt(IColNo), iWidth, QStringLiteral("SetGrpHdgWidthsByColNo"));
}

void ReptFrmObj::SetGHDRFldWidth(
    const QString& GrpName, const QString& RowName, const QString& FldName, double iWidth)
{
    const QString routine = QStringLiteral("SetGHDRFldWidth");
    requireReady(routine);
    // The column is found by field name in RowName only, and the heading rows get that column by
    // position, not by name.
    const int col = fldNameToCol(RowName, FldName, routine);
    setColWidth(RowName, col, iWidth, routine);
    setGrpHdgWidthsByColNo(GrpName, col, iWidth, routine);
}

void ReptFrmObj::SetFldWidth(const QString& RowName, const QString& FldName, double iWidth)
{
    forNamedCell(RowName, FldName, QStringLiteral("SetFldWidth"),
        [&](tCellRec& c) { c.WidthInches = iWidth; });
}

// Gives nullopt when getCellRecByName finds no cell; GetFldWidth turns that into 0.0.
std::optional<double> ReptFrmObj::fldWidth(const QString& rowName, const QString& fldName)
{
    const QString routine = QStringLiteral("GetFldWidth");
    requireReady(routine);
    if (const tCellRec* cell = getCellRecByName(rowName, fldName, routine))
        return cell->WidthInches;
    return std::nullopt;
}

double ReptFrmObj::GetFldWidth(const QString& RowName, const QString& FldName)
{
    return fldWidth(RowName, FldName).value_or(0.0);
}

void ReptFrmObj::SetFldWidthFromFld(const QString& RowName, const QString& FldName,
    const QString& FromRowName, const QString& FromFldName)
{
    // A missing source cell leaves the target as it is: a width of 0 would hide the column.
    if (const auto width = fldWidth(FromRowName, FromFldName))
        SetFldWidth(RowName, FldName, *width);
}

void ReptFrmObj::SetRowIndent(const QString& RowName, double iIndent)
{
    const QString routine = QStringLiteral("SetRowIndent");
    requireReady(routine);
    // A negative indent is stored as 0.
    getRowRec(RowName, routine).Indent = iIndent < 0 ? 0.0 : iIndent;
}

double ReptFrmObj::GetRowIndent(const QString& RowName)
{
    const QString routine = QStringLiteral("GetRowIndent");
    requireReady(routine);
    return getRowRec(RowName, routine).Indent;
}

void ReptFrmObj::SetGrpHdgIndent(const QString& GrpName, double iIndent)
{
    const QString routine = QStringLiteral("SetGrpHdgIndent");
    requireReady(routine);
    const QStringList rowNames = getGrpRowNames(GrpName, routine);
    for (const QString& rowName : rowNames)
        SetRowIndent(rowName, iIndent);
}

// Example: indent 0.5, and cells before the field of widths 1.0 and 2.0, each with gutter 0.1, put
// the field at 0.5 + 1.1 + 2.1 = 3.7.
double ReptFrmObj::GetFldRelXPos(const QString& RowName, const QString& FldName)
{
    const QString routine = QStringLiteral("GetFldRelXPos");
    requireReady(routine);
    const Cells& cells = getRowCells(RowName, routine);
    const int col = fldNameToCol(RowName, FldName, routine);
    double pos = getRowRec(RowName, routine).Indent;
    for (int i = 0; i < col; ++i)
        pos += cells.at(i).WidthInches + cells.at(i).CommProp.ColGutter;
    return pos;
}

void ReptFrmObj::SetFldRelXPosUsingIndent(
    const QString& RowName, const QString& FldName, double iPos)
{
    // The field's offset from the indent (position minus indent) is kept, so the new indent puts
    // the field at iPos. Example: position 3.7 and indent 0.5 with target 4.0 give indent 0.8. A
    // target smaller than the offset gives a negative indent, which is clamped to 0, leaving the
    // field right of iPos.
    SetRowIndent(RowName, iPos - GetFldRelXPos(RowName, FldName) + GetRowIndent(RowName));
}

void ReptFrmObj::IndentFldtoFld(const QString& RowName, const QString& FldName,
    const QString& toRowName, const QString& toFldName)
{
    // Moves this row's indent so the field starts where the other row's field starts; the other
    // row is not changed.
    SetFldRelXPosUsingIndent(RowName, FldName, GetFldRelXPos(toRowName, toFldName));
}
