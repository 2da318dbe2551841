#pragma once

#include "platform/core/checked_int.h"

#include <QString>

// The suite's flag texts and number tests.

// 0 for "0", the empty text or "N"; 1 for "1" or "Y"; -1 for anything else. Compared by
// SameTrimmed, so case and surrounding blanks do not matter.
ShortInt FlagTextValue(const QString& text);
bool IsFlagText(const QString& text);
// The larger of the two; b when they are equal.
int LargerInt(int a, int b);
// The suite's zero test of money amounts: at most 0.001 either way.
bool IsZero(double amount);
// The platform's Round: the nearest whole number, halves to even (2.5 gives 2, 3.5 gives 4).
long long RoundHalfEven(double value);
