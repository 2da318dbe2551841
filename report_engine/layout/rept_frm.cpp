// Building the layout: rows, groups, cells and the lookups by name.
#include "report_engine/layout/rept_frm.h"

#include "foundation/routines/string_routines.h"
#include "platform/app/prompt_service.h"
#include "report_engine/layout/report_printer_adapter.h"

#include <algorithm>

namespace {

// Routine names that go into error messages. MakeGrpHdg checks readiness under kMakeGrpHdg, but
// its font errors come from makeProps under kMakeGrp.
const QString kMakeRow = QStringLiteral("MakeRow");
const QString kMakeGrp = QStringLiteral("MakeGrp");
const QString kMakeGrpHdg = QStringLiteral("MakeGrpHdg");
const QString kAddNamedFldRtn = QStringLiteral("AddNamedFldRtn");
const QString kAddTableFldByIdx = QStringLiteral("AddTableFldByIdx");
const QString kAddGrpHdg = QStringLiteral("AddGrpHdg");

// Maps a dataset field's alignment to the one-letter justification a cell stores. Left and any
// unlisted value give "L".
QString justFromAlignment(ReptFieldSource::Alignment align)
{
    switch (align) {
    case ReptFieldSource::Alignment::Right:
        return QStringLiteral("R");
    case ReptFieldSource::Alignment::Center:
        return QStringLiteral("C");
    case ReptFieldSource::Alignment::Left:
        break;
    }
    return QStringLiteral("L");
}

} // namespace

ReptFrmObj::ReptFrmObj() = default;

// Sets the state to osEmpty; the printer and datasets are only pointed to and are not released
// here.
ReptFrmObj::~ReptFrmObj()
{
    objState_ = osEmpty;
}

// ---- states and lookups ----

void ReptFrmObj::requireReady(const QString& routine) const
{
    // osCanPrint counts as ready too, so handing in a printer does not stop rows and cells being
    // built afterwards.
    if (objState_ != osReady && objState_ != osCanPrint)
        throw EReptFrmError(ReptFrmMsg::needReady(routine));
}

LayoutPrinter& ReptFrmObj::requireCanPrint(const QString& routine) const
{
    // Both the state and the pointer must hold before the printer is handed back as a reference.
    if (objState_ != osCanPrint || reportPrinter_ == nullptr)
        throw EReptFrmError(ReptFrmMsg::needPrinter(routine));
    return *reportPrinter_;
}

tRowRec& ReptFrmObj::getRowRec(const QString& rowName, const QString& routine) const
{
    tRowRec* row = rows_.find(rowName);
    // The message carries the trimmed, upper-cased name, whatever form the caller passed.
    if (row == nullptr)
        throw EReptFrmError(ReptFrmMsg::rowNotFound(routine, TrimUpper(rowName)));
    return *row;
}

tGrpRec& ReptFrmObj::getGrpRec(const QString& grpName, const QString& routine) const
{
    tGrpRec* grp = grps_.find(grpName);
    if (grp == nullptr)
        throw EReptFrmError(ReptFrmMsg::groupNotFound(routine, TrimUpper(grpName)));
    return *grp;
}

const QStringList& ReptFrmObj::getGrpRowNames(const QString& grpName, const QString& routine) const
{
    const tGrpRec& grp = getGrpRec(grpName, routine);
    // An empty group raises here, so AddGrpHdg and SetGrpHdgJust never quietly do nothing on a
    // group without rows.
    if (grp.RowNames.isEmpty())
        throw EReptFrmError(ReptFrmMsg::groupWithoutRows(routine, grpName));
    return grp.RowNames;
}

ReptFrmObj::Cells& ReptFrmObj::getRowCells(const QString& rowName, const QString& routine) const
{
    tRowRec& row = getRowRec(rowName, routine);
    // A row with no cells raises instead of yielding an empty list, so forRowCells on such a row
    // fails rather than changing nothing.
    if (row.Cells.isEmpty())
        throw EReptFrmError(ReptFrmMsg::rowWithoutCells(rowName, routine));
    return row.Cells;
}

