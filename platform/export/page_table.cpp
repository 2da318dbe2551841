#include "platform/export/page_table.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// One text of a page with where it stands.
struct PlacedText {
    long lineKey = 0; // top of its printed line, in 1/1000 inch
    double x = 0; // its position in the line, for the reading order
    double anchor = 0; // the position that decides its column
    bool centred = false; // a free text placed by its centre, such as a title
    const TextRun* run = nullptr;
    // The whole text: a cell's text may be printed cut to the cell, but a spreadsheet column can
    // be widened, so the export holds all of it.
    const QString* text = nullptr;
};

long lineKeyOf(double top)
{
    return std::lround(top * 1000);
}

std::vector<PlacedText> textsOf(const Page& page)
{
    std::vector<PlacedText> texts;
    for (const PageItem& item : page.items) {
        if (const auto* run = std::get_if<TextRun>(&item)) {
            if (!run->text.trimmed().isEmpty())
                texts.push_back({ lineKeyOf(run->top()), run->left, run->anchor(),
                    run->placed == TextJustify::Center, run, &run->text });
        } else if (const auto* cell = std::get_if<TabCell>(&item)) {
            if (!cell->wholeText.trimmed().isEmpty())
                texts.push_back({ lineKeyOf(cell->text.top()), cell->left, cell->left, false,
                    &cell->text, &cell->wholeText });
        }
    }
    return texts;
}

struct Columns {
    std::vector<double> starts;
    std::vector<bool> titles;
};

// The columns: every anchor of the document, in order, with neighbours closer than the tolerance
// in one column. Returns the start of each column and whether only centred texts fall in it.
Columns columnsOf(const PageModel& model)
{
    // Equal anchors fall in one column, so each is kept once: a long report repeats few. The
    // value tells whether every text at that anchor was centred.
    std::map<double, bool> anchors;
    for (const Page& page : model.pages)
        for (const PlacedText& text : textsOf(page))
            anchors.try_emplace(text.anchor, true).first->second &= text.centred;
    Columns columns;
    double previous = 0;
    for (const auto& [anchor, centred] : anchors) {
        if (columns.starts.empty() || anchor - previous > kColumnToleranceInches) {
            columns.starts.push_back(anchor);
            columns.titles.push_back(centred);
        } else if (!centred) {
            columns.titles.back() = false;
        }
        previous = anchor;
    }
    return columns;
}

int columnOf(const std::vector<double>& starts, double anchor)
{
    // The last column that starts at or before the anchor (they all start at some anchor).
    const auto after = std::upper_bound(starts.begin(), starts.end(), anchor);
    return static_cast<int>(std::distance(starts.begin(), after)) - 1;
}

PageTableRow rowOf(std::vector<const PlacedText*> line, const std::vector<double>& starts)
{
    std::stable_sort(line.begin(), line.end(),
        [](const PlacedText* a, const PlacedText* b) { return a->x < b->x; });
    std::map<int, PageTableCell> cells;
    for (const PlacedText* text : line) {
        const int column = columnOf(starts, text->anchor);
        auto [it, added] = cells.try_emplace(
            column, PageTableCell{ column, text->text->trimmed(), text->run->font });
        if (!added)
            it->second.text += QLatin1Char(' ') + text->text->trimmed();
    }
    PageTableRow row;
    for (auto& [column, cell] : cells)
        row.cells.push_back(std::move(cell));
    return row;
}

} // namespace

PageTable pageTableOf(const PageModel& model)
{
    // The pages are read one at a time, twice: the columns need every text of the document.
    Columns columns = columnsOf(model);
    const std::vector<double>& starts = columns.starts;

    PageTable table;
    table.columnCount = static_cast<int>(starts.size());
    table.titleColumns = std::move(columns.titles);
    for (const Page& page : model.pages) {
        const std::vector<PlacedText> texts = textsOf(page);
        std::map<long, std::vector<const PlacedText*>> lines; // top to bottom
        for (const PlacedText& text : texts)
            lines[text.lineKey].push_back(&text);
        for (auto& [key, line] : lines)
            table.rows.push_back(rowOf(std::move(line), starts));
        table.rows.push_back({});
    }
    return table;
}
