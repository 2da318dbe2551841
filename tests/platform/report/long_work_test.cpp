// Long report work: every output of a report of many pages shows its progress in the status
// window through every phase, and a cancel in any phase stops it at the step it was seen in,
// leaving no file and no scratch behind.
#include "platform/export/csv_writer.h"
#include "platform/export/xlsx_writer.h"
#include "platform/report/report_system.h"
#include "support/scripted_report_ui.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kPages = 24;
constexpr int kRowsPerPage = 30;

// A report of kPages pages, each with a heading row and kRowsPerPage rows of a name and an
// amount.
void printManyPages(ReportPrinter& p)
{
    p.SetFont(QStringLiteral("Arial"), 10);
    for (int page = 1; page <= kPages; ++page) {
        if (page > 1)
            p.NewPage();
        p.Print(QStringLiteral("Many Pages"));
        p.PrintRight(QStringLiteral("Page %1").arg(page), p.SectionRight());
        p.CrLf();
        for (int row = 1; row <= kRowsPerPage; ++row) {
            p.Print(QStringLiteral("Row %1-%2").arg(page).arg(row));
            p.PrintRight(QStringLiteral("%1.25").arg(page * 1000 + row), p.SectionRight());
            p.CrLf();
        }
    }
}

// The phase of a status text: the text without its numbers ("Writing page 3 of 24" gives
// "Writing page # of #").
QString phaseOf(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("[0-9][0-9.,]*"));
    return QString(text).replace(number, QStringLiteral("#"));
}

// One output of the report: what runs it, and whether it writes a file.
struct Output {
    const char* name;
    std::function<bool(ReportSystem&, const QString& folder)> run;
    QStringList phases; // the phases its status window passes, in order
};

bool runTo(
    ReportSystem& system, ReportDestination destination, RenderFormat format, const QString& file)
{
    system.DefaultDest = destination;
    system.Render = format;
    system.OutputFileName = file;
    return system.Execute();
}

const QString kGenerating = QStringLiteral("Generating page #");

std::vector<Output> outputs()
{
    return {
        { "preview",
            [](ReportSystem& s, const QString&) {
                return runTo(s, ReportDestination::Preview, RenderFormat::None, {});
            },
            { kGenerating } },
        { "printer",
            [](ReportSystem& s, const QString&) {
                return runTo(s, ReportDestination::Printer, RenderFormat::None, {});
            },
            { kGenerating, QStringLiteral("Printing page #") } },
        { "PDF",
            [](ReportSystem& s, const QString& folder) {
                return runTo(s, ReportDestination::File, RenderFormat::Pdf,
                    folder + QStringLiteral("/report.pdf"));
            },
            { kGenerating, QStringLiteral("Writing page # of #") } },
        { "HTML",
            [](ReportSystem& s, const QString& folder) {
                return runTo(s, ReportDestination::File, RenderFormat::Html,
                    folder + QStringLiteral("/report.html"));
            },
            { kGenerating, QStringLiteral("Writing page # of #") } },
        { "xlsx",
            [](ReportSystem& s, const QString& folder) {
                return s.ExportPages([&folder](const PageModel& pages, const WorkProgress& p) {
                    writeXlsxFile(pages, folder + QStringLiteral("/report.xlsx"), {}, p);
                });
            },
            { kGenerating, QStringLiteral("Reading the columns: page # of #"),
                QStringLiteral("Writing the rows: page # of #"),
                QStringLiteral("Packing the workbook: # MB"),
                QStringLiteral("Saving the file: # of # MB") } },
        { "csv",
            [](ReportSystem& s, const QString& folder) {
                return s.ExportPages([&folder](const PageModel& pages, const WorkProgress& p) {
                    writeCsvFile(pages, folder + QStringLiteral("/report.csv"), p);
                });
            },
            { kGenerating, QStringLiteral("Reading the columns: page # of #"),
                QStringLiteral("Writing the rows: page # of #") } },
    };
}

struct OutputRun {
    bool completed = false;
    QStringList texts; // the status texts shown
    QStringList windows; // every window opened, status texts left out
    QStringList files; // the files left in the output folder and the scratch folder
};

// Runs the output with the scripted windows, cancelling at status text `cancelAt` (from 1; 0:
// never). Scratch files go to a folder of their own, so that the test sees what is left there.
OutputRun runOutput(const Output& output, int cancelAt)
{
    TempFolder folder;
    TempFolder scratch;
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", scratch.path().toLocal8Bit());
    const auto ui = std::make_shared<ScriptedReportUi>();
    ui->cancelAtStatusText = cancelAt;
    ui->printToPdf = folder.path(QStringLiteral("printed.pdf"));
    ReportSystem system;
    system.SetUi(ui);
    system.AllowSetup = false;
    system.OnPrint = printManyPages;
    OutputRun run;
    run.completed = output.run(system, folder.path());
    qputenv("TMPDIR", savedTmp);
    // A packing left to end alone after a cancel removes its scratch when it has ended.
    QThreadPool::globalInstance()->waitForDone();
    for (const QString& shown : ui->shown) {
        if (shown.startsWith(QLatin1String("status: "))
            || shown.startsWith(QLatin1String("preview: "))
            || shown == QLatin1String("print dialog"))
            run.windows << shown;
        else
            run.texts << shown;
    }
    run.files = folder.files()
        + QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    return run;
}

