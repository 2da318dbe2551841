#pragma once

#include "platform/widgets/data/db_grid.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>
#include <QTest>

// Double-clicks the grid's shown row `row` as a user does: the row is clicked first, then
// double-clicked.
inline void doubleClickGridRow(DbGrid* grid, int row)
{
    QApplication::processEvents();
    const QPoint at = grid->view()->visualRect(grid->view()->model()->index(row, 0)).center();
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, {}, at);
}
