// bench_report_pdf <rows> <out.pdf> [<out.html>]
//
// Prints a tabular report of <rows> rows (a title and a boxed, shaded column heading on every
// page, one boxed line per row) through the report system to a PDF file and reports the time it
// took. With <out.html> it also writes the same rows as one HTML table whose heading repeats on
// every printed page, the input of the peer.
#include "bench/support/offscreen.h"
#include "platform/report/report_shell.h"
#include "platform/report/report_system.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

// Times printing a table of invoice-like rows to PDF, and can also write the same rows as an HTML
// table. Every cell comes from rowTexts, and the tab layout is built from kColumns, so both
// outputs hold the same text and column widths. The page header prints the title and page number,
// then a bold, fully boxed and shaded heading line. It then switches the tabs to side borders
// only, so each data row is boxed at its sides. The counter row is shared by OnRowPrint and
// OnRowAfter, and only system.Execute is timed.
struct Column {
    const char* heading;
    double width;
    TextJustify justify;
};

// Widths are in inches, as the HTML writes them with an "in" suffix; they add up to 7.3.
const Column kColumns[] = {
    { "Invoice Id", 0.8, TextJustify::Left },
    { "Date", 0.9, TextJustify::Left },
    { "Client Name", 2.0, TextJustify::Left },
    { "Site Name", 1.6, TextJustify::Left },
    { "Total", 1.0, TextJustify::Right },
    { "Balance", 1.0, TextJustify::Right },
};

// Each row's text depends only on its number; row 1 gives 100001, "02Jan2026", "Client 1
// Holdings", "Site 1", total 100+37+0.01 = 137.01 and balance 45.67.
QStringList rowTexts(int row)
{
    const double total = 100 + (row * 37) % 9000 + (row % 100) / 100.0;
    return { QString::number(100000 + row),
        QStringLiteral("%1Jan2026").arg(1 + row % 28, 2, 10, QLatin1Char('0')),
        QStringLiteral("Client %1 Holdings").arg(row % 500),
        QStringLiteral("Site %1").arg(row % 1300), QString::number(total, 'f', 2),
        QString::number(total / 3, 'f', 2) };
}

void setTabs(ReportPrinter& p, int box, int shade)
{
    // Clearing first keeps the heading's boxed tabs from piling up with the rows' tabs, because
    // each call adds one tab per column in order.
    p.ClearTabs();
    for (const Column& column : kColumns)
        p.SetTab(std::nullopt, column.justify, column.width, 5, box, shade);
}

void writeHtmlTable(const QString& fileName, int rows)
{
    QFile file(fileName);
    // When the file cannot be opened, no HTML is written and the PDF run still goes ahead.
    if (!file.open(QIODevice::WriteOnly))
        return;
    QTextStream out(&file);
    out << "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>"
           "body{font-family:'Liberation Sans';font-size:10pt}"
           "table{border-collapse:collapse}thead{display:table-header-group}"
           "tr{page-break-inside:avoid}th{background:#ccc;border:1px solid #000}"
           "td{border-left:1px solid #000;border-right:1px solid #000;padding:0 0.05in}"
           "td.r{text-align:right}</style></head><body><h2>Invoice Report</h2><table><thead><tr>";
    for (const Column& column : kColumns)
        out << "<th style=\"width:" << column.width << "in\">" << column.heading << "</th>";
    out << "</tr></thead><tbody>\n";
    // Rows are numbered from 1, the same numbers OnRowPrint produces by incrementing its counter
    // from 0.
    for (int row = 1; row <= rows; ++row) {
        const QStringList texts = rowTexts(row);
        out << "<tr>";
        for (int i = 0; i < texts.size(); ++i)
            out << (kColumns[i].justify == TextJustify::Right ? "<td class=\"r\">" : "<td>")
                << texts[i].toHtmlEscaped() << "</td>";
        out << "</tr>\n";
    }
    out << "</tbody></table></body></html>\n";
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenUnlessAsked();
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_report_pdf <rows> <out.pdf> [<out.html>]\n");
        return 2;
    }
    // A count that is not a number becomes 0.
    const int rows = QString::fromLocal8Bit(argv[1]).toInt();
    // Windows that need no person: the run writes its file and shows nothing.
    const QString outputFolder = QFileInfo(QString::fromLocal8Bit(argv[2])).absolutePath();
    // The folder is set in the environment before ReportUi::installFromEnvironment reads it.
    qputenv("VYX_REPORT_OUTPUT_DIR", outputFolder.toLocal8Bit());
    ReportUi::installFromEnvironment();
    // The HTML is written before the timer starts, so its cost is never in the figure.
    if (argc > 3)
        writeHtmlTable(QString::fromLocal8Bit(argv[3]), rows);

    ReportShell shell;
    int row = 0;
    shell.OnReportBefore = [](ReportPrinter& p) { p.SetFont(QStringLiteral("Arial"), 10); };
    shell.OnPageHeader = [](ReportPrinter& p) {
        p.SetFont(QStringLiteral("Arial"), 14);
        p.SetBold(true);
        p.PrintLeft(QStringLiteral("Invoice Report"), p.SectionLeft());
        p.SetFont(QStringLiteral("Arial"), 10);
        p.SetBold(false);
        p.PrintRight(QStringLiteral("Page %1").arg(p.CurrentPage()), p.SectionRight());
        p.CrLf();
        p.CrLf();
        p.SetBold(true);
        setTabs(p, BoxAll, 20);
        for (const Column& column : kColumns)
            p.PrintTab(QString::fromLatin1(column.heading));
        p.SetBold(false);
        p.CrLf();
        // From here on, rows get only left and right borders and no shading.
        setTabs(p, BoxLeft | BoxRight, 0);
    };
    shell.OnRowPrint = [&row](ReportPrinter& p, bool&) {
        ++row;
        for (const QString& text : rowTexts(row))
            p.PrintTab(text);
        p.CrLf();
    };
    // Row production stops once the counter has reached the requested count.
    shell.OnRowAfter = [&row, rows](ReportPrinter&, bool& valid) { valid = row < rows; };

    ReportSystem system;
    system.AllowSetup = false;
    system.DefaultDest = ReportDestination::File;
    system.NativeOutput = false;
    system.Render = RenderFormat::Pdf;
    system.OutputFileName = QString::fromLocal8Bit(argv[2]);
    system.OnPrint = [&shell](ReportPrinter& p) { shell.Execute(p); };

    QElapsedTimer timer;
    timer.start();
    const bool done = system.Execute();
    const qint64 elapsed = timer.elapsed();
    // For example, 500 ms for 10,000 rows prints ms_per_1000_rows=50.0; a count of zero prints 0.0
    // so there is no division by zero.
    std::printf("rows=%d pages=%d ms=%lld ms_per_1000_rows=%.1f\n", rows,
        system.LastPages().pageCount(), static_cast<long long>(elapsed),
        rows > 0 ? elapsed * 1000.0 / rows : 0.0);
    return done ? 0 : 1;
}
