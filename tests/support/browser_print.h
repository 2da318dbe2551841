#pragma once

#include "platform/report/page_model.h"

#include <QString>

#include <string>

// Prints an HTML file to a PDF file with a real browser engine (Chromium's headless shell), as a
// user's "Save as PDF" from the browser's print dialog does: sheet sizes, margins and breaks come
// from the file's own print rules. Returns nothing when it worked, else what went wrong.
QString printHtmlInBrowser(const QString& htmlFile, const QString& pdfFile);

// Prints the HTML file in the browser (to `<htmlFile>-browser.pdf`) and expects the PDF file's
// sheets: as many, each of the same size and orientation, each with the same words, each word
// where the PDF draws it (its box within `slackPoints`).
void expectBrowserPrintsAsThePdf(
    const QString& htmlFile, const QString& pdfFile, double slackPoints = 1.5);

// The same for pages written as PDF and as HTML into `folder` (`<name>.pdf`, `<name>.html`).
void expectBrowserPrintsThePages(
    const PageModel& pages, const QString& folder, const QString& name, double slackPoints = 1.5);