ReptFrmObj::Cells& ReptFrmObj::getDataRowCells(const QString& rowName, const QString& routine) const
{
    // The row type is tested before the empty-row test in getRowCells, so a heading row without
    // cells reports the wrong type first.
    if (getRowRec(rowName, routine).RowType != rtData)
        throw EReptFrmError(ReptFrmMsg::notDataRow(rowName, routine));
    return getRowCells(rowName, routine);
}

ReptFrmObj::Cells& ReptFrmObj::getHdgRowCells(const QString& rowName, const QString& routine) const
{
    if (getRowRec(rowName, routine).RowType != rtHdg)
        throw EReptFrmError(ReptFrmMsg::notHeadingRow(rowName, routine));
    return getRowCells(rowName, routine);
}

tCellRec& ReptFrmObj::getCellRec(const Cells& cells, int index, const QString& routine)
{
    // Valid indexes run from 0 to count minus 1; with 3 cells, index 3 or -1 raises.
    if (index < 0 || index >= cells.count())
        throw EReptFrmError(ReptFrmMsg::cellIndexOutOfBounds(index, routine));
    return cells.at(index);
}

tCellRec* ReptFrmObj::getCellRecByName(
    const QString& rowName, const QString& fldName, const QString& routine) const
{
    tCellRec* cell = getRowCells(rowName, routine).find(fldName);
    // A missing field shows a message and returns null instead of raising; callers such as
    // forNamedCell must test for null.
    if (cell == nullptr) {
        PromptService::current().showMessage(ReptFrmMsg::fieldNotInRow(
            fldName, rowName, QStringLiteral("GetCellRecByName"), routine));
    }
    return cell;
}

int ReptFrmObj::fldNameToCol(
    const QString& rowName, const QString& fldName, const QString& routine) const
{
    // Unlike getCellRecByName, a missing field raises here, because the caller needs a column
    // number to go on.
    const int col = getRowCells(rowName, routine).indexOf(fldName);
    if (col < 0) {
        throw EReptFrmError(
            ReptFrmMsg::fieldNotInRow(fldName, rowName, QStringLiteral("FldNameToCol"), routine));
    }
    return col;
}

// ---- set-up ----

void ReptFrmObj::SetReportPrinter(ReportPrinter& iReportPrinter)
{
    // The state check comes first, so a refused call leaves the earlier printer and adapter in
    // place. The adapter is wired in through the other overload before ownedAdapter_ takes it.
    // Moving the unique_ptr keeps the object's address, so reportPrinter_ stays valid. Only the
    // previous adapter, which nothing points to any more, is destroyed.
    requireReady(QStringLiteral("SetReportPrinter"));
    auto adapter = std::make_unique<ReportPrinterAdapter>(iReportPrinter);
    SetReportPrinter(*adapter);
    ownedAdapter_ = std::move(adapter);
}

void ReptFrmObj::SetReportPrinter(LayoutPrinter& iReportPrinter)
{
    requireReady(QStringLiteral("SetReportPrinter"));
    // Only the address is kept; the printer stays the caller's.
    reportPrinter_ = &iReportPrinter;
    objState_ = osCanPrint;
}

void ReptFrmObj::SetDefaultFont(const QString& FontName, int FontSize)
{
    // Takes no state check. The default fills blank names and zero sizes only in rows and groups
    // made after this call.
    defFontName_ = FontName;
    defFontSize_ = toSmallInt(FontSize);
}

// ---- rows and groups ----

