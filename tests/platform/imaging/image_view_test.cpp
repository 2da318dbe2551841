/*
 * Drives an ImageView widget and checks its sizes, selection, panning, image operations and
 * drawing. The fixture makes each test start from a 265 x 300 view holding a blank 400 x 300
 * picture, counting every OnViewChange call and recording each button passed to OnMouseUp. Mouse
 * tests show the view and send it QTest events, converting between picture and view coordinates
 * with toView and toImage. The view-change count lets tests check which calls report a change and
 * when ViewChangeHold holds reports back.
 */
#include "platform/imaging/image_view.h"
#include "support/qt_printers.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ImageViewTest : public ::testing::Test {
protected:
    // The callbacks are set after setImage, so the counters start at zero however setImage
    // reports; the first fit() is then the only change counted.
    ImageViewTest()
    {
        view.resize(265, 300);
        view.setImage(QImage(400, 300, QImage::Format_RGB32));
        view.OnViewChange = [this] { ++viewChanges; };
        view.OnMouseUp = [this](Qt::MouseButton button) { mouseUps.append(button); };
    }

    ImageView view;
    int viewChanges = 0;
    QList<Qt::MouseButton> mouseUps;
};

TEST_F(ImageViewTest, FitAndZoomSizes)
{
    EXPECT_EQ(view.shownSize(), QSize(400, 300));
    view.fit();
    // Fitting 400 x 300 into 265 x 300 is limited by width: 300 * 265 / 400 = 198.75, which shows
    // as 199.
    EXPECT_EQ(view.shownSize(), QSize(265, 199));
    EXPECT_EQ(viewChanges, 1);
    view.setZoom(50);
    EXPECT_EQ(view.shownSize(), QSize(200, 150));
    view.zoomIn();
    EXPECT_EQ(view.zoom(), 66.67);
    view.zoomOut();
    view.zoomOut();
    EXPECT_EQ(view.zoom(), 33.33);
    // fit, setZoom, zoomIn and the two zoomOut calls report one change each: 1 + 1 + 1 + 2 = 5.
    EXPECT_EQ(viewChanges, 5);

    // Held off, the view change is not reported; holds end with their scope.
    {
        ViewChangeHold hold(view);
        view.setZoom(100);
        view.fit();
    }
    // Releasing the hold reports nothing afterwards, though two changes were made under it; the
    // next change outside a hold is counted again.
    EXPECT_EQ(viewChanges, 5);
    view.zoomIn();
    EXPECT_EQ(viewChanges, 6);
}

TEST_F(ImageViewTest, FixedRatioSelectionKeepsItsRatioWhileDragged)
{
    view.show();
    view.setZoom(100);
    view.setMouseMode(ImageView::MouseMode::Selection);
    view.setSelectionAspectRatio(2.0); // twice as high as wide
    // At zoom 100 the picture point (10, 10) is turned into the view point the press must hit, so
    // the band starts at picture pixel (10, 10).
    const QPoint start = view.toView(QPointF(10, 10)).toPoint();
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, start);
    // The last step reaches past the picture, so the band must be clamped to 400 x 300 and still
    // keep its ratio of 2.
    for (const QPoint step : { QPoint(30, 5), QPoint(60, 100), QPoint(5, 80), QPoint(500, 500) }) {
        QTest::mouseMove(&view, start + step);
        ASSERT_TRUE(view.hasSelection());
        const QRect band = view.selection();
        EXPECT_NEAR(double(band.height()) / band.width(), 2.0, 0.05) << band.width();
        EXPECT_TRUE(QRect(0, 0, 400, 300).contains(band));
    }
    // The release repeats the second step, so the final band comes from that point and not from
    // the clamped far step before it.
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, start + QPoint(60, 100));
    // The band follows the side that asks for more: 60 across makes it 120 high.
    EXPECT_EQ(view.selection(), QRect(10, 10, 60, 120));
    EXPECT_EQ(mouseUps, QList<Qt::MouseButton>({ Qt::LeftButton }));

    // Cropping to the band makes the picture 60 x 120 and drops the selection.
    view.crop(view.selection());
    EXPECT_EQ(view.imageWidth(), 60);
    EXPECT_EQ(view.imageHeight(), 120);
    EXPECT_FALSE(view.hasSelection());
}

