/*
 * Shows a screen of a Table's records in a QTableView that never scrolls itself. The model holds
 * only the rows that fit, and every move goes through the table's cursor. The data link's
 * notifications either move the selection (followCursor) or schedule a reload on a later
 * event-loop turn. A reload reads a window of records around the cursor with the table's controls
 * disabled, fits the column widths, and sets the separate scroll bar to the top, middle or bottom.
 * Keys, presses, the wheel and scroll-bar actions all become cursor moves by a distance.
 */
#include "platform/widgets/data/db_grid.h"

#include "platform/app/event_guard.h"
#include "platform/table/data_set.h"
#include "platform/table/table.h"
#include "platform/widgets/column_widths.h"
#include "platform/widgets/data/cursor_excursion.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace {
// The scroll bar only marks the top, the middle or the bottom; a dragged thumb is read as a ratio
// of this range.
constexpr int kScrollRange = 100;
// Added to three average character widths, this gives the narrowest width a cut column can get.
constexpr int kCellPaddingPx = 8;
} // namespace

// One screen of records: their texts, their rowids, and which one is current.
class DbGrid::Model : public QAbstractTableModel {
public:
    // widthChars is the declared width or the field's display width; it serves as the column's
    // share of spare pixels. It also decides, with fieldName and title, whether the columns have
    // changed.
    struct ShownColumn {
        QString fieldName;
        QString title;
        int widthChars = 0;
        Qt::Alignment alignment = Qt::AlignLeft;
    };
    // rowid identifies the record, so followCursor can find the cursor's record among the shown
    // rows.
    struct Row {
        std::int64_t rowid = 0;
        QStringList texts;
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(columns.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return rows[size_t(index.row())].texts.value(index.column());
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(
                columns[size_t(index.column())].alignment | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole
            && section < int(columns.size()))
            return columns[size_t(section)].title;
        return {};
    }
    void setContent(std::vector<ShownColumn> newColumns, std::vector<Row> newRows)
    {
        // A full reset clears the view's selection, so readWindow selects the current row again
        // after it.
        beginResetModel();
        columns = std::move(newColumns);
        rows = std::move(newRows);
        endResetModel();
    }

    std::vector<ShownColumn> columns;
    std::vector<Row> rows;
    // current is the index in rows of the cursor's record, or -1 when none is shown; topIsFirst
    // means the first shown row is the table's first record, and bottomIsLast means no record
    // follows the last shown row.
    int current = -1;
    bool topIsFirst = false;
    bool bottomIsLast = false;
};

class DbGrid::Link : public DataLink {
public:
    explicit Link(DbGrid& grid)
        : m_grid(grid)
    {
    }

protected:
    // Every change of data, state or layout reloads the screen later; only a cursor move tries to
    // keep the shown rows and just move the selection.
    void activeChanged() override { m_grid.scheduleReload(); }
    void dataSetChanged() override { m_grid.scheduleReload(); }
    void dataSetScrolled() override { m_grid.followCursor(); }
    void recordChanged(Field*) override { m_grid.scheduleReload(); }
    void editingChanged() override { m_grid.scheduleReload(); }
    void layoutChanged() override { m_grid.scheduleReload(); }

private:
    DbGrid& m_grid;
};

DbGrid::DbGrid(QWidget* parent)
    : QWidget(parent)
    , m_link(std::make_unique<Link>(*this))
    , m_model(new Model(this))
    , m_view(new QTableView(this))
    , m_scrollBar(new QScrollBar(Qt::Vertical, this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_scrollBar);

    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // All rows share one fixed height, the font height plus 6, which rowsThatFit divides the
    // viewport height by.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->verticalHeader()->setVisible(false);
    m_view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->setWordWrap(false);
    // A resize made by fitColumns is ignored. Any other resize, such as the user dragging a header
    // edge, stops the fitting until the columns change.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (!m_fittingColumns)
            m_userSizedColumns = true;
    });
    // The filters see the view's keys and the viewport's presses, wheel turns and resizes before
    // the view acts on them.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);

    // readWindow sets the bar's value; the bar's actions are turned into cursor moves by
    // scrollAction.
    m_scrollBar->setRange(0, kScrollRange);
    m_scrollBar->setPageStep(kScrollRange / 10);
    connect(m_scrollBar, &QScrollBar::actionTriggered, this,
        [this](int action) { runEventHandler([&] { scrollAction(action); }); });
    connect(m_view, &QTableView::doubleClicked, this, [this] { OnDblClick.fire(); });
}

