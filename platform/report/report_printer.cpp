#include "platform/report/report_printer.h"

#include <QList>
#include <QScopedValueRollback>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Guards against rounding when whole lines are counted.
constexpr double kEpsilon = 1e-9;

// A figure: digits with the signs, separators and currency marks that amounts, ids and dates
// print with ("-1,234.56", "(12.00)", "$ 5", "1000000", "12/31/2026"). Cut to its beginning, a
// figure reads as another, believable one, so it is never cut.
bool isFigure(const QString& text)
{
    bool digit = false;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (!QStringView(u" ,.-+/:()%").contains(c) && c.category() != QChar::Symbol_Currency)
            return false;
    }
    return digit;
}

} // namespace

ReportPrinter::ReportPrinter(PageSetup setup, std::shared_ptr<const TextMetrics> metrics)
    : setup_(setup)
    , metrics_(std::move(metrics))
{
    beginPage();
}

double ReportPrinter::PageWidth() const
{
    return setup_.orientation == PageOrientation::Portrait ? setup_.paperWidth : setup_.paperHeight;
}

double ReportPrinter::PageHeight() const
{
    return setup_.orientation == PageOrientation::Portrait ? setup_.paperHeight : setup_.paperWidth;
}

void ReportPrinter::SetPaperSize(double widthInches, double heightInches)
{
    setup_.paperWidth = widthInches;
    setup_.paperHeight = heightInches;
    if (!pageHasItems_) {
        currentPage().widthInches = PageWidth();
        currentPage().heightInches = PageHeight();
    }
}

void ReportPrinter::SetOrientation(PageOrientation orientation)
{
    setup_.orientation = orientation;
    SetPaperSize(setup_.paperWidth, setup_.paperHeight);
    if (!pageHasItems_)
        currentPage().orientation = orientation;
}

double ReportPrinter::LineHeight() const
{
    return metrics_->lineHeightInches(font_);
}

void ReportPrinter::GotoXY(double x, double lineTop)
{
    x_ = x;
    lineTop_ = lineTop;
}

int ReportPrinter::LinesLeft() const
{
    const double room = SectionBottom() - lineTop_;
    if (room <= 0)
        return 0;
    return static_cast<int>(std::floor(room / LineHeight() + kEpsilon));
}

void ReportPrinter::CrLf()
{
    lineTop_ += LineHeight();
    x_ = SectionLeft();
    nextTab_ = 0;
    if (LinesLeft() < 1)
        NewPageIfUsed();
}

void ReportPrinter::NewPage()
{
    breakPage(false);
}

void ReportPrinter::NewPageIfUsed()
{
    breakPage(true);
}

bool ReportPrinter::FitsOnThisPage(const std::function<void(ReportPrinter&)>& print) const
{
    ReportPrinter trial(setup_, metrics_);
    trial.SetFont(font_);
    trial.GotoXY(x_, lineTop_);
    print(trial);
    return trial.TakePages().pageCount() == 1;
}

void ReportPrinter::breakPage(bool ifUsed)
{
    if (inPageHeading_)
        throw EReportError(QStringLiteral(
            "The page heading does not fit on one page: it asked for a new page on page %1")
                               .arg(CurrentPage()));
    std::optional<HeldItems> held = takeHeldLines();
    dropUnusedPage();
    beginPage();
    keptIfUsed_ = ifUsed;
    {
        const QScopedValueRollback carrying(carrying_, held.has_value());
        RunPageHeading();
    }
    if (held)
        putHeldLines(std::move(*held));
}

void ReportPrinter::dropUnusedPage()
{
    if (!keptIfUsed_ || model_.pages.size() < 2 || currentPage().items.size() > bodyFirstItem_)
        return;
    // Nothing printed below the heading refers to it; the marks into its heading go with it.
    const size_t page = model_.pages.size();
    if (lastCell_ && lastCell_->page == page)
        lastCell_.reset();
    if (held_ && held_->page == page)
        held_.reset();
    model_.pages.pop_back();
    keptIfUsed_ = false;
}

void ReportPrinter::RunPageHeading()
{
    if (pageHeading_) {
        const QScopedValueRollback heading(inPageHeading_, true);
        pageHeading_();
    }
    bodyFirstItem_ = currentPage().items.size();
    bodyTop_ = lineTop_;
}

void ReportPrinter::HoldLines()
{
    if (!held_)
        held_ = ItemPlace{ model_.pages.size(), currentPage().items.size(), lineTop_ };
}

namespace {

void moveDown(PageItem& item, double dy)
{
    if (auto* run = std::get_if<TextRun>(&item)) {
        run->baseline += dy;
    } else if (auto* cell = std::get_if<TabCell>(&item)) {
        cell->top += dy;
        cell->text.baseline += dy;
    } else {
        auto& line = std::get<PageLine>(item);
        line.y1 += dy;
        line.y2 += dy;
    }
}

} // namespace

