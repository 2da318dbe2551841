#pragma once
// Corlith's sales report over the demo database of a folder, set up as the benchmarks run it.
#include "bench/support/report_bench.h"
#include "platform/table/table.h"
#include "programs/sales_report/corlith_dm.h"
#include "programs/sales_report/sales_report.h"
#include "programs/sales_report/sales_selection.h"

struct SalesBenchReport {
    explicit SalesBenchReport(const QString& folder)
        : connection(folder)
    {
        dm.setInvoiceFilter([this](const Table& inv) { return selection.Accepts(inv); });
        report.Settings.CompanyName1 = QStringLiteral("Bench Company");
        report.Settings.BranchesEnabled = true;
    }

    // The database is connected before the data module opens its tables.
    struct Connection {
        explicit Connection(const QString& folder) { connectBenchDatabase(database, folder); }
        TableDatabase database;
    } connection;
    TCorlith_Dm dm;
    SalesSelection selection;
    SalesReport report{ dm, selection };
};
