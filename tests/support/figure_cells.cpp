/*
 * Looks through the tab cells of a laid-out PageModel for figures shown cut instead of whole or as
 * a row of "#", and holds a table of extreme stored amounts with the figures a report prints for
 * them. forEachCell visits the TabCells of each page in item order, and that visiting order is the
 * order of what shownTextsOf and cutFigures return.
 */
#include "support/figure_cells.h"

#include <QRegularExpression>

namespace {

bool isFigure(const QString& text)
{
    // A figure holds at least one digit and otherwise only signs, spaces, commas, dots,
    // parentheses, slashes, colons, percent and dollar signs: "(1,234.50)" matches, "12 kg" does
    // not, and neither do "INF" or "NAN".
    static const QRegularExpression figure(
        QStringLiteral("^[-+ ,.()/:%$0-9]*[0-9][-+ ,.()/:%$0-9]*$"));
    return figure.match(text).hasMatch();
}

template <typename Visit> void forEachCell(const PageModel& pages, Visit visit)
{
    for (const Page& page : pages.pages)
        for (const PageItem& item : page.items)
            if (const auto* cell = std::get_if<TabCell>(&item))
                visit(*cell);
}

} // namespace

bool shownWholeOrHashes(const QString& shown, const QString& whole)
{
    // The pattern also matches an empty text, so a cell shown empty passes as hashes.
    static const QRegularExpression hashes(QStringLiteral("^#*$"));
    return shown == whole || hashes.match(shown).hasMatch();
}

QStringList shownTextsOf(const PageModel& pages, const QString& whole)
{
    QStringList shown;
    forEachCell(pages, [&](const TabCell& cell) {
        if (cell.wholeText == whole)
            shown << cell.text.text;
    });
    return shown;
}

QStringList cutFigures(const PageModel& pages)
{
    QStringList cut;
    forEachCell(pages, [&](const TabCell& cell) {
        // For example, whole text "1,234.50" shown as "1,23" is listed as "1,234.50 as 1,23".
        if (isFigure(cell.wholeText) && !shownWholeOrHashes(cell.text.text, cell.wholeText))
            cut << cell.wholeText + QStringLiteral(" as ") + cell.text.text;
    });
    return cut;
}

const std::vector<StoredAmount>& hugeStoredAmounts()
{
    // A function-local static, built on the first call; every call returns the same vector.
    static const std::vector<StoredAmount> amounts{
        { "900000000000000", "900,000,000,000,000.00" },
        { "-900000000000000", "-900,000,000,000,000.00" },
        { "1e15", "1,000,000,000,000,000.00" },
        { "-1e15", "-1,000,000,000,000,000.00" },
        { "1e19", "10,000,000,000,000,000,000.00" },
        { "-1e19", "-10,000,000,000,000,000,000.00" },
        { "1e999", "INF" },
        { "-1e999", "-INF" },
        { "'nan'", "NAN" },
    };
    return amounts;
}
