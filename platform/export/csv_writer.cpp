/*
 * Writes the report's pages as comma-separated text. PageTableColumns first reads every page to
 * fix the columns, then each page's rows are rendered with csvField and sent to the device as
 * UTF-8. Output is flushed and progress is reported once per page. writeCsvFile runs the same
 * writer inside writeFileAtomically.
 */
#include "platform/export/csv_writer.h"

#include "platform/core/exceptions.h"
#include "platform/export/page_table.h"
#include "platform/files/atomic_file_writer.h"

#include <QIODevice>

// For example, a,"b" becomes "a,""b""" because of its comma and quotes, while plain text passes
// unchanged.
QString csvField(const QString& text)
{
    const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"'))
        || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
    if (!quote)
        return text;
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

void writeCsv(const PageModel& model, QIODevice& device, const WorkProgress& progress)
{
    const PageTableColumns columns(model, progress);
    const qint64 pageCount = model.pageCount();
    QByteArray out("\xEF\xBB\xBF");
    // A page at a time, so that a long report is never held whole.
    const auto flush = [&out, &device] {
        // A short write throws with the device's error text; the buffer is cleared only after a
        // full write.
        if (device.write(out) != out.size())
            throw EStreamError(
                QStringLiteral("Cannot write the csv data: %1").arg(device.errorString()));
        out.clear();
    };
    flush();
    qint64 written = 0;
    for (const Page& page : model.pages) {
        for (const PageTableRow& row : pageRows(page, columns)) {
            if (!row.cells.empty()) {
                // Sizing the list to the column count leaves empty fields where a line has no
                // text: with three columns and a cell only in column 2, the line reads ",,x".
                QStringList fields(columns.columnCount());
                for (const PageTableCell& cell : row.cells)
                    fields[cell.column] = csvField(cell.text);
                out += fields.join(QLatin1Char(',')).toUtf8();
            }
            out += "\r\n";
        }
        flush();
        if (progress)
            progress(WorkPhase::Rows, ++written, pageCount);
    }
}

void writeCsvFile(const PageModel& model, const QString& path, const WorkProgress& progress)
{
    writeFileAtomically(
        path, [&model, &progress](QIODevice& device) { writeCsv(model, device, progress); });
}
