#pragma once

// The rows, fonts and field readers the parts of SalesReport share; for the report's own source
// files only.
#include "platform/core/currency.h"
#include "programs/sales_report/sales_amounts.h"

#include <QString>

class Table;

namespace SalesReportInternal {

inline const QString kArial = QStringLiteral("Arial");
// The layout's rows: "Data1"/"Hdg1" the invoices, "Data2" the jurisdiction breakdown, "Tot1" the
// summary, "Data6"/"Hdg6" the adjustments and "Data7"/"Hdg7" their jurisdiction totals.
inline const QString kData1 = QStringLiteral("Data1");
inline const QString kHdg1 = QStringLiteral("Hdg1");
inline const QString kData2 = QStringLiteral("Data2");
inline const QString kTot1 = QStringLiteral("Tot1");
inline const QString kData6 = QStringLiteral("Data6");
inline const QString kHdg6 = QStringLiteral("Hdg6");
inline const QString kData7 = QStringLiteral("Data7");
inline const QString kHdg7 = QStringLiteral("Hdg7");
// A cell's justification.
inline const QString kLeft = QStringLiteral("L");
inline const QString kRight = QStringLiteral("R");
inline const QString kBlank = QStringLiteral(" ");

QString text(const Table& table, const char* field);
Currency money(const Table& table, const char* field);
void setLabel(Table& table, const char* field, const char* label);

// The names of a sum beyond the currency's range in a message: the report's total `name`, or
// the one of the jurisdiction `label` (`ofGroup`: "the adjustments of "), and the amount `what`
// added to it.
SumNames totalNames(const char* name, const QString& what, bool ofReport, const char* ofGroup,
    const QString& label);

} // namespace SalesReportInternal