DbGrid::~DbGrid() = default;

void DbGrid::setDataSource(DataSource* source)
{
    m_link->setDataSource(source);
    scheduleReload();
}

DataSource* DbGrid::dataSource() const
{
    return m_link->dataSource();
}

void DbGrid::setColumns(std::vector<Column> columns)
{
    m_declaredColumns = std::move(columns);
    scheduleReload();
}

Table* DbGrid::table() const
{
    // This is null when there is no data set or it is not a Table; every reading path needs a
    // Table.
    return qobject_cast<Table*>(m_link->dataSet());
}

int DbGrid::shownRowCount() const
{
    return m_model->rowCount();
}

int DbGrid::currentShownRow() const
{
    return m_model->current;
}

QString DbGrid::cellText(int row, int column) const
{
    return m_model->data(m_model->index(row, column), Qt::DisplayRole).toString();
}

QStringList DbGrid::titles() const
{
    QStringList result;
    for (const Model::ShownColumn& column : m_model->columns)
        result << column.title;
    return result;
}

int DbGrid::columnWidth(int column) const
{
    return m_view->columnWidth(column);
}

QTableView* DbGrid::view() const
{
    return m_view;
}

QScrollBar* DbGrid::scrollBar() const
{
    return m_scrollBar;
}

int DbGrid::rowsThatFit() const
{
    const int rowHeight = m_view->verticalHeader()->defaultSectionSize();
    const int height = m_view->viewport()->height();
    // At least one row, even in a viewport lower than a row: 200 px with rows of 22 px gives 9.
    return std::max(1, height / std::max(1, rowHeight));
}

void DbGrid::scheduleReload()
{
    // Nothing is scheduled while readWindow walks the table, nor while a reload is pending, so any
    // number of notifications in one turn give one reload.
    if (m_reading || m_reloadPending)
        return;
    m_reloadPending = true;
    QTimer::singleShot(0, this, [this] {
        // The flag is cleared before the reload, so a change notified during it schedules another
        // one.
        m_reloadPending = false;
        runEventHandler([this] { reload(); });
    });
}

void DbGrid::reload()
{
    Table* source = table();
    if (!source || !source->active()) {
        m_model->setContent({}, {});
        m_model->current = -1;
        return;
    }
    // The cursor keeps its previous screen row, limited to the rows that now fit: current row 12,
    // after shrinking to 9 rows, reads with the cursor on row 8.
    const int previous = std::max(0, m_model->current);
    readWindow(std::min(previous, rowsThatFit() - 1));
}