std::optional<ReportPrinter::HeldItems> ReportPrinter::takeHeldLines()
{
    const std::optional<ItemPlace> mark = std::exchange(held_, std::nullopt);
    if (!mark || mark->page != model_.pages.size())
        return std::nullopt;
    const double height = lineTop_ - mark->lineTop;
    // At the top of the body already, or taller than this page's body: a new page would leave
    // them just as they are, a line or a page further on.
    if (mark->item <= bodyFirstItem_ || height > SectionBottom() - bodyTop_)
        return std::nullopt;
    std::vector<PageItem>& items = currentPage().items;
    HeldItems held;
    held.cursorOffset = height;
    if (lastCell_ && lastCell_->page == mark->page && lastCell_->item >= mark->item)
        held.lastCell
            = ItemPlace{ 0, lastCell_->item - mark->item, lastCell_->lineTop - mark->lineTop };
    const auto first = items.begin() + static_cast<std::ptrdiff_t>(mark->item);
    held.items.assign(std::make_move_iterator(first), std::make_move_iterator(items.end()));
    items.erase(first, items.end());
    // Each item's distance from the first held line is kept: they are moved by the same amount.
    for (PageItem& item : held.items)
        moveDown(item, -mark->lineTop);
    return held;
}

void ReportPrinter::putHeldLines(HeldItems held)
{
    const double top = lineTop_;
    held_ = ItemPlace{ model_.pages.size(), currentPage().items.size(), top };
    if (held.lastCell)
        lastCell_ = ItemPlace{ model_.pages.size(),
            currentPage().items.size() + held.lastCell->item, top + held.lastCell->lineTop };
    for (PageItem& item : held.items) {
        moveDown(item, top);
        addItem(std::move(item));
    }
    lineTop_ = top + held.cursorOffset;
}

void ReportPrinter::beginPage()
{
    Page page;
    page.widthInches = PageWidth();
    page.heightInches = PageHeight();
    page.orientation = setup_.orientation;
    model_.pages.push_back(std::move(page));
    pageHasItems_ = false;
    lineTop_ = SectionTop();
    bodyFirstItem_ = 0;
    bodyTop_ = lineTop_;
    x_ = SectionLeft();
    nextTab_ = 0;
    if (pageBegun_)
        pageBegun_(CurrentPage());
}

Page& ReportPrinter::currentPage()
{
    return model_.pages.last();
}

void ReportPrinter::SetFont(const QString& name, double points)
{
    // A blank name keeps the current family and a size below one point prints at one point, so
    // a cell whose font was never set still prints instead of failing the whole report.
    if (!name.trimmed().isEmpty())
        font_.name = name;
    font_.points = points < 1 ? 1 : points;
}

int ReportPrinter::TextWidthPixels(const QString& text) const
{
    return metrics_->textWidthPixels(font_, text);
}

int ReportPrinter::AverageCharWidthPixels() const
{
    return metrics_->averageCharWidthPixels(font_);
}

double ReportPrinter::XD2I(int pixels) const
{
    return static_cast<double>(pixels) / metrics_->pixelsPerInch();
}

double ReportPrinter::TextWidth(const QString& text) const
{
    return XD2I(TextWidthPixels(text));
}

TextRun ReportPrinter::makeRun(const QString& text, double left) const
{
    return makeRun(MeasuredText{ text, TextWidth(text) }, left);
}

TextRun ReportPrinter::makeRun(MeasuredText text, double left) const
{
    TextRun run;
    run.left = left;
    run.ascent = metrics_->ascentInches(font_);
    run.descent = metrics_->descentInches(font_);
    run.baseline = lineTop_ + run.ascent;
    run.width = text.width;
    run.font = font_;
    run.text = std::move(text.text);
    return run;
}

void ReportPrinter::addItem(PageItem item)
{
    currentPage().items.push_back(std::move(item));
    pageHasItems_ = true;
}

void ReportPrinter::ClearTabs()
{
    tabs_.clear();
    nextTab_ = 0;
}

void ReportPrinter::SetTab(std::optional<double> position, TextJustify justify, double width,
    double margin100ths, int boxLines, int shadePercent)
{
    tabs_.push_back({ position, justify, width, margin100ths, boxLines, shadePercent });
}

double ReportPrinter::tabLeft(size_t index) const
{
    double left = SectionLeft();
    for (size_t i = 0; i <= index; ++i) {
        if (tabs_[i].position)
            left = *tabs_[i].position;
        else if (i > 0)
            left += tabs_[i - 1].width;
    }
    return left;
}