tCommProp ReptFrmObj::makeProps(const QString& name, const QString& routine, double iMargin,
    double iColGutter, int iBoxLn, int iShade, const QString& iFontName, int iFontSize,
    const QString& iFontAttrib) const
{
    tCommProp props;
    props.SetProps(iMargin, iColGutter, iBoxLn, iShade, iFontName, iFontSize, iFontAttrib);
    // Falls back to the default font when the name is blank after TrimControls. If the default is
    // blank as well, the call raises naming the row or group.
    if (TrimControls(props.FontName).isEmpty()) {
        if (TrimControls(defFontName_).isEmpty())
            throw EReptFrmError(ReptFrmMsg::fontNameBlank(routine, TrimUpper(name)));
        props.FontName = defFontName_;
    }
    // Size 0 takes the default size, for example 10. If the default is 0 too, the call raises.
    if (props.FontSize == 0) {
        if (defFontSize_ == 0)
            throw EReptFrmError(ReptFrmMsg::fontSizeZero(routine, TrimUpper(name)));
        props.FontSize = defFontSize_;
    }
    return props;
}

void ReptFrmObj::makeRow(const QString& rowName, RowTypes type, const tCommProp& props)
{
    // The row is stored under its trimmed, upper-cased name without a uniqueness test. Appending
    // keeps older rows first, so a lookup still finds the first of equal names.
    rows_.append(TrimUpper(rowName), std::make_unique<tRowRec>(type, props));
}

void ReptFrmObj::MakeDataRow(const QString& RowName, double iMargin, double iColGutter, int iBoxLn,
    int iShade, const QString& iFontName, int iFontSize, const QString& iFontAttrib)
{
    requireReady(kMakeRow);
    makeRow(RowName, rtData,
        makeProps(RowName, kMakeRow, iMargin, iColGutter, iBoxLn, iShade, iFontName, iFontSize,
            iFontAttrib));
}

void ReptFrmObj::MakeHdgRow(const QString& RowName, double iMargin, double iColGutter, int iBoxLn,
    int iShade, const QString& iFontName, int iFontSize, const QString& iFontAttrib)
{
    requireReady(kMakeRow);
    makeRow(RowName, rtHdg,
        makeProps(RowName, kMakeRow, iMargin, iColGutter, iBoxLn, iShade, iFontName, iFontSize,
            iFontAttrib));
}

void ReptFrmObj::MakeGrpHdg(const QString& GrpName, int NHdg, double iMargin, double iColGutter,
    int iBoxLn, int iShade, const QString& iFontName, int iFontSize, const QString& iFontAttrib)
{
    requireReady(kMakeGrpHdg);
    // The count is converted and tested before the group exists, so NHdg 0 raises with nothing
    // added.
    const SmallInt rowCount = toSmallInt(NHdg);
    if (rowCount < 1)
        throw EReptFrmError(ReptFrmMsg::headingRowsBelowOne());
    const tCommProp props = makeProps(
        GrpName, kMakeGrp, iMargin, iColGutter, iBoxLn, iShade, iFontName, iFontSize, iFontAttrib);
    const QString grpName = TrimUpper(GrpName);
    // The group is appended before its rows are made. If a later row name is taken, the raise
    // leaves the group holding only the rows added so far.
    grps_.append(grpName, std::make_unique<tGrpRec>(props));
    for (int i = 0; i < rowCount; ++i) {
        // Group "SALES" with NHdg 2 gets heading rows "SALES.0" and "SALES.1", each with the
        // group's properties.
        const QString rowName = grpName + u'.' + QString::number(i);
        if (rows_.find(rowName) != nullptr)
            throw EReptFrmError(ReptFrmMsg::groupRowExists(rowName));
        makeRow(rowName, rtHdg, props);
        AddRowToGrp(grpName, rowName);
    }
}

void ReptFrmObj::AddRowToGrp(const QString& GrpName, const QString& RowName)
{
    const QString routine = QStringLiteral("AddRowToGrp");
    requireReady(routine);
    tGrpRec& grp = getGrpRec(GrpName, routine);
    getRowRec(RowName, routine);
    grp.AddRowName(TrimUpper(RowName));
}

