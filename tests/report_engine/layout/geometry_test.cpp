/*
 * Checks how the layout object sizes and places cells: a cell's width as measured through the
 * scripted printer, rows shrunk or widened to the section's width with optional font scaling,
 * box-line values spread over the rows of a stacked heading group, heading widths copied onto a
 * data row, and indents, positions and widths set by hand. Each test builds a layout through
 * LayoutFixture or a fixture derived from it, runs one operation and reads back the row and cell
 * records. Table cases each get a fresh fixture, so no state carries over except where a test
 * repeats a call on purpose.
 */
#include "layout_fixture.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Row names are stored upper-case, so calls may pass any case, but reads through row() and cell()
// use this form.
const QString kArial = QStringLiteral("Arial");
const QString kData1 = QStringLiteral("DATA1");

// A data row of one cell of `displayLen` characters at `points`, with a gutter and an indent.
struct OneCellRow : LayoutFixture {
    // The printer is attached first because width calculation throws without one; the row gets
    // margin 5, box value 15 and the given gutter, and its single cell has no text, left
    // justification and the given display length.
    OneCellRow(int displayLen, int points, double gutter = 0, double indent = 0)
    {
        rp.SetReportPrinter(printer);
        rp.MakeDataRow(QStringLiteral("Data1"), 5, gutter, 15, 0, kArial, points, QString());
        rp.AddSimpleFld(QStringLiteral("Data1"), QString(), QStringLiteral("L"), displayLen);
        rp.SetRowIndent(QStringLiteral("Data1"), indent);
    }
    const tCellRec& only() const { return cell(kData1, 0); }
};

TEST(ReptFrmWidths, CellWidthIsTheMeanOfTheXRunAndTheAverageWidth)
{
    // xRunExtra makes the printer's measured run that many pixels longer than the average width,
    // which shows how their mean is rounded.
    struct Case {
        int displayLen, points, xRunExtra;
        const char* attrib;
        double inches;
    };
    // 720 pixels per inch; a character of p points is 6p pixels.
    const Case cases[] = {
        { 1, 10, 0, "", 60 / 720.0 },
        { 12, 10, 0, "B", 1.0 },
        { 255, 10, 0, "", 21.25 },
        { 6, 12, 0, "I", 0.6 },
        { 5, 9, 0, "", 270 / 720.0 },
        { 12, 10, 1, "", 1.0 }, // (721 + 720) / 2: the half pixel is dropped
        { 12, 10, 3, "", 721 / 720.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.displayLen);
        OneCellRow f(c.displayLen, c.points);
        // Fitting is off so the 255-character cell keeps its 21.25 inches instead of being shrunk
        // to the section.
        f.rp.FitToPageByWidthAdjust = false;
        f.printer.xRunExtraPixels = c.xRunExtra;
        f.rp.SetRowFontAttrib(QStringLiteral("Data1"), QString::fromLatin1(c.attrib));
        // The name is passed in lower case on purpose; the row is still found.
        f.rp.CalculateRowWidths(QStringLiteral("data1"));
        // Worked case: 12 characters at 10 points are 12 × 60 = 720 pixels by both measures, so
        // the cell is 1 inch; with 3 extra pixels the mean is (723 + 720) / 2 = 721 once the half
        // is dropped.
        EXPECT_DOUBLE_EQ(f.only().WidthInches, c.inches);
        EXPECT_EQ(f.printer.fontName(), kArial); // the cell's font stays selected
        EXPECT_EQ(f.printer.fontPoints(), c.points);
    }
}

