#include "platform/report/report_output.h"
#include "platform/report/report_printer.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

// With the fixed metrics a 10-point character is 1/12 inch wide and a 10-point line 1/6 inch
// high; US Letter with half-inch margins leaves a section of 7.5 x 10 inches: 60 lines.
namespace {

constexpr double kChar10 = 1.0 / 12;
constexpr double kLine10 = 1.0 / 6;

// Copies: reading a page of the model gives a copy of it.
TabCell cellAt(const ReportPrinter& printer, int page, size_t index)
{
    return std::get<TabCell>(printer.Pages().pages.at(page - 1).items.at(index));
}

TextRun runAt(const ReportPrinter& printer, int page, size_t index)
{
    return std::get<TextRun>(printer.Pages().pages.at(page - 1).items.at(index));
}

} // namespace

TEST(ReportFonts, ArialResolvesToLiberationSansThroughTheOneTable)
{
    // A fallback font would change every column width, so the installed family is asserted.
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("Liberation Sans")))
        << "fonts-liberation2 is not installed";
    EXPECT_EQ(QFontInfo(qtFontFor(PageFont{ QStringLiteral("Arial"), 10 })).family(),
        QStringLiteral("Liberation Sans"));

    const struct {
        const char* name;
        const char* family;
    } cases[] = {
        { "Arial", "Liberation Sans" },
        { " arial ", "Liberation Sans" },
        { "Times New Roman", "Liberation Serif" },
        { "Courier New", "Liberation Mono" },
        { "Liberation Sans", "Liberation Sans" },
        { "Some Other Face", "Some Other Face" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(substituteFontFamily(QString::fromLatin1(c.name)), QString::fromLatin1(c.family))
            << c.name;
}

TEST(ReportFonts, FontMetricsAreTakenAtTheFixedResolution)
{
    // Liberation Sans has Arial's advance widths: "X" is 1366/2048 em, so ten of them at 10
    // points (83.3 pixels to the em at 600 pixels per inch) are 556 pixels whatever the device;
    // the weighted average character width is 904/2048 em, 37 pixels.
    ReportPrinter printer;
    printer.SetFont(QStringLiteral("Arial"), 10);
    EXPECT_EQ(printer.PixelsPerInch(), 600);
    EXPECT_NEAR(printer.TextWidthPixels(QStringLiteral("XXXXXXXXXX")), 556, 1);
    EXPECT_NEAR(printer.AverageCharWidthPixels(), 37, 1);
    EXPECT_DOUBLE_EQ(printer.XD2I(600), 1.0);
    const int regular = printer.TextWidthPixels(QStringLiteral("mmmmm"));
    printer.SetBold(true); // bold "m" is wider (1821 against 1706 units)
    EXPECT_GT(printer.TextWidthPixels(QStringLiteral("mmmmm")), regular);
}

TEST(ReportPrinter, FixedMetricsMeasureEveryCharacterAlike)
{
    auto printer = makeFixedMetricsPrinter();
    printer->SetFont(QStringLiteral("Arial"), 10);
    EXPECT_EQ(printer->TextWidthPixels(QStringLiteral("XXX")), 180);
    EXPECT_EQ(printer->AverageCharWidthPixels(), 60);
    EXPECT_DOUBLE_EQ(printer->TextWidth(QStringLiteral("iiiiiiiiiiii")), 1.0);
    printer->SetFont(QStringLiteral("Arial"), 12);
    EXPECT_EQ(printer->AverageCharWidthPixels(), 72);
    EXPECT_NEAR(printer->LineHeight(), 0.2, 1e-12);
}

TEST(ReportPrinter, BlankFontNameKeepsTheFamilyAndTinySizesPrintAtOnePoint)
{
    auto printer = makeFixedMetricsPrinter();
    printer->SetFont(QStringLiteral("Times New Roman"), 10);
    printer->SetFont(QStringLiteral("  "), 0);
    EXPECT_EQ(printer->Font().name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(printer->Font().points, 1);
    EXPECT_EQ(printer->AverageCharWidthPixels(), 6);
    printer->SetFont(QString(), -4);
    EXPECT_EQ(printer->Font().points, 1);
}

TEST(ReportPrinter, LinesLeftCountsWholeLinesAndCrLfBreaksThePageWithItsHeading)
{
    auto printer = makeFixedMetricsPrinter();
    printer->SetFont(QStringLiteral("Arial"), 10);
    int headings = 0;
    printer->SetPageHeadingHandler([&] {
        ++headings;
        printer->PrintLeft(QStringLiteral("Heading"), printer->SectionLeft());
        printer->CrLf();
    });
    EXPECT_EQ(printer->LinesLeft(), 60);
    EXPECT_DOUBLE_EQ(printer->LineTop(), 0.5);
    EXPECT_NEAR(printer->LineBottom(), 0.5 + kLine10, 1e-12);

    for (int i = 0; i < 59; ++i)
        printer->CrLf();
    EXPECT_EQ(printer->LinesLeft(), 1);
    EXPECT_EQ(printer->CurrentPage(), 1);
    EXPECT_EQ(headings, 0);

    printer->CrLf(); // the next line would not fit: automatic break
    EXPECT_EQ(printer->CurrentPage(), 2);
    EXPECT_EQ(headings, 1);
    EXPECT_EQ(printer->LinesLeft(), 59);
    EXPECT_EQ(runAt(*printer, 2, 0).text, QStringLiteral("Heading"));

    printer->SetFont(QStringLiteral("Arial"), 20); // lines left follow the current font
    EXPECT_EQ(printer->LinesLeft(), 29);
    printer->PrintLeft(QStringLiteral("Body"), printer->SectionLeft());

    printer->NewPage(); // the heading runs at once
    EXPECT_EQ(printer->CurrentPage(), 3);
    EXPECT_EQ(headings, 2);
    EXPECT_EQ(printer->Pages().pages.at(2).items.size(), 1u);
}

// A page begun for the lines still to come, asked for or by a line feed at the page's foot, is kept
// once something stands below its heading; the report's end, or a page break, that comes first
// takes it back, and the page break's page takes its number.
TEST(ReportPrinter, APageBegunForWhatFollowsIsKeptOnlyOnceSomethingIsPrintedOnIt)
{
    const auto text = [](const char* t) {
        return [t](ReportPrinter& p) { p.PrintLeft(QString::fromLatin1(t), p.SectionLeft()); };
    };
    const struct {
        const char* name;
        bool holdTitle; // a title held with the line after it, printed before the break
        std::function<void(ReportPrinter&)> after;
        const char* pages; // each page's texts, pages parted by "|"
    } cases[] = {
        { "nothing", false, {}, "Heading 1,Row" },
        { "line feeds", false, [](ReportPrinter& p) { p.CrLf(), p.CrLf(); }, "Heading 1,Row" },
        { "a text", false, text("Next"), "Heading 1,Row|Heading 2,Next" },
        { "a box line", false,
            [](ReportPrinter& p) {
                p.MoveTo(1, 2);
                p.LineTo(3, 2);
            },
            "Heading 1,Row|Heading 2" },
        { "held lines carried", true, {}, "Heading 1,Row|Heading 2,Title" },
        { "a page break", false, [](ReportPrinter& p) { p.NewPage(); }, "Heading 1,Row|Heading 2" },
        { "a page break and a text", false,
            [&text](ReportPrinter& p) {
                p.NewPage();
                text("Next")(p);
            },
            "Heading 1,Row|Heading 2,Next" },
        { "another break for what follows", false, [](ReportPrinter& p) { p.NewPageIfUsed(); },
            "Heading 1,Row" },
    };
    for (const bool lineFeed : { false, true }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (lineFeed ? ", line feed at the foot" : ""));
            auto printer = makeFixedMetricsPrinter();
            ReportPrinter& p = *printer;
            p.SetPageHeadingHandler([&p] {
                p.PrintLeft(QStringLiteral("Heading %1").arg(p.CurrentPage()), p.SectionLeft());
                p.CrLf();
            });
            p.RunPageHeading();
            // The break comes on the page's last line.
            p.GotoXY(p.SectionLeft(), p.SectionBottom() - (c.holdTitle ? 3 : 2) * p.LineHeight());
            text("Row")(p);
            p.CrLf();
            if (c.holdTitle) {
                p.HoldLines();
                text("Title")(p);
                p.CrLf();
            }
            ASSERT_EQ(p.LinesLeft(), 1);
            if (lineFeed)
                p.CrLf(); // the line after the last one
            else
                p.NewPageIfUsed();
            ASSERT_EQ(p.CurrentPage(), 2);
            if (c.after)
                c.after(p);
            const PageModel pages = p.TakePages();
            QStringList printed;
            for (const Page& page : pages.pages)
                printed << pageTexts(page).join(u',');
            EXPECT_EQ(printed.join(u'|'), QString::fromLatin1(c.pages));
        }
    }
}

