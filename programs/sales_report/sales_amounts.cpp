/*
 * Computes an invoice's amounts for the report: money read from the tables as raw currency,
 * rounding to cents, the invoice restated to the date range through its adjustments, and the
 * taxable part from its detail lines. Every running sum goes through AddToTotal or
 * SubtractFromTotal. A result beyond the currency range therefore raises ERangeError naming the
 * sum and the record, instead of wrapping.
 */
#include "programs/sales_report/sales_amounts.h"

#include "foundation/routines/string_routines.h"
#include "platform/core/exceptions.h"
#include "platform/table/field.h"
#include "platform/table/table.h"
#include "programs/sales_report/corlith_dm.h"

#include <cmath>

namespace {

Currency money(const Table& table, const char* field)
{
    // Builds the Currency from the field's raw value, with no conversion through floating point.
    return Currency::fromRaw(table.fieldByName(QString::fromLatin1(field))->asCurrency());
}

} // namespace

void RaiseSumBeyondRange(
    const SumNames& names, Currency total, bool plus, Currency amount, const DataSet& source)
{
    throw ERangeError(
        QStringLiteral("The %1 (%2) %3 the value %4 of %5 (%6) is outside the range of %7.")
            .arg(names.total, total.toText(),
                plus ? QStringLiteral("plus") : QStringLiteral("minus"), amount.toText(),
                names.amount, source.recordPlace(), Currency::rangeText()));
}

double AdjustmentDay(const Table& invAdjt)
{
    const Field* date = invAdjt.fieldByName(QStringLiteral("AdjustmentDate"));
    // Truncating drops the time of day, so an adjustment stamped late on the range's last day
    // still compares as equal to toDt and stays inside.
    return date->isNull() ? kUndatedAdjustmentDay : std::trunc(date->asDateTime());
}

Currency RoundToCents(Currency value)
{
    const std::int64_t v = value.raw();
    const std::int64_t cents = v / 100 * 100; // toward zero
    const std::int64_t belowCent = (v - cents) * 100; // in millionths
    // With four decimals, 1.2350 is raw 12350: cents is 12300 and belowCent is 5000, so the result
    // is 12400 (1.24). For 1.2349, belowCent is 4900 and the result stays at 1.23.
    return Currency::fromRaw(belowCent > 4999 ? cents + 100 : cents);
}

InvoiceAmounts GetInvoiceAmounts(TCorlith_Dm& dm, double fromDt, double toDt, bool tax2Enabled)
{
    const Table& inv = *dm.InvMast;
    InvoiceAmounts amounts;
    amounts.Taxes1 = money(inv, "Taxes1");
    amounts.Taxes2 = money(inv, "Taxes2");
    amounts.Total = money(inv, "SubTotal");
    // The total is built from SubTotal plus the taxes, not read from the invoice's Total field.
    AddToTotal(
        amounts.Total, amounts.Taxes1, inv, SumNamesOf("invoice's Total", "field ", "Taxes1"));
    // Taxes2 is still kept in amounts.Taxes2 when tax 2 is off; only the total leaves it out.
    if (tax2Enabled)
        AddToTotal(
            amounts.Total, amounts.Taxes2, inv, SumNamesOf("invoice's Total", "field ", "Taxes2"));
    amounts.Adjustment = money(inv, "AdjustmentAmount");

    Table& adj = *dm.InvAdjt;
    // With no adjustment rows, the stored AdjustmentAmount stands. With any rows, only the
    // in-range ones make the adjustment, so rows that all fall outside the range give an
    // adjustment of zero.
    if (adj.isEmpty())
        return amounts;
    const char* const inRangeName = "sum of the invoice's adjustments in the date range";
    const char* const t1Name = "sum of the invoice's Taxes1 changes outside the date range";
    const char* const t2Name = "sum of the invoice's Taxes2 changes outside the date range";
    Currency inRange, t1, t2;
    for (adj.first(); !adj.eof(); adj.next()) {
        // The filter already passes only non-zero amounts.
        const double d = AdjustmentDay(adj);
        // Both ends are inclusive. With a range of days 100 to 130, an adjustment on day 131 gives
        // up its tax changes, while one on day 130 adds its amount.
        if (d < fromDt || d > toDt) {
            AddToTotal(t1, money(adj, "InvTaxes1ChgAmt"), adj,
                SumNamesOf(t1Name, "field ", "InvTaxes1ChgAmt"));
            AddToTotal(t2, money(adj, "InvTaxes2ChgAmt"), adj,
                SumNamesOf(t2Name, "field ", "InvTaxes2ChgAmt"));
        } else {
            AddToTotal(inRange, money(adj, "AdjustmentAmount"), adj,
                SumNamesOf(inRangeName, "field ", "AdjustmentAmount"));
        }
    }
    amounts.Adjustment = inRange;
    AddToTotal(amounts.Total, inRange, inv, SumNamesOf("invoice's Total", "the ", inRangeName));
    SubtractFromTotal(amounts.Total, t1, inv, SumNamesOf("invoice's Total", "the ", t1Name));
    if (tax2Enabled)
        SubtractFromTotal(amounts.Total, t2, inv, SumNamesOf("invoice's Total", "the ", t2Name));
    // The taxes are reduced whether or not tax 2 is enabled; only the total honours tax2Enabled.
    SubtractFromTotal(amounts.Taxes1, t1, inv, SumNamesOf("invoice's Taxes1", "the ", t1Name));
    SubtractFromTotal(amounts.Taxes2, t2, inv, SumNamesOf("invoice's Taxes2", "the ", t2Name));
    return amounts;
}

Currency TaxableAmount(TCorlith_Dm& dm)
{
    const Table& inv = *dm.InvMast;
    // A rate of 0 or below switches that tax's line flag off, so a "Y" in Tax1Ind counts only
    // while TaxRate1 is positive.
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
        // Each line is rounded before summing. Two lines of 0.0050 (raw 50) each round to 0.01,
        // giving 0.02, where summing first would give 0.01.
        if (taxed)
            AddToTotal(taxable, RoundToCents(money(lines, "ExtendedCharge")), lines,
                SumNamesOf("invoice's Taxable Sales", "field ", "ExtendedCharge"));
    }
    return taxable;
}
