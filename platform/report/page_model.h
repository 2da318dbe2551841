#pragma once

#include "platform/report/page_list.h"

#include <QColor>
#include <QString>

#include <variant>
#include <vector>

// The pages of one report run, recorded once by the report printer and replayed to every output
// (preview, printer, PDF, HTML) and read by the table exports. Every length is in inches from the
// top-left corner of the page; nothing here depends on a device.

enum class PageOrientation { Portrait, Landscape };

enum class TextJustify { Left, Center, Right };

// A font as the report asked for it. The name is kept as given ("Arial"); the one substitution
// table (report_fonts.h) turns it into an installed family when text is measured or drawn.
struct PageFont {
    QString name;
    double points = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const PageFont&) const = default;
};

// One piece of text on one line. `left` is where the text starts, `baseline` the line it stands
// on; `width`, `ascent` and `descent` are the measures at the report printer's fixed resolution.
// `placed` tells which point of the text was put at the position the report gave (its left
// edge, centre or right edge): the table exports line texts up on that point.
struct TextRun {
    double left = 0;
    double baseline = 0;
    double width = 0;
    double ascent = 0;
    double descent = 0;
    PageFont font;
    QString text;
    TextJustify placed = TextJustify::Left;

    double top() const { return baseline - ascent; }
    bool operator==(const TextRun&) const = default;
    // The x of the point the text was placed by.
    double anchor() const;
};

// Bits of `TabCell::boxLines`.
enum BoxLine : int { BoxLeft = 1, BoxRight = 2, BoxTop = 4, BoxBottom = 8, BoxAll = 15 };

// A cell printed through a tab: its rectangle on the current line, its box lines (drawn with a
// 0.01-inch pen), its shade in percent grey (0 = none, 100 = black) and its text. The printed
// text is cut so that it never crosses the cell's edges into the next cell; `wholeText` keeps
// the text as the report gave it, for the table exports.
struct TabCell {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    int boxLines = 0;
    int shadePercent = 0;
    TextJustify justify = TextJustify::Left;
    TextRun text;
    QString wholeText;

    bool operator==(const TabCell&) const = default;
};

// A straight line drawn with the pen.
struct PageLine {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    double widthInches = 0.01;
    QColor color = Qt::black;
    Qt::PenStyle style = Qt::SolidLine;

    bool operator==(const PageLine&) const = default;
};

using PageItem = std::variant<TextRun, TabCell, PageLine>;

struct Page {
    double widthInches = 8.5;
    double heightInches = 11;
    PageOrientation orientation = PageOrientation::Portrait;
    std::vector<PageItem> items; // in the order they were printed

    bool operator==(const Page&) const = default;
};

struct PageModel {
    // Reading a page gives a copy; pages before the last are kept encoded (see PageList).
    PageList pages;

    int pageCount() const { return static_cast<int>(pages.size()); }
};

// Width of the pen that draws box lines, in inches.
inline constexpr double kBoxLineWidthInches = 0.01;

// A readable listing of every page and item, one item a line, positions to 1/1000 inch; the
// tests of the layout engine and of the report programs compare it.
QString pageTranscript(const PageModel& model);

// The texts of the page in printed order (text runs and cell texts, empty ones left out).
QStringList pageTexts(const Page& page);
