/*
 * Shows a report one page at a time in a dialog. PreviewWindow keeps the 1-based current page and
 * the zoom, and every navigation or zoom change ends in refresh, which copies the current page out
 * of the model into PageView::showPage. PageView sizes itself from the page's inches and the zoom,
 * and paints the page once into an image at the screen's pixel density through paintPage.
 * paintEvent then only copies that image, with its margin and shadow, and draws it again when the
 * density changes. Page keys reach pageKey from the dialog itself and, through an event filter,
 * from the scroll area.
 */
#include "platform/report/preview_window.h"

#include "platform/report/page_painter.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The screen's inches at zoom 100.
constexpr double kScreenDotsPerInch = 96;
// Zoom moves in steps of 25 percent between 25 and 400; the constructor clamps the starting zoom
// to this range, and zoomIn and zoomOut stop at its ends.
constexpr int kZoomStep = 25;
constexpr int kZoomMin = 25;
constexpr int kZoomMax = 400;

} // namespace

// The grey window background fills the margin around the page; paintEvent draws only the shadow
// and the page image on top of it.
PageView::PageView(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::gray);
    setPalette(palette);
}

// A null page shrinks the view to nothing. Otherwise the size in pixels is inches times 96 times
// zoom/100, rounded up: an 8.5 by 11 inch page at zoom 150 is 144 dpi, which gives 1224 by 1584.
// The margin is a percentage of that width. The fixed size adds the margin on both sides but the
// shadow only once, because the shadow is offset down and right.
void PageView::showPage(const Page* page, int zoomPercent, const PreviewSettings& settings)
{
    if (!page) {
        page_.reset();
        image_ = QImage();
        resize(0, 0);
        update();
        return;
    }
    // Kept as a copy so that drawPage and paintEvent can draw it again later, independent of the
    // caller's page.
    page_ = *page;
    zoomPercent_ = zoomPercent;
    const double dpi = kScreenDotsPerInch * zoomPercent / 100.0;
    pageSize_ = QSize(static_cast<int>(std::ceil(page->widthInches * dpi)),
        static_cast<int>(std::ceil(page->heightInches * dpi)));
    margin_ = static_cast<int>(std::lround(pageSize_.width() * settings.marginPercent / 100.0));
    shadow_ = settings.shadowDepth;
    setFixedSize(
        pageSize_.width() + 2 * margin_ + shadow_, pageSize_.height() + 2 * margin_ + shadow_);
    drawPage();
    update();
}

void PageView::drawPage()
{
    // The image is in device pixels: at ratio 2 a page 1224 units wide becomes 2448 pixels, and
    // paintPage draws at 288 dpi, so item coordinates in inches still land correctly.
    const double ratio = devicePixelRatioF();
    const double dpi = kScreenDotsPerInch * zoomPercent_ / 100.0 * ratio;
    image_ = QImage(QSize(static_cast<int>(std::lround(pageSize_.width() * ratio)),
                        static_cast<int>(std::lround(pageSize_.height() * ratio))),
        QImage::Format_RGB32);
    // Dots per meter are dpi divided by 0.0254 metres per inch; QPainter converts font point sizes
    // with the image's resolution, so text comes out at the size this dpi implies.
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    image_.setDotsPerMeterX(dotsPerMeter);
    image_.setDotsPerMeterY(dotsPerMeter);
    // RGB32 has no alpha, so this white fill is the paper the items are drawn on.
    image_.fill(Qt::white);
    {
        QPainter painter(&image_);
        paintPage(painter, *page_, dpi);
    }
    // Set once drawn: the painter above works in the image's own pixels.
    image_.setDevicePixelRatio(ratio);
}

void PageView::paintEvent(QPaintEvent*)
{
    // With no page nothing is drawn over the grey background.
    if (!page_)
        return;
    // The window went to a screen of another density since the page was drawn.
    if (image_.devicePixelRatio() != devicePixelRatioF())
        drawPage();
    QPainter painter(this);
    const QRect pageRect(QPoint(margin_, margin_), pageSize_);
    // The shadow is the page rectangle shifted right and down and drawn first, so the page covers
    // all of it except the bottom and right strips.
    if (shadow_ > 0)
        painter.fillRect(pageRect.translated(shadow_, shadow_), Qt::darkGray);
    // The target rectangle is in window units; because the image carries its device pixel ratio,
    // it lands at one image pixel per device pixel, up to rounding.
    painter.drawImage(pageRect, image_);
}