TEST(ReptFrmWidths, RowsWiderThanThePageAreShrunkByTheirOwnRatio)
{
    // The section is 8 inches wide. One 1-inch cell (12 characters at 10 points).
    struct Case {
        const char* what;
        double gutter, indent;
        bool force;
        double wantIndent, wantWidth, wantGutter;
    };
    // Wanted values are the scaled ones cut, not rounded, to four decimals: forced, the ratio 8 /
    // 7.9 gives an indent of 6.98734 → 6.9873 and a width of 1.01266 → 1.0126; at ratio 0.8,
    // 7.76544 becomes 6.2123 and 1.23456 becomes 0.9876.
    const Case cases[] = {
        { "10 inches: ratio 0.8", 1.23456, 7.76544, false, 6.2123, 0.8, 0.9876 },
        { "7.9 inches stay", 0, 6.9, false, 6.9, 1.0, 0 },
        { "7.9 inches forced: widened by 8/7.9", 0, 6.9, true, 6.9873, 1.0126, 0 },
        { "exactly the page", 0.5, 6.5, false, 6.5, 1.0, 0.5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The row spans indent + gutter + the 1-inch cell, e.g. 7.76544 + 1.23456 + 1 = 10 inches
        // against 8; a narrower row is widened only when forced, and one that exactly fills the
        // section is left alone.
        OneCellRow f(12, 10, c.gutter, c.indent);
        f.rp.ForceFitToPageWidth = c.force;
        f.rp.CalculateRowWidths(QStringLiteral("Data1"));
        EXPECT_DOUBLE_EQ(f.row(kData1).Indent, c.wantIndent);
        EXPECT_DOUBLE_EQ(f.only().WidthInches, c.wantWidth);
        EXPECT_DOUBLE_EQ(f.only().CommProp.ColGutter, c.wantGutter);
        EXPECT_EQ(f.only().CommProp.FontSize, 10); // the default factor keeps the size
    }

    // With fitting switched off, the same 10-inch row is not scaled, so its gutter stays as set.
    OneCellRow off(12, 10, 1.23456, 7.76544);
    off.rp.FitToPageByWidthAdjust = false;
    off.rp.CalculateRowWidths(QStringLiteral("Data1"));
    EXPECT_DOUBLE_EQ(off.only().CommProp.ColGutter, 1.23456);
}

TEST(ReptFrmWidths, FittingScalesFontsByTheFactorEachTimeARowIsFitted)
{
    struct Case {
        int points;
        double factor;
        bool scale;
        std::array<int, 2> afterFirstAndSecondFit;
    };
    // Each fit multiplies the current size by the factor and truncates, with 1 as the floor: 10 →
    // 9 → 8.1 cut to 8, and 8 → 10 → 12.5 cut to 12; scaling off or a factor of 1 leaves the size
    // alone.
    const Case cases[] = {
        { 10, 0.9, true, { 9, 8 } }, // the refit measures at 9 points and scales again
        { 1, 0.9, true, { 1, 1 } }, // 0.9 is truncated to 0 and raised to 1
        { 10, 0.9, false, { 10, 10 } },
        { 10, 1.0, true, { 10, 10 } },
        { 8, 1.25, true, { 10, 12 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points * c.factor);
        OneCellRow f(12, c.points);
        // Forced, so the row, only p / 10 inches wide, is fitted on every call although it fits.
        f.rp.ForceFitToPageWidth = true;
        f.rp.ScaleFontWithPageFitting = c.scale;
        f.rp.ScaleFontWithPageFittingFactor = c.factor;
        for (int fit = 0; fit < 2; ++fit) {
            f.rp.CalculateRowWidths(QStringLiteral("Data1"));
            EXPECT_EQ(f.only().CommProp.FontSize, c.afterFirstAndSecondFit[fit]) << fit;
        }
    }
}

TEST(ReptFrmWidths, PageWidthForFittingIsGivenOrTakenOnceFromTheSection)
{
    OneCellRow given(12, 10, 0, 7.0); // 8 inches
    // A page width given here replaces the section's: 7.5 / 8 = 0.9375 is the ratio and so the
    // 1-inch cell's new width.
    given.rp.OverwriteLabelPapeWidth = 7.5;
    given.rp.CalculateRowWidths(QStringLiteral("Data1"));
    EXPECT_DOUBLE_EQ(given.only().WidthInches, 0.9375);

    OneCellRow taken(12, 10, 0, 6.0); // 7 inches: fits
    taken.rp.CalculateRowWidths(QStringLiteral("Data1"));
    // With no width given, the first calculation stores the section's 8 inches here.
    EXPECT_DOUBLE_EQ(taken.rp.OverwriteLabelPapeWidth, 8.0);
    taken.printer.sectionRight = 4.25; // later changes of the section are ignored
    taken.rp.CalculateRowWidths(QStringLiteral("Data1"));
    // An unchanged 1-inch width shows the second call fitted against the stored 8 inches, not the
    // narrower section.
    EXPECT_DOUBLE_EQ(taken.only().WidthInches, 1.0);
}

TEST(ReptFrmBoxLines, StackedHeadingsKeepOneBoxPerColumn)
{
    struct Case {
        int in;
        std::array<int, 3> firstMiddleLast;
    };
    // For two or more rows, inputs 0 to 15 are masked per row: the top row keeps in & 7, middle
    // rows in & 3 and the bottom row in & 11, so 12 gives 4, 0 and 8; 16 and 255 clear every
    // stacked row, while a one-row group keeps the value as given.
    const Case cases[] = {
        { 0, { 0, 0, 0 } },
        { 1, { 1, 1, 1 } },
        { 2, { 2, 2, 2 } },
        { 3, { 3, 3, 3 } },
        { 4, { 4, 0, 0 } },
        { 5, { 5, 1, 1 } },
        { 6, { 6, 2, 2 } },
        { 7, { 7, 3, 3 } },
        { 8, { 0, 0, 8 } },
        { 9, { 1, 1, 9 } },
        { 10, { 2, 2, 10 } },
        { 11, { 3, 3, 11 } },
        { 12, { 4, 0, 8 } },
        { 13, { 5, 1, 9 } },
        { 14, { 6, 2, 10 } },
        { 15, { 7, 3, 11 } },
        { 16, { 0, 0, 0 } },
        { 255, { 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // Each value is tried on groups of one, two and three rows, so middle rows are checked
        // only with three.
        for (int rows = 1; rows <= 3; ++rows) {
            LayoutFixture f;
            f.hdgGroup(QStringLiteral("Hdg1"), rows, 0);
            f.rp.AddGrpHdg(QStringLiteral("Hdg1"), QStringLiteral("a"), QStringLiteral("L"), 1);
            f.rp.AddGrpHdg(QStringLiteral("Hdg1"), QStringLiteral("b"), QStringLiteral("L"), 1);
            f.rp.SetHdgBoxLn(QStringLiteral("Hdg1"), c.in);
            for (int col = 0; col < 2; ++col) {
                for (int r = 0; r < rows; ++r) {
                    const int want = rows == 1 ? c.in
                        : r == 0               ? c.firstMiddleLast[0]
                        : r == rows - 1        ? c.firstMiddleLast[2]
                                               : c.firstMiddleLast[1];
                    EXPECT_EQ(f.cell(QStringLiteral("HDG1.%1").arg(r), col).CommProp.BoxLn, want)
                        << rows << " rows, row " << r;
                }
            }
        }
    }

    // The fix-up applies the group's own value; a longer row keeps its extra column.
    LayoutFixture f;
    // The group is made with box value 12; GrpHdgBoxLnFixup turns column 0 into 12 & 7 = 4 on the
    // top row and 12 & 11 = 8 on the bottom, while the bottom row's second cell, with nothing
    // above it, stays at 12.
    f.hdgGroup(QStringLiteral("Hdg1"), 2, 12);
    f.rp.AddGrpHdg(QStringLiteral("Hdg1"), QStringLiteral("a~b"), QStringLiteral("L"), 1);
    f.rp.AddSimpleFld(QStringLiteral("Hdg1.1"), QStringLiteral("x"), QStringLiteral("L"), 1);
    f.rp.GrpHdgBoxLnFixup(QStringLiteral("hdg1"));
    EXPECT_EQ(f.cell(QStringLiteral("HDG1.0"), 0).CommProp.BoxLn, 4);
    EXPECT_EQ(f.cell(QStringLiteral("HDG1.1"), 0).CommProp.BoxLn, 8);
    EXPECT_EQ(f.cell(QStringLiteral("HDG1.1"), 1).CommProp.BoxLn, 12);
}

// Extra widths top, bottom, left, right.
using Widths = std::array<int, 4>;
// Gathers a cell's four extra widths in Widths order, so one comparison covers every side.
Widths widths(const tCommProp& p)
{
    return { p.ExtraBoxLnTopWidth, p.ExtraBoxLnBottomWidth, p.ExtraBoxLnLeftWidth,
        p.ExtraBoxLnRightWidth };
}

TEST(ReptFrmBoxLines, ExtraBoxLineValuesSetClearOrKeepEachWidth)
{
    // Starting from all four at 3, each value applied with width 5.
    const std::pair<ExBoxLineType, Widths> cases[] = {
        { ExBoxLineAll, { 5, 5, 5, 5 } },
        { ExBoxLineNone, { 0, 0, 0, 0 } },
        { ExBoxLineSetLeftOnly, { 3, 3, 5, 3 } },
        { ExBoxLineSetRightOnly, { 3, 3, 3, 5 } },
        { ExBoxLineSetTopOnly, { 5, 3, 3, 3 } },
        { ExBoxLineSetBottomOnly, { 3, 5, 3, 3 } },
        { ExBoxLineLeft, { 0, 0, 5, 0 } },
        { ExBoxLineRight, { 0, 0, 0, 5 } },
        { ExBoxLineTop, { 5, 0, 0, 0 } },
        { ExBoxLineBottom, { 0, 5, 0, 0 } },
        { ExBoxLineNOTop, { 0, 5, 5, 5 } },
        { ExBoxLineNoBottom, { 5, 0, 5, 5 } },
        { ExBoxLineNoLeft, { 5, 5, 0, 5 } },
        { ExBoxLineNoRight, { 5, 5, 5, 0 } },
        { ExBoxLineRightTop, { 5, 0, 0, 5 } },
        { ExBoxLineRightBottom, { 0, 5, 0, 5 } },
        { ExBoxLineLeftTop, { 5, 0, 5, 0 } },
        { ExBoxLineLeftBottom, { 0, 5, 5, 0 } },
        { ExBoxLineLeftRight, { 0, 0, 5, 5 } },
        { ExBoxLineTopBottom, { 5, 5, 0, 0 } },
    };
    // The ...Only values change one side and keep the other three; every other value sets the
    // sides it names to the width and clears the rest to 0, with All and None as the full and
    // empty sets.
    for (const auto& [type, want] : cases) {
        SCOPED_TRACE(static_cast<int>(type));
        tCommProp props;
        // All sides start at 3, so kept sides (3) differ from set ones (5) and cleared ones (0).
        props.SetExtraBoxLnWidth(ExBoxLineAll, 3);
        props.SetExtraBoxLnWidth(type, 5);
        EXPECT_EQ(widths(props), want);
    }

    tCommProp props;
    props.SetExtraBoxLnWidth(ExBoxLineAll, 3);
    // Widths outside 0 to 100 throw before anything changes; both ends are accepted, as the calls
    // below show with 100 on top and 0 on the bottom.
    EXPECT_THROW(props.SetExtraBoxLnWidth(ExBoxLineNone, -1), EReptFrmError);
    EXPECT_THROW(props.SetExtraBoxLnWidth(ExBoxLineNone, 101), EReptFrmError);
    EXPECT_EQ(widths(props), (Widths{ 3, 3, 3, 3 }));
    props.SetExtraBoxLnWidth(ExBoxLineTop, 100);
    props.SetExtraBoxLnWidth(ExBoxLineSetBottomOnly, 0);
    EXPECT_EQ(widths(props), (Widths{ 100, 0, 0, 0 }));
}

TEST(ReptFrmBoxLines, StackedHeadingExtraLinesFormOneFrame)
{
    struct Case {
        ExBoxLineType type;
        std::array<Widths, 3> topMiddleBottom;
    };
    // Each cell starts with 9 on every side; W = 2.
    const Case cases[] = {
        { ExBoxLineAll, { { { 2, 0, 2, 2 }, { 0, 0, 2, 2 }, { 0, 2, 2, 2 } } } },
        { ExBoxLineTopBottom, { { { 2, 0, 0, 0 }, { 0, 0, 0, 0 }, { 0, 2, 0, 0 } } } },
        { ExBoxLineNoLeft, { { { 2, 0, 0, 2 }, { 0, 0, 0, 2 }, { 0, 2, 0, 2 } } } },
        { ExBoxLineNoBottom, { { { 2, 0, 2, 2 }, { 0, 0, 2, 2 }, { 0, 0, 2, 2 } } } },
        { ExBoxLineLeftBottom, { { { 0, 0, 2, 0 }, { 0, 0, 2, 0 }, { 0, 2, 2, 0 } } } },
        { ExBoxLineLeftRight, { { { 0, 0, 2, 2 }, { 0, 0, 2, 2 }, { 0, 0, 2, 2 } } } },
        { ExBoxLineSetTopOnly,
            { { { 2, 9, 9, 9 }, { 2, 9, 9, 9 }, { 2, 9, 9, 9 } } } }, // not cleared
    };
    // Across a stacked group the extra lines outline one frame: only the top row keeps a top line
    // and only the bottom row a bottom line, while left and right go to every row; inner top and
    // bottom sides are cleared even where the value names them, except for the ...Only values,
    // which set their one side on every row and leave the starting 9s.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        LayoutFixture f;
        f.hdgGroup(QStringLiteral("Hdg1"), 3);
        f.rp.AddGrpHdg(QStringLiteral("Hdg1"), QStringLiteral("a~b~c"), QStringLiteral("L"), 1);
        f.rp.SetRowExBoxLn(QStringLiteral("Hdg1.0"), ExBoxLineAll, 9);
        f.rp.SetRowExBoxLn(QStringLiteral("Hdg1.1"), ExBoxLineAll, 9);
        f.rp.SetRowExBoxLn(QStringLiteral("Hdg1.2"), ExBoxLineAll, 9);
        f.rp.SetHdgExBoxLn(QStringLiteral("Hdg1"), c.type, 2);
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(
                widths(f.cell(QStringLiteral("HDG1.%1").arg(r), 0).CommProp), c.topMiddleBottom[r])
                << r;
    }

    // A one-row group is both the top and the bottom row, so All keeps all four sides.
    LayoutFixture one;
    one.hdgGroup(QStringLiteral("Hdg1"), 1);
    one.rp.AddGrpHdg(QStringLiteral("Hdg1"), QStringLiteral("a"), QStringLiteral("L"), 1);
    one.rp.SetHdgExBoxLn(QStringLiteral("Hdg1"), ExBoxLineAll, 2);
    EXPECT_EQ(widths(one.cell(QStringLiteral("HDG1.0"), 0).CommProp), (Widths{ 2, 2, 2, 2 }));
}

// A statement-like layout: dataset row, heading group from it, two extra heading columns whose
// data cells have no text.
struct AlignedLayout : LayoutFixture {
    // A member, not a local, because the row's dataset cells read it again when printed.
    ListFieldSource ds = invoiceFields();
    AlignedLayout()
    {
        printer.sectionRight = 10.25; // 10 inches: the layout fits
        rp.SetReportPrinter(printer);
        rp.SetDefaultFont(kArial, 10);
        rp.MakeDataRow(QStringLiteral("Data1"), 5, 0, 15, 0, kArial, 10, QString());
        // Six fields give five cells: the one added with false as its last argument is left out,
        // as the widths 8, 9, 30, 12 and 20 show.
        rp.AddTableFieldsToRow(QStringLiteral("Data1"), &ds);
        rp.MakeGrpHdgFromDataRow(QStringLiteral("Hdg1"), QStringLiteral("Data1"), 5, 0.03, 15, 4,
            kArial, 10, QStringLiteral("B"));
        rp.SetGrpHdgJust(QStringLiteral("Hdg1"), QStringLiteral("c"));
        rp.AddGrpHdg(QStringLiteral("Hdg1"), QStringLiteral("Days~Due"), QStringLiteral("R"), 12);
        // The Days Due data cell gets display length 0 and no text; alignment gives it the
        // heading's width.
        rp.AddNamedFld(
            QStringLiteral("Data1"), QStringLiteral("DaysDue"), QString(), QStringLiteral("R"), 0);
        // Due Status has no data cell, so the heading ends up one column longer than the data row.
        rp.AddGrpHdg(QStringLiteral("Hdg1"), QStringLiteral("Due~Status"), QStringLiteral("L"), 14);
    }
};

TEST(ReptFrmAlignment, DataRowTakesTheHeadingColumnsWidths)
{
    AlignedLayout f;
    f.rp.AlignDataRowAndGrpHdg(QStringLiteral("hdg1"), QStringLiteral("data1"));
    const tRowRec& top = f.row(QStringLiteral("HDG1.0"));
    const tRowRec& data = f.row(kData1);
    ASSERT_EQ(top.Cells.count(), 7);
    ASSERT_EQ(data.Cells.count(), 6); // fewer cells than heading columns: only those copied
    const double want[]
        = { 8 / 12.0, 9 / 12.0, 30 / 12.0, 12 / 12.0, 20 / 12.0, 12 / 12.0, 14 / 12.0 };
    for (int col = 0; col < 7; ++col) {
        EXPECT_DOUBLE_EQ(top.Cells.at(col).WidthInches, want[col]) << col;
        EXPECT_EQ(top.Cells.at(col).CommProp.BoxLn, 7) << col; // 15 over two rows
        // The bottom heading row gets 15 & 11 = 11.
        EXPECT_EQ(f.cell(QStringLiteral("HDG1.1"), col).CommProp.BoxLn, 11) << col;
    }
    for (int col = 0; col < 6; ++col) {
        EXPECT_DOUBLE_EQ(data.Cells.at(col).WidthInches, want[col]) << col;
        // The data row was made with no gutter; alignment copies the heading's 0.03.
        EXPECT_DOUBLE_EQ(data.Cells.at(col).CommProp.ColGutter, 0.03) << col;
        EXPECT_EQ(data.Cells.at(col).CommProp.BoxLn, 15) << col;
    }
    EXPECT_EQ(f.cell(kData1, 5).DisplayLen, 0); // its own widths are never computed
    f.rp.PrintRow(QStringLiteral("Data1"));
    // The six data cells print as five tab entries and one memo entry, the memo being the Notes
    // field.
    EXPECT_EQ(f.printer.entries(QStringLiteral("Tab")).size(), 5);
    EXPECT_EQ(f.printer.entries(QStringLiteral("Memo ")).size(), 1);
}

TEST(ReptFrmGeometry, IndentsPositionsAndManualWidths)
{
    LayoutFixture f;
    for (const char* name : { "Data1", "Tot1" }) {
        f.dataRow(QString::fromLatin1(name), 0.1);
        for (const char* cell : { "a", "b", "c" })
            f.rp.AddNamedFld(QString::fromLatin1(name), QString::fromLatin1(cell), QString(),
                QStringLiteral("R"), 1);
    }
    f.hdgGroup(QStringLiteral("Hdg1"), 2);
    for (const char* h : { "A", "B~b", "C" })
        f.rp.AddGrpHdg(QStringLiteral("Hdg1"), QString::fromLatin1(h), QStringLiteral("R"), 1);

    f.rp.SetColWidth(QStringLiteral("Data1"), 0, 1.0);
    // The field name is trimmed before lookup, so " b" finds b.
    f.rp.SetFldWidth(QStringLiteral("Data1"), QStringLiteral(" b"), 2.0);
    f.rp.SetRowIndent(QStringLiteral("Data1"), 0.5);
    // A field's position is the indent plus the width and gutter of every cell before it: c sits
    // at 0.5 + (1.0 + 0.1) + (2.0 + 0.1) = 3.7.
    EXPECT_DOUBLE_EQ(f.rp.GetFldRelXPos(QStringLiteral("Data1"), QStringLiteral("a")), 0.5);
    EXPECT_DOUBLE_EQ(
        f.rp.GetFldRelXPos(QStringLiteral("Data1"), QStringLiteral("c")), 0.5 + 1.1 + 2.1);

    f.rp.SetRowIndent(QStringLiteral("Tot1"), -0.5);
    // A negative indent is stored as 0.
    EXPECT_EQ(f.rp.GetRowIndent(QStringLiteral("Tot1")), 0);
    f.rp.SetColWidth(QStringLiteral("Tot1"), 0, 0.4);
    f.rp.SetColWidth(QStringLiteral("Tot1"), 1, 0.4);
    // Places Tot1's c under Data1's c at 3.7 by changing only the indent: the cells before c take
    // (0.4 + 0.1) × 2 = 1.0, so the indent becomes 2.7.
    f.rp.IndentFldtoFld(
        QStringLiteral("Tot1"), QStringLiteral("c"), QStringLiteral("Data1"), QStringLiteral("c"));
    EXPECT_DOUBLE_EQ(f.rp.GetFldRelXPos(QStringLiteral("Tot1"), QStringLiteral("c")), 3.7);
    EXPECT_DOUBLE_EQ(f.rp.GetRowIndent(QStringLiteral("Tot1")), 3.7 - 1.0);
    // A place left of the row's start needs a negative indent: the row starts at the edge.
    f.rp.SetFldRelXPosUsingIndent(QStringLiteral("Tot1"), QStringLiteral("c"), 0.5);
    EXPECT_EQ(f.rp.GetRowIndent(QStringLiteral("Tot1")), 0);

    // Sets field b's width in the data row and in the same column, 1, on every heading row; column
    // 0 is untouched and keeps 0.
    f.rp.SetGHDRFldWidth(
        QStringLiteral("Hdg1"), QStringLiteral("Data1"), QStringLiteral("b"), 1.75);
    EXPECT_EQ(f.cell(kData1, 1).WidthInches, 1.75);
    EXPECT_EQ(f.cell(QStringLiteral("HDG1.0"), 1).WidthInches, 1.75);
    EXPECT_EQ(f.cell(QStringLiteral("HDG1.1"), 1).WidthInches, 1.75);
    EXPECT_EQ(f.cell(QStringLiteral("HDG1.1"), 0).WidthInches, 0);
    f.rp.SetGrpHdgIndent(QStringLiteral("Hdg1"), 0.25);
    EXPECT_EQ(f.row(QStringLiteral("HDG1.1")).Indent, 0.25);
    f.rp.SetColWidth(QStringLiteral("Data1"), 2, -1); // refused only when printed
    EXPECT_EQ(f.cell(kData1, 2).WidthInches, -1);
}

TEST(ReptFrmGeometry, WidthFromAMissingFieldLeavesTheTargetAsItIs)
{
    LayoutFixture f;
    f.dataRow(QStringLiteral("Data1"));
    f.dataRow(QStringLiteral("Data2"));
    f.rp.AddNamedFld(
        QStringLiteral("Data1"), QStringLiteral("Total"), QString(), QStringLiteral("R"), 1);
    f.rp.AddNamedFld(
        QStringLiteral("Data2"), QStringLiteral("Total"), QString(), QStringLiteral("R"), 1);
    f.rp.AddNamedFld(
        QStringLiteral("Data2"), QStringLiteral("Adjt"), QString(), QStringLiteral("R"), 1);
    f.rp.SetFldWidth(QStringLiteral("Data1"), QStringLiteral("Total"), 1.25);
    f.rp.SetFldWidth(QStringLiteral("Data2"), QStringLiteral("Adjt"), 0.9);

    // Names match without regard to case, so "total" finds Total, and its 1.25 is copied with no
    // message.
    f.rp.SetFldWidthFromFld(QStringLiteral("Data2"), QStringLiteral("Total"),
        QStringLiteral("Data1"), QStringLiteral("total"));
    EXPECT_EQ(f.cell(QStringLiteral("DATA2"), 0).WidthInches, 1.25);
    EXPECT_TRUE(f.shown().isEmpty());

    // Data1 has no Adjt: the lookup shows a message naming GetFldWidth, nothing is thrown, and the
    // target keeps its 0.9.
    f.rp.SetFldWidthFromFld(QStringLiteral("Data2"), QStringLiteral("Adjt"),
        QStringLiteral("Data1"), QStringLiteral("Adjt"));
    EXPECT_EQ(f.cell(QStringLiteral("DATA2"), 1).WidthInches, 0.9);
    ASSERT_EQ(f.shown().size(), 1);
    EXPECT_TRUE(f.shown()[0].endsWith(QStringLiteral(
        "Not Found in Row :Data1\r in GetCellRecByName Function called from GetFldWidth")));
}

} // namespace
