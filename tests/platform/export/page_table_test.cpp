// How the recorded pages become rows and columns for the spreadsheet exports.
#include "platform/export/page_table.h"
#include "platform/report/report_printer.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The table as text: one line per row, cells as "column:text", an empty row as "--".
QStringList rowsOf(const PageTable& table)
{
    // Each cell becomes "column:text" and the cells are joined by one space. A row with no cells
    // is written "--", so every expected list below closes each page with "--", and even an empty
    // document yields one "--".
    QStringList rows;
    for (const PageTableRow& row : table.rows) {
        QStringList cells;
        for (const PageTableCell& cell : row.cells)
            cells << QStringLiteral("%1:%2").arg(cell.column).arg(cell.text);
        rows << (cells.isEmpty() ? QStringLiteral("--") : cells.join(QLatin1Char(' ')));
    }
    return rows;
}

// Prints through the printer from makeFixedMetricsPrinter and turns its pages into a table, so
// each case depends only on the calls in its print function.
PageTable tableOf(const std::function<void(ReportPrinter&)>& print)
{
    const auto printer = makeFixedMetricsPrinter();
    print(*printer);
    return pageTableOf(printer->Pages());
}

// One layout case: rows is the expected rowsOf text of the table and columns its expected
// columnCount.
struct LayoutCase {
    const char* name;
    std::function<void(ReportPrinter&)> print;
    QStringList rows;
    int columns;
};

const LayoutCase kLayouts[] = {
    { "texts of one line in different fonts form one row in reading order",
        [](ReportPrinter& p) {
            // The texts are printed centre, right, left, yet the row lists them by position:
            // "Printed by" at 0.5 is column 0, the centred title column 1 and the right text
            // column 2. The 16 and 8 point fonts still share one line.
            p.SetFont(QStringLiteral("Arial"), 16);
            p.PrintCenter(QStringLiteral("Title"), 4.25);
            p.SetFont(QStringLiteral("Arial"), 8);
            p.PrintRight(QStringLiteral("Page 1"), 8.0);
            p.PrintLeft(QStringLiteral("Printed by"), 0.5);
        },
        { QStringLiteral("0:Printed by 1:Title 2:Page 1"), QStringLiteral("--") }, 3 },
    { "right-placed texts of different widths share their column on every page",
        [](ReportPrinter& p) {
            // "Page 9" and "Page 10" both end at 8.0 but start at different places. Both of them,
            // and "Page 100" alone on the third page, land in column 1, so a column is kept across
            // pages.
            for (const char* text : { "Page 9", "Page 10" }) {
                p.PrintLeft(QStringLiteral("Heading"), 0.5);
                p.PrintRight(QString::fromLatin1(text), 8.0);
                p.NewPage();
            }
            p.PrintRight(QStringLiteral("Page 100"), 8.0);
        },
        { QStringLiteral("0:Heading 1:Page 9"), QStringLiteral("--"),
            QStringLiteral("0:Heading 1:Page 10"), QStringLiteral("--"),
            QStringLiteral("1:Page 100"), QStringLiteral("--") },
        2 },
    { "cells take the column of their tab whatever their justification; empty cells are "
      "skipped and a line without text gives no row",
        [](ReportPrinter& p) {
            // Three tabs, justified left, right and centre. Each PrintTab fills the next tab's
            // cell, which keeps that tab's column.
            p.SetTab(1.0, TextJustify::Left, 2.0, 5, BoxAll, 0);
            p.SetTab(std::nullopt, TextJustify::Right, 1.5, 5, BoxAll, 0);
            p.SetTab(std::nullopt, TextJustify::Center, 1.0, 5, BoxAll, 0);
            for (const auto& [name, amount, mark] :
                { std::tuple{ "A", "1.00", "x" }, std::tuple{ "Longer name", "1,234.56", "" } }) {
                p.PrintTab(QString::fromLatin1(name));
                p.PrintTab(QString::fromLatin1(amount));
                p.PrintTab(QString::fromLatin1(mark));
                p.CrLf();
                // The second CrLf leaves an empty line, which adds no row. The empty mark of the
                // second line is skipped, so that row has no column 2.
                p.CrLf();
            }
            // An empty cell alone on the last line gives no row, only the page's closing "--".
            p.PrintTab(QString());
        },
        { QStringLiteral("0:A 1:1.00 2:x"), QStringLiteral("0:Longer name 1:1,234.56"),
            QStringLiteral("--") },
        3 },
    { "texts placed within the tolerance share a column; two texts of one line in one column "
      "are joined in line order",
        [](ReportPrinter& p) {
            p.PrintLeft(QStringLiteral("first"), 1.0);
            p.CrLf();
            // Half the tolerance away from 1.0, so "second" joins column 1 with "first".
            p.PrintLeft(QStringLiteral("second"), 1.0 + kColumnToleranceInches / 2);
            p.CrLf();
            p.PrintLeft(QStringLiteral("b"), 1.01);
            // "b" at 1.01 and "c" at 1.0 fall in one column on one line. They are joined as "c b",
            // left to right, not in the order they were printed.
            p.PrintLeft(QStringLiteral("a"), 0.2);
            p.PrintLeft(QStringLiteral("c"), 1.0);
        },
        { QStringLiteral("1:first"), QStringLiteral("1:second"), QStringLiteral("0:a 1:c b"),
            QStringLiteral("--") },
        2 },
    { "a text printed cut to its cell is exported whole",
        [](ReportPrinter& p) {
            p.SetTab(1.0, TextJustify::Left, 1.0, 5, BoxAll, 0);
            p.SetTab(std::nullopt, TextJustify::Right, 0.5, 5, BoxAll, 0);
            // The tab is 1.0 wide, so this text is cut when printed, yet its cell keeps the whole
            // string.
            p.PrintTab(QStringLiteral("Gomez Partners - Warehouse 2"));
            p.PrintTab(QStringLiteral("4,119.99"));
        },
        { QStringLiteral("0:Gomez Partners - Warehouse 2 1:4,119.99"), QStringLiteral("--") }, 2 },
    { "an empty document has no rows", [](ReportPrinter&) {}, { QStringLiteral("--") }, 0 },
};

