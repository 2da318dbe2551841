#include "platform/report/pdf_output.h"

#include "platform/report/page_painter.h"

#include <QPdfWriter>

#include <vector>

namespace {

std::vector<int> everyPage(const PageModel& model)
{
    std::vector<int> order(model.pages.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    return order;
}

} // namespace

void writePdf(const PageModel& model, QIODevice& device, const QString& title)
{
    constexpr int kResolution = 600;
    QPdfWriter writer(&device);
    writer.setResolution(kResolution);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Report printer"));
    paintPages(model, everyPage(model), writer, kResolution, {},
        QStringLiteral("The PDF file cannot be written"));
}
