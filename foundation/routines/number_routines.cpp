/*
 * Reads the suite's flag texts and supplies small numeric helpers: the larger of two values, a
 * money zero test with a 0.001 tolerance, and half-to-even rounding.
 */
#include "foundation/routines/number_routines.h"

#include "foundation/routines/string_routines.h"

#include <cmath>

ShortInt FlagTextValue(const QString& text)
{
    for (const char* off : { "0", "", "N" }) {
        if (SameTrimmed(text, QLatin1StringView(off)))
            return 0;
    }
    for (const char* on : { "1", "Y" }) {
        if (SameTrimmed(text, QLatin1StringView(on)))
            return 1;
    }
    return -1;
}

bool IsFlagText(const QString& text)
{
    return FlagTextValue(text) != -1;
}

int LargerInt(int a, int b)
{
    return a > b ? a : b;
}

bool IsZero(double amount)
{
    return std::fabs(amount) <= 0.001;
}

long long RoundHalfEven(double value)
{
    const double below = std::floor(value);
    const double fraction = value - below;
    const auto whole = static_cast<long long>(below);
    if (fraction > 0.5)
        return whole + 1;
    if (fraction < 0.5)
        return whole;
    // Halves go to the even neighbour. For -2.5, floor gives -3 with fraction 0.5; -3 is odd, so
    // the result is -2.
    return whole % 2 == 0 ? whole : whole + 1;
}
