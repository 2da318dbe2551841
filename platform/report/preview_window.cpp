#include "platform/report/preview_window.h"

#include "platform/report/page_painter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The screen's inches at zoom 100.
constexpr double kScreenDotsPerInch = 96;
constexpr int kZoomStep = 25;
constexpr int kZoomMin = 25;
constexpr int kZoomMax = 400;

} // namespace

PageView::PageView(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::gray);
    setPalette(palette);
}

void PageView::showPage(const Page* page, int zoomPercent, const PreviewSettings& settings)
{
    if (!page) {
        image_ = QImage();
        resize(0, 0);
        update();
        return;
    }
    const double dpi = kScreenDotsPerInch * zoomPercent / 100.0;
    const QSize size(static_cast<int>(std::ceil(page->widthInches * dpi)),
        static_cast<int>(std::ceil(page->heightInches * dpi)));
    image_ = QImage(size, QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    image_.setDotsPerMeterX(dotsPerMeter);
    image_.setDotsPerMeterY(dotsPerMeter);
    image_.fill(Qt::white);
    {
        QPainter painter(&image_);
        paintPage(painter, *page, dpi);
    }
    margin_ = static_cast<int>(std::lround(size.width() * settings.marginPercent / 100.0));
    shadow_ = settings.shadowDepth;
    setFixedSize(size.width() + 2 * margin_ + shadow_, size.height() + 2 * margin_ + shadow_);
    update();
}

void PageView::paintEvent(QPaintEvent*)
{
    if (image_.isNull())
        return;
    QPainter painter(this);
    const QRect pageRect(QPoint(margin_, margin_), image_.size());
    if (shadow_ > 0)
        painter.fillRect(pageRect.translated(shadow_, shadow_), Qt::darkGray);
    painter.drawImage(pageRect.topLeft(), image_);
}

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
    connect(printButton, &QPushButton::clicked, this, [this] {
        if (print_)
            print_();
    });
    printButton->setEnabled(static_cast<bool>(print_));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    resize(900, 700);
    refresh();
}

QString PreviewWindow::pageNumberText() const
{
    return tr("Page %1 of %2").arg(pageCount() == 0 ? 0 : current_).arg(pageCount());
}

void PreviewWindow::firstPage()
{
    goToPage(1);
}

void PreviewWindow::previousPage()
{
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
    std::optional<Page> page;
    if (pageCount() > 0)
        page = pages_.pages[size_t(current_ - 1)];
    view_->showPage(page ? &*page : nullptr, zoom_, settings_);
    pageLabel_->setText(pageNumberText());
    firstButton_->setEnabled(current_ > 1);
    previousButton_->setEnabled(current_ > 1);
    nextButton_->setEnabled(current_ < pageCount());
    lastButton_->setEnabled(current_ < pageCount());
}
