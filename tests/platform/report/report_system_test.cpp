/*
 * Runs the report system end to end and checks what it writes and shows. The sample report is sent
 * to PDF, HTML, the printer and the preview, and the results are read back with the command-line
 * PDF tools through runTool. The scripted UI records each window and status text shown, so those
 * can be compared in order. Other tests cover incomplete and failing runs that must leave no file
 * behind, the setup and status windows, unattended output, and the printing of page ranges, copies
 * and order. ReportSystemTest gives each test a temporary folder and a SampleReport;
 * FivePageReport serves the printing tests.
 */
#include "platform/app/title_bar.h"
#include "platform/report/preview_window.h"
#include "platform/report/print_dialog.h"
#include "platform/report/report_output.h"
#include "platform/report/report_shell.h"
#include "platform/report/report_system.h"
#include "platform/report/setup_dialog.h"
#include "support/database_output_names.h"
#include "support/faulty_file_system.h"
#include "support/modal_script.h"
#include "support/run_tool.h"
#include "support/sample_report.h"
#include "support/scripted_prompts.h"
#include "support/scripted_report_ui.h"
#include "support/temp_folder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageRanges>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using namespace sample_report;

// The texts that are missing from `text` in the given order, empty when all are there.
QStringList missingInOrder(const QString& text, const QStringList& expected)
{
    QStringList missing;
    // The search restarts just past each match, so every expected text must come after the one
    // before it. For text "a b c" and expected [b, a], b is found at 2, the search then starts at
    // 3, and a is reported missing. A missing item leaves `from` unchanged, so the items after it
    // are still looked for.
    qsizetype from = 0;
    for (const QString& item : expected) {
        const qsizetype at = text.indexOf(item, from);
        if (at < 0)
            missing << item;
        else
            from = at + item.size();
    }
    return missing;
}

// Each test gets its own temporary folder and sample report, so files and counters never leak
// between tests.
class ReportSystemTest : public ::testing::Test {
protected:
    TempFolder folder;
    SampleReport report;

    QString path(const QString& name) const { return folder.path(name); }
    QStringList files() const { return folder.files(); }
};

} // namespace

TEST_F(ReportSystemTest, PdfHoldsEveryTextInOrderOnThreePagesWithItsFontsEmbedded)
{
    report.toFile(path(QStringLiteral("sample.pdf")), RenderFormat::Pdf);
    ASSERT_TRUE(report.system.Execute());
    // The print event runs once for the whole three-page run.
    EXPECT_EQ(report.printEvents, 1);
    // Only the target file is present, so no temporary or partial file is left beside it.
    EXPECT_EQ(files(), QStringList{ QStringLiteral("sample.pdf") });

    const QString text = runTool(QStringLiteral("pdftotext"),
        { QStringLiteral("-layout"), path(QStringLiteral("sample.pdf")), QStringLiteral("-") });
    EXPECT_EQ(missingInOrder(text, SampleReport::expectedTexts()), QStringList())
        << text.toStdString();
    // pdftotext ends each page with a form feed, so the number of form feeds is the number of
    // pages.
    EXPECT_EQ(text.count(QLatin1Char('\f')), kBlocks);

    const QString fonts
        = runTool(QStringLiteral("pdffonts"), { path(QStringLiteral("sample.pdf")) });
    EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSans"))) << fonts.toStdString();
    // Below the two header lines every font line says "yes" in its "emb" column.
    const QStringList fontLines = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fontLines.isEmpty());
    // Matches the final columns emb, sub, uni, object number and generation; the first of them
    // must be "yes".
    for (const QString& line : fontLines)
        EXPECT_TRUE(line.contains(QRegularExpression(
            QStringLiteral("\\s+yes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$"))))
            << line.toStdString();

    // One status window shows the pages generated, then the pages written.
    EXPECT_EQ(report.ui->shown,
        (QStringList{ QStringLiteral("status: Status: Sample"), QStringLiteral("Generating page 1"),
            QStringLiteral("Generating page 2"), QStringLiteral("Generating page 3"),
            QStringLiteral("Writing page 1 of 3"), QStringLiteral("Writing page 2 of 3"),
            QStringLiteral("Writing page 3 of 3") }));
}

