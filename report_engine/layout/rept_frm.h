#pragma once

#include "report_engine/layout/layout_printer.h"
#include "report_engine/layout/rept_field_source.h"
#include "report_engine/layout/rept_frm_messages.h"
#include "report_engine/layout/rept_frm_model.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class DataSet;
class ReportPrinter;

// The tabular layout engine of the report programs. A report run makes one object, hands it the
// running report printer, describes the report as named rows of cells and named heading groups,
// lets the engine compute column widths from display lengths and font metrics, and prints rows
// and heading groups line by line. Rows and groups are found by trimmed, upper-cased name; the
// first of equal names wins. Every misuse raises EReptFrmError; nothing is rolled back.
//
// States. A new object is ready (osReady): it builds rows and groups. SetReportPrinter makes it
// able to print (osCanPrint), which the operations that measure or print require: the computed
// widths, alignment, PrintRow, PrintGrpHdg, DoCrLf and GetRowTableData raise "Pass ReportPrinter
// Object before Performing this operation :" without it. Every other operation but
// SetDefaultFont and the properties requires osReady or osCanPrint and tests it before anything
// else.
//
// Failures. An operation that raises leaves what it did before the failure as it is: a group made
// by MakeGrpHdg before a row name was found taken stays, the cells of a row printed before a
// failing cell stay printed. An operation on a named cell that the row lacks raises nothing: it
// shows the message "Field Name : ... Not Found in Row :" and changes no cell.
//
// Lifetime. The printer, the datasets handed to the AddDataSet... and AddTable... calls and their
// fields belong to the caller and must outlive the object's use of them.
class ReptFrmObj {
public:
    ReptFrmObj();
    ~ReptFrmObj();
    ReptFrmObj(const ReptFrmObj&) = delete;
    ReptFrmObj& operator=(const ReptFrmObj&) = delete;

    ObjStates ObjState() const { return objState_; }

    // Properties, read and written as they are.
    SmallInt LinesleftBeforeNewpage() const { return linesLeftBeforeNewPage_; }
    void SetLinesleftBeforeNewpage(int lines) { linesLeftBeforeNewPage_ = toSmallInt(lines); }
    bool FitToPageByWidthAdjust = true;
    bool ScaleFontWithPageFitting = true;
    double ScaleFontWithPageFittingFactor = 1.0;
    bool ForceFitToPageWidth = false;
    int ExBoxLnOffsetWidth100ofAnInch = 0;
    // Page width used for fitting; 0.1 or less: taken from the section at the first fit.
    double OverwriteLabelPapeWidth = 0;

    // Set-up: the running report's printer (each run hands in its own), or any other printer
    // behind the engine's seam. Requires osReady or osCanPrint; leaves osCanPrint. May be called
    // again with another printer.
    void SetReportPrinter(ReportPrinter& iReportPrinter);
    void SetReportPrinter(LayoutPrinter& iReportPrinter);
    void SetDefaultFont(const QString& FontName, int FontSize);

    // Making rows and groups. A blank font name or a zero size takes the default font's; raises
    // when that is blank or zero too. Names are not tested for uniqueness (a second row of a name
    // is stored, but never found).
    void MakeDataRow(const QString& RowName, double iMargin, double iColGutter, int iBoxLn,
        int iShade, const QString& iFontName, int iFontSize, const QString& iFontAttrib);
    void MakeHdgRow(const QString& RowName, double iMargin, double iColGutter, int iBoxLn,
        int iShade, const QString& iFontName, int iFontSize, const QString& iFontAttrib);
    void MakeGrpHdg(const QString& GrpName, int NHdg, double iMargin, double iColGutter, int iBoxLn,
        int iShade, const QString& iFontName, int iFontSize, const QString& iFontAttrib);
    void AddRowToGrp(const QString& GrpName, const QString& RowName);
    void MakeGrpHdgFromDataRow(const QString& GrpName, const QString& RowName, double iMargin,
        double iColGutter, int iBoxLn, int iShade, const QString& iFontName, int iFontSize,
        const QString& iFontAttrib);
    SmallInt HdgRowsRequiredForDataRow(const QString& RowName);
    void AddGrpHdgFldsFromDataRow(const QString& GrpName, const QString& RowName);
    void AddGrpHdg(
        const QString& GrpName, const QString& HdgStr, const QString& iJust, int iDisplayLen);

