// A card printed on the PDF card printer, read back with poppler's tools: the picture box carries
// the photo and the texts are the employee's.
#include "card_fixture.h"
#include "platform/printing/device_printer.h"
#include "support/run_tool.h"
#include "ui_emp_view_form.h"

#include <QDir>
#include <QImage>

namespace {

class PdfCard : public CardFixture {
protected:
    void SetUp() override
    {
        printerOverride.reset();
        std::vector<std::unique_ptr<PrintTarget>> targets;
        targets.push_back(makePdfCardPrinter(data.path(QStringLiteral("cards"))));
        printerOverride = std::make_unique<PrinterOverride>(
            std::make_unique<DevicePrinter>(std::move(targets), 0));
        QDir().mkpath(data.path(QStringLiteral("cards")));
    }
};

TEST_F(PdfCard, CardShowsThePhotoAndTheEmployeesTexts)
{
    pix.FPicFullFileName = savePicture(QStringLiteral("1042.jpg"), 300, 400, "JPG");
    writeIni("[EmpPix]\r\nPrinterName=PDF Card Printer\r\nExpYear=2027\r\nExpMonth=6\r\n"
             "ExpDay=30\r\nExpDateFmt=dd-mmm-yy\r\nIsY2K=1\r\nCompanyNameCount=1\r\n"
             "CompanyName1=Harbour Watch Security\r\n");
    open();
    ASSERT_EQ(ui().CardPanel->height(), 211);
    clickPrint();
    ASSERT_EQ(prompts->shownTexts(), QStringList{ "Print ID Card?" });
    const QString pdf = data.path(QStringLiteral("cards/card-0001.pdf"));
    ASSERT_TRUE(QFileInfo::exists(pdf));

    const QString text = runTool(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") });
    for (const char* expected :
        { "Harbour Watch Security", "John H. Doe", "1042", "30-Jun-2027", "Signature" })
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n"
                                                                  << text.toStdString();

    runTool(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
            QStringLiteral("-singlefile"), pdf, data.path(QStringLiteral("card")) });
    const QImage page(data.path(QStringLiteral("card.png")));
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), 1011, 3);
    EXPECT_NEAR(page.height(), 638, 3);
    // The photo, fitted into the picture box, is red on its left half and blue on its right.
    const QRect photo = ui().EmpView->geometry();
    const double across = page.width() / 335.0;
    const double down = page.height() / 211.0;
    const QPoint left(int((photo.left() + photo.width() / 4.0) * across),
        int((photo.top() + photo.height() / 2.0) * down));
    const QPoint right(int((photo.left() + photo.width() * 3 / 4.0) * across),
        int((photo.top() + photo.height() / 2.0) * down));
    const QColor leftColor = page.pixelColor(left);
    const QColor rightColor = page.pixelColor(right);
    EXPECT_GT(leftColor.red(), 200) << leftColor.name().toStdString();
    EXPECT_LT(leftColor.blue(), 80) << leftColor.name().toStdString();
    EXPECT_GT(rightColor.blue(), 200) << rightColor.name().toStdString();
    EXPECT_LT(rightColor.red(), 80) << rightColor.name().toStdString();
}

} // namespace