TEST_F(ReportSystemTest, FirstPageImageShowsTheBoxesAndTheShading)
{
    report.toFile(path(QStringLiteral("sample.pdf")), RenderFormat::Pdf);
    ASSERT_TRUE(report.system.Execute());
    // Sets both the rendering resolution and the inch-to-pixel factor, so item coordinates in
    // inches multiply straight into pixel positions.
    constexpr int kDpi = 100;
    // Renders only page 1 to page.png; -singlefile stops the tool from adding a page number to the
    // name.
    runTool(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-f"), QStringLiteral("1"),
            QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"),
            QStringLiteral("-singlefile"), path(QStringLiteral("sample.pdf")),
            path(QStringLiteral("page")) });
    const QImage image(path(QStringLiteral("page.png")));
    ASSERT_FALSE(image.isNull());
    const auto grey = [&](double x, double y) {
        return qGray(image.pixel(static_cast<int>(x * kDpi), static_cast<int>(y * kDpi)));
    };

    // The first heading cell as recorded, and the rows under it.
    const Page& page = report.system.LastPages().pages.front();
    std::vector<TabCell> cells;
    for (const PageItem& item : page.items)
        if (const auto* cell = std::get_if<TabCell>(&item))
            cells.push_back(*cell);
    ASSERT_GE(cells.size(), 6u);
    const TabCell& top = cells[0]; // "Item", boxed left, right and top, shaded
    const TabCell& bottom = cells[2]; // "Name", boxed left, right and bottom, shaded
    const TabCell& row = cells[4]; // first data row, boxed left and right, not shaded

    // Shade: 20 percent grey inside the cell, away from its centred text.
    EXPECT_NEAR(grey(top.left + 0.1, top.top + top.height / 2), 204, 12);
    EXPECT_NEAR(grey(bottom.left + bottom.width - 0.1, bottom.top + bottom.height / 2), 204, 12);
    // A data row has no shading, so the same spot must stay near white.
    EXPECT_GT(grey(row.left + row.width - 0.1, row.top + row.height / 2), 245);
    // Box lines: dark on the left edge and the top of the heading, the bottom of its second
    // row; no line between the two heading rows.
    EXPECT_LT(grey(top.left, top.top + top.height / 2), 150);
    // 0.3 inch to the right of the left edge keeps the probe on the top line and away from the
    // corner where the left line also draws.
    EXPECT_LT(grey(top.left + 0.3, top.top), 150);
    EXPECT_LT(grey(bottom.left + 0.3, bottom.top + bottom.height), 150);
    // bottom.top is the boundary between the two heading rows; staying light there shows that no
    // line divides them.
    EXPECT_GT(grey(top.left + 0.3, bottom.top), 180);
}

// Texts are black whatever pen the item before them was drawn with, and a line after a boxed
// cell keeps its own colour and width: the painter sets a pen only when it changes.
TEST_F(ReportSystemTest, TextsAndLinesKeepTheirColoursWhateverWasDrawnBefore)
{
    const PageFont big{ QStringLiteral("Arial"), 40, true };
    const auto text = [&](double baseline) {
        TextRun run;
        run.left = 1;
        run.baseline = baseline;
        run.font = big;
        run.text = QStringLiteral("MMMM");
        return run;
    };
    PageModel model;
    Page page;
    // The red dashed line comes before the first text, so a painter that kept the last pen would
    // draw that text red.
    page.items.emplace_back(PageLine{ 0.5, 1, 8, 1, 0.1, QColor(Qt::red), Qt::DashLine });
    page.items.emplace_back(text(2));
    TabCell cell;
    cell.left = 0.5;
    cell.top = 2.5;
    cell.width = 4;
    cell.height = 1;
    // A fully boxed cell whose own text follows its lines is the second place where a pen could
    // carry over.
    cell.boxLines = BoxAll;
    cell.text = text(3.3);
    page.items.emplace_back(cell);
    // The blue line follows the box, so it checks that a line after a cell keeps its own colour
    // and width.
    page.items.emplace_back(PageLine{ 0.5, 4, 8, 4, 0.1, QColor(Qt::blue), Qt::SolidLine });
    page.items.emplace_back(text(5));
    model.pages.push_back(page);

    // At 50 dpi, the 0.1 inch line width is 5 pixels.
    constexpr int kDpi = 50;
    // The same page goes through both the PDF writer and paintPage, so both outputs are checked
    // the same way.
    writeFileAtomically(
        path(QStringLiteral("colours.pdf")), [&](QIODevice& device) { writePdf(model, device); });
    runTool(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-png"),
            QStringLiteral("-singlefile"), path(QStringLiteral("colours.pdf")),
            path(QStringLiteral("pdf")) });
    QImage preview(int(8.5 * kDpi), 11 * kDpi, QImage::Format_RGB32);
    preview.fill(Qt::white);
    {
        // The painter is scoped so that it finishes before the image is read.
        QPainter painter(&preview);
        paintPage(painter, page, kDpi);
    }
    const struct {
        const char* output;
        QImage image;
    } outputs[] = {
        { "pdf", QImage(path(QStringLiteral("pdf.png"))) },
        { "preview", preview },
    };
    for (const auto& output : outputs) {
        SCOPED_TRACE(output.output);
        ASSERT_FALSE(output.image.isNull());
        // Both images are converted to one format so the pixel reads below compare alike.
        const QImage image = output.image.convertToFormat(QImage::Format_RGB32);
        // The darkest point of the text standing on `baseline`: black, not a colour.
        const auto textInk = [&](double baseline) {
            QRgb darkest = qRgb(255, 255, 255);
            // Scans the band 0.4 inch above the baseline, between 1 and 3 inches across, where the
            // text starting at left = 1 draws.
            for (int y = int((baseline - 0.4) * kDpi); y < int(baseline * kDpi); ++y)
                for (int x = 1 * kDpi; x < 3 * kDpi; ++x)
                    if (qGray(image.pixel(x, y)) < qGray(darkest))
                        darkest = image.pixel(x, y);
            return darkest;
        };
        for (const double baseline : { 2.0, 3.3, 5.0 }) {
            const QRgb ink = textInk(baseline);
            EXPECT_LT(qGray(ink), 80) << baseline;
            // Small differences between the channels mean grey or black ink, not a tint from the
            // red or blue line.
            EXPECT_LT(std::abs(qRed(ink) - qBlue(ink)), 40) << baseline;
            EXPECT_LT(std::abs(qRed(ink) - qGreen(ink)), 40) << baseline;
        }
        // The blue line after the box: blue and as wide as it was given (0.1 inch, 5 pixels).
        const QRgb line = image.pixel(6 * kDpi, 4 * kDpi);
        EXPECT_GT(qBlue(line), 150);
        EXPECT_LT(qRed(line), 100);
        // Two pixels below the centre is still inside a 5 pixel line, so a thinner pen would fail
        // here.
        EXPECT_GT(qBlue(image.pixel(6 * kDpi, 4 * kDpi + 2)), 150);
    }
}

