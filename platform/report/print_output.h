#pragma once

#include "platform/report/page_model.h"

#include <functional>
#include <vector>

class QPrinter;

// The pages a print job paints, as indexes into a report of `pageCount` pages, in the order
// painted: the page range and page order chosen for the printer, each page as often as the
// copies ask when the print system does not make the copies itself, collated or not.
std::vector<int> printedPages(const QPrinter& printer, int pageCount);
// Prints the pages printedPages chooses; `pageStarted` is called with each page number before it
// is printed. A printer that is not available, cannot be opened, or reports an error or an
// aborted job raises EStreamError.
void printModel(
    const PageModel& model, QPrinter& printer, const std::function<void(int)>& pageStarted = {});