TEST_F(ImageViewTest, SelectionWithoutMouseIsClamped)
{
    view.setSelection(QRect(350, 250, 100, 100));
    // 350 + 100 passes the 400 width and 250 + 100 passes the 300 height, so both sides are cut to
    // 50.
    EXPECT_EQ(view.selection(), QRect(350, 250, 50, 50));
    view.setSelectionAspectRatio(0.5);
    view.setSelection(QRect(300, 0, 200, 100));
    // Width 300 + 200 is clamped to 100; with ratio 0.5 the height is half of that, 50.
    EXPECT_EQ(view.selection(), QRect(300, 0, 100, 50));
    view.removeSelection();
    EXPECT_FALSE(view.hasSelection());
    EXPECT_EQ(view.selection(), QRect());
}

} // namespace

namespace {

TEST_F(ImageViewTest, PanningMovesALargePictureWithinItsEdges)
{
    view.show();
    view.setZoom(100);
    // show() and setZoom may have reported changes, so the count restarts before the drag.
    viewChanges = 0;
    view.setMouseMode(ImageView::MouseMode::Panning);
    // The picture (400 x 300) is wider than the view (265): it starts at its left edge.
    const QPointF before = view.toImage(QPointF(0, 0));
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    QTest::mouseMove(&view, QPoint(150, 150));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
    // Dragging the mouse 50 view pixels left at zoom 100 moves the part shown by 50 picture pixels
    // to the right.
    EXPECT_EQ(view.toImage(QPointF(0, 0)) - before, QPointF(50, 0));
    EXPECT_EQ(viewChanges, 1);
    EXPECT_EQ(mouseUps.size(), 1);
    // Dragged far, it stops at its right edge.
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(250, 150));
    QTest::mouseMove(&view, QPoint(0, 150));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(0, 150));
    // The widest offset is 400 - 265 = 135, so a drag of 250 stops with the picture's right edge
    // at the view's right edge, x 265.
    EXPECT_EQ(view.toView(QPointF(400, 0)).x(), 265);
    EXPECT_FALSE(view.hasSelection());
}

TEST_F(ImageViewTest, OperationsChangeThePictureAndAFailedLoadKeepsIt)
{
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    view.setImage(picture);
    view.setSelection(QRect(0, 0, 2, 2));
    view.rotate(-90);
    // Turning 4 x 2 by -90 gives 2 x 4, and the selection is dropped.
    EXPECT_EQ(view.image().size(), QSize(2, 4));
    EXPECT_FALSE(view.hasSelection());
    view.negative();
    // Negative turns (10, 20, 30) into 255 minus each channel.
    EXPECT_EQ(view.image().pixel(0, 0), qRgb(245, 235, 225));
    view.crop(QRect(5, 5, 3, 3)); // outside the picture: nothing
    EXPECT_EQ(view.image().size(), QSize(2, 4));

    EXPECT_THROW(view.loadFromFile(QStringLiteral("/no/such/picture.jpg")), EImageError);
    // A failed load throws and leaves the current picture as it was.
    EXPECT_EQ(view.image().size(), QSize(2, 4));
    view.clear();
    EXPECT_TRUE(view.isEmpty());
    EXPECT_EQ(view.shownSize(), QSize());
    // An empty view has nothing to save, so saving throws.
    EXPECT_THROW(view.saveAsBmp(QStringLiteral("/tmp/never-written.bmp")), EImageError);
}

TEST_F(ImageViewTest, AFittedPictureIsDrawnCentredAndFollowsItsChanges)
{
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 200));
    view.setImage(picture);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, Qt::white);
    view.setPalette(palette);
    view.fit();
    // 265 x 199, centred in 265 x 300: white above and below.
    QImage shown = view.grab().toImage();
    // The fitted picture sits about (300 - 199) / 2 = 50 pixels down, so row 150 falls inside it
    // and row 20 falls in the white band above.
    EXPECT_EQ(shown.pixel(132, 150), qRgb(0, 0, 200));
    EXPECT_EQ(shown.pixel(132, 20), qRgb(255, 255, 255));
    view.negative();
    shown = view.grab().toImage();
    // The grab after negative() shows the inverted blue, (255, 255, 255 - 200).
    EXPECT_EQ(shown.pixel(132, 150), qRgb(255, 255, 55));
}

} // namespace