TEST_F(ReportSystemTest, HtmlIsOneFileOfPositionedPagesWithEscapedText)
{
    report.toFile(path(QStringLiteral("sample.html")), RenderFormat::Html);
    ASSERT_TRUE(report.system.Execute());
    QFile file(path(QStringLiteral("sample.html")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // The tricky sample text must appear only in escaped form inside its span.
    EXPECT_TRUE(html.contains(QStringLiteral(">&lt;b&gt;&amp;&quot;x&quot;, J.</span>")));
    EXPECT_FALSE(html.contains(kTrickyText));
    EXPECT_EQ(html.count(QStringLiteral("<div class=\"page\"")), kBlocks);
    // The sheet name holds the page size in thousandths of an inch (8500 × 11000).
    EXPECT_TRUE(html.contains(
        QStringLiteral("style=\"width:8.5000in;height:11.0000in;page:sheet8500x11000\"")));
    EXPECT_TRUE(html.contains(QStringLiteral(".page{position:relative")));
    // The HTML is one file, with no separate assets and nothing left over.
    EXPECT_EQ(files(), QStringList{ QStringLiteral("sample.html") });
}

TEST_F(ReportSystemTest, SetupDialogChoosesTheDestination)
{
    report.system.AllowSetup = true;
    report.system.SetupTitle = QStringLiteral("Setup: Sample");
    // The answer first checks that the dialog opens on the Preview default, then redirects the
    // output to an HTML file.
    report.ui->setupAnswer = [this](ReportSetupChoice& choice) {
        EXPECT_EQ(choice.destination, ReportDestination::Preview);
        choice.destination = ReportDestination::File;
        choice.format = RenderFormat::Html;
        choice.fileName = path(QStringLiteral("chosen.html"));
    };
    ASSERT_TRUE(report.system.Execute());
    EXPECT_EQ(report.ui->shown.front(), QStringLiteral("setup: Setup: Sample"));
    EXPECT_EQ(files(), QStringList{ QStringLiteral("chosen.html") });
}

TEST_F(ReportSystemTest, PrinterDestinationPrintsThroughTheSystemPrintDialog)
{
    report.system.DefaultDest = ReportDestination::Printer;
    // The scripted print dialog accepts, and the printing goes into this PDF.
    report.ui->printToPdf = path(QStringLiteral("printed.pdf"));
    ASSERT_TRUE(report.system.Execute());
    EXPECT_TRUE(report.ui->shown.contains(QStringLiteral("print dialog")));
    EXPECT_TRUE(report.ui->shown.contains(QStringLiteral("Printing page 3")));
    const QString text = runTool(QStringLiteral("pdftotext"),
        { QStringLiteral("-layout"), path(QStringLiteral("printed.pdf")), QStringLiteral("-") });
    EXPECT_EQ(missingInOrder(text, SampleReport::expectedTexts()), QStringList());
    EXPECT_EQ(text.count(QLatin1Char('\f')), kBlocks);

    // An empty PDF name makes the scripted dialog cancel, and Execute then reports that the run
    // did not complete.
    report.ui->printToPdf.clear(); // the print dialog cancelled: not a completed run
    EXPECT_FALSE(report.system.Execute());
}

TEST_F(ReportSystemTest, PreviewNavigatesItsPagesAndPrintsFromItsButton)
{
    report.system.Preview.zoomPercent = 50;
    report.ui->printToPdf = path(QStringLiteral("from-preview.pdf"));
    QStringList seen;
    report.ui->onPreview = [&](const PageModel& pages, const PreviewSettings& settings,
                               const std::function<void()>& print) {
        // The real preview window is built inside the UI callback, so the run stays in Execute
        // until the checks finish.
        PreviewWindow window(QStringLiteral("Preview: Sample"), pages, settings, print);
        window.show();
        const auto click = [&](const char* name) {
            auto* button = window.findChild<QPushButton*>(QLatin1String(name));
            ASSERT_NE(button, nullptr) << name;
            button->click();
        };
        const auto label
            = [&] { return window.findChild<QLabel*>(QStringLiteral("pageLabel"))->text(); };
        seen << label();
        click("nextButton");
        seen << label();
        click("lastButton");
        seen << label();
        // On the last page the Next button is disabled; on the first page, further down, the
        // Previous button is.
        EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("nextButton"))->isEnabled());
        click("previousButton");
        seen << label();
        click("firstButton");
        seen << label();
        EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("previousButton"))->isEnabled());

        EXPECT_EQ(window.zoomPercent(), 50);
        const int width = window.view().pageImage().width();
        // 8.5 inches × 96 dots per inch = 816 pixels, and 50 percent zoom makes 408.
        EXPECT_EQ(width, 408); // 8.5 inches at 96 dots per inch, halved
        click("zoomInButton");
        EXPECT_GT(window.view().pageImage().width(), width);
        click("zoomOutButton");
        // Two steps out from one step in ends below the starting 50 percent.
        click("zoomOutButton");
        EXPECT_LT(window.view().pageImage().width(), width);
        // The page is drawn: some pixel is dark.
        const QImage& image = window.view().pageImage();
        bool dark = false;
        // Checking every second pixel in each direction is enough to find printed text, and the
        // scan stops at the first dark one.
        for (int y = 0; y < image.height() && !dark; y += 2)
            for (int x = 0; x < image.width() && !dark; x += 2)
                dark = qGray(image.pixel(x, y)) < 100;
        EXPECT_TRUE(dark);

        // The Print button calls the print function passed in, which prints to from-preview.pdf
        // through the scripted dialog.
        click("printButton");
        click("closeButton");
        EXPECT_FALSE(window.isVisible());
    };
    ASSERT_TRUE(report.system.Execute());
    EXPECT_EQ(seen,
        (QStringList{ QStringLiteral("Page 1 of 3"), QStringLiteral("Page 2 of 3"),
            QStringLiteral("Page 3 of 3"), QStringLiteral("Page 2 of 3"),
            QStringLiteral("Page 1 of 3") }));
    EXPECT_TRUE(report.ui->shown.contains(QStringLiteral("preview: Preview: Sample (3 pages)")));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("from-preview.pdf"))));
}

