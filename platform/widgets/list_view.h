#pragma once
// A list view in report style: a header over columns, grid lines, whole rows selected one at a
// time, read-only. The selection stays visible when the view loses the focus. Each item is one
// row: a caption in the first column with an optional small picture.
//
// OnClick runs when the user clicks the view or moves the selection with the keys; never when
// code selects an item.
#include "platform/forms/event.h"

#include <QIcon>
#include <QTableWidget>

class ListView : public QTableWidget {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);

    Event<> OnClick;

    // One column per caption; the last one takes the view's remaining width.
    void setColumns(const QStringList& captions);
    // Adds an item after the last one and returns its index.
    int addItem(const QString& caption, const QIcon& picture = QIcon());
    void clearItems();
    int itemCount() const { return rowCount(); }
    QString itemCaption(int index) const;
    // True when the item shows a picture.
    bool itemHasPicture(int index) const;
    // The selected item, -1 when none.
    int itemIndex() const;
    // Selects the item; -1 (or an index outside the items) selects none.
    void setItemIndex(int index);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
