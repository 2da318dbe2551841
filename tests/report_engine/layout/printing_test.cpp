/*
 * Tests the layout engine's printing against a scripted printer that records each call as one
 * transcript entry. PrintFixture binds the report object to that printer before creating the Data1
 * row. Each test adds cells, sets how many lines the printer reports as used and per page, and
 * calls PrintRow, PrintGrpHdg or DoCrLf. It then compares the transcript, either whole or reduced
 * by printed() to cell texts, page breaks and line feeds.
 */
#include "layout_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const QString kArial = QStringLiteral("Arial");

// The transcript with each tab shortened to its text: "NewPage", "'Invoice'", "CrLf".
QStringList printed(const ScriptedPrinter& printer)
{
    QStringList out;
    for (const QString& e : printer.transcript) {
        if (e.startsWith(QStringLiteral("Tab ")))
            out << e.mid(e.indexOf(u'\''));
        else
            out << e;
    }
    return out;
}

// The constructor must bind the printer before creating Data1. The 0.1 passed to dataRow is the
// gap that later tab positions step over between cells.
struct PrintFixture : LayoutFixture {
    PrintFixture()
    {
        rp.SetReportPrinter(printer);
        dataRow(QStringLiteral("Data1"), 0.1);
    }
    // Adds one left-justified simple field per text, in order. Later tests address the fields by
    // position, as "DATA1-0", "DATA1-1" and so on.
    void cells(const QString& rowName, const QStringList& texts)
    {
        for (const QString& t : texts)
            rp.AddSimpleFld(rowName, t, QStringLiteral("L"), 0);
    }
    // Makes the printer report exactly `left` lines remaining. For example, linesLeft(3) sets 10
    // lines a page with 7 already used.
    void linesLeft(int left, int perPage = 10)
    {
        printer.linesPerPage = perPage;
        printer.linesUsed = perPage - left;
    }
};

