// The memo as a list of lines, when the string grid and the scroll bar fire their events, a
// grid fitted to its rows, and a label that shows a whole path.
#include "platform/widgets/grid_controls.h"
#include "platform/widgets/memo.h"
#include "platform/widgets/value_labels.h"
#include "support/qt_printers.h"

#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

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

// A grid fitted to its rows (its columns fitting its width) shows each of them whole and no empty
// space below the last, with or without its column titles, also in a layout that has more height
// to give.
TEST(GridControls, AGridFittedToItsRowsShowsThemAllAndNothingBelow)
{
    for (const int rows : { 1, 2, 7 }) {
        for (const bool titles : { true, false }) {
            SCOPED_TRACE(testing::Message() << rows << " rows, titles " << titles);
            QWidget window;
            auto* layout = new QVBoxLayout(&window);
            auto* grid = new StringGrid;
            grid->setColumnCount(4);
            grid->setRowCount(rows);
            grid->horizontalHeader()->setVisible(titles);
            grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
            grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            grid->fitHeightToRows();
            layout->addWidget(grid);
            window.resize(400, 600);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            const QWidget* cells = grid->viewport();
            const int lastRowBottom
                = grid->rowViewportPosition(rows - 1) + grid->rowHeight(rows - 1);
            EXPECT_EQ(cells->height(), lastRowBottom);
            EXPECT_EQ(grid->rowViewportPosition(0), 0);
        }
    }
}

// A path label shows the whole path within its width, over as many lines as the path needs,
// for paths short and long, with either separator.
TEST(PathLabel, ShowsTheWholePathWithinItsWidth)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel;
    label->setFrameShape(QFrame::Panel);
    label->setFixedWidth(180);
    layout->addWidget(label);
    layout->addStretch();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QString path = QStringLiteral("/");
    for (int depth = 0; depth < 12; ++depth) {
        for (const QString& shown : { path, QString(path).replace(u'/', u'\\') }) {
            SCOPED_TRACE(shown.toStdString());
            showWholePath(label, shown);
            layout->activate();
            EXPECT_EQ(shownPath(label), shown);
            EXPECT_EQ(label->toolTip(), shown);
            EXPECT_EQ(label->width(), 180);
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
            // Every line of the text fits the label's width.
            const QRect needed = label->fontMetrics().boundingRect(
                label->contentsRect(), Qt::TextWordWrap, label->text());
            EXPECT_LE(needed.width(), label->contentsRect().width());
            EXPECT_LE(needed.height(), label->contentsRect().height());
        }
        path += QStringLiteral("Folder%1/").arg(depth);
    }
}
