#pragma once

#include "platform/core/currency.h"

#include <QString>

class TCorlith_Dm;

// Rounds to whole cents as the report does: a part below the cent of at least half a cent adds a
// cent, so positive values round half up, while a negative value only loses its part below the
// cent (-1.2399 gives -1.23).
Currency RoundToCents(Currency value);

class DataSet;
class Table;

// What a sum adds up, for its message: the total ("report's Sales Before Tax") and the amount
// added to it ("field SubTotal").
struct SumNames {
    QString total;
    QString amount;
};

// Raises ERangeError for `total` plus (or minus) `amount` beyond the currency's range, naming
// what was added up and where as a single value beyond it is named: "The report's Sales Before
// Tax (900,000,000,000,000.00) plus the value 900,000,000,000,000.00 of field SubTotal (table
// InvoiceMaster, record InvId 2) is outside the range of a currency value (...)." `source` stands
// on the record the amount comes from.
[[noreturn]] void RaiseSumBeyondRange(
    const SumNames& names, Currency total, bool plus, Currency amount, const DataSet& source);

// Adds `amount` to `total` (SubtractFromTotal: takes it away); a result beyond the range raises
// as above. `names` makes the names, only for that message: a report sums for every row.
template <typename MakeNames>
void AddToTotal(Currency& total, Currency amount, const DataSet& source, const MakeNames& names)
{
    if (const auto sum = Currency::trySum(total, amount))
        total = *sum;
    else
        RaiseSumBeyondRange(names(), total, true, amount, source);
}

template <typename MakeNames>
void SubtractFromTotal(
    Currency& total, Currency amount, const DataSet& source, const MakeNames& names)
{
    if (const auto difference = Currency::tryDifference(total, amount))
        total = *difference;
    else
        RaiseSumBeyondRange(names(), total, false, amount, source);
}

// The names of a sum for AddToTotal, made only when it fails: `total`, and `amount` behind
// `amountPrefix` ("field ", "the ").
inline auto SumNamesOf(const char* total, const char* amountPrefix, const char* amount)
{
    return [total, amountPrefix, amount] {
        return SumNames{ QString::fromLatin1(total),
            QString::fromLatin1(amountPrefix) + QString::fromLatin1(amount) };
    };
}

// The day of the adjustment on which InvAdjt stands. An undated adjustment counts as dated on
// day 0 (30 Dec 1899), before any date the form takes: a date range open at its start
// ("Beginning of File") holds it, any other leaves it out, in the invoice rows and in the
// adjustments section alike.
inline constexpr double kUndatedAdjustmentDay = 0;
double AdjustmentDay(const Table& invAdjt);

// An invoice as the report's period sees it.
struct InvoiceAmounts {
    Currency Total;
    Currency Adjustment;
    Currency Taxes1;
    Currency Taxes2;
};

// Restates the invoice on which dm.InvMast stands to the date range FromDt..ToDt (whole days):
// the adjustments dated within the range (InvAdjt follows InvMast and shows only non-zero ones)
// make the adjustment and enter the total; the tax changes of those dated outside it are taken
// out of the taxes and the total. Taxes 2 count in the total only with `tax2Enabled`.
InvoiceAmounts GetInvoiceAmounts(TCorlith_Dm& dm, double fromDt, double toDt, bool tax2Enabled);

// The taxable part of the current invoice: its detail lines (InvDetl follows InvMast), each
// rounded to cents, that carry tax 1 ("Y", trimmed, any case) at a rate 1 above 0 or tax 2 at a
// rate 2 above 0.
Currency TaxableAmount(TCorlith_Dm& dm);