    // Adding cells. The row must exist; dataset cells need a data row and a field of the
    // dataset. The cell takes a copy of the row's properties as they are now.
    void AddSimpleFld(
        const QString& RowName, const QString& iText, const QString& iJust, int iDisplayLen);
    void AddNamedFld(const QString& RowName, const QString& iFName, const QString& iText,
        const QString& iJust, int iDisplayLen);
    void AddNamedFldWithHdg(const QString& RowName, const QString& iFName, const QString& iText,
        const QString& iJust, int iDisplayLen, const QString& iHdgStr);
    void AddDataSetFldByIdx(const QString& RowName, ReptFieldSource* iDataSet, int iFIdx);
    void AddDataSetFldByName(
        const QString& RowName, ReptFieldSource* iDataSet, const QString& iFname);
    void AddDataSetFieldsToRow(const QString& RowName, ReptFieldSource* iDataSet);
    void AddDataSetFieldsWithLabelsToRow(const QString& RowName, ReptFieldSource* iDataSet);
    // The same for a table layer dataset, read through an adapter the object keeps.
    void AddDataSetFldByIdx(const QString& RowName, DataSet* iDataSet, int iFIdx);
    void AddDataSetFldByName(const QString& RowName, DataSet* iDataSet, const QString& iFname);
    void AddDataSetFieldsToRow(const QString& RowName, DataSet* iDataSet);
    void AddDataSetFieldsWithLabelsToRow(const QString& RowName, DataSet* iDataSet);
    // Twins of the AddDataSet... operations, for either kind of dataset.
    template <typename Source>
    void AddTableFldByIdx(const QString& RowName, Source* iDataSet, int iFIdx)
    {
        AddDataSetFldByIdx(RowName, iDataSet, iFIdx);
    }
    template <typename Source>
    void AddTableFldByName(const QString& RowName, Source* iDataSet, const QString& iFname)
    {
        AddDataSetFldByName(RowName, iDataSet, iFname);
    }
    template <typename Source> void AddTableFieldsToRow(const QString& RowName, Source* iDataSet)
    {
        AddDataSetFieldsToRow(RowName, iDataSet);
    }
    template <typename Source>
    void AddTableFieldsWithLabelsToRow(const QString& RowName, Source* iDataSet)
    {
        AddDataSetFieldsWithLabelsToRow(RowName, iDataSet);
    }

    // Computed widths and heading groups (need the report printer where they measure). Each
    // cell needs a display length of 1 to 255; a row wider than the page is fitted to it when
    // FitToPageByWidthAdjust is set (or every row, with ForceFitToPageWidth).
    void CalculateRowWidths(const QString& RowName);
    void CalculateGrpHdgWidths(const QString& GrpName);
    void EqualizeGrpHdgLengths(const QString& GrpName);
    void CopyGrpHdgWidthInchessToDataRow(const QString& GrpName, const QString& RowName);
    void AlignDataRowAndGrpHdg(const QString& GrpName, const QString& RowName);

    // Box lines.
    void SetRowBoxLn(const QString& RowName, int iBoxLn);
    void SetFldBoxLn(const QString& RowName, const QString& FldName, int iBoxLn);
    void SetHdgBoxLn(const QString& GrpName, int InBoxLn);
    void GrpHdgBoxLnFixup(const QString& GrpName);
    void SetRowExBoxLn(const QString& RowName, ExBoxLineType InExBoxLn, int Width100ofAnInch);
    void SetFldExBoxLn(const QString& RowName, const QString& FldName, ExBoxLineType InExBoxLn,
        int Width100ofAnInch);
    void SetHdgExBoxLn(const QString& GrpName, ExBoxLineType InExBoxLn, int Width100ofAnInch);

