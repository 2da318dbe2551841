#pragma once

#include <QDate>
#include <QString>

#include <vector>

// A date range the report programs are run over, with a name for the test's trace.
struct DemoPeriod {
    QString name;
    QDate from, to;
};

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
