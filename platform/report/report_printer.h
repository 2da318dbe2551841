#pragma once

#include "platform/core/exceptions.h"
#include "platform/report/page_model.h"
#include "platform/report/text_metrics.h"

#include <QColor>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// Misuse of the report printer or the report system, and a page heading that does not fit a page.
VYX_DECLARE_EXCEPTION(EReportError, Exception);

// The size, orientation and margins a report run starts with. Sizes are those of the paper in
// portrait; the orientation turns them.
struct PageSetup {
    double paperWidth = 8.5; // US Letter
    double paperHeight = 11;
    PageOrientation orientation = PageOrientation::Portrait;
    double marginLeft = 0.5;
    double marginTop = 0.5;
    double marginRight = 0.5;
    double marginBottom = 0.5;
};

// Text that a memo prints word-wrapped between two positions of the line.
struct MemoBuffer {
    QString text;
    double printStart = 0;
    double printEnd = 0;
    TextJustify justify = TextJustify::Left;
};

// The drawing surface of a report run. It keeps a cursor (the current line, whose height is the
// current font's line spacing, and an x position), a font, tabs and a pen, and records everything
// printed into the page model. All positions and widths are inches from the page's top-left
// corner unless a name says otherwise.
class ReportPrinter {
public:
    explicit ReportPrinter(
        PageSetup setup = {}, std::shared_ptr<const TextMetrics> metrics = defaultTextMetrics());

    // --- Page and section -------------------------------------------------------------------
    double PageWidth() const;
    double PageHeight() const;
    PageOrientation Orientation() const { return setup_.orientation; }
    // Size and orientation take effect on the current page while nothing is printed on it, and
    // on every page begun afterwards.
    void SetPaperSize(double widthInches, double heightInches);
    void SetOrientation(PageOrientation orientation);

    double SectionLeft() const { return setup_.marginLeft; }
    double SectionTop() const { return setup_.marginTop; }
    double SectionRight() const { return PageWidth() - setup_.marginRight; }
    double SectionBottom() const { return PageHeight() - setup_.marginBottom; }
    void SetSectionLeft(double inches) { setup_.marginLeft = inches; }
    void SetSectionTop(double inches) { setup_.marginTop = inches; }
    // The right and bottom edges are kept as distances from the page's right and bottom sides.
    void SetSectionRight(double inches) { setup_.marginRight = PageWidth() - inches; }
    void SetSectionBottom(double inches) { setup_.marginBottom = PageHeight() - inches; }

    // --- Lines and pages --------------------------------------------------------------------
    // The current line runs from LineTop() to LineBottom(); its height is the line spacing of
    // the current font. Text printed on it stands on its baseline.
    double LineTop() const { return lineTop_; }
    double LineBottom() const { return lineTop_ + LineHeight(); }
    double LineHeight() const;
    double XPos() const { return x_; }
    void SetXPos(double inches) { x_ = inches; }
    void GotoXY(double x, double lineTop);
    // Whole lines of the current height left between the current line's top and the section's
    // bottom, the current line included.
    int LinesLeft() const;
    // Next line at the section's left edge. When the new line does not fit the section, a new
    // page begins at once (an automatic break, with its page heading), as a page kept only if
    // used (NewPageIfUsed).
    void CrLf();
    // Ends the page and begins the next one, then runs the page-heading handler at once. Asked
    // for while that handler runs (the heading does not fit a page), raises EReportError. A page
    // begun by NewPageIfUsed that nothing has been printed on below its heading is taken back
    // first: this page takes its place and its number.
    void NewPage();
    // NewPage for the lines still to come, when a page runs out of room for them: the page is
    // kept only once something is printed on it below its heading (a line, a box line, lines
    // carried over to it). A page break or the report's end (TakePages) that comes first takes it
    // back, so a report never ends with, and no page break leaves, a page holding nothing but its
    // heading. The heading runs at once, as for NewPage, and sees the report as it is now.
    void NewPageIfUsed();
    int CurrentPage() const { return static_cast<int>(model_.pages.size()); }
    // Whether all that `print` prints from the current line on ends on this page, for a report
    // that must know before it prints whether lines would run over. `print` prints on a trial
    // printer (the same set-up and text metrics, standing at this line, x position and font,
    // without a page heading), never on this one; a page begun only for lines that never came
    // does not count.
    bool FitsOnThisPage(const std::function<void(ReportPrinter&)>& print) const;

