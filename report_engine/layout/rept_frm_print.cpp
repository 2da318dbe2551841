// Printing rows and heading groups through the report printer, and taking dataset texts.
#include "foundation/routines/string_routines.h"
#include "report_engine/layout/rept_frm.h"

#include <QScopedValueRollback>

namespace {

const QString kPrintRow = QStringLiteral("PrintRow");
const QString kGetRowTableData = QStringLiteral("GetRowTableData");
const QString kCellCaller = QString::fromLatin1(ReptFrmMsg::kCellPrintCaller);

// Restores the printer's position and pen after a cell drawn with extra lines, also when the
// drawing fails.
class ExtraLineScope {
public:
    explicit ExtraLineScope(LayoutPrinter& printer)
        : printer_(printer)
    {
        printer_.SavePos(1);
    }
    ~ExtraLineScope()
    {
        printer_.RestorePos(1);
        printer_.SetPen(-1);
    }
    ExtraLineScope(const ExtraLineScope&) = delete;
    ExtraLineScope& operator=(const ExtraLineScope&) = delete;

private:
    LayoutPrinter& printer_;
};

} // namespace

void ReptFrmObj::newPageWhenFewLinesLeft(LayoutPrinter& printer)
{
    if (printer.LinesLeft() < linesLeftBeforeNewPage_)
        printer.NewPageIfUsed();
}

void ReptFrmObj::NewPageWhenFewLinesLeft()
{
    const QString routine = QStringLiteral("NewPageWhenFewLinesLeft");
    requireReady(routine);
    newPageWhenFewLinesLeft(requireCanPrint(routine));
}

void ReptFrmObj::PrintRow(const QString& RowName)
{
    requireReady(kPrintRow);
    LayoutPrinter& printer = requireCanPrint(kPrintRow);
    getRowCells(RowName, kPrintRow);
    const tRowRec& row = getRowRec(RowName, kPrintRow);
    double x = printer.SectionLeft() + row.Indent;
    // The page header runs inside the page break and may print other rows of this object.
    newPageWhenFewLinesLeft(printer);
    for (int i = 0; i < row.Cells.count(); ++i) {
        const tCellRec& cell = row.Cells.at(i);
        printCell(cell, x, kPrintRow);
        x += cell.WidthInches + cell.CommProp.ColGutter;
    }
    // A row that no heading is being printed for stands on the page now, and with it the heading
    // kept with it; a page break from here on leaves both where they are.
    if (headingDepth_ == 0)
        printer.ReleaseLines();
    printer.CrLf();
    newPageWhenFewLinesLeft(printer);
}

void ReptFrmObj::KeepWithNext(const std::function<void()>& printHeading)
{
    const QString routine = QStringLiteral("KeepWithNext");
    requireReady(routine);
    requireCanPrint(routine).HoldLines();
    const QScopedValueRollback inHeading(headingDepth_, headingDepth_ + 1);
    printHeading();
}

void ReptFrmObj::PrintGrpHdg(const QString& GrpName)
{
    const QString routine = QStringLiteral("PrintGrpHdg");
    requireReady(routine);
    const QStringList rowNames = getGrpRowNames(GrpName, routine);
    for (const QString& rowName : rowNames)
        PrintRow(rowName);
}

void ReptFrmObj::DoCrLf(int NTimes)
{
    const QString routine = QStringLiteral("DoCrLf");
    requireReady(routine);
    LayoutPrinter& printer = requireCanPrint(routine);
    const SmallInt times = toSmallInt(NTimes);
    for (int i = 0; i < times; ++i) {
        newPageWhenFewLinesLeft(printer);
        printer.CrLf();
    }
}

