#pragma once

#include "platform/core/work_progress.h"
#include "platform/report/page_model.h"

#include <QString>

#include <vector>

// The recorded pages of a report read as a table, for the spreadsheet and csv exports: one row
// per printed line that holds text, one column per position at which texts line up anywhere in
// the document, and one empty row after the last line of every page.
//
// A text's position is the left edge of its tab cell, or for free text the point it was placed
// by (left edge, centre or right edge), so a column of right-justified amounts or a page number
// printed at the right margin stays in one column on every page. Positions closer than
// kColumnToleranceInches to their neighbour share a column. Texts of one line that fall in one
// column are joined with a blank, in the order they stand on the line.
//
// A column in which every text is a free text placed by its centre holds titles (the report's
// name, the company, a date range): the spreadsheet keeps it narrow and lets its texts spread over
// their empty neighbours instead of widening the column between the figures.
//
// A long report is read page by page twice and never held as one table: PageTableColumns reads
// every page for the columns, then pageRows gives one page's rows at a time.

inline constexpr double kColumnToleranceInches = 0.02;

struct PageTableCell {
    int column = 0;
    QString text;
    PageFont font;
};

// The cells of one line in column order, each column at most once; no cells: the empty line
// that ends a page.
struct PageTableRow {
    std::vector<PageTableCell> cells;
};

// The columns of a whole document and the rows of each page, from one read of every page.
// `progress` is told of each page read (phase Columns).
struct PageTableColumns {
    PageTableColumns(const PageModel& model, const WorkProgress& progress = {});

    int columnCount() const { return static_cast<int>(starts.size()); }
    // The rows of every page, its empty end row included.
    qint64 rowCount() const;

    std::vector<double> starts; // the left end of each column
    std::vector<bool> titleColumns; // per column: holds only texts placed by their centre
    std::vector<int> pageRows; // the rows of each page, its empty end row included
};

// The rows of one page of the document, its empty end row last.
std::vector<PageTableRow> pageRows(const Page& page, const PageTableColumns& columns);

struct PageTable {
    int columnCount = 0;
    std::vector<bool> titleColumns; // per column: holds only texts placed by their centre
    std::vector<PageTableRow> rows;
};

// The whole document as one table (for small reports and the tests).
PageTable pageTableOf(const PageModel& model);
