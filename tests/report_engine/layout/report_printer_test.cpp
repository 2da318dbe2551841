// The layout engine on the report layer's printer with fixed metrics, read back from its pages.
#include "layout_fixture.h"
#include "platform/report/report_printer.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString kArial = QStringLiteral("Arial");

struct PagesFixture {
    ScopedScriptedPrompts prompts;
    std::unique_ptr<ReportPrinter> printer = makeFixedMetricsPrinter();
    ReptFrmObj rp;
    ListFieldSource ds = invoiceFields();

    // A statement-like layout: boxed data row, a boxed and shaded two-row bold heading over it.
    PagesFixture()
    {
        printer->SetFont(kArial, 10);
        rp.SetReportPrinter(*printer);
        rp.SetDefaultFont(kArial, 10);
        rp.MakeDataRow(QStringLiteral("Data1"), 5, 0, 15, 0, kArial, 10, QString());
        ds.columns.pop_back(); // no memo
        rp.AddTableFieldsToRow(QStringLiteral("Data1"), &ds);
        rp.MakeGrpHdgFromDataRow(QStringLiteral("Hdg1"), QStringLiteral("Data1"), 5, 0.03, 15, 10,
            kArial, 10, QStringLiteral("B"));
        rp.SetGrpHdgJust(QStringLiteral("Hdg1"), QStringLiteral("C"));
        rp.AlignDataRowAndGrpHdg(QStringLiteral("Hdg1"), QStringLiteral("Data1"));
        printer->SetPageHeadingHandler([this] { rp.PrintGrpHdg(QStringLiteral("Hdg1")); });
    }
    QStringList lines(int page) const
    {
        QStringList all = pageTranscript(printer->Pages()).split(u'\n');
        QStringList result;
        int current = 0;
        for (const QString& line : all) {
            if (line.startsWith(QStringLiteral("page ")))
                ++current;
            else if (current == page && !line.isEmpty())
                result << line.trimmed();
        }
        return result;
    }
};

TEST(ReptFrmOnReportPrinter, HeadingAndDataColumnsLineUpInBoxedShadedCells)
{
    PagesFixture f;
    f.printer->RunPageHeading();
    f.ds.columns[0].text = QStringLiteral("1001");
    f.ds.columns[3].text = QStringLiteral("Main Street <&> Depot");
    f.rp.GetRowTableData(QStringLiteral("Data1"));
    f.rp.PrintRow(QStringLiteral("Data1"));

    // 8, 9, 30 and 12 characters at 10 points: 1/12 inch each, 0.03 gutters, from 0.5 inch.
    EXPECT_EQ(f.lines(1),
        QStringList({
            "cell x=0.500 y=0.500 w=0.667 h=0.167 box=7 shade=10 C text x=0.542 [Arial 10 B] "
            "\"Invoice\"",
            "cell x=1.197 y=0.500 w=0.750 h=0.167 box=7 shade=10 C text x=1.280 [Arial 10 B] "
            "\"Invoice\"",
            "cell x=1.977 y=0.500 w=2.500 h=0.167 box=7 shade=10 C text x=3.185 [Arial 10 B] \" \"",
            "cell x=4.507 y=0.500 w=1.000 h=0.167 box=7 shade=10 C text x=4.965 [Arial 10 B] \" \"",
            "cell x=0.500 y=0.667 w=0.667 h=0.167 box=11 shade=10 C text x=0.750 [Arial 10 B] "
            "\"Id\"",
            "cell x=1.197 y=0.667 w=0.750 h=0.167 box=11 shade=10 C text x=1.405 [Arial 10 B] "
            "\"Date\"",
            "cell x=1.977 y=0.667 w=2.500 h=0.167 box=11 shade=10 C text x=2.852 [Arial 10 B] "
            "\"Site Name\"",
            "cell x=4.507 y=0.667 w=1.000 h=0.167 box=11 shade=10 C text x=4.798 [Arial 10 B] "
            "\"Total\"",
            "cell x=0.500 y=0.833 w=0.667 h=0.167 box=15 shade=0 R text x=0.783 [Arial 10] "
            "\"1001\"",
            "cell x=1.197 y=0.833 w=0.750 h=0.167 box=15 shade=0 L text x=1.247 [Arial 10] \"\"",
            "cell x=1.977 y=0.833 w=2.500 h=0.167 box=15 shade=0 L text x=2.027 [Arial 10] \"Main "
            "Street <&> Depot\"",
            "cell x=4.507 y=0.833 w=1.000 h=0.167 box=15 shade=0 R text x=5.457 [Arial 10] \"\"",
        }));
}

