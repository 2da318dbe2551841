#pragma once

#include "platform/report/page_model.h"

#include <QFont>
#include <QString>

#include <functional>
#include <vector>

class QIODevice;
class QPainter;
class QPrinter;

// Replaying the page model to the outputs.

// The installed family for a font name of the reports and the card layouts: "Arial" is Liberation
// Sans (same metrics), "MS Sans Serif" a sans family too, and the other names the reports use map
// through the same table; unknown names stay as given.
QString substituteFontFamily(const QString& name);
// The Qt font for a page font, sized in points.
QFont qtFontFor(const PageFont& font);

// Paints one page on a painter whose coordinates are `dotsPerInch` per inch from the page's
// top-left corner.
void paintPage(QPainter& painter, const Page& page, double dotsPerInch);

// PDF through QPdfWriter, fonts embedded, one PDF page per model page.
void writePdf(const PageModel& model, QIODevice& device, const QString& title = {});
// One HTML file: every page a positioned block, every item absolutely placed in it, all text
// escaped.
void writeHtml(const PageModel& model, QIODevice& device, const QString& title = {});
// The pages a print job paints, as indexes into a report of `pageCount` pages, in the order
// painted: the page range and page order chosen for the printer, each page as often as the
// copies ask when the print system does not make the copies itself, collated or not.
std::vector<int> printedPages(const QPrinter& printer, int pageCount);
// Prints the pages printedPages chooses; `pageStarted` is called with each page number before it
// is printed. A printer that is not available, cannot be opened, or reports an error or an
// aborted job raises EStreamError.
void printModel(
    const PageModel& model, QPrinter& printer, const std::function<void(int)>& pageStarted = {});

// Writes a file so that the target name appears only complete: the content goes to a temporary
// file in the target folder (through the file seam), renamed over the target when `write`
// returns. When `write` or the file fails, no new file is left, an earlier file of that name is
// untouched and the exception reaches the caller.
void writeFileAtomically(const QString& path, const std::function<void(QIODevice&)>& write);
