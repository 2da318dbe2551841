#pragma once

#include <QString>

// The display formats that fields carry: number masks ("#,###,##0.00", "0.00", with optional
// ";"-separated sections for negative and zero values) and date masks ("ddmmmyyyy",
// "dd mmm yyyy", "hh:nn"), with month and day names in English whatever the locale.
QString formatNumber(const QString& format, double value);
// `value` counts days since 30 Dec 1899, the time being the fraction.
QString formatDateTime(const QString& format, double value);
