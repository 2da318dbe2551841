#include "support/preview_ink.h"

#include "platform/report/preview_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

int inkRight(const QImage& image, const TabCell& cell, double dpi, int below)
{
    const int top = std::max(0, static_cast<int>(std::ceil(cell.top * dpi)));
    const int bottom
        = std::min(image.height(), static_cast<int>(std::floor((cell.top + cell.height) * dpi)));
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int right = -1;
    for (int y = top; y < bottom; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = rgb.width() - 1; x > right; --x)
            if (qGray(row[x]) < below) {
                right = x;
                break;
            }
    }
    return right;
}

namespace {

struct CutBeside {
    TabCell cut;
    TabCell next;
};

// Cells cut at their right edge followed on their line by a cell with a text.
std::vector<CutBeside> cutCellsBesideTexts(const Page& page)
{
    std::vector<CutBeside> pairs;
    const TabCell* previous = nullptr;
    for (const PageItem& item : page.items) {
        const auto* cell = std::get_if<TabCell>(&item);
        if (!cell)
            continue;
        if (previous && previous->top == cell->top && previous->text.text != previous->wholeText
            && !previous->text.text.isEmpty() && !cell->text.text.trimmed().isEmpty())
            pairs.push_back({ *previous, *cell });
        previous = cell;
    }
    return pairs;
}

} // namespace

QStringList cutTextsDrawnIntoTheirNeighbours(const PageModel& pages, int zoomPercent)
{
    QStringList faults;
    const double dpi = 96.0 * zoomPercent / 100;
    PreviewSettings settings;
    settings.zoomPercent = zoomPercent;
    PageView view;
    for (int index = 0; index < pages.pageCount(); ++index) {
        const Page page = pages.pages[size_t(index)];
        std::vector<CutBeside> left = cutCellsBesideTexts(page);
        // A line may hold several cut texts: each pass draws at most one of each line, so all the
        // ink on a line is the one text's.
        while (!left.empty()) {
            std::vector<CutBeside> pass;
            std::vector<CutBeside> later;
            for (const CutBeside& pair : left) {
                const bool lineTaken = std::any_of(pass.cbegin(), pass.cend(),
                    [&](const CutBeside& taken) { return taken.cut.top == pair.cut.top; });
                (lineTaken ? later : pass).push_back(pair);
            }
            Page cutTexts = page;
            cutTexts.items.clear();
            for (const CutBeside& pair : pass)
                cutTexts.items.push_back(pair.cut.text);
            view.showPage(&cutTexts, zoomPercent, settings);
            for (const CutBeside& pair : pass) {
                // A cut left-justified text may run on over the blank start of the next cell, up
                // to a space's width from its text: that text is where the ink must stop.
                if (inkRight(view.pageImage(), pair.cut, dpi, 255) >= pair.next.text.left * dpi)
                    faults << QStringLiteral("page %1: \"%2\" into \"%3\"")
                                  .arg(index + 1)
                                  .arg(pair.cut.text.text, pair.next.text.text);
            }
            left = std::move(later);
        }
    }
    return faults;
}

int cutTextCount(const PageModel& pages)
{
    int count = 0;
    for (int index = 0; index < pages.pageCount(); ++index)
        for (const PageItem& item : pages.pages[size_t(index)].items)
            if (const auto* cell = std::get_if<TabCell>(&item))
                count += cell->text.text != cell->wholeText ? 1 : 0;
    return count;
}

void expectCutTextsClearOfTheirNeighbours(const PageModel& pages, const std::string& run)
{
    for (const int zoom : { 75, 100, 125 }) {
        const QStringList faults = cutTextsDrawnIntoTheirNeighbours(pages, zoom);
        EXPECT_TRUE(faults.isEmpty()) << run << " at " << zoom << " %:\n"
                                      << faults.join(u'\n').toStdString();
    }
}
