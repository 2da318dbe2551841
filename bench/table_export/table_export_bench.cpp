// The whole sales report of a data folder to the preview's pages, to csv or to xlsx, as the
// program's Generate Report and Export run it (the report's own order, every invoice), each in a
// process of its own so that its peak memory is its own.
//
// Usage: bench_table_export <data folder> preview|csv|xlsx [<output file>]
// The data folder holds VYX.db (vyx-demo-data --invoices 1000000 --seed 3 VYX.db). Prints the
// pages, the time of each phase, the peak memory, and the memory once the export has ended.
// bench/table_export/compare.py reads the csv and the xlsx back and compares them.
#include "bench/support/offscreen.h"
#include "bench/support/report_bench.h"
#include "bench/support/sales_bench_report.h"
#include "platform/datetime/calendar.h"
#include "platform/export/csv_writer.h"
#include "platform/export/xlsx_writer.h"
#include "platform/report/report_system.h"
#include "programs/sales_report/sales_run.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <cstdio>
#include <map>

namespace {

// A status window that prints each phase's time when the next begins, and the last one's when
// it closes.
class PhaseClock final : public ReportStatus {
public:
    ~PhaseClock() override { lap(); }

    void setText(const QString& text) override
    {
        QString phase = text;
        phase.truncate(text.indexOf(QRegularExpression(QStringLiteral("[0-9]"))));
        if (phase != phase_) {
            lap();
            phase_ = phase;
        }
    }
    bool cancelled() override { return false; }

    void lap()
    {
        if (!phase_.isEmpty())
            std::printf("  %-40s %8.2f s  %s\n", qPrintable(phase_), lapSeconds(timer_),
                qPrintable(benchMemoryNow()));
        else
            timer_.start();
        std::fflush(stdout);
    }

private:
    QString phase_;
    QElapsedTimer timer_;
};

class BenchUi final : public ReportUi {
public:
    bool runSetup(const QString&, ReportSetupChoice&) override { return true; }
    std::unique_ptr<ReportStatus> openStatus(const QString&) override
    {
        return std::make_unique<PhaseClock>();
    }
    void showPreview(const QString&, const PageModel& pages, const PreviewSettings&,
        const std::function<void()>&) override
    {
        std::printf("  preview of %d pages\n", pages.pageCount());
    }
    bool choosePrinter(QPrinter&, int) override { return false; }
};

bool run(const QString& folder, const QString& mode, const QString& output)
{
    SalesBenchReport bench(folder);
    SalesReport& report = bench.report;
    report.ReportName = QStringLiteral("Sales Report");
    const ClockOverride clock(encodeDate(2026, 11, 30) + 0.5);

    QElapsedTimer timer;
    timer.start();
    SalesRun salesRun(bench.dm, bench.selection, folder + QStringLiteral("/"));
    if (!salesRun.Prepare())
        return false;
    std::printf(
        "  %-40s %8.2f s  %s\n", "selection", lapSeconds(timer), qPrintable(benchMemoryNow()));
    ReportSystem system;
    system.Page.orientation = PageOrientation::Landscape;
    system.Title = report.ReportName;
    const auto ui = std::make_shared<BenchUi>();
    system.SetUi(ui);
    system.AllowSetup = false;
    report.Run = &salesRun;
    report.BindTo(system);
    bool done = false;
    if (mode == QLatin1String("preview")) {
        done = system.Execute();
    } else if (mode == QLatin1String("csv")) {
        done = system.ExportPages([&output](const PageModel& pages, const WorkProgress& p) {
            writeCsvFile(pages, output, p);
        });
    } else if (mode == QLatin1String("xlsx")) {
        XlsxOptions options;
        options.fontName = QStringLiteral("Tahoma");
        options.fontPoints = 8;
        options.sheetName = system.DocumentTitle();
        done = system.ExportPages([&](const PageModel& pages, const WorkProgress& p) {
            writeXlsxFile(pages, output, options, p);
        });
    }
    report.Run = nullptr;
    const double total = timer.nsecsElapsed() / 1e9;
    std::printf("%s: %s, %.2f s after the selection\n  memory at the end: %s\n", qPrintable(mode),
        done ? "done" : "FAILED", total, qPrintable(benchMemoryNow()));
    return done;
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenUnlessAsked();
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <data folder> preview|csv|xlsx [<output file>]\n", argv[0]);
        return 2;
    }
    PromptService::install(std::make_unique<ScriptedPromptService>());
    return run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
               argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString())
        ? 0
        : 1;
}
