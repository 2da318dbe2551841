#include "platform/export/page_table.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <numeric>
#include <set>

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

PageTableColumns::PageTableColumns(const PageModel& model, const WorkProgress& progress)
{
    // Equal anchors fall in one column, so each is kept once: a long report repeats few. The
    // value tells whether every text at that anchor was centred.
    std::map<double, bool> anchors;
    const qint64 pageCount = model.pageCount();
    pageRows.reserve(size_t(pageCount));
    qint64 read = 0;
    for (const Page& page : model.pages) {
        std::set<long> lines;
        for (const PlacedText& text : textsOf(page)) {
            anchors.try_emplace(text.anchor, true).first->second &= text.centred;
            lines.insert(text.lineKey);
        }
        pageRows.push_back(static_cast<int>(lines.size()) + 1);
        if (progress)
            progress(WorkPhase::Columns, ++read, pageCount);
    }
    // The columns: every anchor, in order, with neighbours closer than the tolerance in one
    // column; a column holds titles when only centred texts fall in it.
    double previous = 0;
    for (const auto& [anchor, centred] : anchors) {
        if (starts.empty() || anchor - previous > kColumnToleranceInches) {
            starts.push_back(anchor);
            titleColumns.push_back(centred);
        } else if (!centred) {
            titleColumns.back() = false;
        }
        previous = anchor;
    }
}

qint64 PageTableColumns::rowCount() const
{
    return std::accumulate(pageRows.begin(), pageRows.end(), qint64(0));
}

std::vector<PageTableRow> pageRows(const Page& page, const PageTableColumns& columns)
{
    const std::vector<PlacedText> texts = textsOf(page);
    std::map<long, std::vector<const PlacedText*>> lines; // top to bottom
    for (const PlacedText& text : texts)
        lines[text.lineKey].push_back(&text);
    std::vector<PageTableRow> rows;
    rows.reserve(lines.size() + 1);
    for (auto& [key, line] : lines)
        rows.push_back(rowOf(std::move(line), columns.starts));
    rows.push_back({});
    return rows;
}

PageTable pageTableOf(const PageModel& model)
{
    const PageTableColumns columns(model);
    PageTable table;
    table.columnCount = columns.columnCount();
    table.titleColumns = columns.titleColumns;
    for (const Page& page : model.pages) {
        std::vector<PageTableRow> rows = pageRows(page, columns);
        std::move(rows.begin(), rows.end(), std::back_inserter(table.rows));
    }
    return table;
}
