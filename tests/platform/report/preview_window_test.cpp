#include "platform/report/pdf_output.h"
#include "platform/report/preview_window.h"
#include "platform/report/report_printer.h"
#include "support/preview_ink.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace {

// A name cut at the end of its column and the right-justified figure in the next column.
struct CutBesideFigure {
    int page = 0; // from 1
    TabCell name;
    TabCell figure;
};

// Pages of lines as the reports print them: long client and site names cut at their column, a
// figure right-justified in the column after it, in the sizes and weights the reports use and
// column widths that cut the names after different letters.
PageModel cutNamesBesideFigures(std::vector<CutBesideFigure>& lines)
{
    const char* const names[] = { "eCedar Grove Medical Center - Retail Location",
        "Riverside Plaza - Recreation Centre", "eNorthgate Medical Center", "WWWWWWWWWWWWWWWWWWWW",
        "Massachusetts Bay Transportation Authority", "illinois lilliput little lines",
        "Harbour Watch Security - Portsmouth Office" };
    const char* const figures[] = { "6,766.00", "585.00", "-12,345,678.90", "100.00" };
    ReportPrinter printer;
    int row = 0;
    for (const double points : { 7.0, 8.0, 9.0, 10.0, 12.0 })
        for (const bool bold : { false, true })
            for (const char* name : names) {
                printer.SetFont(QStringLiteral("Arial"), points);
                printer.SetBold(bold);
                printer.ClearTabs();
                const double nameWidth = 1.1 + 0.07 * (row % 13);
                const QString figure = QString::fromLatin1(figures[row % 4]);
                printer.SetTab(0.5, TextJustify::Left, nameWidth, 0, 0, 0);
                printer.SetTab(std::nullopt, TextJustify::Right,
                    printer.TextWidth(figure) + 0.02 * (row % 3), 0, 0, 0);
                printer.PrintTab(QString::fromLatin1(name));
                printer.PrintTab(figure);
                const Page page = printer.Pages().pages.back();
                CutBesideFigure line;
                line.page = printer.CurrentPage();
                line.name = std::get<TabCell>(page.items[page.items.size() - 2]);
                line.figure = std::get<TabCell>(page.items.back());
                if (line.name.text.text != line.name.wholeText)
                    lines.push_back(line);
                printer.CrLf();
                ++row;
            }
    return printer.TakePages();
}

// The same pages with the names alone: all the ink on a line is then the name's.
PageModel namesOnly(const PageModel& model)
{
    PageModel names;
    for (const Page& page : model.pages) {
        Page copy = page;
        std::erase_if(copy.items, [](const PageItem& item) {
            const auto* cell = std::get_if<TabCell>(&item);
            return cell && cell->justify == TextJustify::Right;
        });
        names.pages.push_back(copy);
    }
    return names;
}

// The pages of a PDF file as pdftoppm draws them, each resolution drawn once.
class PdfPages {
public:
    explicit PdfPages(QString pdf)
        : pdf_(std::move(pdf))
    {
    }

    const QImage& page(int page, int dpi)
    {
        QImage& image = images_[{ page, dpi }];
        if (image.isNull()) {
            const QString prefix = folder_.path(QStringLiteral("page-%1-%2").arg(page).arg(dpi));
            runTool(QStringLiteral("pdftoppm"),
                { QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                    QString::number(page), QStringLiteral("-l"), QString::number(page),
                    QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf_, prefix });
            image.load(prefix + QStringLiteral(".png"));
        }
        return image;
    }

private:
    QString pdf_;
    TempFolder folder_;
    std::map<std::pair<int, int>, QImage> images_;
};

} // namespace