TEST(LongWork, EveryOutputShowsItsProgressThroughEveryPhase)
{
    for (const Output& output : outputs()) {
        SCOPED_TRACE(output.name);
        const OutputRun run = runOutput(output, 0);
        ASSERT_TRUE(run.completed);
        // One status window for the whole run; printing has its own after the print dialog.
        EXPECT_EQ(run.windows.count(QStringLiteral("status: Report Status")),
            output.phases.contains(QStringLiteral("Printing page #")) ? 2 : 1)
            << run.windows.join(u'|').toStdString();
        QStringList phases;
        for (const QString& text : run.texts)
            if (phases.isEmpty() || phases.last() != phaseOf(text))
                phases << phaseOf(text);
        EXPECT_EQ(phases, output.phases);
        // The pages are counted in every phase that goes by pages.
        EXPECT_TRUE(run.texts.contains(QStringLiteral("Generating page %1").arg(kPages)));
        for (const QString& text : run.texts) {
            if (text.contains(QLatin1String(" of ")) && text.contains(QLatin1String("page"))) {
                EXPECT_TRUE(text.endsWith(QStringLiteral(" of %1").arg(kPages)))
                    << text.toStdString();
            }
        }
        EXPECT_EQ(run.files.isEmpty(), output.phases.size() == 1)
            << run.files.join(u' ').toStdString();
    }
}

TEST(LongWork, ACancelInAnyPhaseStopsAtTheStepItWasSeenAndLeavesNoFile)
{
    for (const Output& output : outputs()) {
        const OutputRun whole = runOutput(output, 0);
        // The first, a middle and the last step of every phase.
        std::vector<int> cancelAt;
        for (qsizetype first = 0; first < whole.texts.size();) {
            qsizetype end = first;
            while (end < whole.texts.size()
                && phaseOf(whole.texts[end]) == phaseOf(whole.texts[first]))
                ++end;
            for (const qsizetype at : { first, (first + end - 1) / 2, end - 1 })
                if (cancelAt.empty() || cancelAt.back() != int(at) + 1)
                    cancelAt.push_back(int(at) + 1);
            first = end;
        }
        for (const int at : cancelAt) {
            SCOPED_TRACE(
                std::string(output.name) + " cancelled at " + whole.texts[at - 1].toStdString());
            const OutputRun run = runOutput(output, at);
            EXPECT_FALSE(run.completed);
            // The step that saw the cancel was the last: no text after it.
            EXPECT_EQ(run.texts, whole.texts.mid(0, at));
            EXPECT_EQ(run.files, QStringList());
            EXPECT_FALSE(run.windows.join(u' ').contains(QLatin1String("preview:")));
            if (phaseOf(whole.texts[at - 1]) == kGenerating) {
                EXPECT_FALSE(run.windows.contains(QStringLiteral("print dialog")));
            }
        }
    }
}

// A print to a file cancelled while its pages are printed leaves the file of that name from
// before as it was: the print is written aside and only a finished one takes the name.
TEST(LongWork, ACancelledPrintToAFileKeepsTheFileOfThatNameFromBefore)
{
    TempFolder folder;
    const QString printed = folder.path(QStringLiteral("printed.pdf"));
    const QByteArray earlier("an earlier print");
    {
        QFile file(printed);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(earlier);
    }
    const auto ui = std::make_shared<ScriptedReportUi>();
    ui->printToPdf = printed;
    // Past the pages generated, into the pages printed.
    ui->cancelAtStatusText = kPages + 3;
    ReportSystem system;
    system.SetUi(ui);
    system.AllowSetup = false;
    system.OnPrint = printManyPages;
    EXPECT_FALSE(runTo(system, ReportDestination::Printer, RenderFormat::None, {}));
    ASSERT_TRUE(ui->shown.contains(QStringLiteral("Printing page 2")))
        << ui->shown.join(u'|').toStdString();
    QFile file(printed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), earlier);
    EXPECT_EQ(folder.files(), QStringList({ QStringLiteral("printed.pdf") }));
}

