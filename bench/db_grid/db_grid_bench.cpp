// Times the data-aware grid over a large table: open and show, jump to the end, page back, drag
// the scroll bar to the middle. Peer: a QTableView over a model that fetches rows lazily, in
// batches, as Qt's own SQL models do (canFetchMore / fetchMore). Both run in interleaved rounds;
// each round checks the record shown after Ctrl+End (the last) and after the drag (the middle).
//
// db_grid_bench [rows] [folder] [rounds]: makes folder/grid.db with `rows` rows unless it exists.
#include "bench/support/offscreen.h"
#include "platform/table/data_set.h"
#include "platform/table/field.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "platform/widgets/data/db_grid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <vector>

namespace {

void makeDatabase(const QString& path, int rows)
{
    // The table is built by one sqlite3_exec batch: a recursive CTE makes ids 1 to rows, with
    // label 'Row i' and amount i * 1.25. For example, rows 3 gives amounts 1.25, 2.5 and 3.75. The
    // unique index on Id is made after the insert.
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    const QByteArray sql = QStringLiteral(
        "PRAGMA synchronous=OFF;"
        "CREATE TABLE \"Big\" (\"Id\" INTEGER NOT NULL DEFAULT 0, \"Label\" VARCHAR(12) NOT NULL "
        "DEFAULT '', \"Amount\" DOUBLE NOT NULL DEFAULT 0);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO \"Big\" SELECT i, 'Row ' || i, i * 1.25 FROM n;"
        "CREATE UNIQUE INDEX \"Big: 0 - Id\" ON \"Big\"(\"Id\");")
                               .arg(rows)
                               .toUtf8();
    char* error = nullptr;
    // On failure only SQLite's message is printed; the function still closes the database and
    // returns.
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK)
        std::fprintf(stderr, "%s\n", error);
    sqlite3_close(db);
}

// Returns the milliseconds since the last restart and restarts the timer, so consecutive calls
// time consecutive steps, each including its settle.
double msSince(QElapsedTimer& timer)
{
    const double ms = timer.nsecsElapsed() / 1e6;
    timer.restart();
    return ms;
}

// Runs the pending events, such as the layout, paint and scroll the last action caused, so they
// are counted before the timer is read.
void settle()
{
    QApplication::processEvents();
}

// Rows of the table read in key order, a batch at a time, when the view asks for more.
class LazyModel final : public QAbstractTableModel {
public:
    // Opens the file read-only and prepares one statement that every batch reuses: each batch asks
    // for the keys above the last one loaded, so no batch rescans earlier rows.
    explicit LazyModel(const QString& path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(db_,
            "SELECT Id, Label, Amount FROM Big WHERE Id > ? ORDER BY Id LIMIT ?", -1, &batch_,
            nullptr);
    }
    ~LazyModel() override
    {
        sqlite3_finalize(batch_);
        sqlite3_close(db_);
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(ids_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : 3;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        // Only rows already fetched are valid here; the view never asks beyond rowCount.
        const std::size_t row = std::size_t(index.row());
        switch (index.column()) {
        case 0:
            return ids_[row];
        case 1:
            return labels_[row];
        default:
            return amounts_[row];
        }
    }
    bool canFetchMore(const QModelIndex& parent) const override
    {
        // Stays true until a batch comes back shorter than kBatch.
        return !parent.isValid() && !atEnd_;
    }
    void fetchMore(const QModelIndex& parent) override
    {
        if (parent.isValid() || atEnd_)
            return;
        constexpr int kBatch = 256;
        std::vector<int> ids;
        std::vector<QString> labels;
        std::vector<double> amounts;
        // Binding 0 for the first batch takes every key from 1 up. After keys 1 to 256 are loaded
        // it binds 256, and the next batch holds 257 to 512.
        sqlite3_bind_int(batch_, 1, ids_.empty() ? 0 : ids_.back());
        sqlite3_bind_int(batch_, 2, kBatch);
        while (sqlite3_step(batch_) == SQLITE_ROW) {
            ids.push_back(sqlite3_column_int(batch_, 0));
            labels.push_back(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(batch_, 1))));
            amounts.push_back(sqlite3_column_double(batch_, 2));
        }
        // Resetting lets the statement be bound and stepped again on the next call.
        sqlite3_reset(batch_);
        // With 1000 rows the batches hold 256, 256, 256 and 232 rows, and the last one sets
        // atEnd_. With 1024 rows the fourth batch is full, so a fifth, empty fetch is needed; it
        // sets atEnd_ and inserts nothing.
        atEnd_ = int(ids.size()) < kBatch;
        if (ids.empty())
            return;
        // Called while the vectors still have their old size, so rowCount() is the first new row.
        // For example, rows 256 to 511 for the second batch.
        beginInsertRows({}, rowCount(), rowCount() + int(ids.size()) - 1);
        ids_.insert(ids_.end(), ids.begin(), ids.end());
        labels_.insert(labels_.end(), labels.begin(), labels.end());
        amounts_.insert(amounts_.end(), amounts.begin(), amounts.end());
        endInsertRows();
    }
    int idAt(int row) const { return ids_[std::size_t(row)]; }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* batch_ = nullptr;
    std::vector<int> ids_;
    std::vector<QString> labels_;
    std::vector<double> amounts_;
    bool atEnd_ = false;
};

