// Every failure message of the layout engine, reached through the operation that raises it.
#include "layout_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kArial = QStringLiteral("Arial");
// Typed null pointers, so each call resolves to the overload taking that kind of source and
// reaches its null check.
ReptFieldSource* const kNoSource = nullptr;
DataSet* const kNoTable = nullptr;

// A layout with a data row of two cells, an empty data row, a two-row heading group with one
// column, a group with a data row added, a group left without rows, and dataset cells.
struct MessageFixture : LayoutFixture {
    // A member, so the dataset cells built from it and the cases that alter it share one source.
    ListFieldSource ds = invoiceFields();

    MessageFixture()
    {
        dataRow(QStringLiteral("Data1"));
        // These cells are unnamed and are addressed by row name and column, as data1-1 and DATA1-2
        // in the cases show.
        rp.AddSimpleFld(QStringLiteral("Data1"), QStringLiteral("a"), QStringLiteral("L"), 0);
        rp.AddSimpleFld(QStringLiteral("Data1"), QStringLiteral("b"), QStringLiteral("L"), 0);
        // Empty is a data row without cells, for the Has no Fields failures.
        dataRow(QStringLiteral("Empty"));
        // Two rows, so "Invoice~Id" fills both and a three-part heading is too many.
        hdgGroup(QStringLiteral("Hdg1"), 2);
        rp.AddGrpHdg(QStringLiteral("Hdg1"), QStringLiteral("Invoice~Id"), QStringLiteral("C"), 0);
        hdgGroup(QStringLiteral("Mixed"), 1);
        rp.AddGrpHdg(QStringLiteral("Mixed"), QStringLiteral("Total"), QStringLiteral("R"), 0);
        // Mixed is a heading group that also holds a data row, which the heading-only operations
        // reject.
        rp.AddRowToGrp(QStringLiteral("Mixed"), QStringLiteral("Data1"));
        // Bare.0 exists before the group is made; making the group then throws, and messageOf
        // takes the error so the constructor goes on.
        rp.MakeHdgRow(QStringLiteral("Bare.0"), 0, 0, 0, 0, kArial, 10, QString());
        messageOf<EReptFrmError>(
            [&] { hdgGroup(QStringLiteral("Bare"), 1); }); // group stays, rowless
        dataRow(QStringLiteral("Inv"));
        // Inv holds cells that read from ds, which some cases alter to make reading fail.
        rp.AddTableFieldsToRow(QStringLiteral("Inv"), &ds);
    }
};

struct MessageCase {
    const char* what;
    // withPrinter attaches the scripted printer first, for failures that lie past the printer
    // check.
    bool withPrinter;
    std::function<void(MessageFixture&)> action;
    QString message; // after the common prefix
};