void ReportPrinter::PrintTab(const QString& text)
{
    if (nextTab_ >= tabs_.size())
        throw EReportError(
            QStringLiteral("PrintTab: no tab left on the line for the text \"%1\"").arg(text));
    const Tab& tab = tabs_[nextTab_];
    TabCell cell;
    cell.left = tabLeft(nextTab_);
    cell.top = lineTop_;
    cell.width = tab.width;
    cell.height = LineHeight();
    cell.boxLines = tab.boxLines & BoxAll;
    cell.shadePercent = tab.shadePercent;
    cell.justify = tab.justify;
    const double margin = tab.margin100ths / 100;
    cell.wholeText = text;
    TabCell* previous = previousCellOnLine();
    // Between two cells a text may use blank room only: no line may part them and neither may be
    // shaded.
    const bool openToPrevious = previous && !(previous->boxLines & BoxRight)
        && !(cell.boxLines & BoxLeft) && previous->shadePercent == 0 && cell.shadePercent == 0;
    // The text starts at its margin (left or right) and may use the rest of the cell up to the
    // far edge; a centred text is centred on the whole cell. A right-justified text may also reach
    // back over the blank end of the cell before it (a figure a hair wider than its column), up
    // to a space's width from that cell's text.
    const double inCell = tab.justify == TextJustify::Center ? cell.width : cell.width - margin;
    double room = inCell;
    if (tab.justify == TextJustify::Right && openToPrevious)
        room += std::max(0.0, cell.left - lineTextRight_ - TextWidth(QStringLiteral(" ")));
    MeasuredText shown = fittingBeginning(text, room);
    // A figure that does not fit shows as a row of "#" across the cell, as a spreadsheet shows
    // it; left-justified, it may still show whole over blank room after it (runOnInto).
    if (shown.text.size() != text.size() && isFigure(text))
        shown = hashesFilling(inCell);
    cell.text = makeRun(std::move(shown), 0);
    switch (tab.justify) {
    case TextJustify::Left:
        cell.text.left = cell.left + margin;
        break;
    case TextJustify::Center:
        cell.text.left = cell.left + (cell.width - cell.text.width) / 2;
        break;
    case TextJustify::Right:
        cell.text.left = cell.left + cell.width - margin - cell.text.width;
        break;
    }
    x_ = cell.left + cell.width;
    ++nextTab_;
    if (openToPrevious)
        runOnInto(*previous, cell);
    // The rightmost text of the line so far, a run-on text included.
    lineTextRight_ = std::max(
        previous ? std::max(lineTextRight_, textRightOf(*previous)) : 0.0, textRightOf(cell));
    lastCell_ = ItemPlace{ model_.pages.size(), currentPage().items.size(), lineTop_ };
    addItem(std::move(cell));
}

TabCell* ReportPrinter::previousCellOnLine()
{
    if (!lastCell_ || lastCell_->page != model_.pages.size() || lastCell_->lineTop != lineTop_
        || lastCell_->item >= currentPage().items.size())
        return nullptr;
    return std::get_if<TabCell>(&currentPage().items[lastCell_->item]);
}

double ReportPrinter::textRightOf(const TabCell& cell)
{
    return cell.text.text.trimmed().isEmpty() ? cell.left : cell.text.left + cell.text.width;
}

void ReportPrinter::runOnInto(TabCell& previous, const TabCell& next)
{
    // A left-justified text cut at its cell ("Massachusetts" in a date column) runs on over the
    // blank room after it, as a spreadsheet shows it: through a blank cell to that cell's far
    // edge, or up to a space's width from the next text, which it never covers.
    if (previous.justify != TextJustify::Left || previous.text.text == previous.wholeText)
        return;
    const double limit = next.text.text.trimmed().isEmpty()
        ? next.left + next.width
        : next.text.left - TextWidth(QStringLiteral(" "));
    const double left = previous.text.left;
    if (limit - left <= previous.text.width)
        return;
    // The previous cell was printed in its own font, which may differ from the current one.
    const PageFont current = font_;
    font_ = previous.text.font;
    MeasuredText shown = fittingBeginning(previous.wholeText, limit - left);
    // A figure runs on only when it then shows whole; else it keeps its row of "#".
    if (shown.text.size() == previous.wholeText.size() || !isFigure(previous.wholeText)) {
        previous.text = makeRun(std::move(shown), left);
        previous.text.baseline = previous.top + previous.text.ascent;
    }
    font_ = current;
}

ReportPrinter::MeasuredText ReportPrinter::hashesFilling(double width) const
{
    const double one = TextWidth(QStringLiteral("#"));
    const qsizetype count = one > 0 ? qsizetype(std::max(0.0, width) / one) + 1 : 0;
    return fittingBeginning(QString(count, u'#'), width);
}