TEST_F(ReportSystemTest, AnIncompleteRunLeavesNoFileAndKeepsAnEarlierOne)
{
    const struct {
        const char* name;
        std::function<void(SampleReport&)> arrange;
        bool throws;
        int printEvents;
    } cases[] = {
        { "exception in a row event",
            [](SampleReport& r) {
                // Block 2 is only reached after block 1 has generated, so the failure comes
                // part-way through the run.
                r.beforeRow = [](int block, int row) {
                    if (block == 2 && row == 5)
                        throw EConvertError(QStringLiteral("bad row"));
                };
            },
            true, 1 },
        { "cancel in the status window", [](SampleReport& r) { r.ui->cancelAtStatusText = 2; },
            false, 1 },
        { "setup dialog cancelled",
            [](SampleReport& r) {
                // With the setup dialog refused, the print event never runs, so 0 events are
                // expected.
                r.system.AllowSetup = true;
                r.ui->setupAccepted = false;
            },
            false, 0 },
    };
    for (const auto& c : cases) {
        for (const RenderFormat format : { RenderFormat::Pdf, RenderFormat::Html }) {
            // A fresh folder for each case and format means that any stray file belongs to this
            // run alone.
            QTemporaryDir folder;
            const QString target = folder.filePath(QStringLiteral("out.file"));
            SampleReport run;
            run.toFile(target, format);
            c.arrange(run);
            if (c.throws) {
                try {
                    run.system.Execute();
                    ADD_FAILURE() << c.name << ": no exception";
                } catch (const EConvertError& error) {
                    EXPECT_EQ(error.message(), QStringLiteral("bad row")) << c.name;
                }
            } else {
                EXPECT_FALSE(run.system.Execute()) << c.name;
            }
            EXPECT_EQ(run.printEvents, c.printEvents) << c.name;
            // Hidden files are listed too, so a leftover temporary file fails the test.
            EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty())
                << c.name;

            // An earlier file of that name stays as it was.
            {
                QFile earlier(target);
                ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
                earlier.write("earlier");
            }
            SampleReport again;
            again.toFile(target, format);
            c.arrange(again);
            // Folds both outcomes into one: the exception case throws by itself, and a run that
            // returns false is turned into an exception.
            EXPECT_ANY_THROW({
                if (!again.system.Execute())
                    throw EReportError(QStringLiteral("not completed"));
            });
            QFile earlier(target);
            ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
            EXPECT_EQ(earlier.readAll(), QByteArray("earlier")) << c.name;
            // Exactly one file, the earlier one, remains, with no temporary file beside it.
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
                << c.name;
        }
    }
}

TEST(ReportSystem, FileOutputNeedsANameAndAFormat)
{
    TempFolder folder;
    const struct {
        QString fileName;
        RenderFormat render;
        bool written;
    } cases[] = {
        { QString(), RenderFormat::Pdf, false },
        { folder.path(QStringLiteral("report.txt")), RenderFormat::None, false },
        { folder.path(QStringLiteral("report.HTM")), RenderFormat::None, true },
        { folder.path(QStringLiteral("report.pdf")), RenderFormat::None, true },
    };
    for (const auto& c : cases) {
        ReportSystem system;
        system.SetUi(std::make_shared<ScriptedReportUi>());
        system.AllowSetup = false;
        system.DefaultDest = ReportDestination::File;
        system.OutputFileName = c.fileName;
        system.Render = c.render;
        // One printed line is enough to make a page that can be written.
        system.OnPrint = [](ReportPrinter& p) { p.Print(QStringLiteral("x")); };
        if (c.written) {
            EXPECT_TRUE(system.Execute()) << c.fileName.toStdString();
            EXPECT_TRUE(QFile::exists(c.fileName));
        } else {
            EXPECT_THROW(system.Execute(), EReportError) << c.fileName.toStdString();
        }
    }
}

TEST(ReportSystem, StatusTextsNameThePage)
{
    EXPECT_EQ(
        statusText(QStringLiteral("Generating page %p"), 12), QStringLiteral("Generating page 12"));
    EXPECT_EQ(statusText(QStringLiteral("Printing page %p of %p"), 3),
        QStringLiteral("Printing page 3 of 3"));
    // A text without %p is returned unchanged.
    EXPECT_EQ(statusText(QStringLiteral("Working"), 3), QStringLiteral("Working"));
}

