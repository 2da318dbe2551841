#pragma once

#include "platform/core/work_progress.h"
#include "platform/report/page_model.h"

#include <QString>

class QIODevice;

// The report's pages as comma-separated values (RFC 4180): the rows and columns of
// pageTableOf, every line with one field per column, the empty line that ends each page, no
// page-break characters, lines ended by CR LF. The text is UTF-8 behind a byte-order mark, which
// spreadsheet programs take as the sign of UTF-8. Written a page at a time; `progress` hears of
// every page read for the columns and every page written.
void writeCsv(const PageModel& model, QIODevice& device, const WorkProgress& progress = {});

// Writes the csv file under its name only when it is complete (see writeFileAtomically).
void writeCsvFile(const PageModel& model, const QString& path, const WorkProgress& progress = {});

// One field: quoted, with its quotes doubled, when it holds a comma, a quote, CR or LF.
QString csvField(const QString& text);