// The preview draws every text as wide as the page was laid out with, whatever the zoom: a name
// cut to end before the figure beside it ends there on the screen too, as in the PDF. Drawn in
// fonts rounded to whole screen pixels, an 8-point name came out 3 % wider at 100 % and ran into
// the figure's cell.
TEST(PreviewWindow, ACutTextStaysOutOfTheFigureBesideItAtEveryZoom)
{
    std::vector<CutBesideFigure> lines;
    const PageModel pages = namesOnly(cutNamesBesideFigures(lines));
    ASSERT_GE(lines.size(), 50u);
    ASSERT_GE(pages.pageCount(), 2);
    TempFolder folder;
    const QString pdf = folder.path(QStringLiteral("names.pdf"));
    {
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        writePdf(pages, file);
    }

    PdfPages paperPages(pdf);
    PreviewWindow preview(QStringLiteral("Preview"), pages, PreviewSettings{}, {});
    const auto check = [&] {
        const int zoom = preview.zoomPercent();
        const int dpi = 96 * zoom / 100;
        for (int page = 1; page <= pages.pageCount(); ++page) {
            preview.goToPage(page);
            const QImage& screen = preview.view().pageImage();
            const QImage& paper = paperPages.page(page, dpi);
            ASSERT_FALSE(paper.isNull()) << "pdftoppm drew no page";
            for (const CutBesideFigure& line : lines) {
                if (line.page != page)
                    continue;
                const QString what
                    = QStringLiteral("zoom %1 %2pt%3 \"%4\"")
                          .arg(zoom)
                          .arg(line.name.text.font.points)
                          .arg(line.name.text.font.bold ? QStringLiteral(" bold") : QString())
                          .arg(line.name.text.text);
                const double figureLeft = std::min(line.figure.left, line.figure.text.left);
                EXPECT_LT(inkRight(screen, line.name, dpi, 255), figureLeft * dpi)
                    << what.toStdString();
                // The screen and the paper end the text on the same column, give or take the one
                // the two rasterisers shade differently. Below 50 % the glyphs are two or three
                // pixels high and pdftoppm draws them past the text's own width.
                const int shown = inkRight(screen, line.name, dpi, 250);
                ASSERT_GE(shown, 0) << what.toStdString();
                if (zoom >= 50) {
                    EXPECT_NEAR(shown, inkRight(paper, line.name, dpi, 250), 1)
                        << what.toStdString();
                }
            }
        }
    };
    // The opening zoom, out to the smallest, then in to the largest.
    ASSERT_EQ(preview.zoomPercent(), 100);
    check();
    for (int step = 0; step < 3; ++step) {
        preview.zoomOut();
        check();
    }
    EXPECT_EQ(preview.zoomPercent(), 25);
    for (int step = 0; step < 15; ++step) {
        preview.zoomIn();
        check();
    }
    EXPECT_EQ(preview.zoomPercent(), 400);
}

// Page keys, sent to the scroll area that holds the page and to a button: Page Down and Page Up
// scroll the page and go on to the next or previous page at its ends, Home and End stay on the
// page, Ctrl+Home and Ctrl+End go to the top of the first and the last page.
TEST(PreviewWindow, PageKeysGoOnToTheNextOrPreviousPageAtThePagesEnds)
{
    ReportPrinter printer;
    for (int page = 1; page <= 3; ++page) {
        if (page > 1)
            printer.NewPage();
        printer.PrintLeft(QStringLiteral("Page %1").arg(page), 1.0);
    }
    const PageModel pages = printer.TakePages();
    PreviewWindow preview(QStringLiteral("Preview"), pages, PreviewSettings{}, {});
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    auto* scroll = preview.findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    const QScrollBar& bar = *scroll->verticalScrollBar();
    ASSERT_GT(bar.maximum(), 0) << "the page is taller than the window";
    const auto where = [&] {
        const char* place = bar.value() == bar.minimum() ? "top"
            : bar.value() == bar.maximum()               ? "bottom"
                                                         : "middle";
        return QStringLiteral("%1:%2").arg(preview.currentPage()).arg(QLatin1String(place));
    };
    EXPECT_EQ(where(), QStringLiteral("1:top"));

    const auto next = preview.findChild<QPushButton*>(QStringLiteral("nextButton"));
    const struct {
        QWidget* target;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* where;
    } steps[] = {
        { scroll, Qt::Key_PageDown, Qt::NoModifier, nullptr }, // scrolls within the page...
        { scroll, Qt::Key_PageDown, Qt::NoModifier, "2:top" }, // ...to its bottom, then on
        { scroll, Qt::Key_PageUp, Qt::NoModifier, "1:bottom" },
        { scroll, Qt::Key_Home, Qt::NoModifier, "1:top" },
        { scroll, Qt::Key_PageUp, Qt::NoModifier, "1:top" }, // nothing before the first page
        { scroll, Qt::Key_End, Qt::NoModifier, "1:bottom" },
        { scroll, Qt::Key_End, Qt::ControlModifier, "3:top" },
        { scroll, Qt::Key_PageDown, Qt::NoModifier, nullptr },
        { scroll, Qt::Key_PageDown, Qt::NoModifier, "3:bottom" }, // nothing after the last page
        { scroll, Qt::Key_Home, Qt::ControlModifier, "1:top" },
        { next, Qt::Key_End, Qt::ControlModifier, "3:top" }, // wherever the focus is
        { next, Qt::Key_PageUp, Qt::NoModifier, "2:bottom" },
        { next, Qt::Key_PageDown, Qt::NoModifier, "3:top" },
    };
    for (const auto& step : steps) {
        const QString before = where();
        QTest::keyClick(step.target, step.key, step.modifiers);
        const QString after = where();
        SCOPED_TRACE(
            QStringLiteral("key %1 from %2").arg(step.key, 0, 16).arg(before).toStdString());
        if (step.where) {
            EXPECT_EQ(after, QLatin1String(step.where));
        } else {
            // A step within the page: same page, scrolled on but not past the page.
            EXPECT_EQ(after.section(u':', 0, 0), before.section(u':', 0, 0));
            EXPECT_NE(after, before);
        }
        EXPECT_EQ(
            preview.pageNumberText(), QStringLiteral("Page %1 of 3").arg(preview.currentPage()));
    }
}