SmallInt ReptFrmObj::HdgRowsRequiredForDataRow(const QString& RowName)
{
    const QString routine = QStringLiteral("HdgRowsRequiredForDataRow");
    requireReady(routine);
    const Cells& cells = getDataRowCells(RowName, routine);
    // Each '~' in a cell's heading adds one heading line. With headings "Qty" and "Unit~Price",
    // most is 1 and 2 rows are needed; a row without any '~' needs 1.
    long long most = 0;
    for (int i = 0; i < cells.count(); ++i)
        most = std::max<long long>(most, CountChar(cells.at(i).DataHdgStr, u'~'));
    return toSmallInt(most + 1);
}

void ReptFrmObj::AddGrpHdgFldsFromDataRow(const QString& GrpName, const QString& RowName)
{
    const QString routine = QStringLiteral("AddGrpHdgFldsFromDataRow");
    requireReady(routine);
    const Cells& cells = getDataRowCells(RowName, routine);
    const int columns = cells.count(); // the row may be one of the group's rows and grow
    for (int i = 0; i < columns; ++i) {
        const tCellRec& cell = cells.at(i);
        AddGrpHdg(GrpName, cell.DataHdgStr, cell.Just, cell.DisplayLen);
    }
}

void ReptFrmObj::MakeGrpHdgFromDataRow(const QString& GrpName, const QString& RowName,
    double iMargin, double iColGutter, int iBoxLn, int iShade, const QString& iFontName,
    int iFontSize, const QString& iFontAttrib)
{
    // The row count is computed first from the data row's headings, so the data row must already
    // hold its cells.
    MakeGrpHdg(GrpName, HdgRowsRequiredForDataRow(RowName), iMargin, iColGutter, iBoxLn, iShade,
        iFontName, iFontSize, iFontAttrib);
    AddGrpHdgFldsFromDataRow(GrpName, RowName);
}

void ReptFrmObj::AddGrpHdg(
    const QString& GrpName, const QString& HdgStr, const QString& iJust, int iDisplayLen)
{
    requireReady(kAddGrpHdg);
    // The row names are taken as a copy, so the loop below works on a fixed list while
    // AddSimpleFld adds cells.
    const QStringList rowNames = getGrpRowNames(GrpName, kAddGrpHdg);
    if (HdgStr.isEmpty())
        throw EReptFrmError(ReptFrmMsg::nullHeading(GrpName));
    // There may be at most as many parts as the group has rows; "A~B~C" in a 2-row group raises
    // before any cell is added.
    if (CountChar(HdgStr, u'~') + 1 > rowNames.size())
        throw EReptFrmError(ReptFrmMsg::headingTooManyParts(HdgStr, GrpName));
    QStringList parts;
    SplitToList(HdgStr, u'~', parts);
    // All parts of one heading share the widest length. With iDisplayLen 4 and parts "Unit" and
    // "Price", every part cell gets 5.
    SmallInt displayLen = toSmallInt(iDisplayLen);
    for (const QString& part : parts)
        displayLen = std::max(displayLen, toSmallInt(part.size()));
    // Parts fill the heading rows from the bottom; rows above the first part get one blank.
    const qsizetype blankRows = rowNames.size() - parts.size();
    // Each group row gains exactly one cell per heading, so columns stay in step across the rows.
    // With 3 rows and "Unit~Price", blankRows is 1: row 0 gets a one-character blank, and rows 1
    // and 2 get "Unit" and "Price".
    for (qsizetype r = 0; r < rowNames.size(); ++r) {
        if (r < blankRows)
            AddSimpleFld(rowNames[r], QStringLiteral(" "), QStringLiteral("L"), 1);
        else
            AddSimpleFld(rowNames[r], TrimControls(parts[r - blankRows]), iJust, displayLen);
    }
}

// ---- cells ----

