// The HTML file of a report: its texts as the PDF draws them in well-formed markup, and print
// rules under which a browser prints every page on a sheet of its own, as the PDF has it.
#include "platform/files/atomic_file_writer.h"
#include "platform/report/html_output.h"
#include "platform/report/pdf_output.h"
#include "platform/report/report_printer.h"
#include "support/browser_print.h"
#include "support/html_read_back.h"
#include "support/pdf_text.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// A text of the data and what the PDF draws for it: line and paragraph breaks take no room and
// draw nothing; a tab, which draws as a gap, and a control character, which draws as the font's
// missing-glyph box, are spaces.
struct DrawnText {
    const char* name;
    QString text;
    QString drawn;
};

const DrawnText kTexts[] = {
    { "LineFeed", QStringLiteral("Harbor View\nAnnex"), QStringLiteral("Harbor ViewAnnex") },
    { "CarriageReturn", QStringLiteral("Harbor View\rAnnex"), QStringLiteral("Harbor ViewAnnex") },
    { "CrLf", QStringLiteral("12 Main St\r\nSuite 5"), QStringLiteral("12 Main StSuite 5") },
    { "TwoLineBreaks", QStringLiteral("A\r\n\r\nB\n"), QStringLiteral("AB") },
    { "FormFeedAndLineSeparators", QStringLiteral("One\fTwo\u2028Three\u2029Four"),
        QStringLiteral("OneTwoThreeFour") },
    { "Tab", QStringLiteral("Net\t30 days"), QStringLiteral("Net 30 days") },
    { "StartOfHeading", QStringLiteral("Acme\u0001Corp"), QStringLiteral("Acme Corp") },
    { "OtherControls",
        QStringLiteral("a") + QChar(0) + QStringLiteral("b\u001bc\u007fd\u0085e\u009ff\u000bg"),
        QStringLiteral("a b c d e f g") },
    { "Markup", QStringLiteral("<b>&amp; \"O'Neil\" & Sons</b>"),
        QStringLiteral("<b>&amp; \"O'Neil\" & Sons</b>") },
    { "MarkupAndBreaks", QStringLiteral("x\r\n<y>\t&\u0001z"), QStringLiteral("x<y> & z") },
    { "LoneSurrogate", QStringLiteral("Caf") + QChar(0xD800) + QStringLiteral("e"),
        QStringLiteral("Caf\uFFFDe") },
    { "OtherLetters", QStringLiteral("M\u00fcller \u00c6r\u00f8 \u00a0\u20ac5"),
        QStringLiteral("M\u00fcller \u00c6r\u00f8 \u00a0\u20ac5") },
};

// Each text on a page of its own, printed at the left margin and in a boxed cell below it.
PageModel pagesOfTexts()
{
    ReportPrinter printer;
    printer.SetFont(QStringLiteral("Arial"), 10);
    bool first = true;
    for (const DrawnText& t : kTexts) {
        if (!first)
            printer.NewPage();
        first = false;
        printer.PrintLeft(t.text, printer.SectionLeft());
        printer.CrLf();
        printer.ClearTabs();
        printer.SetTab(printer.SectionLeft(), TextJustify::Right, 4, 5, BoxAll, 10);
        printer.PrintTab(t.text);
        printer.CrLf();
    }
    return printer.TakePages();
}

TEST(HtmlOutput, TextsAreWrittenAsThePdfDrawsThem)
{
    const PageModel pages = pagesOfTexts();
    ASSERT_EQ(pages.pageCount(), int(std::size(kTexts)));
    QBuffer html;
    html.open(QIODevice::WriteOnly);
    writeHtml(pages, html, QStringLiteral("Texts\r\n<&>\u0001"));
    const HtmlReadBack back = readHtmlBack(html.data());
    ASSERT_EQ(back.error, QString());
    ASSERT_EQ(back.pages.size(), pages.pageCount());

    TempFolder folder;
    const QString pdf = folder.path(QStringLiteral("texts.pdf"));
    writeFileAtomically(pdf, [&](QIODevice& device) { writePdf(pages, device); });
    const QStringList pdfPages = pdfLayoutText(pdf).split(u'\f');
    ASSERT_GE(pdfPages.size(), pages.pageCount());

    for (size_t i = 0; i < std::size(kTexts); ++i) {
        const DrawnText& t = kTexts[i];
        EXPECT_EQ(back.pages[qsizetype(i)], QStringList({ t.drawn, t.drawn })) << t.name;
        EXPECT_EQ(
            pdfPages[qsizetype(i)].simplified(), t.drawn.simplified() + u' ' + t.drawn.simplified())
            << t.name;
    }
    EXPECT_TRUE(html.data().contains("<title>Texts&lt;&amp;&gt; </title>"));

    // A browser reads the file as the XML reader did: each page's words are the PDF's. Where
    // the PDF draws a missing-glyph box the file has a space, so the words
    // after one stand apart from the PDF's: only the words are compared here.
    expectBrowserPrintsThePages(pages, folder.path(), QStringLiteral("texts-browser"), 72);
}