    // --- Lines kept with the next one ---------------------------------------------------------
    // Holds what is printed from here on (a section title, a column heading) with the line it
    // heads: a page break while lines are held, asked for or automatic, takes them along to the
    // top of the new page, under its page heading, instead of leaving them alone at the foot of
    // this one. Lines held from the top of a page's body, or taller than a page's body, stay
    // where they are: a new page would give them no more room. Holding again while lines are
    // held keeps the first mark.
    void HoldLines();
    // The line the held lines head has been printed: from here on they stand where they are.
    void ReleaseLines() { held_.reset(); }
    bool HoldsLines() const { return held_.has_value(); }
    // True while the page heading of a page that receives held lines runs: the held lines bring
    // their own title and column heading, which the page heading need not print.
    bool CarriesHeldLines() const { return carrying_; }

    // --- Fonts and measures -----------------------------------------------------------------
    void SetFont(const QString& name, double points);
    void SetBold(bool on) { font_.bold = on; }
    void SetItalic(bool on) { font_.italic = on; }
    void SetUnderline(bool on) { font_.underline = on; }
    bool Bold() const { return font_.bold; }
    bool Italic() const { return font_.italic; }
    bool Underline() const { return font_.underline; }
    const PageFont& Font() const { return font_; }
    void SetFont(const PageFont& font) { font_ = font; }

    // Measures of the current font at the fixed resolution, in its pixels.
    int TextWidthPixels(const QString& text) const;
    int AverageCharWidthPixels() const;
    int PixelsPerInch() const { return metrics_->pixelsPerInch(); }
    // Fixed-resolution pixels to inches.
    double XD2I(int pixels) const;
    // Width of the text in the current font, in inches.
    double TextWidth(const QString& text) const;

    // --- Tabs -------------------------------------------------------------------------------
    void ClearTabs();
    // One tab of the line: its left position (none = right after the previous tab), text
    // justification, width, text margin in 1/100 inch, box-line bits (BoxLine) and shade in
    // percent grey.
    void SetTab(std::optional<double> position, TextJustify justify, double width,
        double margin100ths, int boxLines, int shadePercent);
    // Prints the text in the next tab of the current line (the first after CrLf, NewPage or
    // ClearTabs) and moves the x position to the tab's end. A text that would cross the tab's
    // edges (it starts at the margin of its side, or is centred on the tab) is cut to the whole
    // characters that fit, from its beginning, whatever the justification; the cell keeps the
    // whole text for the exports. A figure (digits with signs, separators and currency marks) is
    // never cut: it shows whole where blank room beside the cell allows (before a right-justified
    // one, after a left-justified one), else as a row of "#" filling the cell. No tab left raises
    // EReportError.
    void PrintTab(const QString& text);

    // --- Text -------------------------------------------------------------------------------
    void PrintLeft(const QString& text, double x);
    void PrintCenter(const QString& text, double x);
    void PrintRight(const QString& text, double x);
    // At the current x position, which then moves past the text.
    void Print(const QString& text);

    // Prints the memo's text word-wrapped between its start and end, one wrapped line per printed
    // line (a new line between them, with the automatic break); line breaks of the text are kept
    // and a word wider than the area stands alone. `maxLines` 0 prints all lines. The cursor
    // stays on the last printed line.
    void PrintMemo(const MemoBuffer& memo, int maxLines = 0);

    // --- Position and pen -------------------------------------------------------------------
    void SavePos(int slot);
    void RestorePos(int slot);
    // A negative width is in 1/100 inch; a positive one in fixed-resolution pixels.
    void SetPen(const QColor& color, Qt::PenStyle style, int width);
    void MoveTo(double x, double y);
    void LineTo(double x, double y);