    // Manual widths, indents and positions.
    void SetColWidth(const QString& RowName, int iColNo, double iWidth);
    void SetGrpHdgWidthsByColNo(const QString& GrpName, int IColNo, double iWidth);
    void SetGHDRFldWidth(
        const QString& GrpName, const QString& RowName, const QString& FldName, double iWidth);
    void SetFldWidth(const QString& RowName, const QString& FldName, double iWidth);
    // 0 when the field is not in the row (after the message).
    double GetFldWidth(const QString& RowName, const QString& FldName);
    void SetFldWidthFromFld(const QString& RowName, const QString& FldName,
        const QString& FromRowName, const QString& FromFldName);
    void SetRowIndent(const QString& RowName, double iIndent);
    double GetRowIndent(const QString& RowName);
    void SetGrpHdgIndent(const QString& GrpName, double iIndent);
    double GetFldRelXPos(const QString& RowName, const QString& FldName);
    void SetFldRelXPosUsingIndent(const QString& RowName, const QString& FldName, double iPos);
    void IndentFldtoFld(const QString& RowName, const QString& FldName, const QString& toRowName,
        const QString& toFldName);

    // Printing and data (need the report printer). PrintRow starts a new page first when fewer
    // than LinesleftBeforeNewpage lines are left, prints every cell at its computed width, ends
    // the line and tests the lines left again; the cell texts stay for the next print until
    // GetRowTableData, SetFldText or ClearRowText replaces them. A failure part way leaves the
    // cells before it printed and no line feed done.
    void PrintRow(const QString& RowName);
    void PrintGrpHdg(const QString& GrpName);
    void DoCrLf(int NTimes);
    // Keeps what `printHeading` prints (a section title, a column heading, a caption line, a
    // client line; through this object or straight on the printer) with the row that PrintRow
    // prints next: when the page-break rule sends that row to a new page, the heading goes along
    // and stands above it, under the page heading, instead of alone at the foot of this page.
    // Rows printed inside `printHeading` are part of the heading.
    void KeepWithNext(const std::function<void()>& printHeading);
    // The page-break rule PrintRow applies before a row, for a caller that must know whether the
    // row it prints next starts a page before it prints anything else above the row.
    void NewPageWhenFewLinesLeft();
    void GetRowTableData(const QString& RowName);
    void ClearRowText(const QString& RowName);
    void SetFldText(const QString& RowName, const QString& FldName, const QString& NewText);

    // Appearance of rows and cells.
    void SetRowJust(const QString& RowName, const QString& iJust);
    void SetFldJust(const QString& RowName, const QString& FldName, const QString& iJust);
    void SetGrpHdgJust(const QString& GrpName, const QString& iJust);
    void SetRowFont(const QString& RowName, const QString& iFontName, int iFontSize);
    void SetFldFont(
        const QString& RowName, const QString& FldName, const QString& iFontName, int iFontSize);
    void SetRowFontAttrib(const QString& RowName, const QString& iFontAttrib);
    void SetFldFontAttrib(
        const QString& RowName, const QString& FldName, const QString& iFontAttrib);
    void SetRowShade(const QString& RowName, int iShade);
    void SetFldShade(const QString& RowName, const QString& FldName, int iShade);

    // Read access to the layout, for inspection.
    const NamedList<tRowRec>& Rows() const { return rows_; }
    const NamedList<tGrpRec>& Grps() const { return grps_; }

private:
    using Cells = NamedList<tCellRec>;

    void requireReady(const QString& routine) const;
    LayoutPrinter& requireCanPrint(const QString& routine) const;

