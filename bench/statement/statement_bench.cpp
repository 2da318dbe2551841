// The full statement of account for all clients on a demo database: selection and sort of the
// invoices, the layout of every page, and the PDF file, each timed, with the time per 1,000
// invoices of the database.
//
// Usage: bench_statement <folder> <invoices>...
// For each size the demo database <folder>/<invoices>/VYX.db is written first when it does not
// exist. The statement date is the last day of the demo data.
#include "bench/support/demo_database.h"
#include "platform/app/prompt_service.h"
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

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

double seconds(QElapsedTimer& timer)
{
    const double s = timer.nsecsElapsed() / 1e9;
    timer.restart();
    return s;
}

// The process's memory now, from /proc/self/status: resident private memory and resident pages
// of mapped files (the database's memory map), in MB.
QString memoryNow()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    QString text;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon") || line.startsWith("RssFile") || line.startsWith("VmHWM"))
            text += QString::fromLatin1(line.simplified()) + QStringLiteral("  ");
    return text;
}

// A checksum of every text of every page in printed order: the same for two builds that lay
// the statement out alike.
quint64 textChecksum(const PageModel& pages)
{
    quint64 hash = 1469598103934665603ULL;
    for (const Page& page : pages.pages)
        for (const QString& text : pageTexts(page)) {
            for (const QChar c : text)
                hash = (hash ^ c.unicode()) * 1099511628211ULL;
            hash = (hash ^ 0xFFFF) * 1099511628211ULL;
        }
    return hash;
}

bool run(const QString& folder, int invoices)
{
    const DemoDataOptions options{ 1, invoices, QDate(2026, 11, 30) };
    const QString data = benchDemoDataFolder(folder, invoices, options);

    TableDatabase database;
    database.setDatabaseName(QStringLiteral("VYX"));
    database.setAliasName(data);
    database.setFileName(QStringLiteral("VYX.db"));
    database.connect();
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
    const double sortTime = seconds(timer);
    const QString sortMemory = memoryNow();
    ReportSystem system;
    report.BindTo(system);
    const PageModel& pages = system.GeneratePages();
    const double layoutTime = seconds(timer);
    const QString layoutMemory = memoryNow();
    const QString pdf = data + QStringLiteral("/statement.pdf");
    writeFileAtomically(pdf, [&pages](QIODevice& device) { writePdf(pages, device); });
    const double pdfTime = seconds(timer);
    const double total = sortTime + layoutTime + pdfTime;
    std::printf("%9d invoices: %7d sorted, %6d pages, %5d printed; sort %7.2f s, layout %7.2f s, "
                "PDF %7.2f s, total %7.2f s = %6.1f ms per 1,000 invoices\n",
        invoices, sorted, pages.pageCount(), int(report.TotRec[0]), sortTime, layoutTime, pdfTime,
        total, total * 1e6 / invoices);
    std::printf("  page text checksum %016llx\n", (unsigned long long)textChecksum(pages));
    std::printf("  memory after the sort: %s\n  after the layout: %s\n  after the PDF: %s\n",
        qPrintable(sortMemory), qPrintable(layoutMemory), qPrintable(memoryNow()));
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_statement <folder> <invoices>...\n");
        return 2;
    }
    // No person answers a box: messages are recorded, not shown.
    PromptService::install(std::make_unique<ScriptedPromptService>());
    bool ok = true;
    for (int i = 2; i < argc; ++i)
        ok = run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[i]).toInt()) && ok;
    return ok ? 0 : 1;
}
