#pragma once

#include "platform/report/page_model.h"

#include <QStringList>

#include <vector>

// What the pages show of the cells whose whole text is `whole` (a figure), in page order.
QStringList shownTextsOf(const PageModel& pages, const QString& whole);

// The cells of the pages cut to a beginning of a figure, as "<whole> as <shown>": a figure is shown
// whole or as a row of "#", never cut.
QStringList cutFigures(const PageModel& pages);

// True when `shown` is the whole text or a row of "#" only.
bool shownWholeOrHashes(const QString& shown, const QString& whole);

// Amounts a table may hold beyond any real one, as SQL, each with the figure a report prints for
// it in the format "#,##0.00": within and beyond the currency's range, beyond 64 bits, the
// infinities and NaN (kept as the text "nan", as SQLite keeps no NaN number).
struct StoredAmount {
    const char* sql;
    const char* figure;
};
const std::vector<StoredAmount>& hugeStoredAmounts();
