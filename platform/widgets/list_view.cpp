/*
 * Turns a table widget into a list of rows: the constructor fixes the look and the selection
 * rules, each item is a row whose first cell holds the caption and picture, and the selected item
 * is read back from the selection. OnClick fires from the mouse and key handlers, only after the
 * table itself has handled the input.
 */
#include "platform/widgets/list_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

ListView::ListView(QWidget* parent)
    : QTableWidget(parent)
{
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    QPalette colours = palette();
    for (QPalette::ColorRole role : { QPalette::Highlight, QPalette::HighlightedText })
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    setPalette(colours);
}

void ListView::setColumns(const QStringList& captions)
{
    setColumnCount(static_cast<int>(captions.size()));
    setHorizontalHeaderLabels(captions);
}

int ListView::addItem(const QString& caption, const QIcon& picture)
{
    const int index = rowCount();
    insertRow(index);
    auto* item = new QTableWidgetItem(picture, caption);
    // Without ItemIsEditable, the cell stays read-only even if the edit triggers are changed
    // later.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setItem(index, 0, item);
    return index;
}

void ListView::clearItems()
{
    clearSelection();
    setRowCount(0);
}

QString ListView::itemCaption(int index) const
{
    const QTableWidgetItem* cell = item(index, 0);
    return cell ? cell->text() : QString();
}

bool ListView::itemHasPicture(int index) const
{
    const QTableWidgetItem* cell = item(index, 0);
    return cell && !cell->icon().isNull();
}

int ListView::itemIndex() const
{
    const QList<QTableWidgetItem*> selected = selectedItems();
    // Whole rows are selected one at a time, so every selected item lies in the same row; a
    // selected row with no item in it gives -1.
    return selected.isEmpty() ? -1 : selected.first()->row();
}

void ListView::setItemIndex(int index)
{
    if (index < 0 || index >= rowCount()) {
        clearSelection();
        return;
    }
    selectRow(index);
}

void ListView::mouseReleaseEvent(QMouseEvent* event)
{
    // The table handles the click first, so OnClick handlers already read the new itemIndex().
    QTableWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        OnClick.fire();
}

void ListView::keyPressEvent(QKeyEvent* event)
{
    // A key that leaves the selection where it was, such as Down on the last row, fires nothing.
    const int before = itemIndex();
    QTableWidget::keyPressEvent(event);
    if (itemIndex() != before)
        OnClick.fire();
}