TEST(ReportSetupDialog, OffersPrinterPreviewAndFile)
{
    const struct {
        ReportSetupChoice given;
        bool fileFieldsEnabled;
    } cases[] = {
        { { ReportDestination::Preview, RenderFormat::Pdf, QString() }, false },
        { { ReportDestination::Printer, RenderFormat::Pdf, QString() }, false },
        { { ReportDestination::File, RenderFormat::Html, QStringLiteral("/tmp/out.html") }, true },
    };
    for (const auto& c : cases) {
        // The test expects the dialog to show the given choice and return it unchanged.
        ReportSetupDialog dialog(QStringLiteral("Setup: Sample"), c.given);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Setup: Sample"));
        const ReportSetupChoice back = dialog.choice();
        EXPECT_EQ(back.destination, c.given.destination);
        EXPECT_EQ(back.fileName, c.given.fileName);
        // The format is compared only for File, the one destination where the test relies on it.
        if (c.given.destination == ReportDestination::File) {
            EXPECT_EQ(back.format, c.given.format);
        }
        const auto edits = dialog.findChildren<QLineEdit*>();
        ASSERT_EQ(edits.size(), 1);
        // The dialog has one line edit, the file name, and the test expects it enabled only when
        // File is chosen.
        EXPECT_EQ(edits.front()->isEnabled(), c.fileFieldsEnabled);
    }

    // Choosing "File" opens the file fields and returns the choice.
    ReportSetupDialog dialog(QStringLiteral("Setup"), {});
    const auto radios = dialog.findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 3);
    // Among the dialog's three radio buttons, the third one, clicked here, is File.
    radios[2]->click();
    dialog.findChild<QLineEdit*>()->setText(QStringLiteral(" /tmp/report.pdf "));
    EXPECT_TRUE(dialog.findChild<QLineEdit*>()->isEnabled());
    EXPECT_EQ(dialog.choice().destination, ReportDestination::File);
    // The spaces around the typed name are trimmed.
    EXPECT_EQ(dialog.choice().fileName, QStringLiteral("/tmp/report.pdf"));
    // With nothing chosen, the format defaults to PDF.
    EXPECT_EQ(dialog.choice().format, RenderFormat::Pdf);
}

TEST_F(ReportSystemTest, AFailingFileReachesTheCallerAndLeavesNoFile)
{
    using Operation = FaultyFileSystem::Operation;
    for (const Operation operation :
        { Operation::CreateNew, Operation::Append, Operation::Sync, Operation::Rename }) {
        for (const RenderFormat format : { RenderFormat::Pdf, RenderFormat::Html }) {
            FaultyFileSystem files;
            files.failOn(operation);
            // The override holds only for this iteration, so each pass fails only its own
            // operation.
            const FileSystemOverride use(files);
            SampleReport run;
            run.toFile(path(QStringLiteral("out.file")), format);
            // The file's own failure reaches the caller, not a later one of the writer.
            try {
                run.system.Execute();
                ADD_FAILURE() << "no error for operation " << static_cast<int>(operation);
            } catch (const EStreamError& error) {
                // The message must be the injected one, so the first failure reaches the caller
                // rather than a later error from closing the writer.
                EXPECT_TRUE(error.message().startsWith(QStringLiteral("Injected failure")))
                    << error.message().toStdString();
            }
            // this-> is needed because the local FaultyFileSystem `files` hides the fixture's
            // files().
            EXPECT_TRUE(this->files().isEmpty()) << static_cast<int>(operation);
        }
    }

    // A file this process may not write is refused and kept.
    const QString target = path(QStringLiteral("kept.pdf"));
    {
        QFile earlier(target);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    FaultyFileSystem files;
    // The file exists but is marked read-only, so the run fails and the earlier bytes must
    // survive.
    files.markReadOnly(target);
    const FileSystemOverride use(files);
    report.toFile(target, RenderFormat::Pdf);
    EXPECT_THROW(report.system.Execute(), EStreamError);
    QFile earlier(target);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier"));
}

TEST(ReportSystem, RunsWithoutWindowsOfTheirOwnUseTheInstalledOnes)
{
    const auto installed = std::make_shared<ScriptedReportUi>();
    // install returns the UI that was installed before, so it can be restored below.
    const std::shared_ptr<ReportUi> previous = ReportUi::install(installed);
    ReportSystem system;
    system.OnPrint = [](ReportPrinter& p) { p.Print(QStringLiteral("x")); };
    EXPECT_TRUE(system.Execute());
    ReportUi::install(previous);
    // The expected list shows the defaults of a new system: the setup window is offered, the
    // destination is Preview, and the titles are the generic ones.
    EXPECT_EQ(installed->shown,
        (QStringList{ QStringLiteral("setup: Report Setup"),
            QStringLiteral("status: Report Status"), QStringLiteral("Generating page 1"),
            QStringLiteral("preview: Report Preview (1 pages)") }));
}

TEST(ReportStatusWindow, ShowsItsTextAndCanBeCancelled)
{
    const std::unique_ptr<ReportStatus> status
        = widgetReportUi()->openStatus(QStringLiteral("Status: Sample"));
    QDialog* window = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle() == QStringLiteral("Status: Sample"))
            window = qobject_cast<QDialog*>(widget);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isModal());
    status->setText(statusText(QStringLiteral("Generating page %p"), 2));
    EXPECT_EQ(window->findChild<QLabel*>()->text(), QStringLiteral("Generating page 2"));
    EXPECT_FALSE(status->cancelled());
    // The window's only button cancels the run.
    window->findChild<QPushButton*>()->click();
    EXPECT_TRUE(status->cancelled());
}

