#pragma once

#include "platform/report/page_model.h"
#include "platform/report/report_ui.h"

#include <QDialog>
#include <QImage>

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;

// Draws one page of the model at a zoom, with a margin around it and a shadow.
class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);

    void showPage(const Page* page, int zoomPercent, const PreviewSettings& settings);
    // The page as last drawn, for a look at what the preview shows.
    const QImage& pageImage() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    int margin_ = 0;
    int shadow_ = 0;
};

// The preview window: the page view, first/previous/next/last page, the page number, zoom in and
// out, print and close.
class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    PreviewWindow(const QString& title, const PageModel& pages, const PreviewSettings& settings,
        std::function<void()> print, QWidget* parent = nullptr);

    int currentPage() const { return current_; } // 1-based
    int pageCount() const { return pages_.pageCount(); }
    int zoomPercent() const { return zoom_; }
    QString pageNumberText() const;
    const PageView& view() const { return *view_; }

public slots:
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void goToPage(int page);
    void zoomIn();
    void zoomOut();

private:
    void refresh();

    const PageModel& pages_;
    PreviewSettings settings_;
    std::function<void()> print_;
    int current_ = 1;
    int zoom_ = 100;
    PageView* view_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QPushButton* firstButton_ = nullptr;
    QPushButton* previousButton_ = nullptr;
    QPushButton* nextButton_ = nullptr;
    QPushButton* lastButton_ = nullptr;
};
