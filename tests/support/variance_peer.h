#pragma once

#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdlib>

// The variance report computed by SQLite alone, for the end-to-end test and the benchmark: per
// client and site, the hours and amounts billed (BillingDetails by BillDate) and paid
// (PayRollMaster by PayDate) from `from` to `to` ('YYYY-MM-DD', both included), as a full outer
// join of the two per-site sums, in the report's order (client name, client id, site name, site
// id, names without regard to ASCII case). Columns: client id, client name, site id, site name
// (cut to 40 characters as the report shows it), hours billed, hours paid, amount billed,
// amount paid.
inline QString variancePeerSql(const QString& from, const QString& to)
{
    return QStringLiteral(
        "WITH b AS (SELECT ClnId, SitId, SUM(Quantity) h, SUM(Total) a FROM BillingDetails "
        "WHERE BillDate BETWEEN '%1' AND '%2' GROUP BY ClnId, SitId), "
        "p AS (SELECT ClnId, SitId, SUM(Quantity) h, SUM(PayAmount) a FROM PayRollMaster "
        "WHERE PayDate BETWEEN '%1' AND '%2' GROUP BY ClnId, SitId), "
        "k AS (SELECT COALESCE(b.ClnId, p.ClnId) ClnId, COALESCE(b.SitId, p.SitId) SitId, "
        "COALESCE(b.h, 0) bh, COALESCE(p.h, 0) ph, COALESCE(b.a, 0) ba, COALESCE(p.a, 0) pa "
        "FROM b FULL OUTER JOIN p ON p.ClnId = b.ClnId AND p.SitId = b.SitId) "
        "SELECT k.ClnId, substr(COALESCE(c.Name, ''), 1, 40) cn, k.SitId, "
        "substr(COALESCE(s.Name, ''), 1, 40) sn, bh, ph, ba, pa FROM k "
        "LEFT JOIN ClientMaster c ON c.ClnID = k.ClnId LEFT JOIN SiteMaster s ON s.SitId = "
        "k.SitId ORDER BY cn COLLATE NOCASE, k.ClnId, sn COLLATE NOCASE, k.SitId")
        .arg(from, to);
}

// A figure as the report prints it, "#,##0.00", written here digit by digit from the rounded
// cents, apart from the report's own formatting.
inline QString varianceFigure(double value)
{
    const long long cents = std::llround(value * 100);
    const unsigned long long whole = static_cast<unsigned long long>(std::llabs(cents));
    QString units = QString::number(whole / 100);
    for (qsizetype at = units.size() - 3; at > 0; at -= 3)
        units.insert(at, u',');
    return (cents < 0 ? QStringLiteral("-") : QString()) + units + u'.'
        + QStringLiteral("%1").arg(whole % 100, 2, 10, QChar(u'0'));
}

// A row's six figures as the report prints them, separated by blanks: hours billed, paid and
// their variance, amounts billed, paid and their variance.
inline QString varianceFigures(double hrsBilled, double hrsPaid, double amtBilled, double amtPaid)
{
    QStringList f;
    for (double v :
        { hrsBilled, hrsPaid, hrsBilled - hrsPaid, amtBilled, amtPaid, amtBilled - amtPaid })
        f << varianceFigure(v);
    return f.join(u' ');
}
