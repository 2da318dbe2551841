#include "programs/sales_report/sales_amounts.h"

#include "foundation/routines/string_routines.h"
#include "platform/table/field.h"
#include "platform/table/table.h"
#include "programs/sales_report/corlith_dm.h"

#include <cmath>

namespace {

Currency money(const Table& table, const char* field)
{
    return Currency::fromRaw(table.fieldByName(QString::fromLatin1(field))->asCurrency());
}

} // namespace

double AdjustmentDay(const Table& invAdjt)
{
    const Field* date = invAdjt.fieldByName(QStringLiteral("AdjustmentDate"));
    return date->isNull() ? kUndatedAdjustmentDay : std::trunc(date->asDateTime());
}

Currency RoundToCents(Currency value)
{
    const std::int64_t v = value.raw();
    const std::int64_t cents = v / 100 * 100; // toward zero
    const std::int64_t belowCent = (v - cents) * 100; // in millionths
    return Currency::fromRaw(belowCent > 4999 ? cents + 100 : cents);
}

InvoiceAmounts GetInvoiceAmounts(TCorlith_Dm& dm, double fromDt, double toDt, bool tax2Enabled)
{
    const Table& inv = *dm.InvMast;
    InvoiceAmounts amounts;
    amounts.Taxes1 = money(inv, "Taxes1");
    amounts.Taxes2 = money(inv, "Taxes2");
    amounts.Total = money(inv, "SubTotal") + amounts.Taxes1;
    if (tax2Enabled)
        amounts.Total += amounts.Taxes2;
    amounts.Adjustment = money(inv, "AdjustmentAmount");

    Table& adj = *dm.InvAdjt;
    if (adj.isEmpty())
        return amounts;
    Currency inRange, t1, t2;
    for (adj.first(); !adj.eof(); adj.next()) {
        // The filter already passes only non-zero amounts.
        const double d = AdjustmentDay(adj);
        if (d < fromDt || d > toDt) {
            t1 += money(adj, "InvTaxes1ChgAmt");
            t2 += money(adj, "InvTaxes2ChgAmt");
        } else {
            inRange += money(adj, "AdjustmentAmount");
        }
    }
    amounts.Adjustment = inRange;
    amounts.Total += inRange - t1;
    if (tax2Enabled)
        amounts.Total -= t2;
    amounts.Taxes1 -= t1;
    amounts.Taxes2 -= t2;
    return amounts;
}

Currency TaxableAmount(TCorlith_Dm& dm)
{
    const Table& inv = *dm.InvMast;
    const bool rate1 = money(inv, "TaxRate1") > Currency();
    const bool rate2 = money(inv, "TaxRate2") > Currency();
    Table& lines = *dm.InvDetl;
    const QString yes = QStringLiteral("Y");
    Currency taxable;
    for (lines.first(); !lines.eof(); lines.next()) {
        const bool taxed
            = (rate1 && SameTrimmed(lines.fieldByName(QStringLiteral("Tax1Ind"))->asString(), yes))
            || (rate2
                && SameTrimmed(lines.fieldByName(QStringLiteral("Tax2Ind"))->asString(), yes));
        if (taxed)
            taxable += RoundToCents(money(lines, "ExtendedCharge"));
    }
    return taxable;
}
