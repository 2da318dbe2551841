/*
 * Tests the printer interface through two implementations. RecordingPrinter keeps a transcript of
 * calls over a given list of printers, and DevicePrinter drives a PDF card target that writes
 * numbered files to a folder. A job is beginDoc, then drawing calls, then endDoc or abort, while
 * settings such as the printer index and orientation may come first; failures raise EPrinterError.
 * The PDF output is turned into an image and text with pdftoppm and pdftotext so pixels and words
 * can be checked. Printer::current() picks the printer from environment variables when no override
 * is installed.
 */
#include "platform/printing/device_printer.h"
#include "platform/printing/recording_printer.h"
#include "support/qt_printers.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

RecordingPrinter cardAndOffice()
{
    // Each entry gives a name, a page size in pixels and a resolution. The false in the last entry
    // makes Gone unreachable, as the failures test shows.
    RecordedPrinterInfo card{ QStringLiteral("Card"), QSize(638, 1011), 300 };
    RecordedPrinterInfo office{ QStringLiteral("Office"), QSize(2550, 3300), 300 };
    RecordedPrinterInfo gone{ QStringLiteral("Gone"), QSize(2550, 3300), 300,
        PageOrientation::Portrait, false };
    // The second argument makes Office, at index 1, the default.
    return RecordingPrinter({ card, office, gone }, 1);
}

TEST(RecordingPrinterTest, TranscriptOfACardJob)
{
    RecordingPrinter printer = cardAndOffice();
    EXPECT_EQ(printer.printerNames(), QStringList({ "Card", "Office", "Gone" }));
    EXPECT_EQ(printer.printerIndex(), 1);
    EXPECT_EQ(printer.printerName(), "Office");

    printer.setPrinterIndex(0);
    printer.setOrientation(PageOrientation::Landscape);
    // Landscape swaps the card's width and height.
    EXPECT_EQ(printer.pageSize(), QSize(1011, 638));

    FontDescription font;
    font.points = 12;
    font.bold = true;
    printer.beginDoc("ID Card");
    printer.setFont(font);
    // 12 points at 300 dpi: 50 pixels high, 25 per character.
    EXPECT_EQ(printer.textHeight("Acme"), 50);
    // At 25 per character, the four characters give 100.
    EXPECT_EQ(printer.textWidth("Acme"), 100);
    // textRect takes left, top, width and height, but the transcript writes left, top, right,
    // bottom, so 10+100 and 20+30 give 110,50.
    printer.textRect(QRect(10, 20, 100, 30), 10, 20, "Jane Doe");
    printer.textOut(5, 6, "Acme");
    // The target rectangle is written as corners, 40+200 and 50+250, followed by the source image
    // size.
    printer.stretchDraw(QRect(40, 50, 200, 250), QImage(80, 100, QImage::Format_RGB32));
    printer.newPage();
    printer.endDoc();

    // Calls are logged in the order made, and size and text measurements leave no entry.
    EXPECT_EQ(printer.transcript(),
        QStringList({ "printer Card", "orientation landscape", "begin ID Card",
            "font Arial 12pt bold color=-2147483640", "textrect 10,20,110,50 at 10,20 \"Jane Doe\"",
            "text 5,6 \"Acme\"", "image 40,50,240,300 from 80x100", "newpage", "end" }));
    // Only endDoc counts a finished job.
    EXPECT_EQ(printer.finishedJobs(), 1);
}

TEST(RecordingPrinterTest, FailuresRaise)
{
    RecordingPrinter printer = cardAndOffice();
    // Indices past the list or below -1 throw and leave the current index unchanged.
    EXPECT_THROW(printer.setPrinterIndex(3), EPrinterError);
    EXPECT_THROW(printer.setPrinterIndex(-2), EPrinterError);
    EXPECT_EQ(printer.printerIndex(), 1);

    // An unreachable printer is listed but its orientation cannot be read or set.
    printer.setPrinterIndex(2);
    EXPECT_THROW(printer.orientation(), EPrinterError);
    EXPECT_THROW(printer.setOrientation(PageOrientation::Landscape), EPrinterError);
    EXPECT_THROW(printer.beginDoc("x"), EPrinterError);

    // -1 is the default printer.
    printer.setPrinterIndex(-1);
    // Index -1 resolves to the default printer, Office.
    EXPECT_EQ(printer.printerName(), "Office");

    // A draw failing on demand leaves the job open until it is aborted.
    printer.failOn(RecordingPrinter::Operation::StretchDraw);
    printer.beginDoc("job");
    EXPECT_THROW(
        printer.stretchDraw(QRect(0, 0, 5, 5), QImage(2, 2, QImage::Format_RGB32)), EPrinterError);
    // The failed draw leaves the job open, so abort is still needed.
    EXPECT_TRUE(printer.printing());
    printer.abort();
    EXPECT_FALSE(printer.printing());
    // An aborted job is not counted, and the transcript ends with abort.
    EXPECT_EQ(printer.finishedJobs(), 0);
    EXPECT_EQ(printer.transcript().last(), "abort");
}

