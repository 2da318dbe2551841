#pragma once
// A data-aware grid over the dataset behind a data source, in the manner of the table pack's
// grids: it shows one screen of records around the dataset's current record and never counts or
// reads the rest, so it stays fast on tables of any size.
//
// - Columns by field, each with a width in characters and a title (the field's display width and
//   label when not given); titles left-aligned; columns can be resized.
// - The current record is the selected row, selected whole. The grid follows every move of the
//   cursor; clicks, arrow and page keys, the wheel and the scroll bar move the cursor.
// - The scroll bar cannot know a record's place in a table it does not count: it shows the top at
//   the first record, the bottom at the last and the middle otherwise; dragging it moves the
//   cursor to about that share of the key range.
// - The columns keep their order and share the grid's width: each is as wide as its title and the
//   texts on the screen need, and the space to spare goes to them in proportion to their widths
//   in characters (see shareColumnWidths). Once the user resizes a column, the widths are the
//   user's until the columns change.
// - Typing in the grid does not move its highlight: a search box, where a dialog has one, is the
//   place to type, and the highlighted row is always the current record.
// - OnDblClick runs when a row is double-clicked.
#include "platform/forms/event.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class DataSource;
class QScrollBar;
class QTableView;
class Table;

class DbGrid : public QWidget {
    Q_OBJECT
public:
    struct Column {
        QString fieldName;
        int widthChars = 0; // 0: the field's display width
        QString title; // empty: the field's display label
    };

    explicit DbGrid(QWidget* parent = nullptr);
    ~DbGrid() override;

    Event<> OnDblClick;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    // Empty: every visible field of the dataset.
    void setColumns(std::vector<Column> columns);

    // What the grid shows: rows of the screen, the current one among them, and the titles.
    int shownRowCount() const;
    int currentShownRow() const;
    QString cellText(int row, int column) const;
    QStringList titles() const;
    int columnWidth(int column) const;
    QTableView* view() const;
    QScrollBar* scrollBar() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Link;
    class Model;
    friend class Link;

    Table* table() const;
    // Re-reads the screen of records soon (once, however often asked).
    void scheduleReload();
    void reload();
    // Reads the screen with the current record on screen row `row` where the records allow.
    void readWindow(int row);
    void followCursor();
    void moveCursor(int distance);
    void scrollAction(int action);
    // Gives the columns the widths their content needs within the grid's width.
    void fitColumns();
    int rowsThatFit() const;

    std::unique_ptr<Link> m_link;
    Model* m_model;
    QTableView* m_view;
    QScrollBar* m_scrollBar;
    std::vector<Column> m_declaredColumns;
    bool m_reloadPending = false;
    bool m_reading = false;
    bool m_fittingColumns = false;
    bool m_userSizedColumns = false;
};