// The setup dialog and the status window are small: each opens wide enough for its whole title,
// short or long, and the status window's texts do not narrow it again.
TEST(ReportWindows, OpenWideEnoughForTheirWholeTitle)
{
    const QString reports[] = { QStringLiteral("Sample"), QStringLiteral("Statement of Account"),
        QStringLiteral("Invoices Report - Sales Report"),
        QStringLiteral("Variance Report (Billed vs. Paid)"),
        QStringLiteral("A report whose name is longer than any window's contents would ever be") };
    for (const QString& report : reports) {
        ReportSetupDialog setup(QStringLiteral("Setup: ") + report, {});
        setup.show();
        EXPECT_GE(setup.width(), titleBarWidth(setup)) << setup.windowTitle().toStdString();

        const QString statusTitle = QStringLiteral("Status: ") + report;
        const std::unique_ptr<ReportStatus> status = widgetReportUi()->openStatus(statusTitle);
        // Text is set after the window opens, so the check below also covers a resize caused by
        // the text.
        status->setText(QStringLiteral("Generating page 1"));
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget->windowTitle() == statusTitle) {
                EXPECT_GE(widget->width(), titleBarWidth(*widget)) << statusTitle.toStdString();
            }
    }
}

TEST_F(ReportSystemTest, PagesForTheTableExportsComeWithoutAnyWindowOrFile)
{
    report.toFile(path(QStringLiteral("not-written.pdf")), RenderFormat::Pdf);
    report.system.AllowSetup = true;
    // GeneratePages only builds the pages, even though a file destination and setup are
    // configured.
    const PageModel pages = report.system.GeneratePages();
    EXPECT_EQ(pages.pageCount(), kBlocks);
    QStringList texts;
    for (const Page& page : pages.pages)
        texts += pageTexts(page);
    EXPECT_EQ(texts, SampleReport::expectedTexts());
    EXPECT_EQ(report.printEvents, 1);
    // No window is shown and, as the next check confirms, no file is written.
    EXPECT_TRUE(report.ui->shown.isEmpty());
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(ReportSystemTest, EveryPageKeepsItsShapeInPdfAndHtml)
{
    auto printer = makeFixedMetricsPrinter();
    // Page 1 is landscape and page 2 portrait, so each page must keep its own size.
    printer->SetOrientation(PageOrientation::Landscape);
    printer->Print(QStringLiteral("wide"));
    printer->SetOrientation(PageOrientation::Portrait);
    printer->NewPage();
    printer->SetFont(QStringLiteral("Arial"), 0); // a size below one point prints at one point
    printer->Print(QStringLiteral("tall"));
    // The one-point font still leaves lines on the page.
    EXPECT_GT(printer->LinesLeft(), 0);
    const PageModel pages = printer->TakePages();

    writeFileAtomically(
        path(QStringLiteral("shapes.pdf")), [&](QIODevice& device) { writePdf(pages, device); });
    const QString info = runTool(QStringLiteral("pdfinfo"),
        { QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("2"),
            path(QStringLiteral("shapes.pdf")) });
    // At 72 points per inch, 11 × 8.5 inches is 792 × 612 points.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +1 size: +792 x 612 pts"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +2 size: +612 x 792 pts"))))
        << info.toStdString();

    QBuffer html;
    html.open(QIODevice::WriteOnly);
    writeHtml(pages, html);
    // Each page names the sheet it prints on, of its own size.
    EXPECT_TRUE(html.data().contains(
        "id=\"page1\" style=\"width:11.0000in;height:8.5000in;page:sheet11000x8500\""));
    EXPECT_TRUE(html.data().contains(
        "id=\"page2\" style=\"width:8.5000in;height:11.0000in;page:sheet8500x11000\""));
    // Each page size gets its own @page rule with no margin, so the browser prints every page at
    // its own size.
    EXPECT_TRUE(html.data().contains("@page sheet11000x8500{size:11.0000in 8.5000in;margin:0}"));
    EXPECT_TRUE(html.data().contains("@page sheet8500x11000{size:8.5000in 11.0000in;margin:0}"));
}

TEST_F(ReportSystemTest, AnUnattendedRunWritesWhatItWouldShow)
{
    // Clearing the installed UI lets the environment decide which UI to install.
    const std::shared_ptr<ReportUi> previous = ReportUi::install(nullptr);
    qunsetenv("VYX_REPORT_OUTPUT_DIR");
    EXPECT_FALSE(ReportUi::installFromEnvironment());
    qputenv("VYX_REPORT_OUTPUT_DIR", folder.path().toLocal8Bit());
    ASSERT_TRUE(ReportUi::installFromEnvironment());
    // The variable is removed again so that it does not affect later tests.
    qunsetenv("VYX_REPORT_OUTPUT_DIR");

    SampleReport preview;
    // A null UI makes the system use the one installed from the environment.
    preview.system.SetUi(nullptr);
    preview.system.AllowSetup = true;
    EXPECT_TRUE(preview.system.Execute());
    SampleReport printed;
    printed.system.SetUi(nullptr);
    printed.system.DefaultDest = ReportDestination::Printer;
    EXPECT_TRUE(printed.system.Execute());
    ReportUi::install(previous);

    // Files are numbered in run order and named after their destination. The preview writes a PDF
    // and a text transcript, and the printer run writes a PDF.
    EXPECT_EQ(files(),
        (QStringList{ QStringLiteral("1-preview.pdf"), QStringLiteral("1-preview.txt"),
            QStringLiteral("2-printed.pdf") }));
    QFile transcript(path(QStringLiteral("1-preview.txt")));
    ASSERT_TRUE(transcript.open(QIODevice::ReadOnly));
    // The transcript must match pageTranscript of the pages that were previewed.
    EXPECT_EQ(QString::fromUtf8(transcript.readAll()), pageTranscript(preview.system.LastPages()));
    const QString text = runTool(QStringLiteral("pdftotext"),
        { QStringLiteral("-layout"), path(QStringLiteral("2-printed.pdf")), QStringLiteral("-") });
    EXPECT_EQ(missingInOrder(text, SampleReport::expectedTexts()), QStringList());
}

namespace {

// A report of five pages, each holding "Sheet <n>", printed to the scripted print dialog.
class FivePageReport {
public:
    TempFolder folder;
    ReportSystem system;
    // The scripted UI stands in for the print dialog; tests set printToPdf and printOptions on it.
    std::shared_ptr<ScriptedReportUi> ui = std::make_shared<ScriptedReportUi>();

    FivePageReport()
    {
        system.SetUi(ui);
        system.AllowSetup = false;
        system.DefaultDest = ReportDestination::Printer;
        system.PreviewTitle = QStringLiteral("Preview: Five Pages");
        system.OnPrint = [](ReportPrinter& p) {
            for (int page = 1; page <= 5; ++page) {
                // A new page before each sheet after the first gives exactly five pages.
                if (page > 1)
                    p.NewPage();
                p.PrintLeft(QStringLiteral("Sheet %1").arg(page), 1.0);
            }
        };
    }

    // The texts of the printed PDF, page by page.
    QStringList printedPages(const QString& file) const
    {
        QStringList pages = runTool(QStringLiteral("pdftotext"), { file, QStringLiteral("-") })
                                .split(QLatin1Char('\f'));
        // The text after the last form feed is empty, so it is dropped.
        pages.removeLast(); // after the last page's form feed
        for (QString& page : pages)
            page = page.simplified();
        return pages;
    }
};

} // namespace

TEST(ReportSystemPrinting, PrintsThePagesCopiesAndOrderChosenUnderTheReportsTitle)
{
    const struct {
        const char* what;
        QString ranges;
        int copies;
        bool collate;
        bool lastFirst;
        QStringList pages;
    } cases[] = {
        { "every page", QString(), 1, false, false,
            { "Sheet 1", "Sheet 2", "Sheet 3", "Sheet 4", "Sheet 5" } },
        { "pages 2 to 3", "2-3", 1, false, false, { "Sheet 2", "Sheet 3" } },
        { "pages 1, 4 and 5", "1,4-5", 1, false, false, { "Sheet 1", "Sheet 4", "Sheet 5" } },
        { "two collated copies", "2-3", 2, true, false,
            { "Sheet 2", "Sheet 3", "Sheet 2", "Sheet 3" } },
        { "two copies, not collated", "2-3", 2, false, false,
            { "Sheet 2", "Sheet 2", "Sheet 3", "Sheet 3" } },
        { "last page first", "4-5", 1, false, true, { "Sheet 5", "Sheet 4" } },
        { "a range beyond the report", "4-9", 1, false, false, { "Sheet 4", "Sheet 5" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FivePageReport report;
        const QString file = report.folder.path(QStringLiteral("printed.pdf"));
        report.ui->printToPdf = file;
        // These options stand in for what a user would set in the print dialog.
        report.ui->printOptions = [&](QPrinter& printer) {
            if (!c.ranges.isEmpty()) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setPageRanges(QPageRanges::fromString(c.ranges));
            }
            printer.setCopyCount(c.copies);
            printer.setCollateCopies(c.collate);
            printer.setPageOrder(c.lastFirst ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
        };
        ASSERT_TRUE(report.system.Execute());
        // The dialog is always offered all five pages, whatever range is printed.
        EXPECT_EQ(report.ui->printPageCount, 5);
        // The job name is the preview title without its "Preview: " part.
        EXPECT_EQ(report.ui->printJobName, QStringLiteral("Five Pages"));
        EXPECT_EQ(report.printedPages(file), c.pages);
    }
}

// The pages typed under "Pages" in the system's print dialog are the pages printed: Qt's own
// dialog refused every list there ("Invalid Pages Definition"). Qt offers the list for printers
// of the print system only; the test prints through Qt's PDF target with the list switched on.
TEST(ReportSystemPrinting, ThePrintDialogsPageListPrintsThePagesListed)
{
    // Sends the output to a PDF file and then opens the real dialog of the widget UI, so its page
    // list can be typed into.
    struct RealPrintDialog : ScriptedReportUi {
        bool choosePrinter(QPrinter& printer, int pageCount) override
        {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printToPdf);
            return widgetReportUi()->choosePrinter(printer, pageCount);
        }
    };
    const struct {
        const char* list;
        QStringList pages;
    } cases[] = {
        { "2-3", { "Sheet 2", "Sheet 3" } },
        { "2", { "Sheet 2" } },
        { "1, 4-5", { "Sheet 1", "Sheet 4", "Sheet 5" } },
        { "4-9", { "Sheet 4", "Sheet 5" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        FivePageReport report;
        auto ui = std::make_shared<RealPrintDialog>();
        ui->printToPdf = report.folder.path(QStringLiteral("printed.pdf"));
        report.system.SetUi(ui);
        // Each step given to then receives the next modal dialog, here the print dialog.
        ModalScript script;
        QString refusal;
        script.then([&](QWidget& dialog) {
            auto* pages = dialog.findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"));
            auto* list = dialog.findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"));
            ASSERT_TRUE(pages && list);
            // The radio button and the line edit are enabled by hand, because Qt offers the page
            // list only for printers of the print system.
            pages->setEnabled(true);
            list->setEnabled(true);
            clickButton(pages);
            list->setText(QString::fromLatin1(c.list));
            auto* buttons = dialog.findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            // A message over the print dialog ("Invalid Pages Definition") is noted and closed.
            QTimer closeMessage;
            QObject::connect(&closeMessage, &QTimer::timeout, [&] {
                for (QWidget* window : QApplication::topLevelWidgets())
                    if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible()) {
                        refusal = box->windowTitle();
                        box->reject();
                    }
            });
            closeMessage.start(50);
            clickButton(buttons->button(QDialogButtonBox::Ok));
            // A dialog that refused the list stays open: close it, so that the case fails.
            if (dialog.isVisible())
                static_cast<QDialog&>(dialog).reject();
        });
        EXPECT_TRUE(report.system.Execute());
        // Comparing as strings shows the box's title when one appeared.
        EXPECT_EQ(refusal.toStdString(), "") << "no message over the print dialog";
        // No dialog arrived without a step, and no step was left unused.
        EXPECT_EQ(script.unexpected(), 0);
        EXPECT_EQ(script.pending(), 0);
        EXPECT_EQ(report.printedPages(ui->printToPdf), c.pages);
    }
}

// Odd or even pages of a page list count the report's page numbers.
TEST(ReportSystemPrinting, OddOrEvenPagesOfAListAreTheReportsOddOrEvenPages)
{
    const struct {
        const char* list;
        PageParity parity;
        const char* pages;
    } cases[] = {
        { "2-5", PageParity::Odd, "3,5" },
        { "2-5", PageParity::Even, "2,4" },
        { "1,4-7,10", PageParity::Even, "4,6,10" },
        { "2", PageParity::Odd, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(pagesOfParity(QPageRanges::fromString(c.list), c.parity).toString(),
            QString::fromLatin1(c.pages));
    }
}

TEST(ReportSystemPrinting, APrinterThatFailsIsReportedInABox)
{
    // Captures message boxes, so the test can read what would have been shown.
    ScopedScriptedPrompts prompts;
    FivePageReport report;
    // The missing folder makes creating the file fail with ENOENT.
    report.ui->printToPdf = report.folder.path(QStringLiteral("no-such-folder/printed.pdf"));
    EXPECT_FALSE(report.system.Execute());
    ASSERT_EQ(prompts->shownTexts().size(), 1);
    // A print to file is written as the other files are: the box names the file and the system's
    // reason, in the desktop's language.
    EXPECT_EQ(prompts->shownTexts().front(),
        QStringLiteral("Five Pages was not printed.\rCannot create file \"%1\". %2.")
            .arg(report.ui->printToPdf, QString::fromLocal8Bit(std::strerror(ENOENT))));
    EXPECT_EQ(prompts->shown().front().request.kind, PromptKind::Error);

    // A name of the open database's files is refused as one sentence.
    {
        prompts->clear();
        // A file named after the open database's journal must be refused before anything is
        // written.
        const DatabaseBesideOutputs database;
        report.ui->printToPdf = database.database() + QStringLiteral("-journal");
        EXPECT_FALSE(report.system.Execute());
        EXPECT_EQ(prompts->shownTexts(),
            QStringList(QStringLiteral("Five Pages was not printed.\rCannot write to file \"%1\". "
                                       "The file belongs to the open database.")
                            .arg(report.ui->printToPdf)));
        // The failing path is restored so that the preview part below fails the same way.
        report.ui->printToPdf = report.folder.path(QStringLiteral("no-such-folder/printed.pdf"));
    }

    // The same from the preview's print button, which has no caller to raise to.
    prompts->clear();
    report.system.DefaultDest = ReportDestination::Preview;
    // Pressing the preview's print button at once. Execute still returns true, since the preview
    // itself completed, and the print failure is shown in a box.
    report.ui->onPreview = [](const PageModel&, const PreviewSettings&,
                               const std::function<void()>& print) { print(); };
    EXPECT_TRUE(report.system.Execute());
    EXPECT_EQ(prompts->shownTexts().size(), 1);
}

TEST(ReportSystemPrinting, WrittenFilesAreTitledAfterTheReport)
{
    FivePageReport report;
    const QString pdf = report.folder.path(QStringLiteral("five.pdf"));
    const QString html = report.folder.path(QStringLiteral("five.html"));
    report.system.DefaultDest = ReportDestination::File;
    report.system.OutputFileName = pdf;
    ASSERT_TRUE(report.system.Execute());
    // With no Title set, the PDF's title comes from the report's preview title.
    EXPECT_TRUE(runTool(QStringLiteral("pdfinfo"), { pdf })
                    .contains(QRegularExpression(QStringLiteral("Title:\\s+Five Pages\\n"))));
    report.system.OutputFileName = html;
    ASSERT_TRUE(report.system.Execute());
    EXPECT_TRUE(readFileBytes(html).contains("<title>Five Pages</title>"));

    // A set Title takes the place of that default in the written file.
    report.system.Title = QStringLiteral("Aging Report for June");
    ASSERT_TRUE(report.system.Execute());
    EXPECT_TRUE(readFileBytes(html).contains("<title>Aging Report for June</title>"));
}