// pages_ is held by reference, so the model must outlive the dialog; print may be empty, and the
// Print button is then disabled.
PreviewWindow::PreviewWindow(const QString& title, const PageModel& pages,
    const PreviewSettings& settings, std::function<void()> print, QWidget* parent)
    : QDialog(parent)
    , pages_(pages)
    , settings_(settings)
    , print_(std::move(print))
    , zoom_(std::clamp(settings.zoomPercent, kZoomMin, kZoomMax))
{
    setWindowTitle(title);
    auto* buttons = new QHBoxLayout;
    // With autoDefault off, no button becomes the dialog's default, so Enter presses none of them;
    // each object name lets findChild reach the button.
    const auto addButton = [this, buttons](const QString& text, const char* name) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QLatin1String(name));
        button->setAutoDefault(false);
        buttons->addWidget(button);
        return button;
    };
    firstButton_ = addButton(tr("First"), "firstButton");
    previousButton_ = addButton(tr("Previous"), "previousButton");
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("pageLabel"));
    buttons->addWidget(pageLabel_);
    nextButton_ = addButton(tr("Next"), "nextButton");
    lastButton_ = addButton(tr("Last"), "lastButton");
    QPushButton* zoomInButton = addButton(tr("Zoom In"), "zoomInButton");
    QPushButton* zoomOutButton = addButton(tr("Zoom Out"), "zoomOutButton");
    QPushButton* printButton = addButton(tr("Print"), "printButton");
    QPushButton* closeButton = addButton(tr("Close"), "closeButton");
    buttons->addStretch();

    // The view gets no parent here; setWidget gives the scroll area ownership of it.
    view_ = new PageView;
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(scroll_, 1);

    connect(firstButton_, &QPushButton::clicked, this, &PreviewWindow::firstPage);
    connect(previousButton_, &QPushButton::clicked, this, &PreviewWindow::previousPage);
    connect(nextButton_, &QPushButton::clicked, this, &PreviewWindow::nextPage);
    connect(lastButton_, &QPushButton::clicked, this, &PreviewWindow::lastPage);
    connect(zoomInButton, &QPushButton::clicked, this, &PreviewWindow::zoomIn);
    connect(zoomOutButton, &QPushButton::clicked, this, &PreviewWindow::zoomOut);
    // Checks print_ again even though the button is disabled when it is empty.
    connect(printButton, &QPushButton::clicked, this, [this] {
        if (print_)
            print_();
    });
    printButton->setEnabled(static_cast<bool>(print_));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    // The scroll area would take the page keys for itself; the buttons pass them on to the window.
    scroll_->installEventFilter(this);
    resize(900, 700);
    // Sets the label and button states and shows page 1 before the window appears, since current_
    // starts at 1.
    refresh();
    // With focus on the scroll area, page keys pass through eventFilter.
    scroll_->setFocus();
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Consumes only the key presses that pageKey handles; the scroll area still gets all other
    // keys, such as the arrows.
    if (watched == scroll_ && event->type() == QEvent::KeyPress
        && pageKey(static_cast<const QKeyEvent&>(*event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void PreviewWindow::keyPressEvent(QKeyEvent* event)
{
    // Keys that pageKey does not handle keep the dialog's own handling, such as Escape.
    if (!pageKey(*event))
        QDialog::keyPressEvent(event);
}

bool PreviewWindow::pageKey(const QKeyEvent& key)
{
    QScrollBar& bar = *scroll_->verticalScrollBar();
    // Loads another page only when it differs from the current one, then scrolls to its top or
    // bottom.
    const auto goTo = [&](int page, bool top) {
        if (page != current_)
            goToPage(page);
        bar.setValue(top ? bar.minimum() : bar.maximum());
    };
    // The keypad flag is ignored so keypad keys count. Only no modifier or Ctrl alone are handled;
    // anything else returns false.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const bool control = modifiers == Qt::ControlModifier;
    if (modifiers != Qt::NoModifier && !control)
        return false;
    switch (key.key()) {
    // Scrolls a page step while there is more below; at the bottom it goes to the next page's top.
    // At the bottom of the last page it does nothing but still reports the key handled, so the
    // scroll area never gets it. Ctrl+Page Down is left to others.
    case Qt::Key_PageDown:
        if (control)
            return false;
        if (bar.value() < bar.maximum())
            bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
        else if (current_ < pageCount())
            goTo(current_ + 1, true);
        return true;
    case Qt::Key_PageUp:
        if (control)
            return false;
        if (bar.value() > bar.minimum())
            bar.triggerAction(QAbstractSlider::SliderPageStepSub);
        else if (current_ > 1)
            goTo(current_ - 1, false);
        return true;
    case Qt::Key_Home:
        // Ctrl goes to page 1, otherwise the page stays the same; either way the view shows the
        // top.
        goTo(control ? 1 : current_, true);
        return true;
    case Qt::Key_End:
        // Without Ctrl, the bottom of the current page; with Ctrl, the last page, and control
        // doubles as the top flag, so it shows that page's top.
        goTo(control ? pageCount() : current_, control);
        return true;
    default:
        return false;
    }
}

QString PreviewWindow::pageNumberText() const
{
    // An empty model reads "Page 0 of 0", even though current_ stays 1.
    return tr("Page %1 of %2").arg(pageCount() == 0 ? 0 : current_).arg(pageCount());
}

void PreviewWindow::firstPage()
{
    goToPage(1);
}

void PreviewWindow::previousPage()
{
    // On page 1 this asks for page 0, which goToPage clamps back to 1.
    goToPage(current_ - 1);
}

void PreviewWindow::nextPage()
{
    goToPage(current_ + 1);
}

void PreviewWindow::lastPage()
{
    goToPage(pageCount());
}

void PreviewWindow::goToPage(int page)
{
    // The upper bound is at least 1, so an empty model stays on page 1; asking for page 7 of 5
    // gives 5. It refreshes even when the page does not change.
    current_ = std::clamp(page, 1, std::max(1, pageCount()));
    refresh();
}

void PreviewWindow::zoomIn()
{
    zoom_ = std::min(kZoomMax, zoom_ + kZoomStep);
    refresh();
}

void PreviewWindow::zoomOut()
{
    zoom_ = std::max(kZoomMin, zoom_ - kZoomStep);
    refresh();
}

void PreviewWindow::refresh()
{
    std::optional<Page> page; // a copy: the model keeps its pages encoded
    if (pageCount() > 0)
        page = pages_.pages[size_t(current_ - 1)];
    view_->showPage(page ? &*page : nullptr, zoom_, settings_);
    pageLabel_->setText(pageNumberText());
    // First and Previous are off on page 1, and Next and Last on the last page; with no pages all
    // four are off, since current_ is 1 and pageCount is 0.
    firstButton_->setEnabled(current_ > 1);
    previousButton_->setEnabled(current_ > 1);
    nextButton_->setEnabled(current_ < pageCount());
    lastButton_->setEnabled(current_ < pageCount());
}
