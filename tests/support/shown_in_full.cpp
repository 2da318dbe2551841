/*
 * Checks that grids and value labels show their texts in full, or cut them properly. Grid widths
 * are compared against the pixels each title and shown cell needs. Faults are reported when texts
 * are cut while room is spare, and this is repeated screen by screen. Value labels are checked for
 * overflow, for an ellipsis and for a tool tip, over a set of texts, and each label's own text is
 * restored afterwards.
 */
#include "support/shown_in_full.h"

#include "platform/widgets/data/db_grid.h"
#include "platform/widgets/value_labels.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace {

// What a text needs in a cell of the grid: its advance and the style's margin on either side
// (the one an item view elides within), and the grid line.
int cellNeed(const QTableView& view, const QString& text)
{
    // Adds one pixel to the style margin on each side, then one more for the grid line; for
    // example, an advance of 50 with a margin metric of 2 needs 50 + 2*3 + 1 = 57.
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    return view.fontMetrics().horizontalAdvance(text) + 2 * margin + 1;
}

int titleNeed(const QHeaderView& header, const QString& title)
{
    const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    return header.fontMetrics().horizontalAdvance(title) + 2 * margin;
}

// The width each column's title and shown texts need.
std::vector<int> columnNeeds(const DbGrid& grid)
{
    const QStringList titles = grid.titles();
    std::vector<int> needs;
    // A column's need is the largest of its title's need and every shown cell's need.
    for (int column = 0; column < titles.size(); ++column) {
        int need = titleNeed(*grid.view()->horizontalHeader(), titles[column]);
        for (int row = 0; row < grid.shownRowCount(); ++row)
            need = std::max(need, cellNeed(*grid.view(), grid.cellText(row, column)));
        needs.push_back(need);
    }
    return needs;
}

} // namespace

QStringList cutGridTexts(const DbGrid& grid)
{
    // Pending events are processed first so that the column widths and shown rows are current.
    QApplication::processEvents();
    QStringList cut;
    const QStringList titles = grid.titles();
    for (int column = 0; column < titles.size(); ++column) {
        const int width = grid.columnWidth(column);
        // Cut titles are tagged ': (title)' and cut cells are prefixed with their column's title,
        // in column-then-row order.
        if (titleNeed(*grid.view()->horizontalHeader(), titles[column]) > width)
            cut << titles[column] + QStringLiteral(": (title)");
        for (int row = 0; row < grid.shownRowCount(); ++row)
            if (cellNeed(*grid.view(), grid.cellText(row, column)) > width)
                cut << titles[column] + QStringLiteral(": ") + grid.cellText(row, column);
    }
    return cut;
}

int spareGridWidth(const DbGrid& grid)
{
    QApplication::processEvents();
    const std::vector<int> needs = columnNeeds(grid);
    // Subtracts each column's width and adds back its excess over its need; for example, a
    // viewport of 500 with columns 200/250 needing 150/250 leaves 500 - 450 + 50 = 100.
    int spare = grid.view()->viewport()->width();
    for (std::size_t column = 0; column < needs.size(); ++column) {
        const int width = grid.columnWidth(int(column));
        spare -= width;
        spare += std::max(0, width - needs[column]);
    }
    return std::max(0, spare);
}

QStringList gridFitFaults(const DbGrid& grid, const QStringList& titles)
{
    QStringList faults;
    if (grid.titles() != titles)
        faults << QStringLiteral("columns %1 instead of %2")
                      .arg(grid.titles().join(QLatin1Char('|')), titles.join(QLatin1Char('|')));
    const QStringList cut = cutGridTexts(grid);
    // A pixel a column for the rounding of shared widths.
    const int spare = spareGridWidth(grid);
    // Cut texts count as a fault only when more pixels are spare than there are expected titles;
    // with three titles, 3 spare pixels are tolerated and 4 are not.
    if (!cut.isEmpty() && spare > int(titles.size())) {
        QStringList widths;
        const std::vector<int> needs = columnNeeds(grid);
        for (std::size_t column = 0; column < needs.size(); ++column)
            widths << QStringLiteral("%1/%2").arg(grid.columnWidth(int(column))).arg(needs[column]);
        faults << QStringLiteral("%1 px to spare (widths/needs %2 in %3) while cut: %4")
                      .arg(spare)
                      .arg(widths.join(QLatin1Char(' ')))
                      .arg(grid.view()->viewport()->width())
                      .arg(cut.join(QStringLiteral(", ")));
    }
    return faults;
}

