// A card printed on the PDF card printer, read back with poppler's tools: the picture box carries
// the photo and the texts are the employee's.
#include "card_fixture.h"
#include "platform/printing/device_printer.h"
#include "support/pdf_text.h"
#include "support/run_tool.h"
#include "support/sqlite_rows.h"
#include "tools/launcher/suite_folders.h"
#include "ui_emp_view_form.h"

#include <QDir>
#include <QFontMetrics>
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

// The demo's card design, as the launcher's folders step writes it, for every employee of the demo
// with a picture (names and picture proportions differ): on the printed card every word lies
// inside the card and off the logo and the photo, and the designer's view of the same layout keeps
// its texts on the card face and off both pictures.
TEST_F(PdfCard, TheDemosCardFitsItsCardOnScreenAndOnThePage)
{
    TempFolder root;
    const SuiteFolders demo = WriteSuiteFolders({ root.path(QStringLiteral("demo")), {},
        DemoDataOptions{ 1, 200, QDate(2026, 11, 30) }, true });
    writeIni(readFileBytes(demo.dataFolder + QStringLiteral("EmpPix.ini")));
    ASSERT_TRUE(QFile::copy(demo.dataFolder + QStringLiteral("Pictures/Logo.bmp"),
        logoDir + QStringLiteral("Logo.bmp")));
    const SqliteHandle db = openSqlite(demo.dataFolder + QStringLiteral("VYX.db"));
    const QList<QStringList> employees = sqliteRows(db.get(),
        QStringLiteral("SELECT m.EmpID, m.FirstName, m.LastName, m.MiddleInitial, p.FileName "
                       "FROM EmployeeMaster m JOIN EmployeePictures p ON p.EmpID = m.EmpID "
                       "WHERE p.PictureOrder = 1 AND p.FileName <> '' ORDER BY m.EmpID"));
    ASSERT_GT(employees.size(), 5);
    open();
    int cards = 0;
    for (const QStringList& employee : employees) {
        SCOPED_TRACE(employee.join(u'|').toStdString());
        pix.InitVars(logoDir,
            demo.dataFolder + QStringLiteral("Pictures/Employee/") + employee[0] + u'/'
                + employee[4],
            employee[0], employee[1], employee[2], employee[3]);
        reopen(pix.FPicFullFileName);
        ASSERT_FALSE(ui().LogoView->isEmpty());
        ASSERT_FALSE(ui().EmpView->isEmpty());
        const QList<QRect> pictures{ ui().LogoView->geometry(), ui().EmpView->geometry() };

        // The view: each line of the company block where the card face draws it, each label's
        // text as far as the label shows it.
        QList<QRect> texts = ui().CompanyNameLb->lineRects();
        for (const QLabel* label : { ui().EmpName1Lb, ui().EmpIdLb, ui().ExpDateLb,
                 ui().EmpNameCapLb, ui().EmpIdCapLb, ui().ExpDateCapLb, ui().SigLblLb })
            if (!label->text().isEmpty())
                texts.append(QRect(label->pos(), QFontMetrics(label->font()).size(0, label->text()))
                    & label->geometry());
        ASSERT_EQ(ui().CompanyNameLb->lineRects().size(), 2);
        for (const QRect& text : texts) {
            EXPECT_TRUE(ui().CardPanel->rect().contains(text)) << text.x() << "," << text.y();
            for (const QRect& picture : pictures)
                EXPECT_FALSE(text.intersects(picture)) << text.x() << "," << text.y();
        }

        // The page.
        prompts->clear();
        clickPrint();
        const QString pdf
            = data.path(QStringLiteral("cards/card-%1.pdf").arg(++cards, 4, 10, QLatin1Char('0')));
        const QList<QSizeF> pages = pdfPageSizes(pdf);
        ASSERT_FALSE(pages.isEmpty()) << pdf.toStdString();
        const QSizeF card = pages.first();
        const double across = card.width() / ui().CardPanel->width();
        const double down = card.height() / ui().CardPanel->height();
        QList<QRectF> printed;
        for (const QRect& picture : pictures)
            printed.append(QRectF(picture.x() * across, picture.y() * down,
                picture.width() * across, picture.height() * down));
        const QList<PdfWord> words = pdfWords(pdf);
        ASSERT_GT(words.size(), 8);
        for (const PdfWord& word : words) {
            const QRectF box(word.xMin, word.yMin, word.xMax - word.xMin, word.yMax - word.yMin);
            EXPECT_TRUE(QRectF(QPointF(0, 0), card).contains(box))
                << word.text.toStdString() << " at " << word.xMin << "-" << word.xMax;
            for (const QRectF& picture : printed)
                EXPECT_FALSE(box.intersects(picture)) << word.text.toStdString();
        }
    }
}

} // namespace
