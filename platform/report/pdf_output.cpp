/*
 * Writes a whole model to a PDF at 600 dots per inch, with every page in model order, and tells
 * the progress callback about each page before it is painted.
 */
#include "platform/report/pdf_output.h"

#include "platform/report/page_painter.h"

#include <QPdfWriter>

#include <vector>

namespace {

// Indexes 0 to pages-1, each page once and in order; an empty model gives an empty list.
std::vector<int> everyPage(const PageModel& model)
{
    std::vector<int> order(model.pages.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    return order;
}

} // namespace

void writePdf(
    const PageModel& model, QIODevice& device, const QString& title, const WorkProgress& progress)
{
    constexpr int kResolution = 600;
    QPdfWriter writer(&device);
    writer.setResolution(kResolution);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Report printer"));
    const qint64 pageCount = model.pageCount();
    // Captures pageCount by value and progress by reference; paintPages passes the 1-based page
    // number, so progress reads page n of pageCount.
    const auto pageStarted = [&progress, pageCount](int page) {
        if (progress)
            progress(WorkPhase::Writing, page, pageCount);
    };
    paintPages(model, everyPage(model), writer, kResolution, pageStarted,
        QStringLiteral("The PDF file cannot be written"));
}
