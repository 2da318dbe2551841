#pragma once
// A small report program for the tests of the report layer and its exports: the page-header
// event prints a title, the page number and a boxed, shaded two-row column heading; three blocks
// of rows, each on its own page, the first row of the first block carrying a text that HTML and
// csv must escape.
#include "platform/report/report_shell.h"
#include "platform/report/report_system.h"
#include "support/scripted_report_ui.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace sample_report {

constexpr int kBlocks = 3;
constexpr int kRowsPerBlock = 10;
// Markup for HTML, a quote and a comma for csv.
inline const QString kTrickyText = QStringLiteral("<b>&\"x\", J.");

inline QString rowName(int block, int row)
{
    return QStringLiteral("Row %1-%2").arg(block).arg(row, 2, 10, QLatin1Char('0'));
}

// An amount with a thousands separator and two decimals: 1,001.50 for the first row.
inline QString rowAmount(int block, int row)
{
    return QStringLiteral("%1,%2.50").arg(block).arg(row, 3, 10, QLatin1Char('0'));
}

class SampleReport {
public:
    ReportSystem system;
    ReportShell shell;
    DetailShell detail;
    std::shared_ptr<ScriptedReportUi> ui = std::make_shared<ScriptedReportUi>();
    std::function<void(int block, int row)> beforeRow; // a test's hook into the row event
    int printEvents = 0;

    SampleReport()
    {
        system.SetUi(ui);
        system.AllowSetup = false;
        system.PreviewTitle = QStringLiteral("Preview: Sample");
        system.StatusTitle = QStringLiteral("Status: Sample");
        system.OnPrint = [this](ReportPrinter& p) {
            ++printEvents;
            shell.Execute(p);
        };
        shell.Detail = &detail;
        shell.OnReportBefore = [this](ReportPrinter& p) {
            block_ = 1;
            p.SetFont(QStringLiteral("Arial"), 10);
        };
        shell.OnPageHeader = [](ReportPrinter& p) { printHeading(p); };
        shell.OnGroupAfter = [this](ReportPrinter& p, bool& valid) {
            valid = ++block_ <= kBlocks;
            if (valid)
                p.NewPage();
        };
        detail.OnBodyBefore = [this](ReportPrinter&) { row_ = 0; };
        detail.OnRowPrint = [this](ReportPrinter& p, bool&) {
            ++row_;
            if (beforeRow)
                beforeRow(block_, row_);
            p.ClearTabs();
            p.SetTab(1.0, TextJustify::Left, 2.0, 5, BoxLeft | BoxRight, 0);
            p.SetTab(std::nullopt, TextJustify::Right, 1.5, 5, BoxRight, 0);
            p.SetTab(std::nullopt, TextJustify::Left, 1.5, 5, 0, 0);
            p.PrintTab(rowName(block_, row_));
            p.PrintTab(rowAmount(block_, row_));
            p.PrintTab(block_ == 1 && row_ == 1 ? kTrickyText : QString());
            p.CrLf();
        };
        detail.OnGroupAfter = [this](ReportPrinter&, bool& valid) { valid = row_ < kRowsPerBlock; };
    }

    static void printHeading(ReportPrinter& p)
    {
        p.SetFont(QStringLiteral("Arial"), 14);
        p.PrintCenter(QStringLiteral("Sample Report"), (p.SectionLeft() + p.SectionRight()) / 2);
        p.SetFont(QStringLiteral("Arial"), 10);
        p.PrintRight(QStringLiteral("Page %1").arg(p.CurrentPage()), p.SectionRight());
        p.CrLf();
        p.CrLf();
        p.SetBold(true);
        // Two heading rows that print as one box per column, shaded 20 percent grey.
        const int rowBoxes[] = { BoxLeft | BoxRight | BoxTop, BoxLeft | BoxRight | BoxBottom };
        const QString texts[2][2] = { { QStringLiteral("Item"), QStringLiteral("Amount") },
            { QStringLiteral("Name"), QStringLiteral("in USD") } };
        for (int r = 0; r < 2; ++r) {
            p.ClearTabs();
            p.SetTab(1.0, TextJustify::Center, 2.0, 5, rowBoxes[r], 20);
            p.SetTab(std::nullopt, TextJustify::Center, 1.5, 5, rowBoxes[r], 20);
            p.PrintTab(texts[r][0]);
            p.PrintTab(texts[r][1]);
            p.CrLf();
        }
        p.SetBold(false);
    }

    // Every text of the report in printed order.
    static QStringList expectedTexts()
    {
        QStringList texts;
        for (int block = 1; block <= kBlocks; ++block) {
            texts << QStringLiteral("Sample Report") << QStringLiteral("Page %1").arg(block)
                  << QStringLiteral("Item") << QStringLiteral("Amount") << QStringLiteral("Name")
                  << QStringLiteral("in USD");
            for (int row = 1; row <= kRowsPerBlock; ++row) {
                texts << rowName(block, row) << rowAmount(block, row);
                if (block == 1 && row == 1)
                    texts << kTrickyText;
            }
        }
        return texts;
    }

    void toFile(const QString& fileName, RenderFormat format)
    {
        system.DefaultDest = ReportDestination::File;
        system.NativeOutput = false;
        system.Render = format;
        system.OutputFileName = fileName;
    }

private:
    int block_ = 1;
    int row_ = 0;
};

} // namespace sample_report