void ReptFrmObj::addTextCell(const QString& rowName, const QString& fName, const QString& text,
    const QString& just, int displayLen, const QString& hdgStr)
{
    requireReady(kAddNamedFldRtn);
    tRowRec& row = getRowRec(rowName, kAddNamedFldRtn);
    auto cell = std::make_unique<tCellRec>();
    // A blank name becomes the upper-cased row name, a hyphen and the cell's position. The third
    // cell of row "totals" is named "TOTALS-2".
    cell->Fname = TrimControls(fName).isEmpty()
        ? TrimUpper(rowName) + u'-' + QString::number(row.Cells.count())
        : TrimUpper(fName);
    // A display length below 1 falls back to the text's length; "Total" with 0 gives 5.
    SmallInt length = toSmallInt(displayLen);
    if (length < 1)
        length = toSmallInt(text.size());
    cell->Text = text;
    cell->Just = just;
    cell->DisplayLen = length;
    cell->DataHdgStr = hdgStr;
    cell->CommProp = row.CommProp;
    // The name is copied out before the cell is moved into the list, because the cell can no
    // longer be read after the move.
    const QString name = cell->Fname;
    row.Cells.append(name, std::move(cell));
}

void ReptFrmObj::AddSimpleFld(
    const QString& RowName, const QString& iText, const QString& iJust, int iDisplayLen)
{
    addTextCell(RowName, QString(), iText, iJust, iDisplayLen, QString());
}

void ReptFrmObj::AddNamedFld(const QString& RowName, const QString& iFName, const QString& iText,
    const QString& iJust, int iDisplayLen)
{
    addTextCell(RowName, iFName, iText, iJust, iDisplayLen, QString());
}

void ReptFrmObj::AddNamedFldWithHdg(const QString& RowName, const QString& iFName,
    const QString& iText, const QString& iJust, int iDisplayLen, const QString& iHdgStr)
{
    addTextCell(RowName, iFName, iText, iJust, iDisplayLen, iHdgStr);
}

void ReptFrmObj::AddDataSetFldByIdx(const QString& RowName, ReptFieldSource* iDataSet, int iFIdx)
{
    requireReady(kAddTableFldByIdx);
    // The index is converted before the row checks, so the row and type errors below come after
    // it.
    const SmallInt index = toSmallInt(iFIdx);
    tRowRec& row = getRowRec(RowName, kAddTableFldByIdx);
    if (row.RowType != rtData)
        throw EReptFrmError(ReptFrmMsg::notDataRow(RowName, kAddTableFldByIdx));
    // The message label uses the row name as given, not upper-cased, joined to the index.
    const QString what = RowName + u'-' + QString::number(index);
    if (iDataSet == nullptr)
        throw EReptFrmError(ReptFrmMsg::tableNil(kAddTableFldByIdx, what));
    // Negative indexes are rejected here too, which covers the -1 that AddDataSetFldByName passes
    // for an unknown field.
    if (index < 0 || index >= toSmallInt(iDataSet->FieldCount()))
        throw EReptFrmError(ReptFrmMsg::fieldIndexNotInTable(kAddTableFldByIdx, what));
    const ReptFieldSource::FieldInfo field = iDataSet->Field(index);
    auto cell = std::make_unique<tCellRec>();
    cell->CellType = ctDataSetFld;
    cell->Just = justFromAlignment(field.Align);
    // The cell name is the field name as the dataset gives it, not trimmed or upper-cased as
    // text-cell names are.
    cell->Fname = field.FieldName;
    cell->DisplayLen = toSmallInt(field.DisplayWidth);
    cell->DataHdgStr = field.DisplayLabel;
    cell->IsADataSetMemoField = field.FieldKind == ReptFieldSource::Kind::Memo;
    // Keeps the raw source pointer and field index; the current record's text is read through it
    // later, and the caller owns the source.
    cell->Table = iDataSet;
    cell->FIdx = index;
    cell->CommProp = row.CommProp;
    row.Cells.append(field.FieldName, std::move(cell));
}

