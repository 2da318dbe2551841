// Printing the card on the recording printer: the card's proportions from the page, the printer
// choice and its messages, the calls that draw a card, and what happens when drawing fails.
#include "card_fixture.h"
#include "platform/app/screen_cursor.h"
#include "programs/employee_pictures/card_text_block.h"
#include "support/golden_file.h"
#include "support/qt_printers.h"
#include "ui_emp_view_form.h"

#include <QFontMetrics>
#include <QTest>

namespace {

using IdCardPrint = CardFixture;

// The smallest file that names the saved printer; tests append other keys to it.
const QByteArray kCardPrinterIni = "[EmpPix]\r\nPrinterName=Card Printer\r\n";

// Keeps the matching transcript lines in the order they were recorded.
QStringList linesStartingWith(const QStringList& transcript, const QString& start)
{
    QStringList found;
    for (const QString& line : transcript) {
        if (line.startsWith(start))
            found << line;
    }
    return found;
}

TEST_F(IdCardPrint, CardTakesThePageProportions)
{
    writeIni(kCardPrinterIni);
    open();
    EXPECT_EQ(ui().CardPanel->size(), QSize(335, 211));
    EXPECT_EQ(ui().RevCardPanel->height(), 211);
    // Taking the page's proportions sets the printer to landscape first.
    EXPECT_TRUE(printer->transcript().contains("orientation landscape"));
    // "Printer Setup" is the printer's own dialog and changes nothing of the design.
    QTest::mouseClick(ui().SetupBtn, Qt::LeftButton);
    EXPECT_EQ(printer->transcript().last(), "setup");
    // Printer setup leaves the design unchanged, so the form stays clean.
    EXPECT_FALSE(form->IsDirty);
}

TEST_F(IdCardPrint, WithoutPrintersPrintIsDisabledAndTheCardKeepsItsHeight)
{
    printerOverride.reset();
    auto none = std::make_unique<RecordingPrinter>(QList<RecordedPrinterInfo>{});
    // printer keeps a raw pointer to the recording printer, whose ownership moves into the
    // override.
    printer = none.get();
    printerOverride = std::make_unique<PrinterOverride>(std::move(none));
    writeIni(kCardPrinterIni);
    open();
    EXPECT_EQ(prompts->shownTexts(),
        QStringList{ "No installed printers found.\rPlease install a printer." });
    EXPECT_FALSE(ui().PrintBtn->isEnabled());
    // With no page to measure, the card keeps its designed height of 217, and no orientation is
    // ever set.
    EXPECT_EQ(ui().CardPanel->height(), 217);
    EXPECT_TRUE(linesStartingWith(printer->transcript(), "orientation").isEmpty());
}

TEST_F(IdCardPrint, PickPrinterMessages)
{
    writeIni(kCardPrinterIni);
    open();
    // Position 1 stays listed but cannot be reached, which gives the last case its message.
    printer->setReachable(1, false);
    const QString outOfBounds = QStringLiteral(
        "The printer you selected is invalid:\rPrinter Index out of bounds.\rPlease select a "
        "printer.");
    const struct {
        const char* name;
        QByteArray ini;
        // -1 picks the printer by its saved name; any other value picks that position in the list.
        int index;
        bool picked;
        QString message;
    } cases[] = {
        { "saved printer", kCardPrinterIni, -1, true, QString() },
        { "saved name in other letters", "[EmpPix]\r\nPrinterName= card PRINTER \r\n", -1, true,
            QString() },
        { "position out of range", kCardPrinterIni, 2, false, outOfBounds },
        { "no saved name", "[EmpPix]\r\n", -1, false,
            "Printer not selected.\rPlease select a printer." },
        { "saved printer gone", "[EmpPix]\r\nPrinterName=Old Printer\r\n", -1, false,
            "Previously selected printer not installed.\rName of printer: Old Printer\rPlease "
            "select another printer." },
        { "unreachable printer", kCardPrinterIni, 1, false,
            "The current default printer is inaccessible.\rDefault printer name: Card "
            "Printer\rPlease set some other printer as the default printer." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeIni(c.ini);
        prompts->clear();
        // The saved name is matched after trimming and regardless of letter case, and each failure
        // shows exactly one message.
        EXPECT_EQ(form->PickPrinter(c.index, ui().PrintersCombo), c.picked);
        EXPECT_EQ(
            prompts->shownTexts(), c.message.isEmpty() ? QStringList() : QStringList{ c.message });
    }
    // The default printer was made current only to be named.
    EXPECT_EQ(printer->printerIndex(), 1);

    // Choosing a printer in the list tries again.
    writeIni(kCardPrinterIni);
    prompts->clear();
    // Choosing the unreachable printer disables Print; choosing position 0 enables it again and
    // makes it current.
    choose(ui().PrintersCombo, 1);
    EXPECT_FALSE(ui().PrintBtn->isEnabled());
    choose(ui().PrintersCombo, 0);
    EXPECT_TRUE(ui().PrintBtn->isEnabled());
    EXPECT_EQ(printer->printerIndex(), 0);

    // Without any printer installed.
    auto none = std::make_unique<RecordingPrinter>(QList<RecordedPrinterInfo>{});
    // This override lives to the end of the test, so the call below sees no printers at all.
    const PrinterOverride noPrinters(std::move(none));
    prompts->clear();
    EXPECT_FALSE(form->PickPrinter(0, ui().PrintersCombo));
    EXPECT_EQ(prompts->shownTexts(),
        QStringList{ "No installed printers found.\rPlease install a printer." });
}

// The fixture card: a 502 x 318 page makes the card 335 x 212 with a down factor of exactly 1.5,
// so the logo box's bottom (113) lands half-way, on 169.5.
class FixtureCard : public CardFixture {
protected:
    void SetUp() override
    {
        printerOverride.reset();
        RecordedPrinterInfo card;
        card.name = QStringLiteral("Card Printer");
        // Turned to landscape, this portrait page becomes the 502 x 318 page that the card is
        // scaled from.
        card.portraitPage = QSize(318, 502);
        card.dotsPerInch = 150;
        auto recording = std::make_unique<RecordingPrinter>(QList<RecordedPrinterInfo>{ card });
        printer = recording.get();
        printerOverride = std::make_unique<PrinterOverride>(std::move(recording));
        ASSERT_TRUE(makePicture(60, 30).save(logoDir + "Crest.bmp", "BMP"));
        pix.FPicFullFileName = savePicture(QStringLiteral("1042.jpg"), 40, 60, "JPG");
        // The design switches on every printed part: two centred company lines, right-aligned back
        // text with the back page enabled, a logo, two name lines, an expiry date, a bold employee
        // font and a coloured date font.
        writeIni(kCardPrinterIni
            + "CompanyNameCount=2\r\nCompanyName1=Harbour Watch\r\nCompanyName2=Security\r\n"
              "CompanyNameJust=1\r\nRevTextCount=2\r\nRevText1=If found, please return to\r\n"
              "RevText2=12 Quay Street\r\nRevTextJust=2\r\nIsRevEnabled=1\r\n"
              "LogoFileName=Crest.bmp\r\nIsDualLine=1\r\nNameFmtIndex=3\r\n"
              "ExpYear=2027\r\nExpMonth=6\r\nExpDay=30\r\nExpDateFmt=mmm yy\r\nIsY2K=1\r\n"
              "EmpFontBold=1\r\nDtFontColor=255\r\n");
        open();
        ASSERT_EQ(ui().CardPanel->height(), 212);
        // Clearing the transcript drops the calls made while opening, so tests see only the
        // printing.
        printer->clearTranscript();
    }
};

TEST_F(FixtureCard, TranscriptOfTheCard)
{
    clickPrint();
    ExpectMatchesGoldenFile(printer->transcript().join(u'\n') + u'\n',
        QStringLiteral("tests/programs/employee_pictures/golden/card_transcript.txt"));
    EXPECT_EQ(printer->finishedJobs(), 1);
    EXPECT_EQ(prompts->shownTexts(), QStringList{ "Print ID Card?" });
    // The busy cursor shown while printing is restored once the job ends.
    EXPECT_EQ(ScreenCursor::shape(), CursorShape::Default);
}

TEST_F(FixtureCard, CentredLineWiderThanItsBlockStartsLeftOfIt)
{
    ui().CompanyNameMemo->setPlainText(QStringLiteral("Harbour Watch Security Services Limited"));
    clickPrint();
    const QStringList texts = linesStartingWith(printer->transcript(), "text ");
    ASSERT_FALSE(texts.isEmpty());
    // The block starts at 132 * 502 / 335 = 197.8, page pixel 198.
    const int x = texts.first().mid(5).section(u',', 0, 0).toInt();
    EXPECT_LT(x, 198) << texts.first().toStdString();
}

TEST(CardLinePlacement, OneRuleForTheViewAndThePrint)
{
    struct Case {
        int left, width, textWidth, just, expected;
    };
    for (const Case& c : {
             // Centre places the line at left + (width - textWidth) / 2 in integer division, and
             // right places it at left + width - textWidth; neither is clamped to the block.
             Case{ 132, 195, 100, 0, 132 }, // left
             Case{ 132, 195, 100, 1, 179 }, // centre: 95 spare, 47 each side
             Case{ 132, 195, 100, 2, 227 }, // right
             Case{ 132, 195, 221, 1, 119 }, // too wide, centred: -26 / 2 starts 13 left of it
             Case{ 132, 195, 222, 1, 119 }, // -27 / 2 truncates toward zero
             Case{ 132, 195, 300, 2, 27 }, // too wide, right: ends at the block's right edge
             Case{ 10, 50, 80, 7, 10 }, // an unknown justification is left
         })
        EXPECT_EQ(CardLineLeft(c.left, c.width, c.textWidth, c.just), c.expected)
            << c.left << " " << c.width << " " << c.textWidth << " " << c.just;
}

// On screen a centred line wider than its block runs past both of the block's edges, as on the
// page, instead of being cut at them.
TEST_F(FixtureCard, TheViewDrawsATooWideCentredLineWhereThePrintPutsIt)
{
    ui().CompanyNameMemo->setPlainText(QStringLiteral("Harbour Watch Security Services"));
    // Combo index 1 is justification 1, centre, as the check against CardLineLeft below shows.
    ui().CompanyNameCombo->setCurrentIndex(1);
    CardTextBlock& block = *ui().CompanyNameLb;
    // An 80-wide block is narrower than the line, so the centred line overhangs both of its edges.
    block.setGeometry(120, 150, 80, 40);
    const QList<QRect> lines = block.lineRects();
    ASSERT_EQ(lines.size(), 1);
    const int textWidth = QFontMetrics(block.font()).horizontalAdvance(block.lines().first());
    EXPECT_EQ(lines.first().left(), CardLineLeft(120, 80, textWidth, 1));
    ASSERT_LT(lines.first().left(), 120);

    // The face alone with its block: every other element hidden.
    for (QWidget* element : ui().CardPanel->findChildren<QWidget*>())
        if (element != &block)
            element->hide();
    const QImage face = ui().CardPanel->grab().toImage();
    // Ink in the block's rows left of the block and right of it.
    const auto inkBetween = [&](int from, int to) {
        for (int x = std::max(0, from); x < std::min(face.width(), to); ++x)
            for (int y = 150; y < 150 + lines.first().height(); ++y)
                if (qGray(face.pixel(x, y)) < 100)
                    return true;
        return false;
    };
    EXPECT_TRUE(inkBetween(lines.first().left(), 120));
    EXPECT_TRUE(inkBetween(120, 200)); // over the block's own box
    // The block paints its own background, yet the text still shows over the block's box.
    EXPECT_TRUE(block.autoFillBackground());
    EXPECT_TRUE(inkBetween(200, lines.first().right() + 1));
    // Stopping one pixel short of the line's start shows that no ink lies left of the computed
    // start.
    EXPECT_FALSE(inkBetween(0, lines.first().left() - 1));
}

TEST_F(FixtureCard, BackPageOnlyWhenEnabled)
{
    clickPrint();
    EXPECT_EQ(printer->transcript().count("newpage"), 1);
    // The fixture enabled the back, so this click turns it off.
    ui().RevEnabledCb->click();
    printer->clearTranscript();
    clickPrint();
    EXPECT_EQ(printer->transcript().count("newpage"), 0);
    EXPECT_TRUE(linesStartingWith(printer->transcript(), "text ").filter("Quay").isEmpty());
}

TEST_F(FixtureCard, NextEmployeesCorruptPhotoIsNeitherShownNorPrinted)
{
    clickPrint();
    // One image entry is the logo and the other is the employee photo.
    EXPECT_EQ(linesStartingWith(printer->transcript(), "image ").size(), 2);

    const QString corrupt = data.path(QStringLiteral("2077.jpg"));
    // The file has a .jpg name but its content holds no image.
    ASSERT_TRUE(writeFileBytes(corrupt, "\xFF\xD8 broken"));
    prompts->clear();
    reopen(corrupt);
    EXPECT_EQ(prompts->shownTexts(),
        QStringList{ "Employee Picture failed to load.\rThe file is damaged or incomplete "
                     "(JPEG datastream contains no image)." });
    EXPECT_TRUE(ui().EmpView->isEmpty());
    printer->clearTranscript();
    clickPrint();
    const QStringList images = linesStartingWith(printer->transcript(), "image ");
    ASSERT_EQ(images.size(), 1);
    // The single image left is the 60 x 30 logo.
    EXPECT_TRUE(images.first().endsWith("from 60x30")) << images.first().toStdString();
}

TEST_F(FixtureCard, DrawFailureAbortsTheJobAndRestoresTheCursor)
{
    printer->failOn(RecordingPrinter::Operation::TextRect);
    clickPrint();
    EXPECT_EQ(printer->transcript().last(), "abort");
    EXPECT_EQ(printer->finishedJobs(), 0);
    // The confirmation and one more message, the report of the failed draw.
    ASSERT_EQ(prompts->shownTexts().size(), 2);
    EXPECT_EQ(ScreenCursor::shape(), CursorShape::Default);

    // A picture that cannot be drawn is reported and the card is printed without it.
    printer->heal();
    printer->failOn(RecordingPrinter::Operation::StretchDraw);
    prompts->clear();
    printer->clearTranscript();
    clickPrint();
    EXPECT_EQ(prompts->shownTexts(),
        QStringList({ "Print ID Card?", "Company Logo failed to print.",
            "Employee Picture failed to print." }));
    // After the picture failures the job still ends normally instead of aborting.
    EXPECT_EQ(printer->transcript().last(), "end");
}

} // namespace
