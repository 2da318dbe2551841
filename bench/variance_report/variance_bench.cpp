// The whole variance report over every billing and payroll record of a demo database: the two
// sorts, the merge and layout of every page, and the PDF file, timed together, with the time per
// 1,000 source records. Peer: the same report as one SQL query in SQLite (a full outer join of
// the per-site sums), timed alone; its rows must equal the printed ones, figure for figure.
//
// Usage: bench_variance_report <folder> <invoices>...
// For each size the demo database <folder>/<invoices>/VYX.db is written first when it does not
// exist.
#include "bench/support/demo_database.h"
#include "bench/support/report_bench.h"
#include "platform/report/report_output.h"
#include "platform/report/report_system.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "platform/text/number_format.h"
#include "programs/variance_report/mabrenn_dm.h"
#include "programs/variance_report/variance_report.h"
#include "programs/variance_report/variance_run.h"
#include "programs/variance_report/variance_selection.h"
#include "support/variance_peer.h"

#include <QElapsedTimer>

#include <cstdio>
#include <map>
#include <sqlite3.h>
#include <utility>

namespace {

// The site rows and the TOTAL row of the printed pages, each as its six figures.
QStringList printedRows(const PageModel& pages)
{
    QStringList rows;
    for (const Page& page : pages.pages) {
        std::map<double, QStringList> lines;
        for (const PageItem& item : page.items)
            if (const auto* cell = std::get_if<TabCell>(&item))
                lines[cell->top] << cell->text.text;
        for (const auto& [top, cells] : lines)
            if (cells.size() == 7
                && (cells[0].startsWith(QStringLiteral("    ")) || cells[0] == "TOTAL"))
                rows << cells.mid(1).join(u' ');
    }
    return rows;
}

// The peer's rows and TOTAL, formatted as printed.
QStringList peerRows(sqlite3* db, double& elapsed)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql
        = variancePeerSql(QStringLiteral("0001-01-01"), QStringLiteral("9999-12-31")).toUtf8();
    QStringList rows;
    double t[4] = {};
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            double v[4];
            for (int i = 0; i < 4; ++i) {
                v[i] = sqlite3_column_double(stmt, 4 + i);
                t[i] += v[i];
            }
            rows << varianceFigures(v[0], v[1], v[2], v[3]);
        }
    }
    sqlite3_finalize(stmt);
    elapsed = timer.nsecsElapsed() / 1e9;
    rows << varianceFigures(t[0], t[1], t[2], t[3]);
    return rows;
}

qint64 count(sqlite3* db, const char* table)
{
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql = QByteArray("SELECT count(*) FROM ") + table;
    qint64 n = 0;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        n = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return n;
}

bool run(const QString& folder, int invoices)
{
    const QString data = benchDemoDataFolder(
        folder, invoices, DemoDataOptions{ 1, invoices, QDate(2026, 11, 30) });
    const QString file = data + QStringLiteral("/VYX.db");

    sqlite3* peer = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &peer, SQLITE_OPEN_READONLY, nullptr);
    const qint64 sourceRows = count(peer, "BillingDetails") + count(peer, "PayRollMaster");

    TableDatabase database;
    connectBenchDatabase(database, data);
    TMabrenn_Dm dm;
    VarianceSelection selection;
    dm.setRecordFilter([&selection](const Table& t) { return selection.Accepts(t); },
        VarianceSelection::AcceptsFields());
    dm.OpenAll();
    VarianceReport report(dm, selection);
    report.CompanyName1 = QStringLiteral("Bench Company");
    report.ReportName = QStringLiteral("Variance Report (Billed vs. Paid)");

    QElapsedTimer timer;
    timer.start();
    VarianceRun variance(dm, selection, report);
    if (!variance.Prepare(data + QStringLiteral("/")))
        return false;
    const double sortTime = lapSeconds(timer);
    ReportSystem system;
    report.BindTo(system);
    const PageModel& pages = system.GeneratePages();
    const double layoutTime = lapSeconds(timer);
    writeFileAtomically(data + QStringLiteral("/variance.pdf"),
        [&pages](QIODevice& device) { writePdf(pages, device); });
    const double pdfTime = lapSeconds(timer);
    const double total = sortTime + layoutTime + pdfTime;

    double peerTime = 0;
    const QStringList expected = peerRows(peer, peerTime);
    sqlite3_close(peer);
    const QStringList printed = printedRows(pages);
    const bool same = printed == expected;
    std::printf("%9d invoices, %9lld source rows: %6lld sites, %6d pages; sorts %7.2f s, merge "
                "and layout %7.2f s, PDF %7.2f s, total %7.2f s = %6.2f ms per 1,000 rows; "
                "SQLite %6.2f s = %6.2f ms per 1,000 rows; rows %s\n",
        invoices, sourceRows, qint64(printed.size()) - 1, pages.pageCount(), sortTime, layoutTime,
        pdfTime, total, total * 1e6 / double(sourceRows), peerTime,
        peerTime * 1e6 / double(sourceRows), same ? "equal" : "DIFFER");
    if (!same)
        for (qsizetype i = 0; i < std::max(printed.size(), expected.size()); ++i)
            if (printed.value(i) != expected.value(i)) {
                std::printf("  first difference at row %lld: printed '%s', SQLite '%s'\n",
                    qint64(i), qPrintable(printed.value(i)), qPrintable(expected.value(i)));
                break;
            }
    std::fflush(stdout);
    return same;
}

} // namespace

int main(int argc, char** argv)
{
    return RunBenchSizes(argc, argv, "bench_variance_report", run);
}
