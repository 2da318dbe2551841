/*
 * Shows a picture at a zoom and offset, pans it or draws a rubber-band selection with the mouse,
 * and edits it in place through the picture operations. A view point equals the picture point
 * times zoom/100 plus the offset. clampOffset puts the offset back into its allowed range after
 * each change of picture, zoom or size. Zoom and pan changes fire OnViewChange unless
 * holdViewChange holds it, and every mouse release fires OnMouseUp.
 */
#include "platform/imaging/image_view.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The zoom steps of zoomIn and zoomOut, in per cent.
constexpr std::array<double, 17> kZoomSteps
    = { 5, 10, 15, 25, 33.33, 50, 66.67, 75, 100, 125, 150, 200, 300, 400, 600, 800, 1600 };
// Code may set any zoom from 1 to 1600 per cent, while zoomIn and zoomOut move only between the
// steps.
constexpr double kMinZoom = 1;
constexpr double kMaxZoom = 1600;

} // namespace

ImageView::ImageView(QWidget* parent)
    : QWidget(parent)
{
    // Without tracking, move events arrive only while a button is held, which is all the drags
    // need.
    setMouseTracking(false);
    setAutoFillBackground(true);
}

void ImageView::setImage(const QImage& image)
{
    image_ = image;
    selection_ = QRect();
    dragging_ = false;
    // The offset is reset here and then centred by clampOffset when the picture is smaller than
    // the view.
    zoom_ = 100;
    offset_ = {};
    clampOffset();
    update();
}

void ImageView::clear()
{
    setImage(QImage());
}

void ImageView::loadFromFile(const QString& path)
{
    setImage(loadImage(path));
}

void ImageView::saveToFile(const QString& path) const
{
    saveImage(image_, path);
}

void ImageView::saveAsJpeg(const QString& path) const
{
    saveImageAs(image_, path, ImageFileFormat::Jpeg);
}

void ImageView::saveAsBmp(const QString& path) const
{
    saveImageAs(image_, path, ImageFileFormat::Bmp);
}

QSize ImageView::shownSize() const
{
    if (image_.isNull())
        return {};
    // For example, 3000 x 2000 at 33.33 per cent gives 999.9 and 666.6, rounded to 1000 x 667; the
    // floor of 1 keeps a tiny zoomed picture drawable.
    return { std::max(1, int(std::lround(image_.width() * zoom_ / 100))),
        std::max(1, int(std::lround(image_.height() * zoom_ / 100))) };
}

void ImageView::setZoom(double percent)
{
    percent = std::clamp(percent, kMinZoom, kMaxZoom);
    // The picture point in the middle of the view stays there.
    const QPointF middle(width() / 2.0, height() / 2.0);
    const QPointF fixed = toImage(middle);
    zoom_ = percent;
    // This solves middle = fixed * zoom/100 + offset for the new zoom. clampOffset may still move
    // it, so the point holds only where the edges allow.
    offset_ = middle - fixed * (zoom_ / 100);
    clampOffset();
    update();
    viewChanged();
}

void ImageView::zoomIn()
{
    // The 0.01 tolerance stops a step equal to the current zoom from being picked again after
    // rounding: at 33.33 zoomIn goes to 50. At 1600 no step is larger and nothing fires.
    for (double step : kZoomSteps)
        if (step > zoom_ + 0.01) {
            setZoom(step);
            return;
        }
}

void ImageView::zoomOut()
{
    for (auto it = kZoomSteps.rbegin(); it != kZoomSteps.rend(); ++it)
        if (*it < zoom_ - 0.01) {
            setZoom(*it);
            return;
        }
}

void ImageView::fit()
{
    if (!image_.isNull() && width() > 0 && height() > 0) {
        const QSize fitted = fitSize(image_.size(), size());
        // The zoom comes from fitSize's rounded size, and clampOffset then centres the fitted
        // picture: 2000 x 1000 in a 500 x 400 view gives 500 x 250 and a zoom of 25.
        zoom_ = 100.0
            * std::min(
                double(fitted.width()) / image_.width(), double(fitted.height()) / image_.height());
    }
    clampOffset();
    update();
    viewChanged();
}

void ImageView::setMouseMode(MouseMode mode)
{
    if (mode == mouseMode_)
        return;
    // An unfinished drag is dropped because panning stores its start as a view point and selection
    // stores it as a picture point.
    dragging_ = false;
    mouseMode_ = mode;
    setCursor(mode == MouseMode::Panning   ? Qt::OpenHandCursor
            : mode == MouseMode::Selection ? Qt::CrossCursor
                                           : Qt::ArrowCursor);
}

void ImageView::removeSelection()
{
    selection_ = QRect();
    update();
}

void ImageView::setSelection(const QRect& rect)
{
    const QRect normal = rect.normalized();
    selection_ = selectionFrom(
        normal.topLeft(), normal.topLeft() + QPointF(normal.width(), normal.height()));
    update();
}

void ImageView::setSelectionAspectRatio(double heightByWidth)
{
    aspectRatio_ = heightByWidth > 0 ? heightByWidth : 0;
}

void ImageView::crop(const QRect& rect)
{
    const QImage cropped = cropImage(image_, rect);
    // An unchanged size means there was nothing to cut, so the selection and view stay as they
    // are.
    if (cropped.size() == image_.size())
        return;
    image_ = cropped;
    selection_ = QRect();
    clampOffset();
    update();
}

