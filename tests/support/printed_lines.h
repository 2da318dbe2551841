#pragma once

#include "platform/report/page_model.h"

#include <QStringList>

#include <functional>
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

// What a line of a report is to the page-layout checks.
struct LineRole {
    // It heads the line after it (a section title, a column heading, a caption line, a client
    // line): a page must not end with it.
    bool headsNext = false;
    // It is printed at most once on a page (a title, a column heading).
    bool oncePerPage = false;
};
using LineClassifier = std::function<LineRole(const PrintedLine&)>;

// Every page but the last that ends with a line heading the next one, and every line printed twice
// on one page that may be printed only once, as "page N: ..." texts; empty when there is none.
QStringList headingFaults(const PageModel& pages, const LineClassifier& roleOf);
