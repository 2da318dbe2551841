#pragma once

#include "platform/report/page_model.h"
#include "platform/report/report_ui.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <optional>

class QKeyEvent;
class QLabel;
class QPushButton;
class QScrollArea;

// Draws one page of the model at a zoom, with a margin around it and a shadow. The page takes
// 96 of the window's units per inch at zoom 100 and is drawn in the screen's own pixels (the
// window's units times the screen's device pixel ratio), so on a high-density screen it is as
// sharp as the rest of the window; on a screen of another ratio it is drawn again.
class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);

    void showPage(const Page* page, int zoomPercent, const PreviewSettings& settings);
    // The page as last drawn, for a look at what the preview shows: its size is the page's size
    // in the window's units times its devicePixelRatio().
    const QImage& pageImage() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawPage();

    std::optional<Page> page_;
    int zoomPercent_ = 100;
    QSize pageSize_; // in the window's units
    QImage image_;
    int margin_ = 0;
    int shadow_ = 0;
};

// The preview window: the page view, first/previous/next/last page, the page number, zoom in and
// out, print and close. Keys, wherever the focus is in the window: Page Down scrolls the page and
// at its bottom goes on to the next page's top, Page Up at the page's top to the previous page's
// bottom; Home and End go to the top and bottom of the page shown, Ctrl+Home and Ctrl+End to the
// top of the first and the last page (a last page is often short: its bottom is blank paper).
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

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
    // Moves by a page key; false for any other key.
    bool pageKey(const QKeyEvent& key);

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