TEST(ReptFrmMessages, EveryFailureCarriesItsFullText)
{
    using F = MessageFixture;
    // Some messages echo the name as passed ("data1", "hdg1.0") and others its trimmed upper-case
    // form (" tot1 " → TOT1, " h2" → H2), so each text is kept exactly.
    const std::vector<MessageCase> cases = {
        { "row already in group", false,
            [](F& f) { f.rp.AddRowToGrp(QStringLiteral("hdg1"), QStringLiteral(" hdg1.1")); },
            "Row Name already in Group :\rRtn: AddRowName : HDG1.1" },
        { "column index", false, [](F& f) { f.rp.SetColWidth(QStringLiteral("Data1"), 2, 1); },
            "Index out of Bounds (2) in GetCellRec Function called from SetColWidth" },
        { "column index of a group row", false,
            [](F& f) { f.rp.SetGrpHdgWidthsByColNo(QStringLiteral("Hdg1"), -1, 1); },
            "Index out of Bounds (-1) in GetCellRec Function called from SetGrpHdgWidthsByColNo" },
        { "field to column", false,
            [](F& f) { f.rp.GetFldRelXPos(QStringLiteral("data1"), QStringLiteral("Nope")); },
            "Field Name : Nope Not Found in Row :data1\r in FldNameToCol Function called from "
            "GetFldRelXPos" },
        { "field to column of a group", false,
            [](F& f) {
                // The field is looked up in the data row, so the message names Data1, not the
                // group.
                f.rp.SetGHDRFldWidth(
                    QStringLiteral("Hdg1"), QStringLiteral("Data1"), QStringLiteral("x"), 1);
            },
            "Field Name : x Not Found in Row :Data1\r in FldNameToCol Function called from "
            "SetGHDRFldWidth" },
        { "font size of a row", false,
            [](F& f) { f.rp.MakeHdgRow(QStringLiteral(" h2"), 0, 0, 0, 0, kArial, 0, QString()); },
            "Input font size and default font size zero :\rRtn: MakeRow : H2" },
        { "font size of a group", false,
            [](F& f) { f.rp.MakeGrpHdg(QStringLiteral("g"), 1, 0, 0, 0, 0, kArial, 0, QString()); },
            "Input font size and default font size zero :\rRtn: MakeGrp : G" },
        { "dataset nil by index", false,
            [](F& f) { f.rp.AddDataSetFldByIdx(QStringLiteral("data1"), kNoSource, 2); },
            "Specified Table Nil\rRtn: AddTableFldByIdx : data1-2" },
        { "dataset nil by name", false,
            [](F& f) {
                f.rp.AddTableFldByName(QStringLiteral("Data1"), kNoTable, QStringLiteral("InvId"));
            },
            "Specified Table Nil\rRtn: AddDataSetFldByName : Data1-InvId" },
        { "dataset nil, all fields", false,
            [](F& f) { f.rp.AddTableFieldsToRow(QStringLiteral("Data1"), kNoSource); },
            "Specified Table Nil\rRtn: AddTableFieldsToRow : -" },
        { "dataset nil, fields with labels", false,
            [](F& f) { f.rp.AddDataSetFieldsWithLabelsToRow(QStringLiteral("Data1"), kNoTable); },
            "Specified Table Nil\rRtn: AddTableFieldsWithLabelsToRow : -" },
        { "field index", false,
            [](F& f) { f.rp.AddDataSetFldByIdx(QStringLiteral("Data1"), &f.ds, 6); },
            "Out of Range Field Index\rRtn: AddTableFldByIdx : Data1-6" },
        { "field name the dataset lacks", false,
            [](F& f) {
                // A name the source lacks becomes index -1 and fails the same range check as index
                // 6, hence "Data1--1"; six fields allow 0 to 5.
                f.rp.AddDataSetFldByName(QStringLiteral("Data1"), &f.ds, QStringLiteral("Zip"));
            },
            "Out of Range Field Index\rRtn: AddTableFldByIdx : Data1--1" },
        { "null heading", false,
            [](F& f) { f.rp.AddGrpHdg(QStringLiteral("hdg1"), QString(), QStringLiteral("L"), 1); },
            "Null Heading String not allowed\rRtn: AddGrpHdg : hdg1" },
        { "heading parts", false,
            [](F& f) {
                // Three parts against a group of two rows.
                f.rp.AddGrpHdg(
                    QStringLiteral("Hdg1"), QStringLiteral("a~b~c"), QStringLiteral("L"), 1);
            },
            "Heading String:a~b~c has more parts than the number of Group Rows\rRtn: AddGrpHdg : "
            "Hdg1" },
        { "no printer for widths", false,
            [](F& f) { f.rp.CalculateRowWidths(QStringLiteral("Data1")); },
            "Pass ReportPrinter Object before Performing this operation :CalculateRowWidths" },
        { "no printer for group widths", false,
            [](F& f) { f.rp.CalculateGrpHdgWidths(QStringLiteral("Hdg1")); },
            "Pass ReportPrinter Object before Performing this operation :CalculateRowWidths" },
        { "no printer to align", false,
            [](F& f) {
                // Alignment reports its printer check under FixupDataRowAndGrpHdg.
                f.rp.AlignDataRowAndGrpHdg(QStringLiteral("Hdg1"), QStringLiteral("Data1"));
            },
            "Pass ReportPrinter Object before Performing this operation :FixupDataRowAndGrpHdg" },
        { "no printer to print", false, [](F& f) { f.rp.PrintRow(QStringLiteral("Data1")); },
            "Pass ReportPrinter Object before Performing this operation :PrintRow" },
        { "no printer for line feeds", false, [](F& f) { f.rp.DoCrLf(1); },
            "Pass ReportPrinter Object before Performing this operation :DoCrLf" },
        { "no printer for data", false, [](F& f) { f.rp.GetRowTableData(QStringLiteral("Inv")); },
            "Pass ReportPrinter Object before Performing this operation :GetRowTableData" },
        { "group not found", false,
            [](F& f) { f.rp.AddRowToGrp(QStringLiteral(" tot1 "), QStringLiteral("Data1")); },
            "Group Name does not exists :\rRtn: AddRowToGrp : TOT1" },
        { "group not found when printed", true,
            [](F& f) { f.rp.PrintGrpHdg(QStringLiteral("Tot1")); },
            "Group Name does not exists :\rRtn: PrintGrpHdg : TOT1" },
        { "row not found for a group", false,
            [](F& f) { f.rp.AddRowToGrp(QStringLiteral("Hdg1"), QStringLiteral("data9 ")); },
            "Row Name does not exists :\rRtn: AddRowToGrp : DATA9" },
        { "row not found for a text cell", false,
            [](F& f) {
                // A simple field passes through the named-field routine, so the message names
                // AddNamedFldRtn.
                f.rp.AddSimpleFld(QStringLiteral("Data9"), QString(), QStringLiteral("L"), 1);
            },
            "Row Name does not exists :\rRtn: AddNamedFldRtn : DATA9" },
        { "row not found for a dataset cell", false,
            [](F& f) { f.rp.AddDataSetFldByIdx(QStringLiteral("x"), &f.ds, 0); },
            "Row Name does not exists :\rRtn: AddTableFldByIdx : X" },
        { "dataset cell on a heading row", false,
            [](F& f) { f.rp.AddTableFldByIdx(QStringLiteral("hdg1.0"), &f.ds, 0); },
            "Row : hdg1.0 is not a Data Row \rRtn: AddTableFldByIdx" },
        { "data of a heading row", true,
            [](F& f) { f.rp.GetRowTableData(QStringLiteral("Hdg1.1")); },
            "Row : Hdg1.1 is not a Data Row \rRtn: GetRowTableData" },
        { "headings of a heading row", false,
            [](F& f) { f.rp.HdgRowsRequiredForDataRow(QStringLiteral("Hdg1.1")); },
            "Row : Hdg1.1 is not a Data Row \rRtn: HdgRowsRequiredForDataRow" },
        { "data row in a heading group", false,
            [](F& f) { f.rp.EqualizeGrpHdgLengths(QStringLiteral("Mixed")); },
            "Row : DATA1 is not a Heading Row \rRtn: EqualizeGrpHdgLengths" },
        { "data row in a group whose box lines are fixed", false,
            [](F& f) { f.rp.GrpHdgBoxLnFixup(QStringLiteral("Mixed")); },
            "Row : DATA1 is not a Heading Row \rRtn: GrpHdgBoxLnFixup" },
        { "extra lines of a group", false,
            [](F& f) { f.rp.SetHdgExBoxLn(QStringLiteral("Mixed"), ExBoxLineAll, 1); },
            "Row : DATA1 is not a Heading Row \rRtn: SetHdgBoxLn" },
        { "group without rows", false,
            [](F& f) { f.rp.SetGrpHdgJust(QStringLiteral("bare"), QStringLiteral("C")); },
            "Group Has no Rows\rRtn: SetGrpHdgJust : bare" },
        { "group without rows to copy", false,
            [](F& f) {
                // Bare kept its group entry but has no rows, so copying widths from it fails.
                f.rp.CopyGrpHdgWidthInchessToDataRow(
                    QStringLiteral("Bare"), QStringLiteral("Data1"));
            },
            "Group Has no Rows\rRtn: CopyGrpHdgWidthInchessToDataRow : Bare" },
        { "row without cells", true, [](F& f) { f.rp.PrintRow(QStringLiteral("empty")); },
            "Data Row : empty Has no Fields\rRtn: PrintRow" },
        { "data row without cells", false,
            [](F& f) {
                // The group has rows, but the target data row has no cells.
                f.rp.CopyGrpHdgWidthInchessToDataRow(
                    QStringLiteral("Hdg1"), QStringLiteral("Empty"));
            },
            "Data Row : Empty Has no Fields\rRtn: CopyGrpHdgWidthInchessToDataRow" },
        { "display length 0", true,
            [](F& f) {
                f.rp.AddNamedFld(QStringLiteral("Data1"), QStringLiteral("DueSt"), QString(),
                    QStringLiteral("L"), 0);
                // The display length is checked only when widths are calculated, so adding the
                // cell succeeds.
                f.rp.CalculateRowWidths(QStringLiteral("Data1"));
            },
            "DisplayLen (0) out of bounds (1 .. 255) during Width calculations \r For FieldName "
            "DUEST\rCalculateRowWidths" },
        { "display length 256", true,
            [](F& f) {
                // The new cell is the row's third and unnamed, so it is reported as DATA1-2.
                f.rp.AddSimpleFld(QStringLiteral("Data1"), QString(), QStringLiteral("L"), 256);
                f.rp.CalculateRowWidths(QStringLiteral("Data1"));
            },
            "DisplayLen (256) out of bounds (1 .. 255) during Width calculations \r For FieldName "
            "DATA1-2\rCalculateRowWidths" },
        { "extra width 101", false,
            [](F& f) { f.rp.SetRowExBoxLn(QStringLiteral("Data1"), ExBoxLineTop, 101); },
            "Extra Box Line Width must be between 0 and 100 :\rRtn: SetExtraBoxLnWidth Width "
            ":101" },
        { "extra width -1", false,
            [](F& f) { f.rp.SetHdgExBoxLn(QStringLiteral("Hdg1"), ExBoxLineSetTopOnly, -1); },
            "Extra Box Line Width must be between 0 and 100 :\rRtn: SetExtraBoxLnWidth Width :-1" },
        { "negative width", true,
            [](F& f) {
                // A negative width is accepted here and refused only by PrintRow.
                f.rp.SetColWidth(QStringLiteral("Data1"), 1, -1);
                f.rp.PrintRow(QStringLiteral("Data1"));
            },
            "Printing Width less than zero  in PrintCellUsingSetTabs Rtn called from :PrintRow" },
        { "justification", true,
            [](F& f) {
                // data1-1 addresses Data1's second, unnamed cell; X is stored and only rejected
                // when printed.
                f.rp.SetFldJust(
                    QStringLiteral("Data1"), QStringLiteral("data1-1"), QStringLiteral("X"));
                f.rp.PrintRow(QStringLiteral("Data1"));
            },
            "Unknown Justification (X)  in PrintCellUsingSetTabs Rtn called from :PrintRow" },
        { "closed table read", true,
            [](F& f) {
                // A closed source makes the row's table read fail.
                f.ds.active = false;
                f.rp.GetRowTableData(QStringLiteral("Inv"));
            },
            "Table: InvMast not open  in GetTCellTableData Rtn called from :GetRowTableData" },
        { "field gone from the table", true,
            [](F& f) {
                // Keeps indexes 0 to 3, so the Total cell, at index 4, is the one reported.
                f.ds.columns.resize(4);
                f.rp.GetRowTableData(QStringLiteral("Inv"));
            },
            "Field Index out of range(4)  in GetTCellTableData Rtn called from :GetRowTableData" },
        { "closed table's memo printed", true,
            [](F& f) {
                // Printing reads the closed source for the memo cell, so the failure comes from
                // the memo routine inside PrintCellUsingSetTabs.
                f.ds.active = false;
                f.rp.PrintRow(QStringLiteral("Inv"));
            },
            "Table: InvMast not open  in PrintCellTableMemoData Rtn called from : in "
            "PrintCellUsingSetTabs Rtn called from :" },
        { "memo field gone", true,
            [](F& f) {
                // Drops Notes and then the first field, leaving four; only the memo read fails
                // during printing, reporting Notes' index 5 rather than Total's 4.
                f.ds.columns.resize(5);
                f.ds.columns.erase(f.ds.columns.begin());
                f.rp.PrintRow(QStringLiteral("Inv"));
            },
            "Field Index out of range(5)  in PrintCellTableMemoData Rtn called from : in "
            "PrintCellUsingSetTabs Rtn called from :" },
    };
    // Each case runs on a fresh fixture, so changes to ds or to the cells do not carry over.
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.what);
        MessageFixture f;
        if (c.withPrinter)
            f.rp.SetReportPrinter(f.printer);
        // Each text is the fixed prefix followed by the case's own message.
        EXPECT_EQ(messageOf<EReptFrmError>([&] { c.action(f); }),
            QStringLiteral("(ReptFrmObj) ReptFrm Error  :\r") + c.message);
        // Thrown failures are not also shown as message boxes.
        EXPECT_TRUE(f.shown().isEmpty());
    }
}

