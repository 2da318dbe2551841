// The whole sales report by jurisdiction on a demo database: selection and jurisdiction sort of
// every invoice, the layout of every page (with the breakdown's second sort and the adjustments'
// sort), and the PDF file, each timed, with the time per 1,000 invoices of the database.
//
// Usage: bench_sales_report <folder> <invoices>...
// For each size the demo database <folder>/<invoices>/VYX.db is written first when it does not
// exist.
#include "platform/app/prompt_service.h"
#include "platform/report/report_output.h"
#include "platform/report/report_system.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "programs/sales_report/corlith_dm.h"
#include "programs/sales_report/sales_report.h"
#include "programs/sales_report/sales_run.h"
#include "programs/sales_report/sales_selection.h"
#include "tools/demo_data/demo_data.h"

#include <QApplication>
#include <QDir>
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

bool run(const QString& folder, int invoices)
{
    const DemoDataOptions options{ 1, invoices, QDate(2026, 11, 30) };
    const QString data = QDir(folder).filePath(QString::number(invoices));
    QDir().mkpath(data);
    if (!QFile::exists(data + QStringLiteral("/VYX.db")))
        writeDemoDatabase(data + QStringLiteral("/VYX.db"), options);

    TableDatabase database;
    database.setDatabaseName(QStringLiteral("VYX"));
    database.setAliasName(data);
    database.setFileName(QStringLiteral("VYX.db"));
    database.connect();
    TCorlith_Dm dm;
    SalesSelection selection;
    dm.setInvoiceFilter([&selection](const Table& inv) { return selection.Accepts(inv); });
    SalesReport report(dm, selection);
    report.Settings.CompanyName1 = QStringLiteral("Bench Company");
    report.Settings.BranchesEnabled = true;
    selection.Criteria.SortByJurisdiction = true;

    QElapsedTimer timer;
    timer.start();
    SalesRun salesRun(dm, selection, data + QStringLiteral("/"));
    if (!salesRun.Prepare())
        return false;
    const double sortTime = seconds(timer);
    ReportSystem system;
    system.Page.orientation = PageOrientation::Landscape;
    report.Run = &salesRun;
    report.BindTo(system);
    const PageModel& pages = system.GeneratePages();
    report.Run = nullptr;
    const double layoutTime = seconds(timer);
    const QString pdf = data + QStringLiteral("/sales_report.pdf");
    writeFileAtomically(pdf, [&pages](QIODevice& device) { writePdf(pages, device); });
    const double pdfTime = seconds(timer);
    const double total = sortTime + layoutTime + pdfTime;
    std::printf("%9d invoices: %7d printed, %6d pages; sort %7.2f s, layout (2nd sort, "
                "adjustments) %7.2f s, PDF %7.2f s, total %7.2f s = %6.1f ms per 1,000 invoices\n",
        invoices, int(report.NRec), pages.pageCount(), sortTime, layoutTime, pdfTime, total,
        total * 1e6 / invoices);
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_sales_report <folder> <invoices>...\n");
        return 2;
    }
    // No person answers a box: messages are recorded, not shown.
    PromptService::install(std::make_unique<ScriptedPromptService>());
    bool ok = true;
    for (int i = 2; i < argc; ++i)
        ok = run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[i]).toInt()) && ok;
    return ok ? 0 : 1;
}
