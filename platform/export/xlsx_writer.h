#pragma once

#include "platform/report/page_model.h"

#include <QString>

#include <optional>

// The report's pages as an Excel workbook of one worksheet: the rows and columns of pageTableOf
// (an empty row after each page, no page breaks). A text printed as a number becomes a number
// cell whose format shows it as printed: its decimals, its thousands separators, a negative in
// parentheses. Other texts stay text. Bold, italic and underlined texts keep that style; each
// column is as wide as its longest text, but a column of titles (pageTableOf) is narrow and its
// texts centred, so they spread over their empty neighbours.
struct XlsxOptions {
    QString fontName; // every cell's font; the workbook's default when empty
    double fontPoints = 0; // every cell's size; the workbook's default when 0
};

// Writes the workbook under its name only when it is complete: libxlsxwriter builds it in a
// private scratch folder, and the finished file replaces `path` atomically through the file seam.
// Failures raise EStreamError and leave `path` as it was.
void writeXlsxFile(const PageModel& model, const QString& path, const XlsxOptions& options = {});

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
