#include "platform/printing/recording_printer.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

RecordingPrinter cardAndOffice()
{
    RecordedPrinterSpec card{ QStringLiteral("Card"), QSize(638, 1011), 300 };
    RecordedPrinterSpec office{ QStringLiteral("Office"), QSize(2550, 3300), 300 };
    RecordedPrinterSpec gone{ QStringLiteral("Gone"), QSize(2550, 3300), 300,
        PageOrientation::Portrait, false };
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
    EXPECT_EQ(printer.pageSize(), QSize(1011, 638));

    FontSpec font;
    font.points = 12;
    font.bold = true;
    printer.beginDoc("ID Card");
    printer.setFont(font);
    // 12 points at 300 dpi: 50 pixels high, 25 per character.
    EXPECT_EQ(printer.textHeight("Acme"), 50);
    EXPECT_EQ(printer.textWidth("Acme"), 100);
    printer.textRect(QRect(10, 20, 100, 30), 10, 20, "Jane Doe");
    printer.textOut(5, 6, "Acme");
    printer.stretchDraw(QRect(40, 50, 200, 250), QImage(80, 100, QImage::Format_RGB32));
    printer.newPage();
    printer.endDoc();

    EXPECT_EQ(printer.transcript(),
        QStringList({ "printer Card", "orientation landscape", "begin ID Card",
            "font Arial 12pt bold color=-2147483640", "textrect 10,20,110,50 at 10,20 \"Jane Doe\"",
            "text 5,6 \"Acme\"", "image 40,50,240,300 from 80x100", "newpage", "end" }));
    EXPECT_EQ(printer.finishedJobs(), 1);
}

TEST(RecordingPrinterTest, FailuresRaise)
{
    RecordingPrinter printer = cardAndOffice();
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
    EXPECT_EQ(printer.printerName(), "Office");

    // A draw failing on demand leaves the job open until it is aborted.
    printer.failOn(RecordingPrinter::Operation::StretchDraw);
    printer.beginDoc("job");
    EXPECT_THROW(
        printer.stretchDraw(QRect(0, 0, 5, 5), QImage(2, 2, QImage::Format_RGB32)), EPrinterError);
    EXPECT_TRUE(printer.printing());
    printer.abort();
    EXPECT_FALSE(printer.printing());
    EXPECT_EQ(printer.finishedJobs(), 0);
    EXPECT_EQ(printer.transcript().last(), "abort");
}

TEST(RecordingPrinterTest, NoPrinters)
{
    RecordingPrinter printer;
    EXPECT_TRUE(printer.printerNames().isEmpty());
    EXPECT_EQ(printer.printerIndex(), -1);
    EXPECT_EQ(printer.printerName(), "");
    EXPECT_THROW(printer.setPrinterIndex(0), EPrinterError);
    EXPECT_THROW(printer.orientation(), EPrinterError);
}

} // namespace
