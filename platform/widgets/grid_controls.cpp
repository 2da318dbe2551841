/*
 * Gives a QTableWidget column-first cell access and an OnSelectCell event, and a vertical
 * QScrollBar an OnChange event.
 */
#include "platform/widgets/grid_controls.h"

#include <QHeaderView>

StringGrid::StringGrid(QWidget* parent)
    : QTableWidget(parent)
{
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        // currentCellChanged reports -1 when no cell is current, and those reports are dropped;
        // the others fire with the column before the row.
        if (row >= 0 && column >= 0)
            OnSelectCell.fire(column, row);
    });
}

QString StringGrid::cellText(int column, int row) const
{
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

void StringGrid::setCellText(int column, int row, const QString& text)
{
    QTableWidgetItem* cell = item(row, column);
    // item() is null for a cell never set, so one is created on the first write.
    if (!cell) {
        cell = new QTableWidgetItem;
        setItem(row, column, cell);
    }
    cell->setText(text);
}

void StringGrid::fitHeightToRows()
{
    // The height covers the top and bottom frame, the header when shown, and every row: a frame of
    // 1, a header of 20 and three 30-pixel rows give 112.
    int height = 2 * frameWidth();
    if (!horizontalHeader()->isHidden())
        height += horizontalHeader()->sizeHint().height();
    for (int row = 0; row < rowCount(); ++row)
        height += rowHeight(row);
    setFixedHeight(height);
    // Nor does it ask its layout for more height, which the layout would leave empty around it.
    setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
}

ScrollBar::ScrollBar(QWidget* parent)
    : QScrollBar(Qt::Vertical, parent)
{
    // valueChanged is emitted for changes made in code as well as by the user, so OnChange fires
    // for both.
    connect(this, &QScrollBar::valueChanged, this, [this] { OnChange.fire(); });
}