// The pages of an export are let go when it ends, however it ends.
TEST(LongWork, AnExportLetsItsPagesGoHoweverItEnds)
{
    const struct {
        const char* name;
        int cancelAt;
        bool writerThrows;
    } cases[] = {
        { "completed", 0, false },
        { "cancelled while the pages are made", 3, false },
        { "cancelled while they are written", kPages + 2, false },
        { "failed in the writer", 0, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ui = std::make_shared<ScriptedReportUi>();
        ui->cancelAtStatusText = c.cancelAt;
        ReportSystem system;
        system.SetUi(ui);
        system.OnPrint = printManyPages;
        int pagesSeen = 0;
        const auto write = [&](const PageModel& pages, const WorkProgress& progress) {
            pagesSeen = pages.pageCount();
            for (int page = 1; page <= pages.pageCount(); ++page)
                progress(WorkPhase::Rows, page, pages.pageCount());
            if (c.writerThrows)
                throw EStreamError(QStringLiteral("disk full"));
        };
        if (c.writerThrows)
            EXPECT_THROW(system.ExportPages(write), EStreamError);
        else
            EXPECT_EQ(system.ExportPages(write), c.cancelAt == 0);
        EXPECT_EQ(pagesSeen, c.cancelAt == 3 ? 0 : kPages);
        EXPECT_EQ(system.LastPages().pageCount(), 0);
    }
}

// The real status window, at every phase's text from one page or byte up to six-digit page
// counts and files of hundreds of gigabytes: each shows whole (the label's font measures it
// within the label, and the label lies within the window), and the window keeps the width it
// opened with. A text longer still (seven-digit pages) shows whole too: the window widens to it.
TEST(LongWork, TheStatusWindowShowsEveryPhasesTextWholeAtEverySize)
{
    const qint64 megabyte = 1024 * 1024;
    const qint64 counts[]
        = { 1, 9, 28, 99, 999, 9999, 15348, 28885, 99999, 123456, 888888, 999999 };
    ReportSystem system;
    system.SetUi(widgetReportUi());
    system.OnPrint = [](ReportPrinter& p) { p.Print(QStringLiteral("x")); };
    QStringList faults;
    int checked = 0;
    ASSERT_TRUE(system.ExportPages([&](const PageModel&, const WorkProgress& progress) {
        QDialog* window = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget->windowTitle() == system.StatusTitle)
                window = qobject_cast<QDialog*>(widget);
        ASSERT_NE(window, nullptr);
        QLabel* label = window->findChild<QLabel*>();
        const int openedWidth = window->width();
        // Shows the text of `phase` at `count` pages or megabytes; false when it did not come.
        const auto show = [&](WorkPhase phase, qint64 count) {
            const bool bytes = phase == WorkPhase::Compressing || phase == WorkPhase::Saving;
            const qint64 done = bytes ? count * megabyte + 1 : count;
            const QString text = system.StatusFor(phase, done, done);
            QElapsedTimer waited;
            waited.start();
            // The window takes a new text when its events are next due.
            while (label->text() != text && !waited.hasExpired(5000)) {
                progress(phase, done, done);
                QTest::qWait(5);
            }
            label->grab(); // painted as on screen
            const int need = label->fontMetrics().horizontalAdvance(text);
            const QString place = QStringLiteral("\"%1\": ").arg(text);
            if (label->text() != text)
                faults << place + QStringLiteral("not shown");
            else if (need > label->contentsRect().width())
                faults << place
                        + QStringLiteral("needs %1 px, the label has %2")
                              .arg(need)
                              .arg(label->contentsRect().width());
            else if (!window->rect().contains(label->geometry()))
                faults << place + QStringLiteral("the label reaches beyond the window");
            ++checked;
        };
        for (const WorkPhase phase : kWorkPhases)
            for (const qint64 count : counts) {
                show(phase, count);
                if (window->width() != openedWidth)
                    faults << QStringLiteral("%1 at %2: the window went from %3 to %4 px wide")
                                  .arg(int(phase))
                                  .arg(count)
                                  .arg(openedWidth)
                                  .arg(window->width());
            }
        show(WorkPhase::Columns, 1234567);
        show(WorkPhase::Compressing, 12345678);
    }));
    EXPECT_EQ(checked, std::size(kWorkPhases) * std::size(counts) + 2);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The real status window: a click on Cancel while the work runs is seen by the step during
// which the window's events ran, and the window closes.
TEST(LongWork, TheStatusWindowsCancelIsSeenAtTheNextStepAndTheWindowCloses)
{
    ReportSystem system;
    system.SetUi(widgetReportUi());
    system.OnPrint = [](ReportPrinter& p) { p.Print(QStringLiteral("x")); };
    constexpr int kSteps = 100000000;
    constexpr int kClickAfter = 1000;
    int steps = 0;
    int stepsAfterClick = -1;
    const bool completed = system.ExportPages([&](const PageModel&, const WorkProgress& progress) {
        for (; steps < kSteps; ++steps) {
            if (stepsAfterClick >= 0)
                ++stepsAfterClick;
            if (steps == kClickAfter) // a click that waits for the window's events to run
                QTimer::singleShot(0, [&] {
                    for (QWidget* widget : QApplication::topLevelWidgets())
                        if (widget->isVisible()
                            && widget->windowTitle() == QStringLiteral("Report Status")) {
                            widget->findChild<QPushButton*>()->click();
                            stepsAfterClick = 0;
                        }
                });
            progress(WorkPhase::Rows, steps, kSteps);
        }
    });
    EXPECT_FALSE(completed);
    EXPECT_EQ(stepsAfterClick, 0) << "no step after the one that saw the click";
    EXPECT_GT(steps, kClickAfter);
    EXPECT_LT(steps, kSteps);
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(
            widget->isVisible() && widget->windowTitle() == QStringLiteral("Report Status"));
}

} // namespace