    tRowRec& getRowRec(const QString& rowName, const QString& routine) const;
    tGrpRec& getGrpRec(const QString& grpName, const QString& routine) const;
    const QStringList& getGrpRowNames(const QString& grpName, const QString& routine) const;
    Cells& getRowCells(const QString& rowName, const QString& routine) const;
    Cells& getDataRowCells(const QString& rowName, const QString& routine) const;
    Cells& getHdgRowCells(const QString& rowName, const QString& routine) const;
    static tCellRec& getCellRec(const Cells& cells, int index, const QString& routine);
    tCellRec* getCellRecByName(
        const QString& rowName, const QString& fldName, const QString& routine) const;
    int fldNameToCol(const QString& rowName, const QString& fldName, const QString& routine) const;
    // Applies `change` to every cell of the row, or to the named cell when it is found.
    template <typename Change>
    void forRowCells(const QString& rowName, const QString& routine, Change change);
    template <typename Change>
    void forNamedCell(
        const QString& rowName, const QString& fldName, const QString& routine, Change change);

    tCommProp makeProps(const QString& name, const QString& routine, double iMargin,
        double iColGutter, int iBoxLn, int iShade, const QString& iFontName, int iFontSize,
        const QString& iFontAttrib) const;
    void makeRow(const QString& rowName, RowTypes type, const tCommProp& props);
    void addTextCell(const QString& rowName, const QString& fName, const QString& text,
        const QString& just, int displayLen, const QString& hdgStr);

    // The heading rows of a group (each a heading row with cells) and their smallest cell count.
    struct HdgRows {
        std::vector<tRowRec*> rows;
        int columns = 0;
    };
    HdgRows getHdgRows(const QString& grpName, const QString& routine) const;
    void setHdgBoxLn(const QString& grpName, Byte boxLn, const QString& routine);
    void setColWidth(const QString& rowName, int colNo, double width, const QString& routine);
    void setGrpHdgWidthsByColNo(
        const QString& grpName, int colNo, double width, const QString& routine);
    std::optional<double> fldWidth(const QString& rowName, const QString& fldName);

    void selectCellFont(LayoutPrinter& printer, const tCellRec& cell) const;
    double pageWidthForFitting(LayoutPrinter& printer);
    void fitRowToPage(const QString& rowName, tRowRec& row, LayoutPrinter& printer);
    void newPageWhenFewLinesLeft(LayoutPrinter& printer);
    void printCell(const tCellRec& cell, double x, const QString& routine);
    void printCellWithExtraLines(
        const tCellRec& cell, double x, LayoutPrinter::Justify justify, const QString& routine);
    void printMemoCell(
        const tCellRec& cell, double x, LayoutPrinter::Justify justify, const QString& routine);
    void getCellTableData(tCellRec& cell, const QString& routine);
    // The adapter of a table layer dataset (null for null).
    ReptFieldSource* fieldSource(DataSet* dataSet);

    QString defFontName_;
    SmallInt defFontSize_ = 0;
    NamedList<tGrpRec> grps_;
    NamedList<tRowRec> rows_;
    ObjStates objState_ = osReady;
    LayoutPrinter* reportPrinter_ = nullptr;
    SmallInt linesLeftBeforeNewPage_ = 3;
    // KeepWithNext calls under way: the rows they print belong to a heading.
    int headingDepth_ = 0;
    std::unique_ptr<LayoutPrinter> ownedAdapter_; // over the report layer's printer
    std::map<const DataSet*, std::unique_ptr<ReptFieldSource>> dataSetSources_;
};

template <typename Change>
inline void ReptFrmObj::forRowCells(const QString& rowName, const QString& routine, Change change)
{
    requireReady(routine);
    Cells& cells = getRowCells(rowName, routine);
    for (int i = 0; i < cells.count(); ++i)
        change(cells.at(i));
}

template <typename Change>
inline void ReptFrmObj::forNamedCell(
    const QString& rowName, const QString& fldName, const QString& routine, Change change)
{
    requireReady(routine);
    if (tCellRec* cell = getCellRecByName(rowName, fldName, routine))
        change(*cell);
}