TEST(PageTable, LaysPrintedLinesOutAsRowsAndAlignedTextsAsColumns)
{
    for (const LayoutCase& c : kLayouts) {
        // All cases run in one test, so SCOPED_TRACE puts each case's name on its failures.
        SCOPED_TRACE(c.name);
        const PageTable table = tableOf(c.print);
        EXPECT_EQ(rowsOf(table), c.rows);
        EXPECT_EQ(table.columnCount, c.columns);
    }
}

TEST(PageTable, FindsTheColumnsThatHoldOnlyTitles)
{
    const struct {
        const char* name;
        std::function<void(ReportPrinter&)> print;
        // One flag per column, true where the column holds only centred titles.
        std::vector<bool> titleColumns;
    } cases[] = {
        { "a centred title between a left and a right text",
            [](ReportPrinter& p) {
                p.PrintLeft(QStringLiteral("Printed by"), 0.5);
                p.PrintCenter(QStringLiteral("Title"), 4.25);
                p.PrintRight(QStringLiteral("Page 1"), 8.0);
            },
            { false, true, false } },
        { "titles centred on two places, as on portrait and landscape pages",
            [](ReportPrinter& p) {
                p.PrintCenter(QStringLiteral("Sales Report"), 4.25);
                p.CrLf();
                p.PrintCenter(QStringLiteral("Company"), 5.5);
            },
            { true, true } },
        { "a column where a title and a left-placed text meet is not a title column",
            [](ReportPrinter& p) {
                p.PrintCenter(QStringLiteral("Title"), 4.25);
                p.CrLf();
                // This text is within the tolerance of the title's place, so it shares the title's
                // column, and that column is no title column.
                p.PrintLeft(QStringLiteral("Site Name"), 4.25 + kColumnToleranceInches / 2);
            },
            { false } },
        { "a centred tab cell stands at its tab, not as a title",
            [](ReportPrinter& p) {
                p.SetTab(1.0, TextJustify::Center, 2.0, 5, BoxAll, 0);
                // The text is centre-justified but printed through a tab, so its column counts as
                // a tab column.
                p.PrintTab(QStringLiteral("Amount"));
            },
            { false } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PageTable table = tableOf(c.print);
        EXPECT_EQ(table.titleColumns, c.titleColumns);
        // The flags cover every column, no more and no fewer.
        EXPECT_EQ(static_cast<int>(table.titleColumns.size()), table.columnCount);
    }
}

} // namespace
