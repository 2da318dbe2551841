#include "printed_lines.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

std::vector<PrintedLine> printedLines(const Page& page)
{
    std::map<long long, PrintedLine> byTop;
    for (const PageItem& item : page.items) {
        double top = 0;
        QString text;
        bool cell = false;
        if (const auto* run = std::get_if<TextRun>(&item)) {
            top = run->top();
            text = run->text;
        } else if (const auto* tab = std::get_if<TabCell>(&item)) {
            top = tab->top;
            text = tab->text.text;
            cell = true;
        } else {
            continue;
        }
        if (text.trimmed().isEmpty())
            continue;
        // Tops are keyed in rounded thousandths, so items a hair apart share a line: 1.2344 and
        // 1.2341 both give 1234; the map keeps lines top to bottom.
        PrintedLine& line = byTop[std::llround(top * 1000)];
        line.top = top;
        line.texts << text;
        line.cells = line.cells || cell;
    }
    std::vector<PrintedLine> lines;
    for (auto& [key, line] : byTop)
        lines.push_back(std::move(line));
    return lines;
}

QStringList headingFaults(const PageModel& pages, const LineClassifier& roleOf)
{
    QStringList faults;
    for (int i = 0; i < pages.pageCount(); ++i) {
        const std::vector<PrintedLine> lines = printedLines(pages.pages[size_t(i)]);
        const QString where = QStringLiteral("page %1: ").arg(i + 1);
        // The last page's last line has no line after it to be parted from.
        if (i + 1 < pages.pageCount() && !lines.empty() && roleOf(lines.back()).headsNext)
            faults << where + QStringLiteral("ends with \"%1\"").arg(lines.back().texts.join(u'|'));
        std::set<QString> once;
        bool body = false;
        for (const PrintedLine& line : lines) {
            const LineRole role = roleOf(line);
            body = body || role.body;
            if (!role.oncePerPage)
                continue;
            const QString text = line.texts.join(u'|');
            // A line's texts joined with '|' are its key, so the same texts in the same order on
            // two lines of one page count as a repeat.
            if (!once.insert(text).second)
                faults << where + QStringLiteral("\"%1\" printed twice").arg(text);
        }
        if (!body)
            faults << where + QStringLiteral("nothing but its page heading");
    }
    return faults;
}

QStringList pageNumberFaults(const PageModel& pages, const QRegularExpression& pageNumber)
{
    QStringList faults;
    for (int i = 0; i < pages.pageCount(); ++i)
        for (const PrintedLine& line : printedLines(pages.pages[size_t(i)]))
            for (const QString& text : line.texts)
                if (const QRegularExpressionMatch m = pageNumber.match(text);
                    m.hasMatch() && m.captured(1).toInt() != i + 1)
                    faults << QStringLiteral("page %1: \"%2\"").arg(i + 1).arg(text);
    return faults;
}