TEST(ReptFrmMessages, NamedCellNotFoundIsShownAndChangesNothing)
{
    // Each entry pairs the routine name expected in the message with a call on the missing field
    // amt.
    const std::vector<std::pair<const char*, std::function<void(MessageFixture&)>>> settings = {
        { "SetFldText",
            [](MessageFixture& f) {
                f.rp.SetFldText(QStringLiteral("Data1"), QStringLiteral("amt"), "x");
            } },
        { "SetFldJust",
            [](MessageFixture& f) {
                f.rp.SetFldJust(QStringLiteral("Data1"), QStringLiteral("amt"), "R");
            } },
        { "SetFldFont",
            [](MessageFixture& f) {
                f.rp.SetFldFont(QStringLiteral("Data1"), QStringLiteral("amt"), "Courier", 8);
            } },
        { "SetFldShade",
            [](MessageFixture& f) {
                f.rp.SetFldShade(QStringLiteral("Data1"), QStringLiteral("amt"), 9);
            } },
        { "SetFldFontAttrib",
            [](MessageFixture& f) {
                f.rp.SetFldFontAttrib(QStringLiteral("Data1"), QStringLiteral("amt"), "BIU");
            } },
        { "SetFldBoxLn",
            [](MessageFixture& f) {
                f.rp.SetFldBoxLn(QStringLiteral("Data1"), QStringLiteral("amt"), 0);
            } },
        { "SetFldExBoxLn",
            [](MessageFixture& f) {
                f.rp.SetFldExBoxLn(QStringLiteral("Data1"), QStringLiteral("amt"), ExBoxLineAll, 3);
            } },
        { "SetFldWidth",
            [](MessageFixture& f) {
                f.rp.SetFldWidth(QStringLiteral("Data1"), QStringLiteral("amt"), 2);
            } },
        { "GetFldWidth",
            [](MessageFixture& f) {
                // Besides showing the message, GetFldWidth yields 0 for the missing field.
                EXPECT_EQ(f.rp.GetFldWidth(QStringLiteral("Data1"), QStringLiteral("amt")), 0);
            } },
    };
    for (const auto& [routine, action] : settings) {
        SCOPED_TRACE(routine);
        MessageFixture f;
        // Cell 0 gets a width of 1.5, so a failed call that wrote to it anyway would show in the
        // checks below.
        f.rp.SetColWidth(QStringLiteral("Data1"), 0, 1.5);
        action(f);
        // Unlike the thrown failures, a missing named cell is shown once, naming the routine that
        // looked it up, and the call returns normally.
        EXPECT_EQ(f.shown(),
            QStringList(QStringLiteral("(ReptFrmObj) ReptFrm Error  :\rField Name : amt Not Found "
                                       "in Row :Data1\r in GetCellRecByName Function called from ")
                + QString::fromLatin1(routine)));
        // Cell 0 keeps everything it had: its text, justification, the set width, Arial, box 15,
        // no shade, no bold and no extra lines.
        const tCellRec& cell = f.cell(QStringLiteral("DATA1"), 0);
        EXPECT_EQ(cell.Text, QStringLiteral("a"));
        EXPECT_EQ(cell.Just, QStringLiteral("L"));
        EXPECT_EQ(cell.WidthInches, 1.5);
        EXPECT_EQ(cell.CommProp.FontName, kArial);
        EXPECT_EQ(cell.CommProp.BoxLn, 15);
        EXPECT_EQ(cell.CommProp.Shade, 0);
        EXPECT_FALSE(cell.CommProp.Bold || cell.CommProp.HasExtraBoxLines());
    }
}

} // namespace
