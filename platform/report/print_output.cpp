#include "platform/report/print_output.h"

#include "platform/core/exceptions.h"
#include "platform/files/atomic_file_writer.h"
#include "platform/report/page_painter.h"

#include <QPageRanges>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>

namespace {

// The printer as the user knows it: its name, or the file a print to file goes to.
QString printerLabel(const QPrinter& printer)
{
    return printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
}

} // namespace

std::vector<int> printedPages(const QPrinter& printer, int pageCount)
{
    std::vector<int> chosen;
    const QPageRanges ranges = printer.pageRanges();
    const bool range = printer.printRange() == QPrinter::PageRange && !ranges.isEmpty();
    for (int page = 1; page <= pageCount; ++page) {
        if (!range || ranges.contains(page))
            chosen.push_back(page - 1);
    }
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(chosen.begin(), chosen.end());
    // A print system that makes the copies itself is told their number and collation by the
    // printer; otherwise the pages are painted as often as asked.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    std::vector<int> order;
    if (printer.collateCopies()) {
        for (int copy = 0; copy < copies; ++copy)
            order.insert(order.end(), chosen.begin(), chosen.end());
    } else {
        for (const int page : chosen)
            order.insert(order.end(), size_t(copies), page);
    }
    return order;
}

void printModel(
    const PageModel& model, QPrinter& printer, const std::function<void(int)>& pageStarted)
{
    printer.setFullPage(true);
    if (printer.outputFormat() == QPrinter::NativeFormat && !printer.isValid())
        throw EStreamError(
            QStringLiteral("The printer \"%1\" is not available").arg(printer.printerName()));
    const std::vector<int> order = printedPages(printer, model.pageCount());
    if (order.empty())
        throw EStreamError(QStringLiteral("The chosen pages are not in the report"));
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // A print to file is written through the file system as every other output, so that
        // the file appears only complete and never under a name of the open database.
        writeFileAtomically(printer.outputFileName(), [&](QIODevice& device) {
            QPdfWriter writer(&device);
            writer.setResolution(printer.resolution());
            writer.setTitle(printer.docName());
            writer.setCreator(printer.creator());
            paintPages(model, order, writer, writer.resolution(), pageStarted,
                QStringLiteral("The printer \"%1\" cannot be opened").arg(printerLabel(printer)));
        });
        return;
    }
    paintPages(model, order, printer, printer.resolution(), pageStarted,
        QStringLiteral("The printer \"%1\" cannot be opened").arg(printerLabel(printer)));
    switch (printer.printerState()) {
    case QPrinter::Error:
        throw EStreamError(
            QStringLiteral("The printer \"%1\" reported an error").arg(printerLabel(printer)));
    case QPrinter::Aborted:
        throw EStreamError(
            QStringLiteral("The print job on \"%1\" was aborted").arg(printerLabel(printer)));
    case QPrinter::Idle:
    case QPrinter::Active:
        break;
    }
}