// Milliseconds for each step of one round.
struct Steps {
    double open = 0, toEnd = 0, pages = 0, middle = 0;
};

// Exits with code 1, so the first wrong record ends the whole run.
[[noreturn]] void fail(const char* side, const char* what, int shown, int expected)
{
    std::fprintf(stderr, "%s: %s shows %d, expected %d\n", side, what, shown, expected);
    std::exit(1);
}

// The middle record as a drag to the middle of the scroll bar shows it: within 1 % of the rows.
void checkMiddle(const char* side, int shown, int rows)
{
    // With 1000000 rows the middle is 500000 and shown may differ by up to 10001; with 1 row the
    // middle is 0 and the tolerance is 1.
    if (std::abs(shown - rows / 2) > rows / 100 + 1)
        fail(side, "the drag to the middle", shown, rows / 2);
}

Steps runGrid(TableDatabase& database, int rows)
{
    // A new Table, DataSource and grid are built each round, so the open time includes opening the
    // table; only the connection is shared.
    Steps steps;
    QElapsedTimer timer;
    timer.start();
    Table table;
    table.setDatabase(&database);
    table.setTableName("Big");
    table.setIndexName("0");
    table.open();
    DataSource source;
    source.setDataSet(&table);
    DbGrid grid;
    grid.resize(800, 600);
    grid.setDataSource(&source);
    grid.show();
    settle();
    steps.open = msSince(timer);
    QTest::keyClick(grid.view(), Qt::Key_End, Qt::ControlModifier);
    settle();
    steps.toEnd = msSince(timer);
    // The field follows the current record, so reading it after each step gives the record the
    // grid shows.
    const Field* id = table.fieldByName("Id");
    if (id->asInteger() != rows)
        fail("grid", "Ctrl+End", id->asInteger(), rows);
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(grid.view(), Qt::Key_PageUp);
        settle();
    }
    steps.pages = msSince(timer);
    // Puts the slider at the midpoint of its range; triggerAction then signals a move, as a drag
    // does.
    grid.scrollBar()->setSliderPosition(grid.scrollBar()->minimum()
        + (grid.scrollBar()->maximum() - grid.scrollBar()->minimum()) / 2);
    grid.scrollBar()->triggerAction(QAbstractSlider::SliderMove);
    settle();
    steps.middle = msSince(timer);
    checkMiddle("grid", id->asInteger(), rows);
    return steps;
}

