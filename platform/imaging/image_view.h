#pragma once
// A widget that shows one picture, zoomed and panned, with the mouse modes of a picture editor:
// none, panning (drag the picture) and a rubber-band selection whose height/width ratio can be
// fixed. The picture operations are those of image_ops.h applied to the shown picture.
//
// Events:
// - OnViewChange: the zoom or the visible part changed (zoom, fit, pan), unless held off with
//   holdViewChange().
// - OnMouseUp(button): a mouse button was released over the view, in every mouse mode.
#include "platform/forms/event.h"
#include "platform/imaging/image_ops.h"

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QWidget>

class ImageView : public QWidget {
    Q_OBJECT
public:
    enum class MouseMode { None, Panning, Selection };

    explicit ImageView(QWidget* parent = nullptr);

    Event<> OnViewChange;
    Event<Qt::MouseButton> OnMouseUp;

    // The picture. Loading or setting one removes the selection and shows it at 100 per cent.
    const QImage& image() const { return image_; }
    void setImage(const QImage& image);
    bool isEmpty() const { return image_.isNull(); }
    int imageWidth() const { return image_.width(); }
    int imageHeight() const { return image_.height(); }
    void clear();

    // Raise EImageError as loadImage and saveImage do; a failed load keeps the picture shown.
    void loadFromFile(const QString& path);
    void saveToFile(const QString& path) const;
    void saveAsJpeg(const QString& path) const;
    void saveAsBmp(const QString& path) const;

    // Zoom in per cent; 100 shows one picture pixel per screen pixel.
    double zoom() const { return zoom_; }
    void setZoom(double percent);
    void zoomIn();
    void zoomOut();
    // Zooms the picture to the largest size that fits the view and centres it.
    void fit();
    // The picture's size on screen at the current zoom.
    QSize shownSize() const;

    MouseMode mouseMode() const { return mouseMode_; }
    // Changing the mode removes a selection being drawn only when leaving the selection mode.
    void setMouseMode(MouseMode mode);

    bool hasSelection() const { return selection_.isValid(); }
    // The selection in picture pixels (x, y, width, height); empty when there is none.
    QRect selection() const { return hasSelection() ? selection_ : QRect(); }
    void removeSelection();
    // Sets a selection without the mouse (clamped to the picture, ratio kept when fixed).
    void setSelection(const QRect& rect);
    // Height divided by width of every selection drawn from now on; 0 leaves it free.
    void setSelectionAspectRatio(double heightByWidth);
    double selectionAspectRatio() const { return aspectRatio_; }

    void crop(const QRect& rect);
    void rotate(int degrees);
    void negative();

    // While held, OnViewChange is not fired; holds nest.
    void holdViewChange(bool hold);

    // The picture pixel under a view position, and back.
    QPointF toImage(const QPointF& viewPoint) const;
    QPointF toView(const QPointF& imagePoint) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void viewChanged();
    void clampOffset();
    QRect selectionFrom(const QPointF& anchor, const QPointF& corner) const;

    // The picture as shown when zoomed out, scaled smoothly once rather than at every paint (a
    // rubber band repaints at every mouse move).
    const QImage& shownImage() const;

    QImage image_;
    mutable QImage scaled_;
    mutable qint64 scaledFrom_ = 0; // cacheKey() of the picture scaled_ was made from
    double zoom_ = 100;
    QPointF offset_; // the view position of the picture's top-left corner
    MouseMode mouseMode_ = MouseMode::None;
    QRect selection_;
    double aspectRatio_ = 0;
    bool dragging_ = false;
    QPointF dragStart_; // view position where panning began, or picture point where the band began
    QPointF offsetAtDragStart_;
    int holds_ = 0;
};

// Holds off a view's OnViewChange for a scope, also when it ends by an exception.
class ViewChangeHold {
public:
    explicit ViewChangeHold(ImageView& view)
        : view_(view)
    {
        view_.holdViewChange(true);
    }
    ~ViewChangeHold() { view_.holdViewChange(false); }
    ViewChangeHold(const ViewChangeHold&) = delete;
    ViewChangeHold& operator=(const ViewChangeHold&) = delete;

private:
    ImageView& view_;
};
