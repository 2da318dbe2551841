// The data-aware grid: what it shows, how it follows and moves the cursor, and that it reads only
// the records on its screen.
#include "data_fixture.h"
#include "platform/widgets/data/db_grid.h"
#include "support/qt_printers.h"
#include "support/shown_in_full.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class DbGridTest : public ::testing::Test, protected DataControlsFixture {
protected:
    // A grid of about `rows` rows over the table, shown and settled.
    void showGrid(Table* t, int rows = 4)
    {
        grid.setDataSource(sourceOf(t));
        // The row height is read before any resize, so the target height below can be computed in
        // whole rows.
        const int rowHeight = grid.view()->verticalHeader()->defaultSectionSize();
        grid.resize(900, 300);
        grid.show();
        // Showing and settling first gives the viewport a real height to measure against.
        settle();
        // Grow or shrink the grid until its rows area holds exactly `rows` rows.
        const int extra = rows * rowHeight + rowHeight / 2 - grid.view()->viewport()->height();
        // For example, with rows 4 and a row height of 30 the target is 4*30+15 = 135; a viewport
        // of 250 gives extra -115, so the grid shrinks by 115. The half row leaves slack so that
        // integer division still counts exactly `rows`.
        grid.resize(900, grid.height() + extra);
        settle();
        // With those numbers 135/30 is 4, so this holds whenever the rows area fits at least
        // `rows` rows and fewer than `rows`+1.
        ASSERT_EQ(grid.view()->viewport()->height() / rowHeight, rows);
    }
    // Runs the pending resize, layout and data-change events, so the grid matches the table before
    // anything is read from it.
    void settle() { QApplication::processEvents(); }

    // The first column of every row on the screen, the current row marked with ">".
    QStringList screen() const
    {
        QStringList shown;
        // Only the rows on the screen are listed, so the list never has more than shownRowCount
        // entries.
        for (int row = 0; row < grid.shownRowCount(); ++row)
            shown << (row == grid.currentShownRow() ? ">" : "") + grid.cellText(row, 0);
        return shown;
    }

    // One grid per test, shared by showGrid and screen; it shows nothing until showGrid gives it a
    // data source.
    DbGrid grid;
};

TEST_F(DbGridTest, ShowsDeclaredColumnsWithTitlesAndWidths)
{
    Table* people = table("People", "1");
    // Each column is a field, a width in characters and a title; the empty title is expected back
    // as the field name.
    grid.setColumns({ { "PerId", 5, " ID" }, { "LastName", 14, "" } });
    showGrid(people);
    EXPECT_EQ(grid.titles(), (QStringList{ " ID", "LastName" }));
    EXPECT_EQ(grid.cellText(0, 1), "Adams");
    const int charWidth = grid.view()->fontMetrics().averageCharWidth();
    // Greater than 14*charWidth-1 means at least fourteen average characters wide.
    EXPECT_GT(grid.columnWidth(1), 14 * charWidth - 1);
    EXPECT_LT(grid.columnWidth(0), grid.columnWidth(1));
    // Only the horizontal bits of the first cell's alignment are compared, and they must be right
    // alignment.
    EXPECT_EQ(grid.view()
                  ->model()
                  ->data(grid.view()->model()->index(0, 0), Qt::TextAlignmentRole)
                  .value<Qt::Alignment>()
            & Qt::AlignHorizontal_Mask,
        Qt::AlignRight);
    EXPECT_EQ(grid.view()->selectionBehavior(), QAbstractItemView::SelectRows);
}

TEST_F(DbGridTest, FollowsTheCursor)
{
    Table* people = table("People", "0");
    showGrid(people);
    ASSERT_EQ(screen(), (QStringList{ ">1", "2", "3", "4" }));

    struct Step {
        const char* name;
        std::function<void(Table&)> move;
        QStringList expected;
    };
    // The steps run in order, each from where the last one left the cursor; after last, moveBy(-2)
    // goes from 5 to 3, and the screen stays on 2 to 5.
    const Step steps[] = {
        { "next on the screen moves the selection", [](Table& t) { t.next(); },
            { "1", ">2", "3", "4" } },
        { "last fills the screen up to the last record", [](Table& t) { t.last(); },
            { "2", "3", "4", ">5" } },
        { "prior stays on the screen", [](Table& t) { t.moveBy(-2); }, { "2", ">3", "4", "5" } },
        { "first scrolls back to the top", [](Table& t) { t.first(); }, { ">1", "2", "3", "4" } },
        { "a found key off the screen", [](Table& t) { t.findKey({ 5 }); },
            { "2", "3", "4", ">5" } },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.move(*people);
        settle();
        EXPECT_EQ(screen(), step.expected);
    }
}

