#pragma once

#include "platform/report/page_model.h"
#include "platform/report/text_metrics.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

// The lines of a report page as a reader sees them, for checks of where lines land: the items
// printed on one line (the same top, to 1/1000 inch), top to bottom, with their non-blank texts
// in printed order. Lines without text (blank lines, box lines) are left out.
struct PrintedLine {
    double top = 0;
    QStringList texts;
    bool cells = false; // printed through tabs: a row of the layout engine
};

std::vector<PrintedLine> printedLines(const Page& page);

// The fixed metrics of the tests' printer and the installed fonts' of the PDF and the preview: they
// break a report's pages at different lines.
inline std::array<std::shared_ptr<const TextMetrics>, 2> fixedAndInstalledMetrics()
{
    return { std::make_shared<FixedTextMetrics>(), defaultTextMetrics() };
}

// What a line of a report is to the page-layout checks.
struct LineRole {
    // It heads the line after it (a section title, a column heading, a caption line, a client
    // line): a page must not end with it.
    bool headsNext = false;
    // It is printed at most once on a page (a title, a column heading).
    bool oncePerPage = false;
    // A line of the report's body or summary, not of its page heading: every page holds one.
    bool body = false;
};
using LineClassifier = std::function<LineRole(const PrintedLine&)>;

// Every page but the last that ends with a line heading the next one, every line printed twice
// on one page that may be printed only once, and every page with no line of the report's body
// (nothing but its page heading), as "page N: ..." texts; empty when there is none.
QStringList headingFaults(const PageModel& pages, const LineClassifier& roleOf);

// Every text that gives a page number (the pattern's first group) other than its page's own, as
// "page N: ..." texts; empty when there is none.
QStringList pageNumberFaults(const PageModel& pages, const QRegularExpression& pageNumber);
