// The whole sales report by jurisdiction on a demo database: selection and jurisdiction sort of
// every invoice, the layout of every page (with the breakdown's second sort and the adjustments'
// sort), and the PDF file, each timed, with the time per 1,000 invoices of the database.
//
// Usage: bench_sales_report <folder> <invoices>...
// For each size the demo database <folder>/<invoices>/VYX.db is written first when it does not
// exist. For 100,000 invoices the report is also exported to xlsx and set against the peer,
// python3-xlsxwriter writing the same cells, formats and widths (xlsx_peer.py beside this file);
// both workbooks are read back and compared cell by cell.
#include "bench/support/demo_database.h"
#include "bench/support/report_bench.h"
#include "bench/support/sales_bench_report.h"
#include "platform/datetime/calendar.h"
#include "platform/export/page_table.h"
#include "platform/export/xlsx_writer.h"
#include "platform/report/report_output.h"
#include "platform/report/report_system.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "programs/sales_report/corlith_dm.h"
#include "programs/sales_report/sales_report.h"
#include "programs/sales_report/sales_run.h"
#include "programs/sales_report/sales_selection.h"
#include "support/spreadsheet_files.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

// The cells of the report as the export sees them, for the peer: the column widths on the first
// line, then one cell a line: row, column, "n" or "s", value, number format, bold, italic,
// underline, separated by tabs.
void dumpCells(const PageModel& pages, const QString& path)
{
    const PageTable table = pageTableOf(pages);
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QTextStream out(&file);
    std::vector<double> widths(size_t(table.columnCount), 0);
    for (const PageTableRow& row : table.rows)
        for (const PageTableCell& cell : row.cells)
            widths[size_t(cell.column)]
                = std::max<double>(widths[size_t(cell.column)], cell.text.size());
    for (double w : widths)
        out << std::clamp(w + 2, 4.0, 60.0) << ' ';
    out << '\n';
    int rowNumber = 0;
    for (const PageTableRow& row : table.rows) {
        for (const PageTableCell& cell : row.cells) {
            const auto number = parsePrintedNumber(cell.text);
            out << rowNumber << '\t' << cell.column << '\t' << (number ? "n" : "s") << '\t'
                << (number ? QString::number(number->value, 'g', 17) : cell.text) << '\t'
                << (number ? number->numberFormat() : QString()) << '\t' << int(cell.font.bold)
                << '\t' << int(cell.font.italic) << '\t' << int(cell.font.underline) << '\n';
        }
        ++rowNumber;
    }
}

bool sameCells(const QList<QList<XlsxCell>>& a, const QList<QList<XlsxCell>>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype r = 0; r < a.size(); ++r) {
        if (a[r].size() != b[r].size())
            return false;
        for (qsizetype c = 0; c < a[r].size(); ++c) {
            const XlsxCell& x = a[r][c];
            const XlsxCell& y = b[r][c];
            if (x.present != y.present || x.number != y.number || x.text != y.text
                || x.format != y.format || x.bold != y.bold)
                return false;
        }
    }
    return true;
}

void compareXlsx(const PageModel& pages, const QString& data)
{
    QElapsedTimer timer;
    timer.start();
    const QString ours = data + QStringLiteral("/sales_report.xlsx");
    writeXlsxFile(pages, ours);
    const double ourTime = lapSeconds(timer);
    const QString dump = data + QStringLiteral("/cells.tsv");
    dumpCells(pages, dump);
    const QString peer = data + QStringLiteral("/sales_report_peer.xlsx");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral(VYX_BENCH_SOURCE_DIR "/xlsx_peer.py"), dump, peer });
    python.waitForFinished(-1);
    const double peerProcess = lapSeconds(timer);
    const double peerTime = QString::fromUtf8(python.readAllStandardOutput()).trimmed().toDouble();
    QString errorOurs, errorPeer;
    const bool same = sameCells(readXlsxSheet(ours, &errorOurs), readXlsxSheet(peer, &errorPeer));
    std::printf("xlsx of the report: ours %.2f s (%lld bytes); python3-xlsxwriter %.2f s writing, "
                "%.2f s with start-up and reading the cells (%lld bytes); read back: %s%s%s\n",
        ourTime, qint64(QFile(ours).size()), peerTime, peerProcess, qint64(QFile(peer).size()),
        same ? "the same cells" : "DIFFERENT cells", qPrintable(errorOurs), qPrintable(errorPeer));
    std::fflush(stdout);
}

bool run(const QString& folder, int invoices)
{
    const QString data = benchDemoDataFolder(
        folder, invoices, DemoDataOptions{ 1, invoices, QDate(2026, 11, 30) });

    SalesBenchReport bench(data);
    TCorlith_Dm& dm = bench.dm;
    SalesSelection& selection = bench.selection;
    SalesReport& report = bench.report;
    selection.Criteria.SortByJurisdiction = true;

    // The page heading prints the time of the run: fixed, so that the checksum of two runs of
    // the same layout agrees.
    const ClockOverride clock(encodeDate(2026, 11, 30) + 0.5);
    QElapsedTimer timer;
    timer.start();
    SalesRun salesRun(dm, selection, data + QStringLiteral("/"));
    if (!salesRun.Prepare())
        return false;
    const double sortTime = lapSeconds(timer);
    const QString sortMemory = benchMemoryNow();
    ReportSystem system;
    system.Page.orientation = PageOrientation::Landscape;
    report.Run = &salesRun;
    report.BindTo(system);
    const PageModel& pages = system.GeneratePages();
    report.Run = nullptr;
    const double layoutTime = lapSeconds(timer);
    const QString layoutMemory = benchMemoryNow();
    const QString pdf = data + QStringLiteral("/sales_report.pdf");
    writeFileAtomically(pdf, [&pages](QIODevice& device) { writePdf(pages, device); });
    const double pdfTime = lapSeconds(timer);
    const double total = sortTime + layoutTime + pdfTime;
    std::printf("%9d invoices: %7d printed, %6d pages; sort %7.2f s, layout (2nd sort, "
                "adjustments) %7.2f s, PDF %7.2f s, total %7.2f s = %6.1f ms per 1,000 invoices\n",
        invoices, int(report.NRec), pages.pageCount(), sortTime, layoutTime, pdfTime, total,
        total * 1e6 / invoices);
    std::printf("  page text checksum %016llx\n", (unsigned long long)pageTextChecksum(pages));
    std::printf("  memory after the sort: %s\n  after the layout: %s\n  after the PDF: %s\n",
        qPrintable(sortMemory), qPrintable(layoutMemory), qPrintable(benchMemoryNow()));
    std::fflush(stdout);
    if (invoices == 100000)
        compareXlsx(pages, data);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    return RunBenchSizes(argc, argv, "bench_sales_report", run);
}