ReportPrinter::MeasuredText ReportPrinter::fittingBeginning(const QString& text, double width) const
{
    const auto fits
        = [&](qsizetype length) { return TextWidth(text.left(length)) <= width + kEpsilon; };
    if (const double whole = TextWidth(text); whole <= width + kEpsilon)
        return { text, whole };
    // Whole characters only: a glyph cut in half could read as another one ("8" as "o").
    QList<qsizetype> ends;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype end = characters.toNextBoundary(); end > 0 && end < text.size();
         end = characters.toNextBoundary())
        ends.append(end);
    // The widths of the beginnings grow with their length: the last one that fits is found
    // by halving.
    const auto firstTooWide = std::partition_point(
        ends.cbegin(), ends.cend(), [&](qsizetype end) { return fits(end); });
    const QString beginning
        = firstTooWide == ends.cbegin() ? QString() : text.left(*(firstTooWide - 1));
    return { beginning, TextWidth(beginning) };
}

void ReportPrinter::printPlaced(const QString& text, double left, TextJustify placed)
{
    TextRun run = makeRun(text, left);
    run.placed = placed;
    x_ = left + run.width;
    addItem(std::move(run));
}

void ReportPrinter::PrintLeft(const QString& text, double x)
{
    printPlaced(text, x, TextJustify::Left);
}

void ReportPrinter::PrintCenter(const QString& text, double x)
{
    printPlaced(text, x - TextWidth(text) / 2, TextJustify::Center);
}

void ReportPrinter::PrintRight(const QString& text, double x)
{
    printPlaced(text, x - TextWidth(text), TextJustify::Right);
}

void ReportPrinter::Print(const QString& text)
{
    PrintLeft(text, x_);
}

namespace {

// Splits the text into lines that fit `width` inches as measured by `measure`; words are kept
// whole (a word wider than the area stands alone on its line); line breaks of the text are kept.
QStringList wrapWords(
    const QString& text, double width, const std::function<double(const QString&)>& measure)
{
    QStringList lines;
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& paragraph : normalised.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (line.isEmpty() || measure(candidate) <= width + kEpsilon) {
                line = candidate;
            } else {
                lines << line;
                line = word;
            }
        }
        lines << line;
    }
    return lines;
}

} // namespace

void ReportPrinter::PrintMemo(const MemoBuffer& memo, int maxLines)
{
    const double width = memo.printEnd - memo.printStart;
    QStringList lines
        = wrapWords(memo.text, width, [this](const QString& t) { return TextWidth(t); });
    if (maxLines > 0 && lines.size() > maxLines)
        lines = lines.mid(0, maxLines);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            CrLf();
        switch (memo.justify) {
        case TextJustify::Left:
            PrintLeft(lines[i], memo.printStart);
            break;
        case TextJustify::Center:
            PrintCenter(lines[i], memo.printStart + width / 2);
            break;
        case TextJustify::Right:
            PrintRight(lines[i], memo.printEnd);
            break;
        }
    }
}

void ReportPrinter::SavePos(int slot)
{
    saved_[slot] = { x_, lineTop_ };
}

void ReportPrinter::RestorePos(int slot)
{
    const auto it = saved_.find(slot);
    if (it == saved_.end())
        throw EReportError(QStringLiteral("RestorePos: no position saved in slot %1").arg(slot));
    x_ = it->second.x;
    lineTop_ = it->second.lineTop;
}

void ReportPrinter::SetPen(const QColor& color, Qt::PenStyle style, int width)
{
    penColor_ = color;
    penStyle_ = style;
    if (width < 0)
        penWidthInches_ = -width / 100.0;
    else
        penWidthInches_ = XD2I(width > 0 ? width : 1);
}

void ReportPrinter::MoveTo(double x, double y)
{
    penX_ = x;
    penY_ = y;
}

void ReportPrinter::LineTo(double x, double y)
{
    addItem(PageLine{ penX_, penY_, x, y, penWidthInches_, penColor_, penStyle_ });
    MoveTo(x, y);
}

void ReportPrinter::SetPageHeadingHandler(std::function<void()> handler)
{
    pageHeading_ = std::move(handler);
}

void ReportPrinter::SetPageBegunHandler(std::function<void(int)> handler)
{
    pageBegun_ = std::move(handler);
}

PageModel ReportPrinter::TakePages()
{
    dropUnusedPage();
    return std::exchange(model_, {});
}

std::unique_ptr<ReportPrinter> makeFixedMetricsPrinter(PageSetup setup)
{
    return std::make_unique<ReportPrinter>(setup, std::make_shared<const FixedTextMetrics>());
}