QStringList gridFitFaultsOnEveryScreen(DbGrid& grid, const QStringList& titles, int screens)
{
    QStringList faults;
    QTest::keyClick(grid.view(), Qt::Key_Home, Qt::ControlModifier);
    QStringList previous;
    for (int screen = 1; screen <= screens; ++screen) {
        QApplication::processEvents();
        QStringList shown;
        for (int row = 0; row < grid.shownRowCount(); ++row)
            shown << grid.cellText(row, 0);
        if (screen == 1 && shown.isEmpty())
            faults << QStringLiteral("no rows shown");
        // An unchanged first column after PageDown means the last screen was already checked. An
        // empty first screen equals the empty previous list, so after 'no rows shown' the loop
        // stops.
        if (shown == previous)
            break; // the last screen
        for (const QString& fault : gridFitFaults(grid, titles))
            faults << QStringLiteral("screen %1: %2").arg(screen).arg(fault);
        previous = shown;
        QTest::keyClick(grid.view(), Qt::Key_PageDown);
    }
    return faults;
}

QStringList valueLabelFaults(QWidget& form)
{
    QStringList faults;
    for (QLabel* label : form.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&form) || !isValueLabel(label))
            continue;
        label->grab(); // painted as on screen, which keeps the tool tip
        const QString text = label->text();
        const QString shown = shownValueText(label);
        const int room = label->contentsRect().width();
        const QString name = label->objectName() + QStringLiteral(" \"") + text + QLatin1Char('"');
        // Overflow is judged on the displayed text against the contents rectangle, not on the full
        // text.
        if (label->fontMetrics().horizontalAdvance(shown) > room)
            faults << name + QStringLiteral(" shows \"") + shown + QStringLiteral("\" cut at its edge");
        if (shown == text)
            continue;
        // Either an ellipsis character or three dots is accepted, but the part before it must be a
        // non-empty prefix of the full text, so a bare ellipsis is a fault.
        const QString start = shown.endsWith(QChar(0x2026)) ? shown.chopped(1)
            : shown.endsWith(QStringLiteral("...")) ? shown.chopped(3)
                                                    : QString();
        if (start.isEmpty() || !text.startsWith(start))
            faults << name + QStringLiteral(" shows \"") + shown + QStringLiteral("\" without an ellipsis");
        // A shortened text must carry the full text as its tool tip.
        if (label->toolTip() != text)
            faults << name + QStringLiteral(" has the tool tip \"") + label->toolTip() + QLatin1Char('"');
    }
    return faults;
}

// Covers empty, short and long texts; the 80 wide and 80 narrow letters test both extremes of
// character width.
const QStringList kValueLabelTexts{ QString(), QStringLiteral("All"),
    QStringLiteral("HOUSTON NORTH"), QStringLiteral("Commonwealth Shopping Plaza - East Entrance Gate"),
    QStringLiteral("Houston north of I-10 and the Ship Channel, Greenspoint and Aldine"),
    QStringLiteral("W").repeated(80), QStringLiteral("i").repeated(80) };

QStringList valueLabelFaultsForTexts(QWidget& form, const QStringList& texts)
{
    QList<QPair<QLabel*, QString>> labels;
    for (QLabel* label : form.findChildren<QLabel*>())
        if (isValueLabel(label))
            labels.append({ label, label->text() });
    QStringList faults;
    if (labels.isEmpty())
        faults << QStringLiteral("no value label on the form");
    for (const QString& text : texts) {
        // Every value label gets the same text before the check, and its faults are prefixed with
        // that text.
        for (const auto& [label, own] : labels)
            label->setText(text);
        for (const QString& fault : valueLabelFaults(form))
            faults << QStringLiteral("\"%1\": %2").arg(text, fault);
    }
    for (const auto& [label, own] : labels)
        label->setText(own);
    return faults;
}