void ReptFrmObj::AddDataSetFldByName(
    const QString& RowName, ReptFieldSource* iDataSet, const QString& iFname)
{
    const QString routine = QStringLiteral("AddDataSetFldByName");
    requireReady(routine);
    if (iDataSet == nullptr)
        throw EReptFrmError(ReptFrmMsg::tableNil(routine, RowName + u'-' + iFname));
    const int fieldCount = toSmallInt(iDataSet->FieldCount());
    int index = -1;
    // The loop stops at the first field whose trimmed name matches. With no match, index stays -1
    // and AddDataSetFldByIdx raises only after its row and type checks.
    for (int i = 0; i < fieldCount && index < 0; ++i) {
        if (SameTrimmed(iDataSet->Field(i).FieldName, iFname))
            index = i;
    }
    AddDataSetFldByIdx(RowName, iDataSet, index);
}

void ReptFrmObj::AddDataSetFieldsToRow(const QString& RowName, ReptFieldSource* iDataSet)
{
    const QString routine = QStringLiteral("AddTableFieldsToRow");
    requireReady(routine);
    if (iDataSet == nullptr)
        throw EReptFrmError(ReptFrmMsg::tableNil(routine, QStringLiteral("-")));
    const int fieldCount = toSmallInt(iDataSet->FieldCount());
    for (int i = 0; i < fieldCount; ++i) {
        // Invisible fields are skipped; each visible one adds one cell in dataset order.
        if (iDataSet->Field(i).Visible)
            AddDataSetFldByIdx(RowName, iDataSet, i);
    }
}

void ReptFrmObj::AddDataSetFieldsWithLabelsToRow(const QString& RowName, ReptFieldSource* iDataSet)
{
    const QString routine = QStringLiteral("AddTableFieldsWithLabelsToRow");
    requireReady(routine);
    if (iDataSet == nullptr)
        throw EReptFrmError(ReptFrmMsg::tableNil(routine, QStringLiteral("-")));
    const int fieldCount = toSmallInt(iDataSet->FieldCount());
    for (int i = 0; i < fieldCount; ++i) {
        const ReptFieldSource::FieldInfo field = iDataSet->Field(i);
        if (!field.Visible)
            continue;
        // Each visible field adds two cells, its right-justified label and then its value. The
        // label's length of 0 falls back to the label's own length.
        AddSimpleFld(RowName, field.DisplayLabel, QStringLiteral("R"), 0);
        AddDataSetFldByIdx(RowName, iDataSet, i);
    }
}

// ---- texts and appearance ----

void ReptFrmObj::ClearRowText(const QString& RowName)
{
    forRowCells(RowName, QStringLiteral("ClearRowText"), [](tCellRec& c) { c.Text.clear(); });
}

void ReptFrmObj::SetFldText(const QString& RowName, const QString& FldName, const QString& NewText)
{
    forNamedCell(
        RowName, FldName, QStringLiteral("SetFldText"), [&](tCellRec& c) { c.Text = NewText; });
}

void ReptFrmObj::SetRowJust(const QString& RowName, const QString& iJust)
{
    // The row form trims and upper-cases the justification, while SetFldJust stores it as passed.
    const QString just = TrimUpper(iJust);
    forRowCells(RowName, QStringLiteral("SetRowJust"), [&](tCellRec& c) { c.Just = just; });
}

void ReptFrmObj::SetFldJust(const QString& RowName, const QString& FldName, const QString& iJust)
{
    forNamedCell(
        RowName, FldName, QStringLiteral("SetFldJust"), [&](tCellRec& c) { c.Just = iJust; });
}

void ReptFrmObj::SetGrpHdgJust(const QString& GrpName, const QString& iJust)
{
    const QString routine = QStringLiteral("SetGrpHdgJust");
    requireReady(routine);
    // Each row is set in turn. A group row without cells raises part way, leaving the rows before
    // it changed.
    for (const QString& rowName : getGrpRowNames(GrpName, routine))
        SetRowJust(rowName, iJust);
}

