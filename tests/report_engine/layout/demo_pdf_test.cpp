// A small statement laid out by the engine and written to PDF through the report layer: a boxed,
// shaded two-row heading repeated on every page over aligned, boxed data rows and a totals row
// with an extra line above it. The PDF stays in the build folder (layout_demo.pdf) to be looked at.
#include "layout_fixture.h"
#include "platform/report/report_shell.h"
#include "platform/report/report_system.h"
#include "support/run_tool.h"
#include "support/scripted_report_ui.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace {

const QString kArial = QStringLiteral("Arial");
// The number of invoice rows printed; with this many the statement runs to the two pages checked
// below.
constexpr int kInvoices = 70;

// Each Execute runs OnPrint, which makes a fresh ReptFrmObj, runs the shell and then drops the
// object. The layout built in OnReportBefore therefore lives only for that one run.
class DemoStatement {
public:
    ReportSystem system;
    ReportShell shell;
    DetailShell detail;
    ListFieldSource invoices;
    std::unique_ptr<ReptFrmObj> rp;
    int current = 0;
    // A running sum of the invoice amounts, printed in the totals row after the body.
    double total = 0;

    explicit DemoStatement(const QString& pdf)
    {
        using A = ReptFieldSource::Alignment;
        using K = ReptFieldSource::Kind;
        invoices
            .add(QStringLiteral("InvId"), QStringLiteral("Invoice~Id"), 8, A::Right, K::Integer32)
            .add(QStringLiteral("InvDate"), QStringLiteral("Invoice~Date"), 11)
            .add(QStringLiteral("SiteName"), QStringLiteral("Site Name"), 30)
            .add(QStringLiteral("Total"), QStringLiteral("Total"), 12, A::Right)
            .add(QStringLiteral("Balance"), QStringLiteral("Balance"), 12, A::Right);

        // The report system writes the PDF straight to the file with no setup window, so Execute
        // needs no user action.
        system.SetUi(std::make_shared<ScriptedReportUi>());
        system.AllowSetup = false;
        system.DefaultDest = ReportDestination::File;
        system.NativeOutput = false;
        system.Render = RenderFormat::Pdf;
        system.OutputFileName = pdf;
        system.OnPrint = [this](ReportPrinter& p) {
            rp = std::make_unique<ReptFrmObj>();
            shell.Execute(p);
            rp.reset();
        };
        shell.Detail = &detail;
        shell.OnReportBefore = [this](ReportPrinter& p) { layout(p); };
        // The title and then the heading group are printed at the top of every page, which repeats
        // the two heading rows on each page.
        shell.OnPageHeader = [this](ReportPrinter& p) {
            p.SetFont(kArial, 16);
            p.SetBold(true);
            p.PrintCenter(
                QStringLiteral("STATEMENT OF ACCOUNT"), (p.SectionLeft() + p.SectionRight()) / 2);
            p.SetBold(false);
            p.CrLf();
            p.CrLf();
            rp->PrintGrpHdg(QStringLiteral("Hdg1"));
        };
        detail.OnRowPrint = [this](ReportPrinter&, bool&) { printInvoice(); };
        // The detail loop goes on while fewer than kInvoices rows are printed; printInvoice counts
        // each row in current.
        detail.OnGroupAfter = [this](ReportPrinter&, bool& valid) { valid = current < kInvoices; };
        // After the body comes one blank line, then the totals row with the sum formatted to two
        // decimals.
        detail.OnBodyAfter = [this](ReportPrinter&) {
            rp->DoCrLf(1);
            rp->SetFldText(
                QStringLiteral("Tot1"), QStringLiteral("Amount"), QString::number(total, 'f', 2));
            rp->PrintRow(QStringLiteral("Tot1"));
        };
    }

private:
    // Order matters here. Data1 gets its fields before the heading group is made from it. The
    // Days~Due heading and its DaysDue cell are added as a pair before the alignment step matches
    // heading and data cells. Tot1's widths are computed before Amount is sized and indented from
    // Data1's Total, which puts the total under the Total column.
    void layout(ReportPrinter& p)
    {
        rp->SetReportPrinter(p);
        rp->SetDefaultFont(kArial, 10);
        rp->MakeDataRow(QStringLiteral("Data1"), 5, 0, 15, 0, kArial, 10, QString());
        rp->AddTableFieldsToRow(QStringLiteral("Data1"), &invoices);
        rp->MakeGrpHdgFromDataRow(QStringLiteral("Hdg1"), QStringLiteral("Data1"), 5, 0.03, 15, 15,
            kArial, 10, QStringLiteral("B"));
        rp->SetGrpHdgJust(QStringLiteral("Hdg1"), QStringLiteral("C"));
        rp->AddGrpHdg(QStringLiteral("Hdg1"), QStringLiteral("Days~Due"), QStringLiteral("R"), 6);
        rp->AddNamedFld(
            QStringLiteral("Data1"), QStringLiteral("DaysDue"), QString(), QStringLiteral("R"), 0);
        rp->AlignDataRowAndGrpHdg(QStringLiteral("Hdg1"), QStringLiteral("Data1"));

        rp->MakeDataRow(QStringLiteral("Tot1"), 5, 0.03, 0, 0, kArial, 10, QStringLiteral("B"));
        rp->AddNamedFld(QStringLiteral("Tot1"), QStringLiteral("Label"), QStringLiteral("Total:"),
            QStringLiteral("R"), 10);
        rp->AddNamedFld(
            QStringLiteral("Tot1"), QStringLiteral("Amount"), QString(), QStringLiteral("R"), 12);
        rp->CalculateRowWidths(QStringLiteral("Tot1"));
        rp->SetFldWidthFromFld(QStringLiteral("Tot1"), QStringLiteral("Amount"),
            QStringLiteral("Data1"), QStringLiteral("Total"));
        rp->IndentFldtoFld(QStringLiteral("Tot1"), QStringLiteral("Amount"),
            QStringLiteral("Data1"), QStringLiteral("Total"));
        // An extra line is drawn only on top of the Amount cell, the line above the total.
        rp->SetFldExBoxLn(QStringLiteral("Tot1"), QStringLiteral("Amount"), ExBoxLineSetTopOnly, 3);
    }

