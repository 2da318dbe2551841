#include "platform/export/csv_writer.h"

#include "platform/core/exceptions.h"
#include "platform/export/page_table.h"
#include "platform/files/atomic_file_writer.h"

#include <QIODevice>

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

void writeCsv(const PageModel& model, QIODevice& device)
{
    const PageTable table = pageTableOf(model);
    QByteArray out("\xEF\xBB\xBF");
    for (const PageTableRow& row : table.rows) {
        if (!row.cells.empty()) {
            QStringList fields(table.columnCount);
            for (const PageTableCell& cell : row.cells)
                fields[cell.column] = csvField(cell.text);
            out += fields.join(QLatin1Char(',')).toUtf8();
        }
        out += "\r\n";
    }
    if (device.write(out) != out.size())
        throw EStreamError(
            QStringLiteral("Cannot write the csv data: %1").arg(device.errorString()));
}

void writeCsvFile(const PageModel& model, const QString& path)
{
    writeFileAtomically(path, [&model](QIODevice& device) { writeCsv(model, device); });
}
