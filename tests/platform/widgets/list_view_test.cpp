// The report-style list view.
#include "platform/widgets/list_view.h"

#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Any non-null icon will do; the test only asks whether an item has a picture.
QIcon somePicture()
{
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

// Centre of the item's first-column cell in viewport coordinates, where a real click would land.
QPoint centreOf(ListView& view, int index)
{
    return view.visualItemRect(view.item(index, 0)).center();
}

} // namespace

TEST(ListView, HoldsCaptionsWithPicturesAndOneSelectedItem)
{
    ListView view;
    view.setColumns({ "Schedule Date" });
    EXPECT_EQ(view.addItem("first"), 0);
    EXPECT_EQ(view.addItem("second", somePicture()), 1);
    EXPECT_EQ(view.itemCount(), 2);
    EXPECT_EQ(view.itemCaption(1), "second");
    EXPECT_FALSE(view.itemHasPicture(0));
    EXPECT_TRUE(view.itemHasPicture(1));
    EXPECT_EQ(view.horizontalHeaderItem(0)->text(), "Schedule Date");

    // A fresh view has nothing selected.
    EXPECT_EQ(view.itemIndex(), -1);
    view.setItemIndex(1);
    EXPECT_EQ(view.itemIndex(), 1);
    // An index past the last item leaves no selection rather than keeping the old one.
    view.setItemIndex(5);
    EXPECT_EQ(view.itemIndex(), -1);
    view.setItemIndex(0);
    // Clearing the items also drops the selection.
    view.clearItems();
    EXPECT_EQ(view.itemCount(), 0);
    EXPECT_EQ(view.itemIndex(), -1);
}

// The user's clicks and key moves run OnClick; selecting by code does not.
TEST(ListView, ReportsTheUsersClicksOnly)
{
    ListView view;
    view.setColumns({ "Schedule Date" });
    for (const char* caption : { "a", "b", "c" })
        view.addItem(caption);
    view.resize(200, 150);
    view.show();
    QStringList clicks;
    view.OnClick = [&] { clicks << QString::number(view.itemIndex()); };

    // Selecting in code adds nothing to clicks; only the mouse click (row 2) and the Up key (to
    // row 1) do.
    view.setItemIndex(0);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centreOf(view, 2));
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Up);
    EXPECT_EQ(clicks, (QStringList{ "2", "1" }));
    // Items are read-only, so a click cannot start editing a caption.
    EXPECT_FALSE(view.item(1, 0)->flags() & Qt::ItemIsEditable);
}