    // --- Run ------------------------------------------------------------------------------
    // Called at once by every NewPage (and automatic break) once the new page is begun.
    void SetPageHeadingHandler(std::function<void()> handler);
    // Runs the page-heading handler for the current page (the report shell's first page).
    void RunPageHeading();
    bool InPageHeading() const { return inPageHeading_; }
    // Called whenever a page begins, with its number; a status window uses it.
    void SetPageBegunHandler(std::function<void(int page)> handler);

    // The pages so far, a page begun by NewPageIfUsed included while it may still be used.
    const PageModel& Pages() const { return model_; }
    // Ends the report: the pages printed, without a last page begun by NewPageIfUsed that nothing
    // was printed on below its heading.
    PageModel TakePages();

private:
    struct SavedPos {
        double x;
        double lineTop;
    };
    struct Tab {
        std::optional<double> position;
        TextJustify justify;
        double width;
        double margin100ths;
        int boxLines;
        int shadePercent;
    };

    void beginPage();
    // NewPage and NewPageIfUsed: the next page, kept only if used when `ifUsed`.
    void breakPage(bool ifUsed);
    // Takes back the current page when it was begun by NewPageIfUsed and holds nothing below its
    // heading.
    void dropUnusedPage();
    Page& currentPage();
    // A text and its width in inches in the current font.
    struct MeasuredText {
        QString text;
        double width;
    };
    TextRun makeRun(const QString& text, double left) const;
    TextRun makeRun(MeasuredText text, double left) const;
    // The longest beginning of the text, in whole characters, at most `width` inches wide.
    MeasuredText fittingBeginning(const QString& text, double width) const;
    // As many "#" as fit `width` inches.
    MeasuredText hashesFilling(double width) const;
    // Prints the text starting at `left`; `placed` records how the caller positioned it.
    void printPlaced(const QString& text, double left, TextJustify placed);
    void addItem(PageItem item);
    double tabLeft(size_t index) const;
    // The tab cell printed last, when it is on the current line.
    TabCell* previousCellOnLine();
    // Where the cell's text ends (the cell's left edge when it has none).
    static double textRightOf(const TabCell& cell);
    // Lets the previous cell's cut left-justified text use the blank room up to the next cell's
    // text.
    void runOnInto(TabCell& previous, const TabCell& next);

    PageSetup setup_;
    std::shared_ptr<const TextMetrics> metrics_;
    PageModel model_;
    bool pageHasItems_ = false;
    PageFont font_{ QStringLiteral("Arial"), 10 };
    double x_ = 0;
    double lineTop_ = 0;
    std::vector<Tab> tabs_;
    size_t nextTab_ = 0;
    // An item printed: the page (counted from 1), its index there, and its line.
    struct ItemPlace {
        size_t page;
        size_t item;
        double lineTop;
    };
    // The tab cell printed last.
    std::optional<ItemPlace> lastCell_;
    double lineTextRight_ = 0;
    std::map<int, SavedPos> saved_;
    QColor penColor_ = Qt::black;
    Qt::PenStyle penStyle_ = Qt::SolidLine;
    double penWidthInches_ = 0.01;
    double penX_ = 0;
    double penY_ = 0;
    std::function<void()> pageHeading_;
    std::function<void(int)> pageBegun_;
    bool inPageHeading_ = false;
    // Where the body of the current page begins: the first item and line after its heading.
    size_t bodyFirstItem_ = 0;
    double bodyTop_ = 0;
    // The current page was begun by NewPageIfUsed: it is kept once its body has an item.
    bool keptIfUsed_ = false;
    // The first item held with the line that follows them.
    std::optional<ItemPlace> held_;
    bool carrying_ = false;
    // The items held since HoldLines, taken off the current page, with their positions and the
    // cursor's measured from their first line; nothing when they are to stay where they are.
    struct HeldItems {
        std::vector<PageItem> items;
        double cursorOffset = 0;
        std::optional<ItemPlace> lastCell; // the last tab cell when it is held, as measured so
    };
    std::optional<HeldItems> takeHeldLines();
    // Puts held items at the current line of the new page and holds them there again.
    void putHeldLines(HeldItems held);
};

// A report printer for tests: fixed metrics (FixedTextMetrics), US Letter, half-inch margins.
std::unique_ptr<ReportPrinter> makeFixedMetricsPrinter(PageSetup setup = {});
