#pragma once

#include "tools/demo_data/demo_data.h"

#include <QDate>
#include <QString>

#include <vector>

// A date range the report programs are run over, with a name for the test's trace.
struct DemoPeriod {
    QString name;
    QDate from, to;
};

// The demo databases the report tests run over: the demo's own (seed 1, 500 invoices), another
// seed of its size, a small and a large one. Each moves every page break of a report.
inline std::vector<DemoDataOptions> demoDataSets()
{
    return { { 1, 500 }, { 7, 500 }, { 3, 200 }, { 11, 1500 } };
}

// "seed 7, 500 invoices" for a test's trace.
inline QString demoDataName(const DemoDataOptions& data)
{
    return QStringLiteral("seed %1, %2 invoices").arg(data.seed).arg(data.invoiceCount);
}

// Every month and every calendar quarter that begins between two days (such as the demo data's
// first and last day), each to its own last day, named "Mar 2025" and "Q1 2025".
inline std::vector<DemoPeriod> monthsAndQuartersBetween(QDate first, QDate last)
{
    std::vector<DemoPeriod> periods;
    QDate month(first.year(), first.month(), 1);
    if (month < first)
        month = month.addMonths(1);
    for (QDate from = month; from <= last; from = from.addMonths(1))
        periods.push_back(
            { from.toString(QStringLiteral("MMM yyyy")), from, from.addMonths(1).addDays(-1) });
    for (QDate from = month; from <= last; from = from.addMonths(1)) {
        if ((from.month() - 1) % 3 != 0)
            continue;
        periods.push_back({ QStringLiteral("Q%1 %2").arg((from.month() + 2) / 3).arg(from.year()),
            from, from.addMonths(3).addDays(-1) });
    }
    return periods;
}

// Every month and every quarter of 2026, the demo data's busiest year.
inline std::vector<DemoPeriod> monthsAndQuartersOf2026()
{
    std::vector<DemoPeriod> periods;
    for (int m = 1; m <= 12; ++m) {
        const QDate from(2026, m, 1);
        periods.push_back(
            { from.toString(QStringLiteral("MMM")), from, from.addMonths(1).addDays(-1) });
    }
    for (int q = 0; q < 4; ++q) {
        const QDate from(2026, 3 * q + 1, 1);
        periods.push_back(
            { QStringLiteral("Q%1").arg(q + 1), from, from.addMonths(3).addDays(-1) });
    }
    return periods;
}