// Whether lines fit the rest of a page is told by printing them on a trial printer at the same
// line and font: the printer asked keeps its page, cursor and font, runs no heading, and a page
// begun only for lines that never came does not count.
TEST(ReportPrinter, FitsOnThisPageTriesTheLinesOnATrialPrinter)
{
    const auto lines = [](int count, double points) {
        return [=](ReportPrinter& q) {
            if (points > 0)
                q.SetFont(QStringLiteral("Arial"), points);
            for (int i = 0; i < count; ++i) {
                q.PrintLeft(QStringLiteral("Line"), q.SectionLeft());
                q.CrLf();
            }
        };
    };
    const struct {
        const char* name;
        std::function<void(ReportPrinter&)> print;
        bool fits;
    } cases[] = {
        { "nothing", lines(0, 0), true },
        { "the three lines left, a page begun after them", lines(3, 0), true },
        { "four lines", lines(4, 0), false },
        { "one line of twice the height", lines(1, 20), true },
        { "two lines of twice the height", lines(2, 20), false },
        { "a page break asked for", [](ReportPrinter& q) { q.NewPage(); }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto printer = makeFixedMetricsPrinter();
        ReportPrinter& p = *printer;
        int headings = 0;
        p.SetPageHeadingHandler([&headings] { ++headings; });
        p.SetFont(QStringLiteral("Arial"), 10);
        p.GotoXY(2.0, p.SectionBottom() - 3 * kLine10);
        ASSERT_EQ(p.LinesLeft(), 3);
        EXPECT_EQ(p.FitsOnThisPage(c.print), c.fits);
        EXPECT_EQ(p.CurrentPage(), 1);
        EXPECT_TRUE(p.Pages().pages.at(0).items.empty());
        EXPECT_EQ(headings, 0);
        EXPECT_DOUBLE_EQ(p.XPos(), 2.0);
        EXPECT_EQ(p.LinesLeft(), 3);
        EXPECT_EQ(p.Font().points, 10);
    }
}

TEST(ReportPrinter, APageHeadingThatCannotFitAPageRaisesInsteadOfRecursing)
{
    const struct {
        const char* name;
        std::function<void(ReportPrinter&)> heading;
    } cases[] = {
        { "too many lines",
            [](ReportPrinter& p) {
                for (int i = 0; i < 70; ++i)
                    p.CrLf();
            } },
        { "new page asked for inside the heading", [](ReportPrinter& p) { p.NewPage(); } },
    };
    for (const auto& c : cases) {
        auto printer = makeFixedMetricsPrinter();
        printer->SetPageHeadingHandler([&] { c.heading(*printer); });
        try {
            printer->NewPage();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EReportError& error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("does not fit"))) << c.name;
        }
        // The printer is usable afterwards: the guard was released.
        printer->SetPageHeadingHandler({});
        EXPECT_NO_THROW(printer->NewPage()) << c.name;
    }
}