TEST_F(DbGridTest, KeysClicksAndDoubleClicksMoveTheCursor)
{
    Table* people = table("People", "0");
    showGrid(people, 3);
    int doubleClicks = 0;
    grid.OnDblClick = [&] { ++doubleClicks; };

    QTest::keyClick(grid.view(), Qt::Key_Down);
    settle();
    EXPECT_EQ(people->fieldByName("PerId")->asInteger(), 2);
    // With three rows shown, the jump to the last record leaves 3, 4, 5 on the screen and the
    // scroll bar at its end.
    QTest::keyClick(grid.view(), Qt::Key_End, Qt::ControlModifier);
    settle();
    EXPECT_EQ(people->fieldByName("PerId")->asInteger(), 5);
    EXPECT_EQ(screen(), (QStringList{ "3", "4", ">5" }));
    EXPECT_EQ(grid.scrollBar()->value(), grid.scrollBar()->maximum());

    // Shown row 0 now holds record 3, so clicking its centre makes 3 current.
    const QRect firstRow = grid.view()->visualRect(grid.view()->model()->index(0, 0));
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, firstRow.center());
    settle();
    EXPECT_EQ(people->fieldByName("PerId")->asInteger(), 3);
    QTest::mouseDClick(grid.view()->viewport(), Qt::LeftButton, {}, firstRow.center());
    EXPECT_EQ(doubleClicks, 1);

    // Up from the top shown row scrolls the screen back by one row, giving 2, 3, 4.
    QTest::keyClick(grid.view(), Qt::Key_Up);
    settle();
    EXPECT_EQ(screen(), (QStringList{ ">2", "3", "4" }));
}

// Typing in the grid moves nothing: the highlighted row stays the current record, which OK and
// a double click take.
TEST_F(DbGridTest, TypingKeepsTheHighlightOnTheCurrentRecord)
{
    Table* people = table("People", "1");
    showGrid(people, 5);
    const QStringList before = screen();
    ASSERT_EQ(before.value(0), ">3"); // Adams
    // A digit, and letters in both cases, are each typed on their own.
    for (const char* typed : { "5", "S", "s", "c" }) {
        SCOPED_TRACE(typed);
        QTest::keyClicks(grid.view(), QString::fromLatin1(typed));
        settle();
        EXPECT_EQ(screen(), before);
        EXPECT_EQ(grid.view()->currentIndex().row(), 0);
        EXPECT_EQ(people->fieldByName("PerId")->asInteger(), 3);
    }
}

// The columns keep their order and share the grid's width: nothing is cut while the grid has
// room to spare, at every width from too narrow to wide, and as the screen shows other rows.
TEST_F(DbGridTest, ColumnsShowTheirContentWhileTheGridHasRoom)
{
    Table* people = table("People", "0");
    // Widths are given in characters; the long title over a two-character column checks that
    // titles are also fitted.
    grid.setColumns({ { "PerId", 5, " ID" }, { "LastName", 4, "Last" },
        { "FirstName", 2, "A long title for first names" }, { "Code", 1, "Code" } });
    showGrid(people, 3);
    const QStringList titles{ " ID", "Last", "A long title for first names", "Code" };
    // 120 plus 30 steps of 26 is 900, so 31 widths are tried, both ends included.
    for (int width = 120; width <= 900; width += 26) {
        SCOPED_TRACE(width);
        grid.resize(width, grid.height());
        settle();
        EXPECT_EQ(gridFitFaults(grid, titles), QStringList());
        // Below 500 the grid has no room to spare, so only the fit of the columns is checked
        // there.
        if (width >= 500) {
            EXPECT_EQ(cutGridTexts(grid), QStringList());
        }
    }
    people->last();
    settle();
    EXPECT_EQ(gridFitFaults(grid, titles), QStringList());

    // A column the user sizes keeps that width.
    grid.view()->horizontalHeader()->resizeSection(1, 33);
    // Moving the cursor redraws the rows, and the column the user sized must not be reset.
    people->first();
    settle();
    EXPECT_EQ(grid.columnWidth(1), 33);
}

TEST_F(DbGridTest, AMillionRowsOpenAndScrollToTheEndReadingOnlyWhatIsShown)
{
    // A recursive query inserts Ids 1 to 1000000 with the text 'Row ' and the Id.
    data.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
              "INSERT INTO \"Big\" SELECT i, 'Row ' || i FROM n;");
    Table* big = table("Big", "0", false);
    long long rowsRead = 0;
    // Every record the table reads passes through this filter, so rowsRead counts the reads; all
    // of them are accepted.
    big->setOnFilterRecord([&](DataSet&, bool& accept) {
        ++rowsRead;
        accept = true;
    });
    big->setFiltered(true);
    big->open();
    showGrid(big, 20);
    EXPECT_EQ(grid.cellText(0, 0), "1");

    QTest::keyClick(grid.view(), Qt::Key_End, Qt::ControlModifier);
    settle();
    EXPECT_EQ(grid.cellText(grid.shownRowCount() - 1, 1), "Row 1000000");
    QTest::keyClick(grid.view(), Qt::Key_PageUp);
    settle();
    EXPECT_EQ(grid.shownRowCount(), 20);
    // The slider is moved as a drag would move it, and the cursor is expected to land near the
    // middle Id.
    grid.scrollBar()->setSliderPosition(50);
    grid.scrollBar()->triggerAction(QAbstractSlider::SliderMove);
    settle();
    const int middle = big->fieldByName("Id")->asInteger();
    EXPECT_GT(middle, 400000);
    EXPECT_LT(middle, 600000);
    // Opening, jumping to the end, paging and dragging together must read fewer than 5000 of the
    // million rows.
    EXPECT_LT(rowsRead, 5000);
}

} // namespace
