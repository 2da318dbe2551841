#pragma once

#include "platform/core/checked_int.h"

#include <QString>

// Text rules of the layout engine's names, headings and justification letters: trimming drops
// every character of code 32 or below, upper-casing folds a to z only.
namespace rept_text {
QString Trim(const QString& text);
QString TrimUpper(const QString& text);
bool SameTrimmed(const QString& a, const QString& b);
// Occurrences of `c`; a text of more than 32,767 characters raises the range error.
SmallInt CountChar(const QString& text, QChar c);
} // namespace rept_text
