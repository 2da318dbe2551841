// The memo as a list of lines, and when the string grid and the scroll bar fire their events.
#include "platform/widgets/grid_controls.h"
#include "platform/widgets/memo.h"
#include "support/qt_printers.h"

#include <QTest>

#include <gtest/gtest.h>

TEST(Memo, LinesOfItsText)
{
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        { "", {} },
        { "one", { "one" } },
        { "one\ntwo", { "one", "two" } },
        { "one\n\nthree", { "one", "", "three" } },
        { "one\n", { "one", "" } },
        { "\n", { "", "" } },
    };
    Memo memo;
    for (const auto& c : cases) {
        memo.setPlainText(QString::fromLatin1(c.text));
        EXPECT_EQ(memo.lines(), c.lines) << c.text;
    }
    // Lines set are the lines read back; one empty line shows as an empty text.
    memo.setLines({ "a", "", "c", "" });
    EXPECT_EQ(memo.lines(), QStringList({ "a", "", "c", "" }));
    memo.setLines({ "" });
    EXPECT_EQ(memo.lines(), QStringList());
}

TEST(Memo, FiresOnChangeForTypingAndForCodeAndKeepsItsAlignment)
{
    Memo memo;
    memo.setLineAlignment(Qt::AlignRight);
    QStringList seen;
    memo.OnChange = [&] { seen << memo.toPlainText(); };
    memo.setLines({ "x", "y" });
    QTest::keyClicks(&memo, "z");
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.first(), "x\ny");
    EXPECT_EQ(seen.last(), "zx\ny");
    EXPECT_EQ(memo.lineAlignment(), Qt::AlignRight);
    EXPECT_EQ(memo.document()->defaultTextOption().alignment(), Qt::AlignRight);
}

TEST(GridControls, SelectCellAndScrollBarChangeFireForUserAndCode)
{
    StringGrid grid;
    grid.setColumnCount(4);
    grid.setRowCount(3);
    QStringList log;
    grid.OnSelectCell
        = [&](int column, int row) { log << QStringLiteral("select %1,%2").arg(column).arg(row); };
    grid.setCurrentCell(1, 2);
    grid.show();
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(log, QStringList({ "select 2,1", "select 2,0" }));
    grid.setCellText(3, 2, "17");
    EXPECT_EQ(grid.cellText(3, 2), "17");
    EXPECT_EQ(grid.cellText(0, 0), "");

    ScrollBar bar;
    bar.setRange(0, 100);
    QList<int> values;
    bar.OnChange = [&] { values << bar.value(); };
    bar.setValue(40);
    bar.setRange(0, 30); // moves the position into the new range
    bar.setValue(30);
    EXPECT_EQ(values, QList<int>({ 40, 30 }));
}