TEST(ReptFrmOnReportPrinter, ARowAtThreeLinesLeftIsPrintedAndTheNextPageGetsItsHeading)
{
    PagesFixture f;
    f.printer->RunPageHeading();
    const double lineHeight = f.printer->LineHeight();
    f.printer->GotoXY(f.printer->SectionLeft(), f.printer->SectionBottom() - 3 * lineHeight);
    ASSERT_EQ(f.printer->LinesLeft(), 3);
    f.ds.columns[0].text = QStringLiteral("1001");
    f.rp.GetRowTableData(QStringLiteral("Data1"));
    f.rp.PrintRow(QStringLiteral("Data1"));
    ASSERT_EQ(f.printer->Pages().pageCount(), 2);
    EXPECT_EQ(pageTexts(f.printer->Pages().pages[0]).last(), QStringLiteral("1001"));
    EXPECT_EQ(pageTexts(f.printer->Pages().pages[1]),
        QStringList({ "Invoice", "Invoice", " ", " ", "Id", "Date", "Site Name", "Total" }));

    // With two lines left the row goes to the next page, under its heading.
    PagesFixture g;
    g.printer->RunPageHeading();
    g.printer->GotoXY(g.printer->SectionLeft(), g.printer->SectionBottom() - 2 * lineHeight);
    g.ds.columns[0].text = QStringLiteral("1002");
    g.rp.GetRowTableData(QStringLiteral("Data1"));
    g.rp.PrintRow(QStringLiteral("Data1"));
    ASSERT_EQ(g.printer->Pages().pageCount(), 2);
    EXPECT_EQ(pageTexts(g.printer->Pages().pages[1]).mid(8), QStringList({ "1002" }));
}

// The report's last row, a three-line memo below one-line rows, leaves 0, 1, 2 or 3 lines on its
// page. With fewer than three the page-break rule begins a page (the line feed that leaves none,
// an automatic break): the report's end takes that page back when nothing comes after the row,
// and a row that does come stands on it under the page heading.
TEST(ReptFrmOnReportPrinter, ALastRowLeavingFewLinesEndsTheReportOnItsPage)
{
    for (const int left : { 0, 1, 2, 3 }) {
        for (const bool rowAfter : { false, true }) {
            SCOPED_TRACE(QStringLiteral("%1 lines left, %2")
                             .arg(left)
                             .arg(rowAfter ? "a row after" : "the last row")
                             .toStdString());
            PagesFixture f;
            ListFieldSource memo = invoiceFields();
            memo.columns[5].text = QStringLiteral("first\nsecond\nthird");
            f.rp.MakeDataRow(QStringLiteral("Memo"), 5, 0, 0, 0, kArial, 10, QString());
            f.rp.AddDataSetFldByName(QStringLiteral("Memo"), &memo, QStringLiteral("Notes"));
            f.rp.SetColWidth(QStringLiteral("Memo"), 0, 3.0);
            int headings = 0;
            f.printer->SetPageHeadingHandler([&f, &headings] {
                ++headings;
                f.rp.PrintGrpHdg(QStringLiteral("Hdg1"));
            });
            f.printer->RunPageHeading();
            // 60 lines a page, the heading's two, one a row.
            f.ds.columns[0].text = QStringLiteral("row");
            f.rp.GetRowTableData(QStringLiteral("Data1"));
            for (int i = 0; i < 55 - left; ++i)
                f.rp.PrintRow(QStringLiteral("Data1"));
            ASSERT_EQ(f.printer->LinesLeft(), left + 3);
            f.rp.PrintRow(QStringLiteral("Memo"));
            EXPECT_EQ(headings, left < 3 ? 2 : 1);
            if (rowAfter) {
                f.ds.columns[0].text = QStringLiteral("after");
                f.rp.GetRowTableData(QStringLiteral("Data1"));
                f.rp.PrintRow(QStringLiteral("Data1"));
            }
            const PageModel pages = f.printer->TakePages();
            ASSERT_EQ(pages.pageCount(), rowAfter && left < 3 ? 2 : 1);
            // The texts from the memo's first line on, page by page.
            QStringList last;
            for (const Page& page : pages.pages) {
                const QStringList texts = pageTexts(page);
                last << QStringLiteral("page") << texts.mid(texts.indexOf(QStringLiteral("first")));
            }
            if (rowAfter && left < 3)
                EXPECT_EQ(last,
                    QStringList({ "page", "first", "second", "third", "page", "Invoice", "Invoice",
                        " ", " ", "Id", "Date", "Site Name", "Total", "after" }));
            else if (rowAfter)
                EXPECT_EQ(last, QStringList({ "page", "first", "second", "third", "after" }));
            else
                EXPECT_EQ(last, QStringList({ "page", "first", "second", "third" }));
        }
    }
}