void DbGrid::readWindow(int row)
{
    Table& source = *table();
    std::vector<Model::ShownColumn> columns;
    std::vector<Field*> fields;
    // An empty declared title falls back to the field's display label, and a width of 0 or less
    // falls back to its display width.
    auto addColumn = [&](Field* field, int widthChars, const QString& title) {
        columns.push_back({ field->fieldName(), title.isEmpty() ? field->displayLabel() : title,
            widthChars > 0 ? widthChars : field->displayWidth(), field->alignment() });
        fields.push_back(field);
    };
    // Without declared columns, every visible field shows, in the table's field order.
    if (m_declaredColumns.empty()) {
        for (int i = 0; i < source.fieldCount(); ++i)
            if (source.field(i)->visible())
                addColumn(source.field(i), 0, QString());
    } else {
        for (const Column& column : m_declaredColumns)
            addColumn(source.fieldByName(column.fieldName), column.widthChars, column.title);
    }

    std::vector<Model::Row> rows;
    int current = -1;
    bool topIsFirst = false, bottomIsLast = false;
    auto readRow = [&] {
        Model::Row shown{ source.bookmark().rowid, {} };
        for (Field* field : fields)
            shown.texts << field->displayText();
        rows.push_back(std::move(shown));
    };
    if (!source.isEmpty()) {
        if (source.state() != DataSetState::Browse) {
            // While a record is edited the cursor stays put: show that record alone.
            readRow();
            current = 0;
        } else {
            const int fit = rowsThatFit();
            // Reading sets m_reading for the whole walk and clears it on leaving, also by an
            // exception, so followCursor and scheduleReload ignore the walk's own moves.
            struct Reading {
                bool& flag;
                Reading(bool& value)
                    : flag(value)
                {
                    flag = true;
                }
                ~Reading() { flag = false; }
            } reading(m_reading);
            // This is kept for a second pass, which starts again from the cursor's record.
            const TableBookmark home = source.bookmark();
            readAwayFromCursor(source, [&] {
                auto readFrom = [&](int wanted) {
                    rows.clear();
                    // As used here, moveBy returns the signed distance actually moved. back is the
                    // number of records shown above the cursor, and fewer than wanted means the
                    // first record was reached. For example, wanting 5 with only 2 records before
                    // the cursor gives current 2 and topIsFirst true.
                    const int back = -source.moveBy(-wanted);
                    topIsFirst = back < wanted;
                    current = back;
                    bottomIsLast = true;
                    // Reads up to fit rows forward. Stopping early means the last record was read;
                    // after a full screen, one more step tells whether any record follows.
                    for (int i = 0; i < fit; ++i) {
                        readRow();
                        if (i + 1 < fit && source.moveBy(1) == 0)
                            break;
                        if (i + 1 == fit)
                            bottomIsLast = source.moveBy(1) == 0;
                    }
                };
                readFrom(row);
                // Near the end, fill the screen with the records before the current one.
                if (int(rows.size()) < fit && !topIsFirst) {
                    source.gotoBookmark(home);
                    // This asks for more records above the cursor. For example, with fit 9 and row
                    // 3, when only 5 rows were read the second pass asks for 7 records before the
                    // cursor.
                    readFrom(row + fit - int(rows.size()));
                }
            });
        }
    }

    // The columns count as the same when field, title and width all match; only new columns undo
    // the user's own sizing.
    const bool sameColumns = columns.size() == m_model->columns.size()
        && std::equal(columns.begin(), columns.end(), m_model->columns.begin(),
            [](const Model::ShownColumn& a, const Model::ShownColumn& b) {
                return a.fieldName == b.fieldName && a.title == b.title
                    && a.widthChars == b.widthChars;
            });
    m_model->setContent(std::move(columns), std::move(rows));
    m_model->current = current;
    m_model->topIsFirst = topIsFirst;
    m_model->bottomIsLast = bottomIsLast;
    if (!sameColumns)
        m_userSizedColumns = false; // new columns are fitted again
    fitColumns();
    // The selection follows the cursor's row after the reset cleared it.
    if (current >= 0)
        m_view->selectRow(current);
    // The bar is 0 when nothing is shown or the cursor is on the table's first record at the top,
    // 100 when the cursor is on the last record at the bottom, and 50 otherwise.
    const int bar = m_model->rows.empty()                            ? 0
        : (current == 0 && topIsFirst)                               ? 0
        : (current == int(m_model->rows.size()) - 1 && bottomIsLast) ? kScrollRange
                                                                     : kScrollRange / 2;
    m_scrollBar->setValue(bar);
}

void DbGrid::fitColumns()
{
    if (m_userSizedColumns || m_model->columns.empty())
        return;
    // A text shows in full when it fits between the style's margins, as the style elides it
    // otherwise; a cell also leaves room for the grid line.
    const QHeaderView& header = *m_view->horizontalHeader();
    // These are the style's margins on both sides of a title and of a cell, plus one pixel for the
    // grid line when it is shown.
    const int titleMargins
        = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    const int cellMargins
        = 2 * (m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1)
        + (m_view->showGrid() ? 1 : 0);
    std::vector<int> needs, shares;
    for (size_t i = 0; i < m_model->columns.size(); ++i) {
        // A column needs the wider of its title and its widest shown text, each with its margins;
        // only the rows on screen count.
        int need = header.fontMetrics().horizontalAdvance(m_model->columns[i].title) + titleMargins;
        for (const Model::Row& row : m_model->rows)
            need = std::max(need,
                m_view->fontMetrics().horizontalAdvance(row.texts.value(int(i))) + cellMargins);
        needs.push_back(need);
        shares.push_back(m_model->columns[i].widthChars);
    }
    const int minimum = 3 * m_view->fontMetrics().averageCharWidth() + kCellPaddingPx;
    // The widths share the viewport's width: spare pixels go by the columns' widthChars, and a
    // shortfall cuts the widest columns, none below the minimum.
    const std::vector<int> widths
        = shareColumnWidths(needs, shares, m_view->viewport()->width(), minimum);
    // Marks these resizes as the grid's own, so the sectionResized handler leaves
    // m_userSizedColumns alone.
    m_fittingColumns = true;
    for (size_t i = 0; i < widths.size(); ++i)
        m_view->setColumnWidth(int(i), widths[i]);
    m_fittingColumns = false;
}