void ReptFrmObj::SetRowFont(const QString& RowName, const QString& iFontName, int iFontSize)
{
    // The size is converted once, before the row is looked up. A blank font name is stored as it
    // is here; only makeProps falls back to the default.
    const SmallInt size = toSmallInt(iFontSize);
    forRowCells(RowName, QStringLiteral("SetRowFont"), [&](tCellRec& c) {
        c.CommProp.FontName = iFontName;
        c.CommProp.FontSize = size;
    });
}

void ReptFrmObj::SetFldFont(
    const QString& RowName, const QString& FldName, const QString& iFontName, int iFontSize)
{
    const SmallInt size = toSmallInt(iFontSize);
    forNamedCell(RowName, FldName, QStringLiteral("SetFldFont"), [&](tCellRec& c) {
        c.CommProp.FontName = iFontName;
        c.CommProp.FontSize = size;
    });
}

void ReptFrmObj::SetRowFontAttrib(const QString& RowName, const QString& iFontAttrib)
{
    forRowCells(RowName, QStringLiteral("SetRowFontAttrib"),
        [&](tCellRec& c) { c.CommProp.SetFontAttrib(iFontAttrib); });
}

void ReptFrmObj::SetFldFontAttrib(
    const QString& RowName, const QString& FldName, const QString& iFontAttrib)
{
    forNamedCell(RowName, FldName, QStringLiteral("SetFldFontAttrib"),
        [&](tCellRec& c) { c.CommProp.SetFontAttrib(iFontAttrib); });
}

void ReptFrmObj::SetRowShade(const QString& RowName, int iShade)
{
    // The shade is converted to a byte once, before the row lookup and the cell loop.
    const Byte shade = checkedCast<Byte>(iShade);
    forRowCells(
        RowName, QStringLiteral("SetRowShade"), [&](tCellRec& c) { c.CommProp.Shade = shade; });
}

void ReptFrmObj::SetFldShade(const QString& RowName, const QString& FldName, int iShade)
{
    const Byte shade = checkedCast<Byte>(iShade);
    forNamedCell(RowName, FldName, QStringLiteral("SetFldShade"),
        [&](tCellRec& c) { c.CommProp.Shade = shade; });
}

void ReptFrmObj::SetRowBoxLn(const QString& RowName, int iBoxLn)
{
    const Byte boxLn = checkedCast<Byte>(iBoxLn);
    forRowCells(
        RowName, QStringLiteral("SetRowBoxLn"), [&](tCellRec& c) { c.CommProp.BoxLn = boxLn; });
}

void ReptFrmObj::SetFldBoxLn(const QString& RowName, const QString& FldName, int iBoxLn)
{
    const Byte boxLn = checkedCast<Byte>(iBoxLn);
    forNamedCell(RowName, FldName, QStringLiteral("SetFldBoxLn"),
        [&](tCellRec& c) { c.CommProp.BoxLn = boxLn; });
}

void ReptFrmObj::SetRowExBoxLn(
    const QString& RowName, ExBoxLineType InExBoxLn, int Width100ofAnInch)
{
    // The width passes unchanged to each cell's properties together with the line type; only the
    // cells of this row change, and the row's own properties stay as they are.
    forRowCells(RowName, QStringLiteral("SetRowExBoxLn"),
        [&](tCellRec& c) { c.CommProp.SetExtraBoxLnWidth(InExBoxLn, Width100ofAnInch); });
}

void ReptFrmObj::SetFldExBoxLn(
    const QString& RowName, const QString& FldName, ExBoxLineType InExBoxLn, int Width100ofAnInch)
{
    forNamedCell(RowName, FldName, QStringLiteral("SetFldExBoxLn"),
        [&](tCellRec& c) { c.CommProp.SetExtraBoxLnWidth(InExBoxLn, Width100ofAnInch); });
}