void ReptFrmObj::printCell(const tCellRec& cell, double x, const QString& routine)
{
    LayoutPrinter& printer = requireCanPrint(routine);
    if (cell.WidthInches < 0)
        throw EReptFrmError(ReptFrmMsg::negativePrintWidth(routine));
    LayoutPrinter::Justify justify;
    if (SameTrimmed(cell.Just, QStringLiteral("C")))
        justify = LayoutPrinter::Justify::Center;
    else if (SameTrimmed(cell.Just, QStringLiteral("L")))
        justify = LayoutPrinter::Justify::Left;
    else if (SameTrimmed(cell.Just, QStringLiteral("R")))
        justify = LayoutPrinter::Justify::Right;
    else
        throw EReptFrmError(ReptFrmMsg::unknownJustification(cell.Just, routine));
    selectCellFont(printer, cell);
    printer.ClearTabs();
    const tCommProp& props = cell.CommProp;
    if (cell.IsADataSetMemoField) {
        printMemoCell(cell, x, justify, kCellCaller);
    } else if (props.HasExtraBoxLines()) {
        printCellWithExtraLines(cell, x, justify, kCellCaller);
    } else {
        printer.SetTab(x, justify, cell.WidthInches, props.Margin, props.BoxLn, props.Shade);
        printer.PrintTab(cell.Text);
    }
}

void ReptFrmObj::printCellWithExtraLines(
    const tCellRec& cell, double x, LayoutPrinter::Justify justify, const QString& routine)
{
    LayoutPrinter& printer = requireCanPrint(routine);
    const tCommProp& props = cell.CommProp;
    printer.SetTab(x, justify, cell.WidthInches, props.Margin, props.BoxLn, props.Shade);
    ExtraLineScope scope(printer);
    const double top = printer.LineTop();
    const double bottom = printer.LineBottom();
    // Top and bottom lines span the gutter in front of the cell and the cell; the line of the
    // left width stands at the cell's right edge, that of the right width at the gutter's start.
    const double left = x - props.ColGutter;
    const double right = x + cell.WidthInches;
    printer.PrintTab(cell.Text);
    const double off = ExBoxLnOffsetWidth100ofAnInch / 100.0;
    const auto line = [&printer](int width, double x1, double y1, double x2, double y2) {
        if (width <= 0)
            return;
        printer.SetPen(-width);
        printer.MoveTo(x1, y1);
        printer.LineTo(x2, y2);
    };
    line(props.ExtraBoxLnTopWidth, left, top - off, right, top - off);
    line(props.ExtraBoxLnBottomWidth, left, bottom + off, right, bottom + off);
    line(props.ExtraBoxLnLeftWidth, right - off, bottom, right - off, top);
    line(props.ExtraBoxLnRightWidth, left + off, bottom, left + off, top);
}

void ReptFrmObj::printMemoCell(
    const tCellRec& cell, double x, LayoutPrinter::Justify justify, const QString& routine)
{
    LayoutPrinter& printer = requireCanPrint(routine);
    if (cell.Table == nullptr)
        return;
    const QString where = QStringLiteral("PrintCellTableMemoData");
    if (!cell.Table->Active())
        throw EReptFrmError(ReptFrmMsg::tableNotOpen(cell.Table->Name(), where, routine));
    if (cell.FIdx < 0 || cell.FIdx >= cell.Table->FieldCount())
        throw EReptFrmError(ReptFrmMsg::fieldIndexOutOfRange(cell.FIdx, where, routine));
    // The margin is in hundredths of an inch and insets the area, as a tab's margin does.
    const double margin = cell.CommProp.Margin / 100.0;
    printer.PrintMemo(
        cell.Table->MemoText(cell.FIdx), x + margin, x + cell.WidthInches - margin, justify);
}

void ReptFrmObj::GetRowTableData(const QString& RowName)
{
    requireReady(kGetRowTableData);
    Cells& cells = getDataRowCells(RowName, kGetRowTableData);
    for (int i = 0; i < cells.count(); ++i) {
        requireCanPrint(kGetRowTableData);
        getCellTableData(cells.at(i), kGetRowTableData);
    }
}

void ReptFrmObj::getCellTableData(tCellRec& cell, const QString& routine)
{
    if (cell.Table == nullptr)
        return;
    const QString where = QStringLiteral("GetTCellTableData");
    if (!cell.Table->Active())
        throw EReptFrmError(ReptFrmMsg::tableNotOpen(cell.Table->Name(), where, routine));
    if (cell.FIdx < 0 || cell.FIdx >= cell.Table->FieldCount())
        throw EReptFrmError(ReptFrmMsg::fieldIndexOutOfRange(cell.FIdx, where, routine));
    cell.Text = cell.Table->DisplayText(cell.FIdx);
    if (cell.Text.isEmpty()
        && cell.Table->Field(cell.FIdx).FieldKind == ReptFieldSource::Kind::Integer32)
        cell.Text = QStringLiteral("0");
}