TEST(RecordingPrinterTest, NoPrinters)
{
    // A printer built with no list has none, an index of -1 and an empty name.
    RecordingPrinter printer;
    EXPECT_TRUE(printer.printerNames().isEmpty());
    EXPECT_EQ(printer.printerIndex(), -1);
    EXPECT_EQ(printer.printerName(), "");
    EXPECT_THROW(printer.setPrinterIndex(0), EPrinterError);
    EXPECT_THROW(printer.orientation(), EPrinterError);
}

} // namespace

namespace {

class PdfCardPrinterTest : public ::testing::Test {
protected:
    // Each test gets a fresh folder and a DevicePrinter whose only target, selected at index 0, is
    // the PDF card printer.
    PdfCardPrinterTest()
    {
        std::vector<std::unique_ptr<PrintTarget>> targets;
        targets.push_back(makePdfCardPrinter(folder.path()));
        printer = std::make_unique<DevicePrinter>(std::move(targets), 0);
    }

    // folder is declared before printer, so the printer is destroyed first and the folder outlives
    // it.
    TempFolder folder;
    std::unique_ptr<DevicePrinter> printer;
};

TEST_F(PdfCardPrinterTest, PrintsACardPageWithAPictureAndTexts)
{
    EXPECT_EQ(printer->printerNames(), QStringList({ "PDF Card Printer" }));
    // The card starts in landscape, 1011 by 638 pixels.
    EXPECT_EQ(printer->orientation(), PageOrientation::Landscape);
    EXPECT_EQ(printer->pageSize(), QSize(1011, 638));
    printer->setOrientation(PageOrientation::Portrait);
    EXPECT_EQ(printer->pageSize(), QSize(638, 1011));
    printer->setOrientation(PageOrientation::Landscape);

    QImage picture(60, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    FontDescription font;
    font.points = 12;
    printer->setFont(font);
    // Measured at the card's 300 dpi: a 12 point line is about 50 pixels high.
    EXPECT_NEAR(printer->textHeight("Jane"), 55, 8);
    printer->beginDoc("ID Card");
    printer->stretchDraw(QRect(100, 100, 240, 320), picture);
    printer->textOut(450, 120, "Acme Security");
    font.bold = true;
    printer->setFont(font);
    // The bold font applies to the texts that follow it.
    printer->textRect(QRect(450, 300, 400, 60), 450, 300, "Jane Doe");
    // A text clipped to its box leaves out what lies beyond it.
    printer->textRect(QRect(450, 450, 1, 1), 450, 450, "Hidden");
    printer->endDoc();

    // The first finished job writes card-0001.pdf.
    ASSERT_EQ(folder.files(), QStringList({ "card-0001.pdf" }));
    const QString pdf = folder.path("card-0001.pdf");
    // Rendering at 300 dpi into the same folder creates card.png, which is why it appears in the
    // later file list.
    runTool("pdftoppm", { "-r", "300", "-png", "-singlefile", pdf, folder.path("card") });
    const QImage page(folder.path("card.png"));
    ASSERT_EQ(page.size(), QSize(1011, 638));
    // The picture covers 100 to 340 across and 100 to 420 down, so 220,260 lies inside it and
    // 50,50 lies outside.
    EXPECT_LT(qGray(page.pixel(220, 260)), 100); // inside the picture
    EXPECT_GT(qGray(page.pixel(50, 50)), 200); // outside it
    // Counts pixels with a gray level below 128, with both edges of the area included.
    const auto darkPixels = [&](const QRect& area) {
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
        return dark;
    };
    EXPECT_GT(darkPixels(QRect(450, 300, 400, 60)), 100); // "Jane Doe"
    // This area, 450 to 849 across and 440 to 519 down, encloses the one-pixel box with a margin.
    EXPECT_LE(darkPixels(QRect(450, 440, 400, 80)), 1); // "Hidden", clipped to one pixel
    // The "-" makes pdftotext write to standard output, which runTool returns.
    const QString text = runTool("pdftotext", { pdf, "-" });
    EXPECT_TRUE(text.contains("Acme Security")) << text.toStdString();
    EXPECT_TRUE(text.contains("Jane Doe")) << text.toStdString();

    // The next job is the next file; an aborted one writes none.
    printer->beginDoc("second");
    printer->textOut(10, 10, "Second");
    printer->endDoc();
    printer->beginDoc("dropped");
    printer->textOut(10, 10, "Dropped");
    printer->abort();
    // The numbering continues at 0002, and the aborted job adds no file.
    EXPECT_EQ(folder.files(), QStringList({ "card-0001.pdf", "card-0002.pdf", "card.png" }));
}

// A missing output folder is made with the first card printed: looking at the printer (its
// orientation and page) or a dropped job leaves none behind. One that cannot be made (under a
// file) leaves the printer unreachable, with the folder named.
TEST_F(PdfCardPrinterTest, MakesItsFolderWithTheFirstCardAndNamesOneItCannotMake)
{
    const QString missing = folder.path("cards/2026");
    std::vector<std::unique_ptr<PrintTarget>> targets;
    targets.push_back(makePdfCardPrinter(missing));
    DevicePrinter made(std::move(targets), 0);
    // Setting and reading the orientation and page size work without the folder existing.
    made.setOrientation(PageOrientation::Landscape);
    EXPECT_EQ(made.orientation(), PageOrientation::Landscape);
    EXPECT_EQ(made.pageSize(), QSize(1011, 638));
    made.beginDoc("dropped");
    made.abort();
    // Neither the queries nor the aborted job created any part of the missing path.
    EXPECT_FALSE(QFileInfo::exists(folder.path("cards")));
    made.beginDoc("card");
    made.endDoc();
    // The first finished job creates the whole path.
    EXPECT_TRUE(QFile::exists(missing + "/card-0001.pdf"));

    // A plain file where a folder must go makes the path impossible to create.
    ASSERT_TRUE(writeFileBytes(folder.path("file"), "x"));
    const QString impossible = folder.path("file/cards");
    std::vector<std::unique_ptr<PrintTarget>> unreachable;
    unreachable.push_back(makePdfCardPrinter(impossible));
    DevicePrinter gone(std::move(unreachable), 0);
    // Both reading the orientation and starting a job must throw EPrinterError whose message names
    // the folder.
    for (const auto& use : { std::function<void()>([&] { gone.orientation(); }),
             std::function<void()>([&] { gone.beginDoc("x"); }) }) {
        try {
            use();
            ADD_FAILURE() << "reached a printer whose folder cannot be made";
        } catch (const EPrinterError& e) {
            EXPECT_TRUE(e.message().contains(impossible)) << e.message().toStdString();
        }
    }
    // The failed beginDoc leaves no job open.
    EXPECT_FALSE(gone.printing());
}

TEST(PrinterFromEnvironment, AnUnattendedRunPrintsOnThePdfCardPrinter)
{
    TempFolder folder;
    PrinterOverride none(nullptr);
    // The variable is removed straight after current(), so the printer is settled by that call.
    // With it set, the PDF card printer is the only printer and the selected one.
    qputenv("VYX_PRINTER_OUTPUT_DIR", folder.path().toLocal8Bit());
    Printer& printer = Printer::current();
    qunsetenv("VYX_PRINTER_OUTPUT_DIR");
    EXPECT_EQ(printer.printerNames(), QStringList({ "PDF Card Printer" }));
    EXPECT_EQ(printer.printerName(), "PDF Card Printer");
    printer.beginDoc("card");
    printer.endDoc();
    EXPECT_EQ(folder.files(), QStringList({ "card-0001.pdf" }));
}

TEST(PrinterFromEnvironment, TheCardPrinterCanFollowTheSystemPrinters)
{
    TempFolder folder;
    PrinterOverride none(nullptr);
    // This variable adds the PDF card printer after the system printers instead of replacing them.
    qputenv("VYX_CARD_PRINTER_DIR", folder.path().toLocal8Bit());
    Printer& printer = Printer::current();
    qunsetenv("VYX_CARD_PRINTER_DIR");
    const QStringList names = printer.printerNames();
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.last(), "PDF Card Printer");
    // A system default printer is still chosen.
    EXPECT_GE(printer.defaultPrinterIndex(), 0);
    // Selecting the last entry reaches the card printer and its card page size.
    printer.setPrinterIndex(int(names.size()) - 1);
    EXPECT_EQ(printer.pageSize(), QSize(1011, 638));
}

} // namespace