    // Puts the next invoice's values into the source columns, indexed in the order they were
    // added, before GetRowTableData reads them into Data1. For example, current 1 gives an amount
    // of 137.25 and a balance of 68.63.
    void printInvoice()
    {
        ++current;
        const double amount = 100 + current * 37.25;
        invoices.columns[0].text = QString::number(1000 + current);
        invoices.columns[1].text
            = QStringLiteral("%1Mar2026").arg(current % 28 + 1, 2, 10, QChar(u'0'));
        invoices.columns[2].text = QStringLiteral("Site %1 - Riverside Depot").arg(current);
        invoices.columns[3].text = QString::number(amount, 'f', 2);
        invoices.columns[4].text = QString::number(amount / 2, 'f', 2);
        total += amount;
        rp->GetRowTableData(QStringLiteral("Data1"));
        rp->SetFldText(
            QStringLiteral("Data1"), QStringLiteral("DaysDue"), QString::number(current % 90));
        rp->PrintRow(QStringLiteral("Data1"));
    }
};

// Extracts the PDF text with pdftotext in layout mode so each printed row stays on one line. Pages
// come out separated by form feeds.
QString pdfText(const QString& pdf)
{
    return runTool(
        QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
}

TEST(ReptFrmDemo, StatementPrintsToPdfWithItsHeadingOnEveryPageOverAlignedRows)
{
    // The file goes to the folder named by VYX_TEST_BINARY_DIR, or to the temp folder when that
    // variable is unset.
    const QString pdf = QDir(qEnvironmentVariable("VYX_TEST_BINARY_DIR", QDir::tempPath()))
                            .filePath(QStringLiteral("layout_demo.pdf"));
    QFile::remove(pdf);
    ScopedScriptedPrompts prompts;
    DemoStatement demo(pdf);
    ASSERT_TRUE(demo.system.Execute());
    // No prompt appeared during the run.
    EXPECT_TRUE(prompts->shownTexts().isEmpty());

    const QString text = pdfText(pdf);
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2) << text.toStdString();
    for (const QString& page : pages) {
        // The heading's two rows come right after the title, before any invoice.
        const qsizetype firstInvoice
            = page.indexOf(QRegularExpression(QStringLiteral("\\n\\s*10\\d\\d\\s")));
        EXPECT_TRUE(page.left(firstInvoice)
                        .contains(QRegularExpression(
                            QStringLiteral("Invoice\\s+Invoice\\s+Days[^\\n]*\\n\\s*Id\\s+"
                                           "Date\\s+Site Name\\s+Total\\s+Balance\\s+Due"))))
            << page.toStdString();
    }

    // Amounts: the cells of a column start at one position and their right-justified texts end
    // at one position; the total stands in the Total column.
    std::map<long, std::set<long>> textEndsByCellStart; // in 1/1000 inch
    int amounts = 0;
    const QRegularExpression amount(QStringLiteral("^\\d+\\.\\d\\d$"));
    // Geometry is checked on the pages the report system kept, not on the PDF text. Each amount
    // cell's left edge is grouped with the right end of its text, both rounded to thousandths of
    // an inch.
    for (const Page& page : demo.system.LastPages().pages) {
        for (const PageItem& item : page.items) {
            const auto* cell = std::get_if<TabCell>(&item);
            if (!cell || !amount.match(cell->text.text).hasMatch())
                continue;
            ++amounts;
            textEndsByCellStart[std::lround(cell->left * 1000)].insert(
                std::lround((cell->text.left + cell->text.width) * 1000));
        }
    }
    // Each invoice has a Total and a Balance amount, plus the single total: 2 × 70 + 1 = 141.
    EXPECT_EQ(amounts, 2 * kInvoices + 1);
    // There are exactly two column starts, Total and Balance. So the total cell starts where the
    // Total column does.
    ASSERT_EQ(textEndsByCellStart.size(), 2u);
    for (const auto& [start, ends] : textEndsByCellStart)
        EXPECT_EQ(ends.size(), 1u) << start;
    EXPECT_TRUE(
        pages.last().contains(QRegularExpression(QStringLiteral("Total:\\s+\\d+\\.\\d\\d"))));
}

} // namespace