TEST(ReportPrinter, TabsPlaceJustifyBoxAndShadeTheirCells)
{
    auto printer = makeFixedMetricsPrinter();
    printer->SetFont(QStringLiteral("Arial"), 10);
    printer->ClearTabs();
    printer->SetTab(std::nullopt, TextJustify::Left, 2.0, 5, BoxAll, 0); // at the section edge
    printer->SetTab(std::nullopt, TextJustify::Right, 1.0, 10, 31, 20); // after the first
    printer->SetTab(4.0, TextJustify::Center, 1.5, 0, BoxTop | BoxLeft, 0); // explicit position
    printer->SetTab(std::nullopt, TextJustify::Left, 1.0, 0, 0, 0); // after the third
    const QString texts[]
        = { QStringLiteral("Abc"), QStringLiteral("12.50"), QStringLiteral("Mid"), QString() };
    for (const QString& text : texts)
        printer->PrintTab(text);

    const struct {
        double left, width, textLeft;
        int box, shade;
        TextJustify justify;
    } expected[] = {
        { 0.5, 2.0, 0.55, 15, 0, TextJustify::Left },
        { 2.5, 1.0, 2.5 + 1.0 - 0.10 - 5 * kChar10, 15, 20, TextJustify::Right },
        { 4.0, 1.5, 4.0 + (1.5 - 3 * kChar10) / 2, 5, 0, TextJustify::Center },
        { 5.5, 1.0, 5.5, 0, 0, TextJustify::Left },
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        const TabCell& cell = cellAt(*printer, 1, i);
        EXPECT_NEAR(cell.left, expected[i].left, 1e-9) << i;
        EXPECT_NEAR(cell.width, expected[i].width, 1e-9) << i;
        EXPECT_NEAR(cell.text.left, expected[i].textLeft, 1e-9) << i;
        EXPECT_EQ(cell.boxLines, expected[i].box) << i;
        EXPECT_EQ(cell.shadePercent, expected[i].shade) << i;
        EXPECT_EQ(cell.justify, expected[i].justify) << i;
        EXPECT_DOUBLE_EQ(cell.top, 0.5) << i;
        EXPECT_NEAR(cell.height, kLine10, 1e-12) << i;
        EXPECT_EQ(cell.text.text, texts[i]) << i;
    }
    EXPECT_DOUBLE_EQ(printer->XPos(), 6.5);

    EXPECT_THROW(printer->PrintTab(QStringLiteral("one too many")), EReportError);
    printer->CrLf(); // a new line starts again at the first tab
    printer->PrintTab(QStringLiteral("Next line"));
    EXPECT_NEAR(cellAt(*printer, 1, 4).top, 0.5 + kLine10, 1e-12);
    EXPECT_DOUBLE_EQ(cellAt(*printer, 1, 4).left, 0.5);
    printer->ClearTabs();
    EXPECT_THROW(printer->PrintTab(QStringLiteral("no tabs")), EReportError);
}

