// The preview on screens of two densities: the offscreen platform starts with a screen of device
// pixel ratio 1 and one of ratio 2 (two_screens.json), as a desktop with a high-density monitor
// beside an ordinary one, or started with QT_SCALE_FACTOR=2.
#include "platform/report/page_painter.h"
#include "platform/report/preview_window.h"
#include "platform/report/report_printer.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Before main() starts the application on it.
const bool kOnTwoScreens = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VYX_TWO_SCREENS_CONFIG);
    return true;
}();

QScreen* screenOfRatio(double ratio)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->devicePixelRatio() == ratio)
            return screen;
    return nullptr;
}

PageModel textInSeveralSizes()
{
    ReportPrinter printer;
    for (const double points : { 7.0, 8.0, 10.0, 14.0 }) {
        printer.SetFont(QStringLiteral("Arial"), points);
        printer.PrintLeft(QStringLiteral("Harbour Watch Security - 1,234.56"), 1.0);
        printer.CrLf();
    }
    return printer.TakePages();
}

// Whether `image` holds the page as painted at `dpi` in pixels of its own.
bool isPagePaintedAt(const QImage& image, const Page& page, double dpi)
{
    QImage painted(image.size(), QImage::Format_RGB32);
    painted.fill(Qt::white);
    {
        QPainter painter(&painted);
        paintPage(painter, page, dpi);
    }
    painted.setDevicePixelRatio(image.devicePixelRatio());
    return image.convertToFormat(QImage::Format_RGB32) == painted;
}

TEST(PreviewOnScreens, DrawsThePageInTheScreensOwnPixelsAtTheSameSizeOnScreen)
{
    ASSERT_TRUE(kOnTwoScreens);
    QScreen* ordinary = screenOfRatio(1);
    QScreen* dense = screenOfRatio(2);
    ASSERT_TRUE(ordinary && dense) << "the offscreen platform did not take two_screens.json";

    const PageModel pages = textInSeveralSizes();
    const Page page = pages.pages[0];
    PreviewWindow preview(QStringLiteral("Preview"), pages, PreviewSettings{}, {});
    preview.setScreen(ordinary);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    PageView& view = *preview.findChild<PageView*>();
    ASSERT_EQ(view.devicePixelRatioF(), 1);
    const QImage ordinaryImage = view.pageImage();
    const QSize viewSize = view.size();
    EXPECT_EQ(ordinaryImage.size(), QSize(816, 1056)); // 8.5 by 11 inches at 96 dpi
    EXPECT_TRUE(isPagePaintedAt(ordinaryImage, page, 96));

    // Moved to the dense screen, the page is drawn again in twice the pixels each way, at
    // twice the resolution (not enlarged), and takes the same room in the window.
    preview.windowHandle()->setScreen(dense);
    QCoreApplication::processEvents();
    ASSERT_EQ(view.devicePixelRatioF(), 2);
    view.repaint();
    const QImage& denseImage = view.pageImage();
    EXPECT_EQ(denseImage.size(), ordinaryImage.size() * 2);
    EXPECT_EQ(denseImage.devicePixelRatio(), 2);
    EXPECT_EQ(denseImage.deviceIndependentSize(), QSizeF(ordinaryImage.size()));
    EXPECT_TRUE(isPagePaintedAt(denseImage, page, 192)) << "the page is drawn at 192 dpi";
    EXPECT_EQ(view.size(), viewSize);

    // A page shown on the dense screen is drawn there at once, zoomed as asked.
    preview.zoomOut();
    EXPECT_EQ(view.pageImage().size(), QSize(1224, 1584)); // 8.5 by 11 inches at 75 % of 192 dpi
    EXPECT_TRUE(isPagePaintedAt(view.pageImage(), page, 144));
}

} // namespace
