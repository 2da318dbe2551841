#pragma once

#include <QString>

#include <array>
#include <cstdint>

class TVarnsey_Dm;

// The aging categories of the statement: index 0 is the all-category total, 1 to 4 the buckets.
inline constexpr int NCtg = 4;
extern const std::array<QString, NCtg + 1> CtgDesc;
// Upper day limit of each bucket (index 1 to 4); the last is the largest 16-bit value, so there is
// no open-ended bucket and older invoices fall back to the last one.
extern const std::array<std::int32_t, NCtg + 1> EndDays;

// Whole days from the invoice date to the statement date; 0 for an invoice dated later.
std::int32_t DaysDue(double dueCalcDt, double invDate);
// The first bucket whose upper limit is at least the days due; the last when none is.
int AgingCategory(std::int32_t daysDue);

// An invoice as it stood at the statement date.
struct StmtAmounts {
    double Total = 0; // T
    double Adjustment = 0; // A
    double Balance = 0; // B
};

// Restates the invoice on which dm.InvMast stands to the statement date: payments deposited after
// the date are added back to the balance, adjustments dated after it (with a non-zero amount) are
// taken out of the total, the adjustment and the balance. PymDetl and InvAdjt follow InvMast.
StmtAmounts GetAmountsAtStmtDate(TVarnsey_Dm& dm, double dueCalcDt);

// Whole days of a date as "ddmmmyyyy".
QString StmtDateText(double date);