// A report of pages in both orientations and of three sizes, each filled to its last line with
// names, centred titles and right-justified figures in boxed, shaded cells.
PageModel pagesOfBothOrientations()
{
    ReportPrinter printer;
    const struct {
        PageOrientation orientation;
        double width, height;
    } sheets[] = { { PageOrientation::Landscape, 8.5, 11 }, { PageOrientation::Portrait, 8.5, 11 },
        { PageOrientation::Landscape, 8.5, 11 }, { PageOrientation::Portrait, 8.5, 14 },
        { PageOrientation::Landscape, 8.2677, 11.6929 }, // A4, no whole number of pixels
        { PageOrientation::Portrait, 8.5, 11 } };
    const QString names[] = { QStringLiteral("AVANT WAY Tyre & Yard"),
        QStringLiteral("LTA Valley Warehouse"), QStringLiteral("Wolf \"Fjord\" Office <A>"),
        QStringLiteral("Taylor's Yacht Avenue") };
    int row = 0;
    for (size_t s = 0; s < std::size(sheets); ++s) {
        printer.SetPaperSize(sheets[s].width, sheets[s].height);
        printer.SetOrientation(sheets[s].orientation);
        if (s > 0)
            printer.NewPage();
        printer.SetFont(QStringLiteral("Arial"), 14);
        printer.SetBold(true);
        printer.PrintCenter(QStringLiteral("Sheet %1 AWAY Totals").arg(s + 1),
            (printer.SectionLeft() + printer.SectionRight()) / 2);
        printer.SetBold(false);
        printer.SetFont(QStringLiteral("Arial"), 9);
        printer.PrintRight(QStringLiteral("Page %1").arg(s + 1), printer.SectionRight());
        printer.CrLf();
        while (printer.LinesLeft() > 1) {
            ++row;
            printer.ClearTabs();
            printer.SetTab(printer.SectionLeft(), TextJustify::Left, 2.5, 5, BoxLeft | BoxRight, 0);
            printer.SetTab(std::nullopt, TextJustify::Right, 1.2, 5, BoxRight, row % 3 ? 0 : 15);
            printer.SetTab(std::nullopt, TextJustify::Center, 1.0, 5, BoxRight, 0);
            printer.SetTab(std::nullopt, TextJustify::Right, 1.5, 5, BoxRight | BoxBottom, 0);
            printer.PrintTab(names[row % 4] + QStringLiteral(" %1").arg(row));
            printer.PrintTab(QStringLiteral("%1.%2")
                                 .arg(row * 7741 % 100000)
                                 .arg(row % 100, 2, 10, QLatin1Char('0')));
            printer.PrintTab(QStringLiteral("%1/AV").arg(row % 31 + 1));
            printer.PrintTab(QStringLiteral("-%1,%2.77")
                                 .arg(row % 9 + 1)
                                 .arg(row * 37 % 1000, 3, 10, QLatin1Char('0')));
            printer.CrLf();
        }
    }
    return printer.TakePages();
}

// The PDF draws each text within the width it was measured and placed by, whatever it holds: a
// tab does not move the words after it on to a tab stop over the next cell.
TEST(HtmlOutput, ThePdfDrawsEveryTextWithinItsMeasuredWidth)
{
    const PageModel pages = pagesOfTexts();
    TempFolder folder;
    const QString pdf = folder.path(QStringLiteral("widths.pdf"));
    writeFileAtomically(pdf, [&](QIODevice& device) { writePdf(pages, device); });
    const QList<PdfWord> words = pdfWords(pdf);
    ASSERT_FALSE(words.isEmpty());
    constexpr double kPoints = 72, kTolerance = 1.5;
    for (const PdfWord& word : words) {
        const Page& page = pages.pages.at(size_t(word.page - 1));
        const double middle = (word.yMin + word.yMax) / 2 / kPoints;
        bool placed = false;
        for (const PageItem& item : page.items) {
            const TextRun* run = std::get_if<TextRun>(&item);
            if (const auto* cell = std::get_if<TabCell>(&item))
                run = &cell->text;
            if (!run || middle < run->baseline - run->ascent || middle > run->baseline + run->descent)
                continue;
            placed = true;
            EXPECT_GE(word.xMin, run->left * kPoints - kTolerance) << word.text.toStdString();
            EXPECT_LE(word.xMax, (run->left + run->width) * kPoints + kTolerance)
                << kTexts[word.page - 1].name << ": " << word.text.toStdString();
        }
        EXPECT_TRUE(placed) << word.text.toStdString();
    }
}

TEST(HtmlOutput, ABrowserPrintsEachPageOnASheetOfItsOwnSizeWithThePdfsWordsInPlace)
{
    const PageModel pages = pagesOfBothOrientations();
    ASSERT_EQ(pages.pageCount(), 6);
    TempFolder folder;
    expectBrowserPrintsThePages(pages, folder.path(), QStringLiteral("orientations"));
}

} // namespace
