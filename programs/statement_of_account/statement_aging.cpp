/*
 * Ages an invoice at the statement date and restates its amounts to that date. DaysDue and
 * AgingCategory turn an invoice date into an index into CtgDesc and EndDays. GetAmountsAtStmtDate
 * reads the current InvMast row and walks the payment-detail and adjustment rows, which must
 * already be narrowed to that invoice, undoing whatever happened after the date. StmtDateText
 * formats the dates the statement prints.
 */
#include "programs/statement_of_account/statement_aging.h"

#include "foundation/routines/number_routines.h"
#include "platform/datetime/date_time_format.h"
#include "platform/table/field.h"
#include "platform/table/table.h"
#include "programs/statement_of_account/varnsey_dm.h"

#include <cmath>
#include <limits>

// Index 0 labels the all-category total. The report also uses these strings as the field names of
// its totals columns.
const std::array<QString, NCtg + 1> CtgDesc{ QStringLiteral("       Total"),
    QStringLiteral("0  - 30 Days"), QStringLiteral("31 - 60 Days"), QStringLiteral("61 - 90 Days"),
    QStringLiteral("Over 90 Days") };

// Index 0 is never read by AgingCategory, whose search starts at 1.
const std::array<std::int32_t, NCtg + 1> EndDays{ 0, 30, 60, 90,
    std::numeric_limits<std::int16_t>::max() };

std::int32_t DaysDue(double dueCalcDt, double invDate)
{
    // Truncation happens after the subtraction: 45010.2 minus 45000.9 is 9.3, which gives 9. A
    // negative result is clamped to 0.
    const double days = std::trunc(dueCalcDt - invDate);
    return days < 0 ? 0 : static_cast<std::int32_t>(days);
}

int AgingCategory(std::int32_t daysDue)
{
    // 45 days due: 30 is less than 45, and 60 is at least 45, so the result is 2, "31 - 60 Days".
    // 0 days gives 1; anything over 32767 gives 4 through the fallback.
    for (int d = 1; d <= NCtg; ++d)
        if (EndDays[size_t(d)] >= daysDue)
            return d;
    return NCtg;
}

StmtAmounts GetAmountsAtStmtDate(TVarnsey_Dm& dm, double dueCalcDt)
{
    Table& inv = *dm.InvMast;
    // Starts from the invoice's stored values, which reflect every payment and adjustment up to
    // now.
    StmtAmounts result{ inv.fieldByName(QStringLiteral("Total"))->asFloat(),
        inv.fieldByName(QStringLiteral("AdjustmentAmount"))->asFloat(),
        inv.fieldByName(QStringLiteral("Balance"))->asFloat() };
    Table& payments = *dm.PymDetl;
    Table& adjustments = *dm.InvAdjt;
    // With no payment or adjustment rows, there is nothing after the date to undo.
    if (payments.isEmpty() && adjustments.isEmpty())
        return result;

    // The deposit date comes through the payment's lookup, which reads past any range left on
    // PaymentMaster by the unapplied credits.
    double paidAfter = 0;
    Field* amount = payments.fieldByName(QStringLiteral("Amount"));
    Field* depositDate = payments.fieldByName(QStringLiteral("DepositDate"));
    // Payments deposited after the date have lowered the balance since then, so they are summed to
    // be added back.
    for (payments.first(); !payments.eof(); payments.next())
        if (depositDate->asDateTime() > dueCalcDt)
            paidAfter += amount->asFloat();

    double totalChange = 0;
    double adjustmentChange = 0;
    Field* adjDate = adjustments.fieldByName(QStringLiteral("AdjustmentDate"));
    Field* adjAmount = adjustments.fieldByName(QStringLiteral("AdjustmentAmount"));
    Field* totalChg = adjustments.fieldByName(QStringLiteral("InvTotalChgAmt"));
    for (adjustments.first(); !adjustments.eof(); adjustments.next())
        if (std::trunc(adjDate->asDateTime()) > dueCalcDt && !IsZero(adjAmount->asFloat())) {
            totalChange += totalChg->asFloat();
            adjustmentChange += adjAmount->asFloat();
        }

    // Example: Total 1000, Adjustment 50, Balance 300, one later payment of 200 and one later
    // adjustment of 40 (total change 40). The result is Total 960, Adjustment 10, Balance 300 - 40
    // + 200 = 460.
    result.Total -= totalChange;
    result.Adjustment -= adjustmentChange;
    result.Balance = result.Balance - totalChange + paidAfter;
    return result;
}

QString StmtDateText(double date)
{
    // Truncation drops the time of day before formatting.
    return formatDateTime(QStringLiteral("ddmmmyyyy"), std::trunc(date));
}