TEST(ReptFrmOnReportPrinter, ExtraLinesAndMemosLandInsideTheirCells)
{
    PagesFixture f;
    f.rp.MakeDataRow(QStringLiteral("Note"), 5, 0.25, 0, 0, kArial, 10, QString());
    f.rp.AddNamedFld(QStringLiteral("Note"), QStringLiteral("Tot"), QStringLiteral("9.99"),
        QStringLiteral("R"), 8);
    f.rp.CalculateRowWidths(QStringLiteral("Note"));
    f.rp.SetFldExBoxLn(QStringLiteral("Note"), QStringLiteral("Tot"), ExBoxLineLeft, 2);
    f.rp.PrintRow(QStringLiteral("Note"));
    EXPECT_EQ(f.lines(1).mid(0, 2),
        QStringList({ "cell x=0.500 y=0.500 w=0.667 h=0.167 box=0 shade=0 R text x=0.783 [Arial "
                      "10] \"9.99\"",
            "line 1.167,0.667 - 1.167,0.500 w=0.020" }));

    ListFieldSource memo = invoiceFields();
    memo.columns[5].text = QStringLiteral("Keys at the front desk");
    f.rp.MakeDataRow(QStringLiteral("Memo"), 5, 0, 0, 0, kArial, 10, QString());
    f.rp.AddDataSetFldByName(QStringLiteral("Memo"), &memo, QStringLiteral("Notes"));
    f.rp.SetRowJust(QStringLiteral("Memo"), QStringLiteral("L"));
    f.rp.SetColWidth(QStringLiteral("Memo"), 0, 3.0);
    f.rp.PrintRow(QStringLiteral("Memo"));
    EXPECT_EQ(f.lines(1).last(),
        QStringLiteral("text x=0.550 base=0.792 [Arial 10] \"Keys at the front desk\""));
}

} // namespace

namespace {

// A section after a number of data rows: a blank line, a 12-point title and a blank line printed
// straight on the printer and the two-row column heading, kept with the section's first row.
// Returns the pages' printed lines as "page:text" of each line's first text.
QStringList sectionAfterRows(int rowsBefore)
{
    PagesFixture f;
    f.printer->RunPageHeading();
    const QString data = QStringLiteral("Data1");
    f.ds.columns[0].text = QStringLiteral("row");
    f.rp.GetRowTableData(data);
    for (int i = 0; i < rowsBefore; ++i)
        f.rp.PrintRow(data);
    f.printer->CrLf();
    f.rp.KeepWithNext([&f] {
        f.printer->SetFont(kArial, 12);
        f.printer->PrintLeft(QStringLiteral("Title"), f.printer->SectionLeft());
        f.printer->CrLf();
        f.printer->CrLf();
        f.printer->SetFont(kArial, 10);
        f.rp.PrintGrpHdg(QStringLiteral("Hdg1"));
    });
    f.ds.columns[0].text = QStringLiteral("first");
    f.rp.GetRowTableData(data);
    f.rp.PrintRow(data);
    QStringList lines;
    const PageModel& pages = f.printer->Pages();
    for (int p = 0; p < pages.pageCount(); ++p) {
        double lastTop = -1;
        for (const PageItem& item : pages.pages[size_t(p)].items) {
            const TextRun* run = std::get_if<TextRun>(&item);
            const TabCell* cell = std::get_if<TabCell>(&item);
            const double top = run ? run->top() : cell ? cell->top : lastTop;
            if (top != lastTop && (run || cell))
                lines << QStringLiteral("%1:%2").arg(p + 1).arg(run ? run->text : cell->text.text);
            lastTop = top;
        }
    }
    return lines;
}

} // namespace

// Wherever the section starts, its title, its heading and its first row stand on one page, in
// that order, with the page heading above them and nothing of them left on the page before.
TEST(ReptFrmOnReportPrinter, HeadingKeptWithTheNextRowAtEveryPlaceOnThePage)
{
    int carried = 0;
    for (int rows = 40; rows <= 70; ++rows) {
        SCOPED_TRACE(rows);
        const QStringList lines = sectionAfterRows(rows);
        const qsizetype title = lines.indexOf(QRegularExpression(QStringLiteral("^\\d+:Title$")));
        ASSERT_GE(title, 1);
        const QString page = lines[title].section(u':', 0, 0);
        ASSERT_EQ(lines.mid(title + 1, 3),
            (QStringList{ page + QStringLiteral(":Invoice"), page + QStringLiteral(":Id"),
                page + QStringLiteral(":first") }))
            << lines.join(u' ').toStdString();
        if (lines[title - 1].section(u':', 1) != QStringLiteral("row")) {
            // Carried: the new page opens with its heading, then the title; the page before
            // ends with a data row.
            ++carried;
            ASSERT_GE(title, 3);
            EXPECT_EQ(lines.mid(title - 2, 2),
                (QStringList{ page + QStringLiteral(":Invoice"), page + QStringLiteral(":Id") }));
            EXPECT_EQ(lines[title - 3].section(u':', 1), QStringLiteral("row"));
            EXPECT_NE(lines[title - 3].section(u':', 0, 0), page);
        }
    }
    EXPECT_GE(carried, 3);
}
