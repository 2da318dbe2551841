// The full statement of account for all clients on a demo database: selection and sort of the
// invoices, the layout of every page, and the PDF file, each timed, with the time per 1,000
// invoices of the database.
//
// Usage: bench_statement <folder> <invoices>...
// For each size the demo database <folder>/<invoices>/VYX.db is written first when it does not
// exist. The statement date is the last day of the demo data.
#include "bench/support/demo_database.h"
#include "bench/support/report_bench.h"
#include "platform/datetime/calendar.h"
#include "platform/report/report_output.h"
#include "platform/report/report_system.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "programs/statement_of_account/invoice_selection.h"
#include "programs/statement_of_account/statement_report.h"
#include "programs/statement_of_account/statement_run.h"
#include "programs/statement_of_account/varnsey_dm.h"
#include "report_engine/sorting/temp_db_index.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

bool run(const QString& folder, int invoices)
{
    const DemoDataOptions options{ 1, invoices, QDate(2026, 11, 30) };
    const QString data = benchDemoDataFolder(folder, invoices, options);

    TableDatabase database;
    connectBenchDatabase(database, data);
    TVarnsey_Dm dm;
    InvoiceSelection selection;
    dm.setInvoiceFilter([&selection](Table& inv) { return selection.Accepts(inv); });
    dm.OpenAll();
    StatementReport report(dm, selection);
    report.Company = { QStringLiteral("Bench Company"), QStringLiteral("1 Main Street"), {},
        QStringLiteral("Springfield"), {}, QStringLiteral("555-0100"), {} };
    selection.Criteria.UnapplDpsEnabled = true;

    QElapsedTimer timer;
    timer.start();
    StatementRun statement(dm, selection, report);
    const QDate last = options.lastDay;
    if (!statement.Prepare(
            encodeDate(last.year(), last.month(), last.day()), data + QStringLiteral("/")))
        return false;
    const int sorted = statement.TempDbIndex().RecCount();
    const double sortTime = lapSeconds(timer);
    const QString sortMemory = benchMemoryNow();
    ReportSystem system;
    report.BindTo(system);
    const PageModel& pages = system.GeneratePages();
    const double layoutTime = lapSeconds(timer);
    const QString layoutMemory = benchMemoryNow();
    const QString pdf = data + QStringLiteral("/statement.pdf");
    writeFileAtomically(pdf, [&pages](QIODevice& device) { writePdf(pages, device); });
    const double pdfTime = lapSeconds(timer);
    const double total = sortTime + layoutTime + pdfTime;
    std::printf("%9d invoices: %7d sorted, %6d pages, %5d printed; sort %7.2f s, layout %7.2f s, "
                "PDF %7.2f s, total %7.2f s = %6.1f ms per 1,000 invoices\n",
        invoices, sorted, pages.pageCount(), int(report.TotRec[0]), sortTime, layoutTime, pdfTime,
        total, total * 1e6 / invoices);
    std::printf("  page text checksum %016llx\n", (unsigned long long)pageTextChecksum(pages));
    std::printf("  memory after the sort: %s\n  after the layout: %s\n  after the PDF: %s\n",
        qPrintable(sortMemory), qPrintable(layoutMemory), qPrintable(benchMemoryNow()));
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    return RunBenchSizes(argc, argv, "bench_statement", run);
}