void ImageView::rotate(int degrees)
{
    image_ = rotateImage(image_, degrees);
    selection_ = QRect();
    clampOffset();
    update();
}

void ImageView::negative()
{
    image_ = negativeImage(image_);
    update();
}

void ImageView::holdViewChange(bool hold)
{
    // Holds nest as a count that never goes below zero, so a release without a hold is ignored.
    holds_ = std::max(0, holds_ + (hold ? 1 : -1));
}

QPointF ImageView::toImage(const QPointF& viewPoint) const
{
    return (viewPoint - offset_) / (zoom_ / 100);
}

QPointF ImageView::toView(const QPointF& imagePoint) const
{
    return imagePoint * (zoom_ / 100) + offset_;
}

void ImageView::viewChanged()
{
    if (holds_ == 0)
        OnViewChange.fire();
}

void ImageView::clampOffset()
{
    const QSize shown = shownSize();
    // A picture smaller than the view is centred; a larger one cannot be moved past its edges.
    auto place = [](double offset, int shownLength, int viewLength) {
        if (shownLength <= viewLength)
            return std::floor((viewLength - shownLength) / 2.0);
        // For a picture shown 1000 wide in a 400-wide view, the offset is kept within -600..0; a
        // picture 300 wide in the same view sits at 50.
        return std::clamp(offset, double(viewLength - shownLength), 0.0);
    };
    offset_ = QPointF(
        place(offset_.x(), shown.width(), width()), place(offset_.y(), shown.height(), height()));
}

QRect ImageView::selectionFrom(const QPointF& anchor, const QPointF& corner) const
{
    if (image_.isNull())
        return {};
    const double ax = std::clamp(anchor.x(), 0.0, double(image_.width()));
    const double ay = std::clamp(anchor.y(), 0.0, double(image_.height()));
    const double dx = corner.x() - ax;
    const double dy = corner.y() - ay;
    // Room from the anchor to the picture's edge in the direction of the drag.
    const double roomX = dx >= 0 ? image_.width() - ax : ax;
    const double roomY = dy >= 0 ? image_.height() - ay : ay;
    double w = std::abs(dx);
    double h = std::abs(dy);
    // For example, with a ratio of 0.5, dx = 100 and dy = 80, w becomes max(100, 160) = 160,
    // limited by the room on both axes, and h becomes 80.
    if (aspectRatio_ > 0) {
        // The band follows the mouse along the side that asks for more, keeping the ratio.
        w = std::max(w, h / aspectRatio_);
        w = std::min({ w, roomX, roomY / aspectRatio_ });
        h = w * aspectRatio_;
    } else {
        w = std::min(w, roomX);
        h = std::min(h, roomY);
    }
    const int width = int(std::lround(w));
    const int height = int(std::lround(h));
    // A drag of under half a pixel gives no selection.
    if (width <= 0 || height <= 0)
        return {};
    const int left = int(std::lround(dx >= 0 ? ax : ax - w));
    const int top = int(std::lround(dy >= 0 ? ay : ay - h));
    return QRect(left, top, width, height) & image_.rect();
}

const QImage& ImageView::shownImage() const
{
    if (zoom_ >= 100)
        return image_;
    // Below 100 per cent a smoothly scaled copy is cached and rebuilt only when the shown size or
    // the picture's cacheKey changes; from 100 per cent up, the painter scales the original.
    if (scaled_.size() != shownSize() || scaledFrom_ != image_.cacheKey()) {
        scaled_ = image_.scaled(shownSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaledFrom_ = image_.cacheKey();
    }
    return scaled_;
}

void ImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (image_.isNull())
        return;
    const QRectF target(offset_, QSizeF(shownSize()));
    painter.drawImage(target, shownImage());
    if (hasSelection()) {
        const QRectF band(
            toView(selection_.topLeft()), toView(selection_.bottomRight() + QPoint(1, 1)));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(band.adjusted(0, 0, -1, -1));
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawRect(band.adjusted(0, 0, -1, -1));
    }
}

void ImageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    clampOffset();
}

void ImageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || image_.isNull())
        return;
    switch (mouseMode_) {
    case MouseMode::Panning:
        dragging_ = true;
        dragStart_ = event->position();
        offsetAtDragStart_ = offset_;
        setCursor(Qt::ClosedHandCursor);
        break;
    case MouseMode::Selection:
        dragging_ = true;
        dragStart_ = toImage(event->position());
        selection_ = QRect();
        update();
        break;
    case MouseMode::None:
        break;
    }
}

void ImageView::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    if (mouseMode_ == MouseMode::Panning) {
        const QPointF before = offset_;
        offset_ = offsetAtDragStart_ + (event->position() - dragStart_);
        clampOffset();
        // The view change is reported only when clamping left a real move, so dragging against an
        // edge fires nothing.
        if (offset_ != before) {
            update();
            viewChanged();
        }
    } else if (mouseMode_ == MouseMode::Selection) {
        selection_ = selectionFrom(dragStart_, toImage(event->position()));
        update();
    }
}

void ImageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (dragging_ && event->button() == Qt::LeftButton) {
        if (mouseMode_ == MouseMode::Selection)
            selection_ = selectionFrom(dragStart_, toImage(event->position()));
        if (mouseMode_ == MouseMode::Panning)
            setCursor(Qt::OpenHandCursor);
        dragging_ = false;
        update();
    }
    // Fired for every button's release, in any mode, even with no picture or no drag.
    OnMouseUp.fire(event->button());
}
