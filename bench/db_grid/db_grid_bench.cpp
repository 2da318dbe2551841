// Times the data-aware grid over a large table: open and show, jump to the end, page back, drag
// the scroll bar to the middle. Peer: the plain approach of reading every row into a
// QStandardItemModel shown by a QTableView.
//
// db_grid_bench [rows] [folder]: makes folder/grid.db with `rows` rows unless it exists.
#include "platform/table/data_set.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "platform/widgets/data/db_grid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <sqlite3.h>

namespace {

void makeDatabase(const QString& path, int rows)
{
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
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK)
        std::fprintf(stderr, "%s\n", error);
    sqlite3_close(db);
}

double msSince(QElapsedTimer& timer)
{
    const double ms = timer.nsecsElapsed() / 1e6;
    timer.restart();
    return ms;
}

void settle()
{
    QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QTemporaryDir temporary;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    const QString path = QDir(folder).filePath("grid.db");
    if (!QFileInfo::exists(path))
        makeDatabase(path, rows);

    TableDatabase database;
    database.setAliasName(folder);
    database.setFileName("grid.db");
    database.connect();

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
    const double open = msSince(timer);
    QTest::keyClick(grid.view(), Qt::Key_End, Qt::ControlModifier);
    settle();
    const double toEnd = msSince(timer);
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(grid.view(), Qt::Key_PageUp);
        settle();
    }
    const double pages = msSince(timer);
    grid.scrollBar()->setSliderPosition(50);
    grid.scrollBar()->triggerAction(QAbstractSlider::SliderMove);
    settle();
    const double middle = msSince(timer);

    // The peer: every row read into an item model.
    QStandardItemModel model(0, 3);
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(
        db, "SELECT Id, Label, Amount FROM Big ORDER BY Id", -1, &statement, nullptr);
    QList<QList<QStandardItem*>> items;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QList<QStandardItem*> row;
        for (int column = 0; column < 3; ++column)
            row << new QStandardItem(QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column))));
        model.appendRow(row);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    QTableView view;
    view.resize(800, 600);
    view.setModel(&model);
    view.show();
    settle();
    const double peerOpen = msSince(timer);
    view.scrollToBottom();
    settle();
    const double peerEnd = msSince(timer);

    std::printf("rows %d\n", rows);
    std::printf("grid: open and show %.1f ms, to the end %.1f ms, 10 pages back %.1f ms, "
                "to the middle %.1f ms\n",
        open, toEnd, pages, middle);
    std::printf("peer (all rows in an item model): open and show %.1f ms, to the end %.1f ms\n",
        peerOpen, peerEnd);
    return 0;
}