TEST(ReptFrmPrinting, NewPageWhenFewerLinesAreLeftThanTheRule)
{
    struct Case {
        int rule, left;
        QStringList want;
    };
    // With rule 3, a row at 4 lines left prints and its feed leaves 3, so no break follows. At 2
    // left the break comes before the row. A rule of 0 never breaks.
    const Case cases[] = {
        { 3, 4, { "'a'", "CrLf" } },
        { 3, 3, { "'a'", "CrLf", "NewPage" } }, // printed here, the line feed leaves 2
        { 3, 2, { "NewPage", "'a'", "CrLf" } },
        { 1, 1, { "'a'", "CrLf", "NewPage" } },
        { 0, 1, { "'a'", "CrLf" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        PrintFixture f;
        f.cells(QStringLiteral("Data1"), { QStringLiteral("a") });
        f.rp.SetLinesleftBeforeNewpage(c.rule);
        f.linesLeft(c.left);
        f.rp.PrintRow(QStringLiteral("Data1"));
        EXPECT_EQ(printed(f.printer), c.want);
    }
}

TEST(ReptFrmPrinting, PageHeaderPrintsAHeadingGroupFromInsidePrintRow)
{
    PrintFixture f;
    f.hdgGroup(QStringLiteral("Hdg1"), 2);
    f.rp.AddGrpHdg(QStringLiteral("Hdg1"), QStringLiteral("Invoice~Id"), QStringLiteral("C"), 0);
    f.cells(QStringLiteral("Data1"), { QStringLiteral("1001") });
    // The new-page callback re-enters the report object from inside PrintRow, so each break prints
    // the heading before the row continues.
    f.printer.onNewPage = [&] { f.rp.PrintGrpHdg(QStringLiteral("Hdg1")); };
    // With 6 lines a page and 2 left, the first row breaks at once. The two-line heading
    // ("Invoice~Id" splits at the tilde) and both rows then fill the new page until the second
    // row's feed forces another break, ending on page 3.
    f.linesLeft(2, 6);

    f.rp.PrintRow(QStringLiteral("Data1"));
    f.rp.SetFldText(QStringLiteral("Data1"), QStringLiteral("DATA1-0"), QStringLiteral("1002"));
    f.rp.PrintRow(QStringLiteral("Data1"));
    // The second row leaves 2 lines: the next page begins with its heading and nothing else.
    EXPECT_EQ(printed(f.printer),
        QStringList({ "NewPage", "'Invoice'", "CrLf", "'Id'", "CrLf", "'1001'", "CrLf", "'1002'",
            "CrLf", "NewPage", "'Invoice'", "CrLf", "'Id'", "CrLf" }));
    EXPECT_EQ(f.printer.page, 3);
}

TEST(ReptFrmPrinting, GroupPrintsItsRowsInOrderIncludingAnAddedDataRow)
{
    PrintFixture f;
    f.hdgGroup(QStringLiteral("Tot1"), 2);
    f.rp.AddSimpleFld(QStringLiteral("Tot1.0"), QStringLiteral("Totals:"), QStringLiteral("R"), 0);
    f.rp.AddSimpleFld(
        QStringLiteral("Tot1.1"), QStringLiteral("Balances:"), QStringLiteral("R"), 0);
    f.cells(QStringLiteral("Data1"), { QStringLiteral("x") });
    f.rp.AddRowToGrp(QStringLiteral("Tot1"), QStringLiteral("Data1"));
    // Row and group names are matched without regard to case. Here "tot1" finds Tot1, and its rows
    // print in order: the two heading rows, then the added Data1.
    f.rp.PrintGrpHdg(QStringLiteral("tot1"));
    EXPECT_EQ(printed(f.printer),
        QStringList({ "'Totals:'", "CrLf", "'Balances:'", "CrLf", "'x'", "CrLf" }));
}

TEST(ReptFrmPrinting, AFailureInTheMiddleOfARowLeavesTheEarlierCellsPrinted)
{
    PrintFixture f;
    f.cells(
        QStringLiteral("Data1"), { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    // The printer throws std::runtime_error on "b". Nothing after the failing cell, not even the
    // line feed, is recorded.
    f.printer.failOnText = QStringLiteral("b");
    EXPECT_THROW(f.rp.PrintRow(QStringLiteral("Data1")), std::runtime_error);
    EXPECT_EQ(printed(f.printer), QStringList({ "'a'" }));

    PrintFixture g;
    g.cells(QStringLiteral("Data1"), { QStringLiteral("a"), QStringLiteral("b") });
    // An unknown justification is accepted when set and raises EReptFrmError only when its cell is
    // printed, after "a" has gone out.
    g.rp.SetFldJust(QStringLiteral("Data1"), QStringLiteral("DATA1-1"), QStringLiteral("Z"));
    EXPECT_THROW(g.rp.PrintRow(QStringLiteral("Data1")), EReptFrmError);
    EXPECT_EQ(printed(g.printer), QStringList({ "'a'" }));
}

TEST(ReptFrmPrinting, CellsArePlacedFromTheSectionEdgeWithTheirJustificationAndFont)
{
    PrintFixture f;
    // The arguments set a margin of 5 hundredths (m=5), a 0.1 gap, box 15, shade 20 and bold. Tabs
    // advance by the width plus the gap: 0.75, then 0.75+1.0+0.1=1.85, then 1.85+2.0+0.1=3.95.
    f.rp.MakeDataRow(QStringLiteral("Tot"), 5, 0.1, 15, 20, kArial, 10, QStringLiteral("b"));
    // " r " and "c" are trimmed and upper-cased to R and C when printed.
    f.rp.AddSimpleFld(QStringLiteral("Tot"), QStringLiteral("x"), QStringLiteral(" r "), 0);
    f.rp.AddSimpleFld(QStringLiteral("Tot"), QStringLiteral("y"), QStringLiteral("c"), 0);
    f.rp.AddSimpleFld(QStringLiteral("Tot"), QStringLiteral("z"), QStringLiteral("L"), 0);
    f.rp.SetColWidth(QStringLiteral("Tot"), 0, 1.0);
    f.rp.SetColWidth(QStringLiteral("Tot"), 1, 2.0);
    f.rp.SetColWidth(QStringLiteral("Tot"), 2, 0.5);
    // Field names such as "tot-2" also match without regard to case. Cell 2 alone gets Courier 8
    // italic-underline, and cell 1 alone gets box 8 and shade 0.
    f.rp.SetFldFont(QStringLiteral("Tot"), QStringLiteral("tot-2"), QStringLiteral("Courier"), 8);
    f.rp.SetFldFontAttrib(QStringLiteral("Tot"), QStringLiteral("tot-2"), QStringLiteral("iu"));
    f.rp.SetFldShade(QStringLiteral("Tot"), QStringLiteral("tot-1"), 0);
    f.rp.SetFldBoxLn(QStringLiteral("Tot"), QStringLiteral("tot-1"), 8);
    f.rp.SetRowIndent(QStringLiteral("Tot"), 0.5); // on a section starting at 0.25
    f.rp.PrintRow(QStringLiteral("Tot"));
    EXPECT_EQ(f.printer.transcript,
        QStringList({ "Tab 0.750 R w=1.000 m=5 box=15 shade=20 Arial/10/B 'x'",
            "Tab 1.850 C w=2.000 m=5 box=8 shade=0 Arial/10/B 'y'",
            "Tab 3.950 L w=0.500 m=5 box=15 shade=20 Courier/8/IU 'z'", "CrLf" }));
    // The printer keeps the font of the last printed cell.
    EXPECT_EQ(f.printer.fontName(), QStringLiteral("Courier"));
}

TEST(ReptFrmPrinting, ExtraLinesAreDrawnAroundTheCellAndThePenIsRestored)
{
    struct Case {
        ExBoxLineType type;
        int width, offset;
        QStringList lines;
    };
    // The cell starts at 0.75 behind a 0.1 gutter and is 1 inch wide; its line runs from 1.000
    // to 1.167 inches.
    const Case cases[] = {
        { ExBoxLineLeft, 2, 0, { "Pen -2", "Line (1.750,1.167)-(1.750,1.000)" } },
        { ExBoxLineRight, 3, 0, { "Pen -3", "Line (0.650,1.167)-(0.650,1.000)" } },
        { ExBoxLineAll, 1, 10,
            { "Pen -1", "Line (0.650,0.900)-(1.750,0.900)", "Pen -1",
                "Line (0.650,1.267)-(1.750,1.267)", "Pen -1", "Line (1.650,1.167)-(1.650,1.000)",
                "Pen -1", "Line (0.750,1.167)-(0.750,1.000)" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        PrintFixture f;
        f.cells(QStringLiteral("Data1"), { QStringLiteral("x") });
        f.rp.SetColWidth(QStringLiteral("Data1"), 0, 1.0);
        f.rp.SetRowIndent(QStringLiteral("Data1"), 0.5);
        // Each case prints a single cell, so the expected lines come only from that cell's extra
        // line setting.
        f.rp.SetFldExBoxLn(QStringLiteral("Data1"), QStringLiteral("Data1-0"), c.type, c.width);
        // The offset is in hundredths of an inch and pushes horizontal lines outward. With 10, the
        // top moves from 1.000 to 0.900 and the bottom from 1.167 to 1.267.
        f.rp.ExBoxLnOffsetWidth100ofAnInch = c.offset;
        f.rp.PrintRow(QStringLiteral("Data1"));
        QStringList want = { "Tab 0.750 L w=1.000 m=5 box=15 shade=0 Arial/10 'x'" };
        // The position is saved before the cell and restored after its lines. The pen is then set
        // back to width 1 before the line feed.
        want.prepend(QStringLiteral("SavePos 1"));
        want << c.lines << QStringLiteral("RestorePos 1") << QStringLiteral("Pen -1")
             << QStringLiteral("CrLf");
        EXPECT_EQ(f.printer.transcript, want);
    }

    PrintFixture f;
    f.cells(QStringLiteral("Data1"), { QStringLiteral("x") });
    // Even when printing the cell throws, the position is restored and the pen reset. Only the tab
    // entry is missing.
    f.rp.SetRowExBoxLn(QStringLiteral("Data1"), ExBoxLineTop, 2);
    f.printer.failOnText = QStringLiteral("x");
    EXPECT_THROW(f.rp.PrintRow(QStringLiteral("Data1")), std::runtime_error);
    EXPECT_EQ(f.printer.transcript, QStringList({ "SavePos 1", "RestorePos 1", "Pen -1" }));
}

TEST(ReptFrmPrinting, MemoIsPrintedWithinTheCellInsetByTheMarginInHundredths)
{
    PrintFixture f;
    ListFieldSource ds = invoiceFields();
    // Column 5 is the memo field. A 2-inch cell at the section start of 0.25 spans 0.25–2.25.
    // Inset by the 5-hundredths margin, it gives 0.300–2.200.
    ds.columns[5].text = QStringLiteral("Call the site manager before nine.");
    f.rp.AddDataSetFldByName(QStringLiteral("Data1"), &ds, QStringLiteral("notes"));
    f.rp.SetColWidth(QStringLiteral("Data1"), 0, 2.0);
    f.rp.PrintRow(QStringLiteral("Data1"));
    EXPECT_EQ(f.printer.transcript,
        QStringList({ "Memo 0.300-2.200 C 'Call the site manager before nine.'", "CrLf" }));
}

TEST(ReptFrmPrinting, RowDataComesFromTheCurrentRecord)
{
    using K = ReptFieldSource::Kind;
    struct Case {
        K kind;
        const char* text;
        const char* want;
    };
    const Case cases[] = {
        { K::Integer32, "", "0" },
        { K::Integer32, "42", "42" },
        { K::Other, "", "" }, // strings and the shorter integer types stay empty
        { K::Memo, "first line", "first line" },
    };
    ListFieldSource ds;
    // add returns the source, so the chain sets the text of the column just added.
    for (const Case& c : cases)
        ds.add(QStringLiteral("F"), QStringLiteral("F"), 5, ReptFieldSource::Alignment::Right,
              c.kind)
            .columns.back()
            .text
            = QString::fromLatin1(c.text);
    PrintFixture f;
    f.rp.AddSimpleFld(QStringLiteral("Data1"), QStringLiteral("label"), QStringLiteral("L"), 0);
    // The table fields follow the label, taking columns 1 to 4.
    f.rp.AddTableFieldsToRow(QStringLiteral("Data1"), &ds);
    for (int i = 1; i <= 4; ++i)
        f.rp.SetColWidth(QStringLiteral("Data1"), i, 1);
    // Copies the current record's texts into the cells. An empty Integer32 becomes "0", while an
    // Other field stays empty whatever it holds.
    f.rp.GetRowTableData(QStringLiteral("data1"));
    EXPECT_EQ(f.cellTexts(QStringLiteral("DATA1")),
        QStringList({ "label", "0", "42", "", "first line" }));

    // Texts persist until refreshed or cleared.
    f.rp.ClearRowText(QStringLiteral("Data1"));
    EXPECT_EQ(f.cellTexts(QStringLiteral("DATA1")), QStringList({ "", "", "", "", "" }));
}

TEST(ReptFrmPrinting, LineFeedsFollowTheNewPageRule)
{
    struct Case {
        int times, left;
        QStringList want;
    };
    // A count of zero or below prints nothing. At 3 left, the first feed leaves 2, and the break
    // rule puts a page before the second feed.
    const Case cases[] = {
        { 0, 10, {} },
        { -1, 10, {} },
        { 2, 10, { "CrLf", "CrLf" } },
        { 2, 3, { "CrLf", "NewPage", "CrLf" } },
    };
    for (const Case& c : cases) {
        PrintFixture f;
        f.linesLeft(c.left);
        f.rp.DoCrLf(c.times);
        EXPECT_EQ(f.printer.transcript, c.want) << c.times << "/" << c.left;
    }
}

TEST(ReptFrmSettings, RowSettingsChangeTheExistingCellsOnly)
{
    PrintFixture f;
    f.cells(QStringLiteral("Data1"), { QStringLiteral("a"), QStringLiteral("b") });
    // Row setters change only the cells that exist at the time of the call. The "c" added later
    // still takes the row's own creation properties: Arial 10 and box 15.
    f.rp.SetRowFont(QStringLiteral("Data1"), QStringLiteral("Courier"), 12);
    f.rp.SetRowFontAttrib(QStringLiteral("Data1"), QStringLiteral("U"));
    f.rp.SetRowJust(QStringLiteral("Data1"), QStringLiteral(" r "));
    f.rp.SetRowShade(QStringLiteral("Data1"), 10);
    f.rp.SetRowBoxLn(QStringLiteral("Data1"), 3);
    // A field setting made after the row setting overrides it, and is kept untrimmed until
    // printed.
    f.rp.SetFldJust(QStringLiteral("Data1"), QStringLiteral("DATA1-1"), QStringLiteral(" c"));
    f.rp.AddSimpleFld(QStringLiteral("Data1"), QStringLiteral("c"), QStringLiteral("L"), 0);

    const tCellRec& first = f.cell(QStringLiteral("DATA1"), 0);
    EXPECT_EQ(first.CommProp.FontName, QStringLiteral("Courier"));
    EXPECT_EQ(first.CommProp.FontSize, 12);
    EXPECT_TRUE(first.CommProp.UnderLine);
    EXPECT_EQ(first.Just, QStringLiteral("R"));
    EXPECT_EQ(first.CommProp.Shade, 10);
    EXPECT_EQ(first.CommProp.BoxLn, 3);
    EXPECT_EQ(f.cell(QStringLiteral("DATA1"), 1).Just, QStringLiteral(" c")); // stored unchanged
    const tCellRec& added = f.cell(QStringLiteral("DATA1"), 2); // made with the row's properties
    EXPECT_EQ(added.CommProp.FontName, kArial);
    EXPECT_EQ(added.CommProp.FontSize, 10);
    EXPECT_FALSE(added.CommProp.UnderLine);
    EXPECT_EQ(added.CommProp.BoxLn, 15);

    // Printing twice repeats the same texts, because printing does not clear the cells.
    f.rp.PrintRow(QStringLiteral("Data1"));
    f.rp.PrintRow(QStringLiteral("Data1"));
    EXPECT_EQ(printed(f.printer),
        QStringList({ "'a'", "'b'", "'c'", "CrLf", "'a'", "'b'", "'c'", "CrLf" }));
}

} // namespace