void DbGrid::followCursor()
{
    // Moves made while reading are the grid's own walk and do not move the selection.
    if (m_reading)
        return;
    Table* source = table();
    if (!source || !source->active() || source->isEmpty()) {
        scheduleReload();
        return;
    }
    // A move to a record on the screen only moves the selection.
    const std::int64_t rowid = source->bookmark().rowid;
    for (size_t i = 0; i < m_model->rows.size(); ++i) {
        // While a reload is pending the shown rows may be out of date, so a match is not used and
        // a reload follows instead.
        if (m_model->rows[i].rowid == rowid && !m_reloadPending) {
            m_model->current = int(i);
            m_view->selectRow(int(i));
            return;
        }
    }
    // The cursor is on a record that is not shown, so the window is read again around it.
    scheduleReload();
}

void DbGrid::moveCursor(int distance)
{
    Table* source = table();
    if (!source || !source->active() || source->isEmpty())
        return;
    // The current record keeps its place on the screen, moved by the distance where it fits.
    m_model->current = std::clamp(m_model->current + distance, 0, rowsThatFit() - 1);
    source->moveBy(distance);
}

void DbGrid::scrollAction(int action)
{
    Table* source = table();
    if (!source || !source->active())
        return;
    const int fit = rowsThatFit();
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        moveCursor(1);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        moveCursor(-1);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        moveCursor(fit);
        break;
    case QAbstractSlider::SliderPageStepSub:
        moveCursor(-fit);
        break;
    case QAbstractSlider::SliderToMinimum:
        // Going to the first or last record also comes back through the link's notification, which
        // redraws the screen.
        source->first();
        break;
    case QAbstractSlider::SliderToMaximum:
        source->last();
        break;
    case QAbstractSlider::SliderMove:
        // The dragged thumb's position over 100 becomes a ratio for moveToRatio; readWindow later
        // sets the bar back to 0, 50 or 100.
        source->moveToRatio(double(m_scrollBar->sliderPosition()) / kScrollRange);
        break;
    default:
        break;
    }
}

void DbGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new height changes how many rows fit, so the window is read again.
    scheduleReload();
}

bool DbGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool control = key->modifiers() & Qt::ControlModifier;
        const int fit = rowsThatFit();
        std::function<void()> action;
        switch (key->key()) {
        case Qt::Key_Up:
            action = [this] { moveCursor(-1); };
            break;
        case Qt::Key_Down:
            action = [this] { moveCursor(1); };
            break;
        case Qt::Key_PageUp:
            action = [this, fit] { moveCursor(-fit); };
            break;
        case Qt::Key_PageDown:
            action = [this, fit] { moveCursor(fit); };
            break;
        case Qt::Key_Home:
        case Qt::Key_End:
            // Home and End without Ctrl go to the view unchanged; with Ctrl they go to the first
            // or last record.
            if (!control)
                return false;
            action = [this, home = key->key() == Qt::Key_Home] {
                if (Table* source = table(); source && source->active())
                    home ? source->first() : source->last();
            };
            break;
        default:
            // A typed character would move the view's highlight to a row that starts with it
            // while the record stays where it is; the grid takes no typed search.
            return !key->text().isEmpty() && key->text().at(0).isPrint()
                && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        }
        // Handled keys never reach the view, so its highlight cannot drift away from the cursor's
        // record.
        runEventHandler(action);
        return true;
    }
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int row = m_view->rowAt(mouse->position().toPoint().y());
        // A press on another row moves the cursor by the difference in rows; the press still
        // reaches the view, since false is returned.
        if (row >= 0 && m_model->current >= 0 && row != m_model->current) {
            const int distance = row - m_model->current;
            runEventHandler([&] { moveCursor(distance); });
        }
        return false;
    }
    // A viewport resize schedules a reload but is still passed on to the view.
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        scheduleReload();
    if (watched == m_view->viewport() && event->type() == QEvent::Wheel) {
        // Each 120 of angleDelta is one notch; wheeling up gives positive notches and moves the
        // cursor back. A smaller delta gives 0 notches, and the event is still consumed so the
        // view never scrolls itself.
        const int notches = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120;
        if (notches != 0)
            runEventHandler([&] { moveCursor(-notches); });
        return true;
    }
    // Every other event takes QWidget's default filtering.
    return QWidget::eventFilter(watched, event);
}