TEST(ReportPrinter, ATextIsCutWhereItWouldCrossItsCellsEdge)
{
    // A left or right justified text starts at its margin (0.05 inch) and may run to the far
    // edge: a cell 1.05 inch wide holds twelve 10-point characters. A centred text is centred
    // on the whole cell: one 1.0 inch wide holds twelve.
    const QString shorter = QStringLiteral("Abc");
    const QString equal = QStringLiteral("ABCDEFGHIJKL");
    const QString longer = QStringLiteral("ABCDEFGHIJKLMNOP");
    // "e" and its combining accent are one character: kept or dropped together.
    const QString accented = QStringLiteral("ABCDEFGHIJKe\u0301");
    const struct {
        TextJustify justify;
        QString text;
        const char* transcript;
    } cases[] = {
        { TextJustify::Left, shorter,
            "w=1.050 h=0.167 box=15 shade=0 L text x=0.550 [Arial 10] \"Abc\"" },
        { TextJustify::Left, equal,
            "w=1.050 h=0.167 box=15 shade=0 L text x=0.550 [Arial 10] \"ABCDEFGHIJKL\"" },
        { TextJustify::Left, longer,
            "w=1.050 h=0.167 box=15 shade=0 L text x=0.550 [Arial 10] \"ABCDEFGHIJKL\" cut from "
            "\"ABCDEFGHIJKLMNOP\"" },
        { TextJustify::Center, shorter,
            "w=1.000 h=0.167 box=15 shade=0 C text x=0.875 [Arial 10] \"Abc\"" },
        { TextJustify::Center, equal,
            "w=1.000 h=0.167 box=15 shade=0 C text x=0.500 [Arial 10] \"ABCDEFGHIJKL\"" },
        { TextJustify::Center, longer,
            "w=1.000 h=0.167 box=15 shade=0 C text x=0.500 [Arial 10] \"ABCDEFGHIJKL\" cut from "
            "\"ABCDEFGHIJKLMNOP\"" },
        { TextJustify::Right, shorter,
            "w=1.050 h=0.167 box=15 shade=0 R text x=1.250 [Arial 10] \"Abc\"" },
        { TextJustify::Right, equal,
            "w=1.050 h=0.167 box=15 shade=0 R text x=0.500 [Arial 10] \"ABCDEFGHIJKL\"" },
        { TextJustify::Right, longer,
            "w=1.050 h=0.167 box=15 shade=0 R text x=0.500 [Arial 10] \"ABCDEFGHIJKL\" cut from "
            "\"ABCDEFGHIJKLMNOP\"" },
        { TextJustify::Left, accented,
            "w=1.050 h=0.167 box=15 shade=0 L text x=0.550 [Arial 10] \"ABCDEFGHIJK\" cut from "
            "\"ABCDEFGHIJKe\u0301\"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.transcript);
        auto printer = makeFixedMetricsPrinter();
        printer->SetFont(QStringLiteral("Arial"), 10);
        const double width = c.justify == TextJustify::Center ? 1.0 : 1.05;
        printer->SetTab(std::nullopt, c.justify, width, 5, BoxAll, 0);
        printer->PrintTab(c.text);
        EXPECT_EQ(pageTranscript(printer->Pages()),
            QStringLiteral("page 1 8.500x11.000 portrait\n  cell x=0.500 y=0.500 ")
                + QString::fromUtf8(c.transcript) + QLatin1Char('\n'));
        const TabCell& cell = cellAt(*printer, 1, 0);
        EXPECT_GE(cell.text.left, cell.left - 1e-9);
        EXPECT_LE(cell.text.left + cell.text.width, cell.left + cell.width + 1e-9);
        EXPECT_EQ(cell.wholeText, c.text);
    }

    // A cell narrower than a character beside its margin prints nothing of its text.
    auto printer = makeFixedMetricsPrinter();
    printer->SetTab(std::nullopt, TextJustify::Left, 0.08, 5, 0, 0);
    printer->PrintTab(QStringLiteral("9"));
    EXPECT_EQ(cellAt(*printer, 1, 0).text.text, QString());
    EXPECT_EQ(cellAt(*printer, 1, 0).wholeText, QStringLiteral("9"));
}

TEST(ReportPrinter, ACutLeftTextRunsOnIntoTheEmptyCellsAfterIt)
{
    // Three cells of 1.05 inch: the first holds twelve characters of "ABCDEFGHIJKLMNOPQRSTU"; the
    // cells after it decide how far the rest may run.
    const QString label = QStringLiteral("ABCDEFGHIJKLMNOPQRSTU");
    const struct {
        const char* name;
        QString second;
        int secondBox;
        int secondShade;
        QString shown;
    } cases[] = {
        { "blank cell", QStringLiteral("  "), 0, 0, label },
        { "cell with text", QStringLiteral("9"), 0, 0, label.left(12) },
        { "line between", QString(), BoxLeft, 0, label.left(12) },
        { "bottom line only", QString(), BoxBottom, 0, label },
        { "shaded cell", QString(), 0, 20, label.left(12) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto printer = makeFixedMetricsPrinter();
        printer->SetFont(QStringLiteral("Arial"), 10);
        printer->SetTab(std::nullopt, TextJustify::Left, 1.05, 5, 0, 0);
        printer->SetTab(std::nullopt, TextJustify::Left, 1.0, 5, c.secondBox, c.secondShade);
        printer->SetTab(std::nullopt, TextJustify::Right, 1.05, 5, 0, 0);
        printer->PrintTab(label);
        printer->PrintTab(c.second);
        printer->PrintTab(QStringLiteral("7.00"));
        const TabCell& first = cellAt(*printer, 1, 0);
        EXPECT_EQ(first.text.text, c.shown);
        EXPECT_EQ(first.wholeText, label);
        // Never over the figure of the third cell.
        EXPECT_LE(first.text.left + first.text.width, cellAt(*printer, 1, 2).left + 1e-9);
        EXPECT_EQ(cellAt(*printer, 1, 1).wholeText, c.second);
    }
}

TEST(ReportPrinter, ARightTextReachesBackOverTheBlankEndOfTheCellBeforeIt)
{
    // A figure a little wider than its 1.05-inch column keeps every digit when the cell before it
    // ends in blank room; a line between the cells, or text up to the edge, keeps it in its own,
    // where it shows as a row of "#" (never cut: see figure_cells_test).
    const QString figure = QStringLiteral("1,234,567,890.12");
    const struct {
        const char* name;
        QString before;
        int figureBox;
        QString shown;
    } cases[] = {
        { "short text before", QStringLiteral("AB"), 0, figure },
        { "line between", QStringLiteral("AB"), BoxLeft, QString(12, u'#') },
        { "full text before", QStringLiteral("ABCDEFGHIJKL"), 0, QString(12, u'#') },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto printer = makeFixedMetricsPrinter();
        printer->SetFont(QStringLiteral("Arial"), 10);
        printer->SetTab(std::nullopt, TextJustify::Left, 1.05, 5, 0, 0);
        printer->SetTab(std::nullopt, TextJustify::Right, 1.05, 5, c.figureBox, 0);
        printer->PrintTab(c.before);
        printer->PrintTab(figure);
        const TabCell& before = cellAt(*printer, 1, 0);
        const TabCell& cell = cellAt(*printer, 1, 1);
        EXPECT_EQ(cell.text.text, c.shown);
        EXPECT_EQ(before.text.text, c.before) << "the text before is never covered";
        EXPECT_GT(cell.text.left, before.text.left + before.text.width);
    }
}

TEST(ReportPrinter, PrintsLeftCentredRightAndAtTheCurrentPosition)
{
    auto printer = makeFixedMetricsPrinter();
    printer->SetFont(QStringLiteral("Arial"), 10);
    printer->SetBold(true);
    printer->PrintCenter(QStringLiteral("ABCD"), 4.25);
    printer->SetBold(false);
    printer->PrintRight(QStringLiteral("ABCD"), 8.0);
    printer->PrintLeft(QStringLiteral("AB"), 1.0);
    printer->Print(QStringLiteral("CD"));

    const double expected[] = { 4.25 - 2 * kChar10, 8.0 - 4 * kChar10, 1.0, 1.0 + 2 * kChar10 };
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_NEAR(runAt(*printer, 1, i).left, expected[i], 1e-9) << i;
        EXPECT_NEAR(runAt(*printer, 1, i).baseline, 0.5 + 10 * 0.9 / 72, 1e-12) << i;
    }
    EXPECT_TRUE(runAt(*printer, 1, 0).font.bold);
    EXPECT_FALSE(runAt(*printer, 1, 1).font.bold);
    EXPECT_NEAR(printer->XPos(), 1.0 + 4 * kChar10, 1e-9);
}

TEST(ReportPrinter, MemoIsWordWrappedBetweenItsPositions)
{
    const struct {
        const char* name;
        TextJustify justify;
        int maxLines;
        QStringList lines;
        double firstLeft;
    } cases[] = {
        { "left, all lines", TextJustify::Left, 0,
            { QStringLiteral("alpha beta"), QStringLiteral("gamma delta"), QStringLiteral("e") },
            1.0 },
        { "right, one line", TextJustify::Right, 1, { QStringLiteral("alpha beta") },
            2.0 - 10 * kChar10 },
        { "centre", TextJustify::Center, 0,
            { QStringLiteral("alpha beta"), QStringLiteral("gamma delta"), QStringLiteral("e") },
            1.5 - 5 * kChar10 },
    };
    for (const auto& c : cases) {
        auto printer = makeFixedMetricsPrinter();
        printer->SetFont(QStringLiteral("Arial"), 10);
        // One inch holds twelve 10-point characters.
        printer->PrintMemo(
            { QStringLiteral("alpha beta gamma  delta\ne"), 1.0, 2.0, c.justify }, c.maxLines);
        const Page& page = printer->Pages().pages.front();
        EXPECT_EQ(pageTexts(page), c.lines) << c.name;
        EXPECT_NEAR(runAt(*printer, 1, 0).left, c.firstLeft, 1e-9) << c.name;
        // The cursor stays on the last printed line.
        EXPECT_NEAR(printer->LineTop(), 0.5 + (c.lines.size() - 1) * kLine10, 1e-9) << c.name;
    }
}

TEST(ReportPrinter, PenLinesAndSavedPositions)
{
    auto printer = makeFixedMetricsPrinter();
    printer->SetPen(Qt::red, Qt::DashLine, -3); // negative: 1/100 inch
    printer->MoveTo(1, 2);
    printer->LineTo(3, 2);
    printer->LineTo(3, 4);
    printer->SetPen(Qt::black, Qt::SolidLine, 72); // positive: pixels of the fixed resolution
    printer->MoveTo(0, 0);
    printer->LineTo(1, 1);
    const std::vector<PageItem> items = printer->Pages().pages.front().items;
    ASSERT_EQ(items.size(), 3u);
    const auto& first = std::get<PageLine>(items[0]);
    const auto& second = std::get<PageLine>(items[1]);
    EXPECT_DOUBLE_EQ(first.widthInches, 0.03);
    EXPECT_EQ(first.color, QColor(Qt::red));
    EXPECT_EQ(first.style, Qt::DashLine);
    EXPECT_EQ((std::array{ second.x1, second.y1, second.x2, second.y2 }),
        (std::array{ 3.0, 2.0, 3.0, 4.0 }));
    EXPECT_DOUBLE_EQ(std::get<PageLine>(items[2]).widthInches, 0.1);

    printer->SetXPos(2.0);
    printer->SavePos(1);
    printer->CrLf();
    printer->SetXPos(5.0);
    printer->RestorePos(1);
    EXPECT_DOUBLE_EQ(printer->XPos(), 2.0);
    EXPECT_DOUBLE_EQ(printer->LineTop(), 0.5);
    EXPECT_THROW(printer->RestorePos(7), EReportError);
}

TEST(ReportPrinter, OrientationTurnsThePageBeforeAnythingIsPrintedOnIt)
{
    auto printer = makeFixedMetricsPrinter();
    printer->SetOrientation(PageOrientation::Landscape);
    EXPECT_DOUBLE_EQ(printer->PageWidth(), 11);
    EXPECT_DOUBLE_EQ(printer->SectionRight(), 10.5);
    EXPECT_DOUBLE_EQ(printer->SectionBottom(), 8.0);
    printer->PrintLeft(QStringLiteral("x"), 1);
    printer->SetOrientation(PageOrientation::Portrait); // the printed page keeps its shape
    printer->NewPage();
    const auto& pages = printer->Pages().pages;
    EXPECT_EQ(pages[0].orientation, PageOrientation::Landscape);
    EXPECT_DOUBLE_EQ(pages[0].widthInches, 11);
    EXPECT_EQ(pages[1].orientation, PageOrientation::Portrait);
    EXPECT_DOUBLE_EQ(pages[1].widthInches, 8.5);

    printer->SetSectionLeft(1.0);
    printer->SetSectionRight(7.0);
    EXPECT_DOUBLE_EQ(printer->SectionRight(), 7.0);
    printer->SetPaperSize(8.27, 11.69); // the right edge keeps its distance from the page side
    EXPECT_NEAR(printer->SectionRight(), 6.77, 1e-9);
}

TEST(ReportPrinter, TranscriptListsEveryPageAndItemReadably)
{
    auto printer = makeFixedMetricsPrinter();
    printer->SetFont(QStringLiteral("Arial"), 12);
    printer->SetUnderline(true);
    printer->PrintLeft(QStringLiteral("Title \"A\""), 0.5);
    printer->SetUnderline(false);
    printer->CrLf();
    printer->SetFont(QStringLiteral("Arial"), 10);
    printer->SetTab(1.0, TextJustify::Right, 1.0, 5, 15, 10);
    printer->PrintTab(QStringLiteral("9.99"));
    printer->SetPen(Qt::black, Qt::SolidLine, -1);
    printer->MoveTo(0.5, 1);
    printer->LineTo(8, 1);
    EXPECT_EQ(pageTranscript(printer->Pages()),
        QStringLiteral("page 1 8.500x11.000 portrait\n"
                       "  text x=0.500 base=0.650 [Arial 12 U] \"Title \\\"A\\\"\"\n"
                       "  cell x=1.000 y=0.700 w=1.000 h=0.167 box=15 shade=10 R text x=1.617 "
                       "[Arial 10] \"9.99\"\n"
                       "  line 0.500,1.000 - 8.000,1.000 w=0.010\n"));
}

// Held lines go with a page break, asked for or automatic, to the top of the new page's body, in
// their places relative to each other and to the cursor; the page heading knows it receives them;
// held lines that already stand at the top of a body, and released ones, stay where they are.
TEST(ReportPrinter, HeldLinesMoveWithAPageBreakUnderTheNewPagesHeading)
{
    auto printer = makeFixedMetricsPrinter();
    printer->SetFont(QStringLiteral("Arial"), 10);
    std::vector<bool> carried;
    printer->SetPageHeadingHandler([&] {
        carried.push_back(printer->CarriesHeldLines());
        printer->PrintLeft(QStringLiteral("Heading"), printer->SectionLeft());
        printer->CrLf();
    });
    printer->RunPageHeading();
    for (int i = 0; i < 56; ++i) {
        printer->PrintLeft(QStringLiteral("Row"), printer->SectionLeft());
        printer->CrLf();
    }
    // Two lines held at the foot, a tab cell on the second; the automatic break of the third.
    printer->HoldLines();
    printer->PrintLeft(QStringLiteral("Title"), printer->SectionLeft());
    printer->CrLf();
    printer->ClearTabs();
    printer->SetTab(1.0, TextJustify::Left, 0.5, 0, BoxBottom, 0);
    printer->PrintTab(QStringLiteral("Column"));
    printer->CrLf();
    EXPECT_EQ(printer->CurrentPage(), 1);
    printer->CrLf();
    ASSERT_EQ(printer->CurrentPage(), 2);
    EXPECT_EQ(carried, (std::vector<bool>{ false, true }));
    EXPECT_TRUE(printer->HoldsLines());
    EXPECT_EQ(printer->Pages().pages.at(0).items.size(), 57u); // heading and rows only
    EXPECT_EQ(runAt(*printer, 2, 0).text, QStringLiteral("Heading"));
    EXPECT_EQ(runAt(*printer, 2, 1).text, QStringLiteral("Title"));
    EXPECT_NEAR(runAt(*printer, 2, 1).top(), 0.5 + kLine10, 1e-9);
    const TabCell column = cellAt(*printer, 2, 2);
    EXPECT_EQ(column.text.text, QStringLiteral("Column"));
    EXPECT_NEAR(column.top, 0.5 + 2 * kLine10, 1e-9);
    EXPECT_NEAR(column.text.baseline - column.top, runAt(*printer, 2, 1).ascent, 1e-9);
    // The cursor stands where it stood below them: after the third line.
    EXPECT_NEAR(printer->LineTop(), 0.5 + 4 * kLine10, 1e-9);

    // Held from the top of the body: a break leaves them there.
    printer->NewPage();
    EXPECT_EQ(carried.back(), false);
    EXPECT_FALSE(printer->HoldsLines());
    EXPECT_EQ(printer->Pages().pages.at(1).items.size(), 3u);

    // Released lines stay too.
    printer->PrintLeft(QStringLiteral("Row"), printer->SectionLeft());
    printer->CrLf();
    printer->HoldLines();
    printer->PrintLeft(QStringLiteral("Title"), printer->SectionLeft());
    printer->CrLf();
    printer->ReleaseLines();
    printer->NewPage();
    EXPECT_EQ(carried.back(), false);
    EXPECT_EQ(printer->Pages().pages.at(2).items.size(), 3u);
    EXPECT_EQ(printer->Pages().pages.at(3).items.size(), 1u);
}
