#pragma once

#include "platform/core/work_progress.h"
#include "platform/report/page_model.h"

#include <QString>

#include <optional>

// The report's pages as an Excel workbook: the rows and columns of pageTableOf (an empty row
// after each page, no page breaks). A text printed as a number becomes a number cell whose
// format shows it as printed: its decimals, its thousands separators, a negative in
// parentheses. Other texts stay text. Bold, italic and underlined texts keep that style; each
// column is as wide as its longest text, but a column of titles (pageTableOf) is narrow and its
// texts centred, so they spread over their empty neighbours.
//
// A report of more rows than a sheet holds goes on as many sheets as it needs, named after the
// report and numbered ("Sales Report 1", "Sales Report 2", ...); each page stays whole on one
// sheet, so every sheet begins with a page's heading rows. One that fits stays on one sheet of
// the library's default name.
inline constexpr int kXlsxRowsPerSheet = 1048576;

struct XlsxOptions {
    QString fontName; // every cell's font; the workbook's default when empty
    double fontPoints = 0; // every cell's size; the workbook's default when 0
    QString sheetName; // the report's name, for the sheets of a report too long for one
    int rowsPerSheet = kXlsxRowsPerSheet; // smaller only where a test needs it
};

// Writes the workbook under its name only when it is complete: libxlsxwriter builds it a row at
// a time in a private scratch folder, and the finished file replaces `path` atomically through
// the file seam. `progress` hears of every page read for the columns and written, of the bytes
// packed and of the bytes saved; when it raises, the work stops at once and leaves no file.
// Failures raise EStreamError naming `path` and leave `path` as it was.
void writeXlsxFile(const PageModel& model, const QString& path, const XlsxOptions& options = {},
    const WorkProgress& progress = {});

// A text that reads as a printed number: an optional minus or enclosing parentheses, digits
// (grouped by commas in threes, or not grouped; no leading zero before further digits), and an
// optional decimal point with digits. At most 15 significant digits, so the value is exact.
struct PrintedNumber {
    double value = 0;
    int decimals = 0;
    bool grouped = false;
    bool parenthesised = false;

    // The spreadsheet number format that shows the value as it was printed.
    QString numberFormat() const;
};
std::optional<PrintedNumber> parsePrintedNumber(const QString& text);