Steps runPeer(const QString& path, int rows)
{
    Steps steps;
    QElapsedTimer timer;
    timer.start();
    // A new model each round starts with no rows; the first show triggers the first fetch.
    LazyModel model(path);
    QTableView view;
    view.resize(800, 600);
    view.setModel(&model);
    view.show();
    settle();
    steps.open = msSince(timer);
    // Ctrl+End goes to the last row fetched so far; the view fetches the next batch as it nears
    // the end, so the user's Ctrl+End is repeated until the last record is there.
    view.setFocus();
    // Each Ctrl+End lands on the last row loaded so far, which makes the view fetch the next
    // batch. The loop repeats until nothing is left.
    do {
        QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
        settle();
    } while (model.canFetchMore({}));
    // One more Ctrl+End after the final fetch, since the last batch may arrive after the key press
    // has already moved.
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    settle();
    steps.toEnd = msSince(timer);
    if (model.idAt(view.currentIndex().row()) != rows)
        fail("peer", "Ctrl+End", model.idAt(view.currentIndex().row()), rows);
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(&view, Qt::Key_PageUp);
        settle();
    }
    steps.pages = msSince(timer);
    QScrollBar* bar = view.verticalScrollBar();
    bar->setSliderPosition(bar->minimum() + (bar->maximum() - bar->minimum()) / 2);
    bar->triggerAction(QAbstractSlider::SliderMove);
    settle();
    steps.middle = msSince(timer);
    // The row at half the viewport's height is the one shown in the middle of the view after the
    // drag.
    checkMiddle("peer", model.idAt(view.rowAt(view.viewport()->height() / 2)), rows);
    return steps;
}

// "min / median" of one step over the rounds.
QByteArray stats(const std::vector<Steps>& rounds, double Steps::*step)
{
    std::vector<double> values;
    for (const Steps& s : rounds)
        values.push_back(s.*step);
    // After the sort, index (size - 1) / 2 is the median for an odd count and the lower of the two
    // middle values for an even one. For example, 5 rounds give index 2 and 4 rounds give index 1.
    std::sort(values.begin(), values.end());
    return QByteArray::number(values.front(), 'f', 1) + " / "
        + QByteArray::number(values[(values.size() - 1) / 2], 'f', 1) + " ms";
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenUnlessAsked();
    QApplication app(argc, argv);
    // atoi gives 0 for text that is not a number.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QTemporaryDir temporary;
    // Without a folder argument the database goes into a temporary folder that is removed when
    // main returns.
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    const int roundCount = argc > 3 ? std::atoi(argv[3]) : 5;
    const QString path = QDir(folder).filePath("grid.db");
    // An existing grid.db is used as it stands, so `rows` must match the count it was made with,
    // or the checks on the last and middle records fail.
    if (!QFileInfo::exists(path))
        makeDatabase(path, rows);

    // One connection, opened once, serves the grid in every round; the peer opens its own
    // connection in each round.
    TableDatabase database;
    database.setAliasName(folder);
    database.setFileName("grid.db");
    database.connect();

    std::vector<Steps> grid, peer;
    // Grid and peer alternate within each round, so both see the same machine load and cache
    // state.
    for (int round = 0; round < roundCount; ++round) {
        grid.push_back(runGrid(database, rows));
        peer.push_back(runPeer(path, rows));
    }
    std::printf("rows %d, %d rounds, min / median; the shown records checked\n", rows, roundCount);
    // Each entry pairs a printed name with a pointer to the Steps member that stats reads.
    for (const auto& [name, step] : { std::pair{ "open and show", &Steps::open },
             std::pair{ "Ctrl+End", &Steps::toEnd }, std::pair{ "ten pages back", &Steps::pages },
             std::pair{ "drag to the middle", &Steps::middle } })
        std::printf("%-20s grid %-22s lazy peer %s\n", name, stats(grid, step).constData(),
            stats(peer, step).constData());
    return 0;
}
