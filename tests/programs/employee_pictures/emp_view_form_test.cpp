// The designer as a user works it: what a showing loads, the grid and its scroll bar, the arrows,
// the texts, the calendar, the logo, saving, the picture box handed back, and closing.
#include "card_fixture.h"
#include "platform/app/screen_cursor.h"
#include "platform/widgets/value_labels.h"
#include "support/faulty_file_system.h"
#include "support/modal_script.h"
#include "support/qt_printers.h"
#include "support/typed_entry.h"
#include "ui_emp_view_form.h"
#include "ui_sel_date_dlg.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <functional>

namespace {

using EmpViewForm = CardFixture;

// The section header opens [EmpPix] and the text ends in a line break, so keys the tests append
// after it fall into the same section; with it the printer list picks "Card Printer" on showing.
const QByteArray kCardPrinterIni = "[EmpPix]\r\nPrinterName=Card Printer\r\n";

// QWidget::geometry is relative to the widget's parent, so the rectangles compared with it are
// positions inside the parent, not on screen.
QRect geometryOf(const QWidget* widget)
{
    return widget->geometry();
}

TEST_F(EmpViewForm, ShowingLoadsTheEmployeeAndMarksNothingModified)
{
    // NameFmtIndex 3 with IsAllCaps gives the upper-case "last, first middle" name; ExpDateFmt
    // mm/dd/yy with 2027, 6, 30 gives "06/30/27"; CompanyNameJust 7 is the out-of-range
    // justification checked below; IsRevEnabled 0 keeps the back text disabled.
    writeIni(kCardPrinterIni
        + "NameFmtIndex=3\r\nIsAllCaps=1\r\nExpDateFmt=mm/dd/yy\r\n"
          "ExpYear=2027\r\nExpMonth=6\r\nExpDay=30\r\nIsRevEnabled=0\r\n"
          "CompanyNameJust=7\r\nCompanyNameCount=1\r\nCompanyName1=Harbour\r\n");
    open();
    EXPECT_EQ(ui().EmpName1Lb->text(), "DOE, JOHN H.");
    // The file has no IsDualLine key, so the name stays on one line and line two is hidden.
    EXPECT_FALSE(ui().EmpName2Lb->isVisible());
    EXPECT_EQ(ui().EmpIdLb->text(), "1042");
    EXPECT_EQ(ui().ExpDateLb->text(), "06/30/27");
    // Captions are shown with one trailing space after the configured text, here and for the ID
    // caption later.
    EXPECT_EQ(ui().EmpNameCapLb->text(), "Name ");
    EXPECT_EQ(ui().SigLblLb->text(), "Signature");
    EXPECT_EQ(shownPath(ui().LogoDirLb), logoDir);
    // A justification outside the list selects none and shows the name left-justified.
    EXPECT_EQ(ui().CompanyNameCombo->currentIndex(), -1);
    EXPECT_EQ(ui().CompanyNameLb->text(), "Harbour");
    EXPECT_EQ(ui().CompanyNameLb->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    // Showing reads the card without marking it changed, so Save and Cancel start disabled while
    // Print is available.
    EXPECT_FALSE(form->IsDirty);
    EXPECT_FALSE(ui().SaveBtn->isEnabled());
    EXPECT_FALSE(ui().CancelBtn->isEnabled());
    EXPECT_TRUE(ui().PrintBtn->isEnabled());
    EXPECT_FALSE(ui().RevTextMemo->isEnabled());
    EXPECT_EQ(ui().PrintersCombo->currentText(), "Card Printer");
    // An empty list proves the showing raised no message or question.
    EXPECT_EQ(prompts->shownTexts(), QStringList());
}

TEST_F(EmpViewForm, CreationReadsThePictureBoxesForTheEditor)
{
    writeIni("[EmpPix]\r\nEmpImgWidth=120\r\nEmpImgHeight=60\r\nLogoImgLeft=200\r\n"
             "SigLblLbLeft=5\r\n");
    // The form is only constructed, never shown, so only what construction reads takes effect.
    form = std::make_unique<TEmpViewForm>(vars);
    // Width 120 and height 60 come from the file; the corner (25, 6) is not in the file and comes
    // from the form's own placement.
    EXPECT_EQ(ui().EmpImgBox->geometry(), QRect(25, 6, 120, 60));
    EXPECT_EQ(ui().EmpView->pos(), QPoint(25, 6));
    EXPECT_EQ(ui().LogoImgBox->x(), 200);
    // SigLblLbLeft=5 is in the file, yet the label keeps 164.
    EXPECT_EQ(ui().SigLblLb->x(), 164); // the rest waits for the first showing
}

TEST_F(EmpViewForm, CountBeyond16BitsIsReportedAndTheCardStaysAsDesigned)
{
    // SigLbl=Holder sits in the same file as the oversized count; the check below shows it is not
    // applied either.
    writeIni(kCardPrinterIni + "CompanyNameCount=40000\r\nSigLbl=Holder\r\n");
    open();
    // Exactly one message: the range error, with no further prompt after it.
    ASSERT_EQ(prompts->shownTexts().size(), 1);
    EXPECT_TRUE(prompts->shownTexts().first().contains("Range check error"))
        << prompts->shownTexts().first().toStdString();
    EXPECT_EQ(ui().SigLblLb->text(), "Signature");
    EXPECT_FALSE(form->IsDirty);
}

TEST_F(EmpViewForm, NameOptionsAndDateFormatsShowAtOnce)
{
    // No NameFmtIndex or IsDualLine key, so the default format shows "John H. Doe" on one line.
    writeIni(kCardPrinterIni + "ExpYear=2027\r\nExpMonth=3\r\nExpDay=5\r\n");
    open();
    EXPECT_EQ(ui().EmpName1Lb->text(), "John H. Doe");
    // Turning dual line on puts the last name on line two and counts as a change.
    ui().DualLineCb->click();
    EXPECT_TRUE(form->IsDirty);
    EXPECT_TRUE(ui().EmpName2Lb->isVisible());
    EXPECT_EQ(ui().EmpName1Lb->text(), "John H.");
    EXPECT_EQ(ui().EmpName2Lb->text(), "Doe");
    choose(ui().NameFmtCombo, 2);
    EXPECT_EQ(ui().EmpName1Lb->text(), "Doe,");
    EXPECT_EQ(ui().EmpName2Lb->text(), "John");

    // Each row pairs a date format index and the Y2K box with the text the card shows for 5 March
    // 2027: index 2 is numeric, index 1 month and year, and Y2K widens the year to four digits.
    const struct {
        int format;
        bool y2k;
        const char* shown;
    } dates[] = { { 2, false, "03/05/27" }, { 2, true, "03/05/2027" }, { 1, true, "Mar 2027" },
        { 1, false, "Mar 27" } };
    for (const auto& d : dates) {
        choose(ui().DateFmtCombo, d.format);
        // click() toggles the box, so it is clicked only when its state differs from the wanted
        // one.
        if (ui().Y2KCb->isChecked() != d.y2k)
            ui().Y2KCb->click();
        EXPECT_EQ(ui().ExpDateLb->text(), d.shown);
    }
}

TEST_F(EmpViewForm, MovingTheNameRowMovesLineTwoAndTheCaption)
{
    // IsDualLine=1 makes line two visible, so its position follows the name row.
    writeIni(kCardPrinterIni + "IsDualLine=1\r\n");
    open();
    // Arguments are column, row and value; column 1 is the top and row 3 the name row.
    moveFrontCell(1, 3, 120);
    EXPECT_EQ(ui().EmpName1Lb->y(), 120);
    // Line two sits one line height below line one: 120 + 18 = 138; after the up arrow the height
    // is 19 and it moves to 139.
    EXPECT_EQ(ui().EmpName2Lb->y(), 138);
    // The caption sits YOffset above the name: 120 - 15 = 105; the up arrow makes YOffset 16 and
    // the caption 104.
    EXPECT_EQ(ui().EmpNameCapLb->y(), 105);
    EXPECT_EQ(ui().CoordGrid->cellText(1, 3), "120");
    moveFrontCell(0, 3, 40);
    EXPECT_EQ(ui().EmpName2Lb->x(), 40);
    // The caption sits XOffset left of the name: 40 - 10 = 30; the down arrow makes XOffset 9 and
    // the caption 31.
    EXPECT_EQ(ui().EmpNameCapLb->x(), 30);
    moveFrontCell(2, 3, 100);
    EXPECT_EQ(ui().EmpName2Lb->width(), 100);
    EXPECT_TRUE(form->IsDirty);
    // Moving the name row leaves IsNewImgSlope false; only a changed picture box sets it.
    EXPECT_FALSE(form->IsNewImgSlope);

    // The arrows take the number they move to.
    QTest::mouseClick(ui().LineHtUpDown->upButton(), Qt::LeftButton);
    EXPECT_EQ(form->EmpLineHeight, 19);
    EXPECT_EQ(ui().EmpName2Lb->y(), 139);
    QTest::mouseClick(ui().XOffsetUpDown->downButton(), Qt::LeftButton);
    EXPECT_EQ(form->XOffset, 9);
    EXPECT_EQ(ui().EmpNameCapLb->x(), 31);
    QTest::mouseClick(ui().YOffsetUpDown->upButton(), Qt::LeftButton);
    EXPECT_EQ(form->YOffset, 16);
    EXPECT_EQ(ui().EmpNameCapLb->y(), 104);
    // The ID caption follows the same offsets from the ID label at (164, 142), so both new offsets
    // show up in its position.
    EXPECT_EQ(ui().EmpIdCapLb->pos(), QPoint(164 - 9, 142 - 16));
}

TEST_F(EmpViewForm, ScrollBarRangeOfEveryGridColumn)
{
    // Left 340 and width 400 put the signature box past the 335-wide card.
    writeIni(kCardPrinterIni + "SigLblLbLeft=340\r\nSigLblLbWidth=400\r\n");
    open();
    ASSERT_EQ(ui().CardPanel->size(), QSize(335, 211));
    struct Range {
        int column;
        int row;
        int minimum;
        int maximum;
        int value;
    };
    // Position columns run from 0 to the card extent less the box size (logo left: 335 - 78 =
    // 257); size columns run from 1 to the card extent less the box position (logo width: 335 -
    // 132 = 203).
    const Range ranges[] = {
        { 0, 0, 0, 335 - 78, 132 }, // logo box left
        { 1, 0, 0, 211 - 75, 38 }, // logo box top
        { 2, 0, 1, 335 - 132, 78 }, // logo box width
        { 3, 0, 1, 211 - 38, 75 }, // logo box height
        { 3, 4, 1, 211 - 142, 17 }, // id height
        { 1, 6, 0, 211 - 31, 168 }, // signature top
        // The signature box stands partly outside the card: the ranges keep maximum >= minimum.
        { 0, 6, 0, 0, 0 },
        { 2, 6, 1, 1, 1 },
    };
    for (const Range& r : ranges) {
        SCOPED_TRACE(testing::Message() << "column " << r.column << " row " << r.row);
        // setCurrentCell takes row then column, while cellText takes column then row.
        ui().CoordGrid->setCurrentCell(r.row, r.column);
        EXPECT_EQ(ui().GridScrollBar->minimum(), r.minimum);
        EXPECT_EQ(ui().GridScrollBar->maximum(), r.maximum);
        EXPECT_EQ(ui().GridScrollBar->value(), r.value);
    }
    // Selecting cells changes nothing.
    EXPECT_FALSE(form->IsDirty);
    // Although the scroll bar showed a clamped 0, the signature box keeps its left of 340.
    EXPECT_EQ(ui().SigLblLb->x(), 340);

    ui().RevCoordGrid->setCurrentCell(0, 2);
    // The back text's left is 16, so its width can reach 335 - 16.
    EXPECT_EQ(ui().RevGridScrollBar->maximum(), 335 - 16);
    // Moving the scroll bar writes the value both into the label's width and into the grid cell it
    // stands for.
    ui().RevGridScrollBar->setValue(200);
    EXPECT_EQ(ui().RevTextLb->width(), 200);
    EXPECT_EQ(ui().RevCoordGrid->cellText(2, 0), "200");
}

// Both tabs as shown: each grid shows all its rows and no empty one below them, its scroll bar
// (which steps the chosen value) stands beside it as high as the grid, and the logo folder reads
// in full.
TEST_F(EmpViewForm, GridsShowTheirRowsWithTheirStepperAndTheLogoFolderReadsInFull)
{
    writeIni(kCardPrinterIni);
    open();
    const struct {
        const char* tab;
        QWidget* page;
        StringGrid* grid;
        QScrollBar* stepper;
        int rows;
    } grids[] = {
        { "Front", ui().FrontTab, ui().CoordGrid, ui().GridScrollBar, 7 },
        { "Back", ui().BackTab, ui().RevCoordGrid, ui().RevGridScrollBar, 1 },
    };
    for (const auto& g : grids) {
        SCOPED_TRACE(g.tab);
        // Events are processed after switching tabs so the page is laid out before it is measured.
        ui().PageControl->setCurrentWidget(g.page);
        QApplication::processEvents();
        ASSERT_EQ(g.grid->rowCount(), g.rows);
        const int last = g.rows - 1;
        // The viewport ends exactly at the last row's bottom: every row is visible and no empty
        // space follows.
        EXPECT_EQ(g.grid->viewport()->height(),
            g.grid->rowViewportPosition(last) + g.grid->rowHeight(last));
        EXPECT_EQ(g.stepper->geometry().top(), g.grid->geometry().top());
        EXPECT_EQ(g.stepper->height(), g.grid->height());
    }
    const QLabel* folder = ui().LogoDirLb;
    EXPECT_EQ(shownPath(folder), logoDir);
    // A height at least heightForWidth means the wrapped folder path is not cut off.
    EXPECT_GE(folder->height(), folder->heightForWidth(folder->width()));
}

TEST_F(EmpViewForm, WiderPictureBoxMustBeSavedBeforePrintingAndIsHandedBack)
{
    writeIni(kCardPrinterIni);
    open();
    // Row 2 is the picture box; changing its width to 95 is what sets IsNewImgSlope.
    moveFrontCell(2, 2, 95);
    EXPECT_TRUE(form->IsNewImgSlope);
    clickPrint();
    // Print first asks to confirm, then refuses because the new picture box is unsaved; no job
    // reaches the printer.
    EXPECT_EQ(prompts->shownTexts(),
        QStringList({ "Print ID Card?", "Please save first before printing." }));
    EXPECT_EQ(printer->finishedJobs(), 0);

    QTest::mouseClick(ui().SaveBtn, Qt::LeftButton);
    EXPECT_FALSE(form->IsDirty);
    EXPECT_FALSE(ui().SaveBtn->isEnabled());
    // Saving hands the new box back to the picture form: the update flag set, width 95 and the
    // unchanged height 75.
    EXPECT_TRUE(pix.FIsUpdateMulti);
    EXPECT_EQ(pix.FEmpShapeWidth, 95);
    EXPECT_EQ(pix.FEmpShapeHeight, 75);
    EXPECT_EQ(iniKey("EmpImgWidth"), QStringLiteral("95"));

    clickPrint();
    EXPECT_EQ(printer->finishedJobs(), 1);
}

TEST_F(EmpViewForm, CloseWithChangesAsksYesNoOrCancel)
{
    writeIni(kCardPrinterIni);
    // The file is rewritten from this copy before each answer, so a Yes in one case cannot leak
    // Holder into the next.
    const QString before = iniText();
    const struct {
        PromptButton answer;
        bool closed;
        bool saved;
    } cases[] = { { PromptButton::Cancel, false, false }, { PromptButton::No, true, false },
        { PromptButton::Yes, true, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(promptButtonName(c.answer).toStdString());
        writeIni(before.toUtf8());
        open();
        ui().SigLblEd->setText(QStringLiteral("Holder"));
        // Clearing first leaves only the closing question in the shown texts.
        prompts->clear();
        prompts->scriptButton(c.answer);
        QTest::mouseClick(ui().ExitBtn, Qt::LeftButton);
        EXPECT_EQ(prompts->shownTexts(),
            QStringList{
                "ID card settings have been modified.\r\rDo you want to save the changes?" });
        // Cancel keeps the designer open; No and Yes close it.
        EXPECT_EQ(form->isVisible(), !c.closed);
        // Only Yes writes SigLbl; with No or Cancel the key stays absent from the file.
        EXPECT_EQ(iniKey("SigLbl"), c.saved ? std::optional<QString>("Holder") : std::nullopt);
        // Destroying the form before the next case gives each answer a fresh showing.
        form.reset();
    }
}

TEST_F(EmpViewForm, EscapeUndoesChangesWhileThereAreAnyElseCloses)
{
    // A key the file lacks keeps what the card shows: the undo reads the saved caption.
    writeIni(kCardPrinterIni + "EmpIdLbl=ID #\r\n");
    open();
    ui().EmpIdLblEd->setText(QStringLiteral("No."));
    EXPECT_EQ(ui().EmpIdCapLb->text(), "No. ");
    prompts->scriptButton(PromptButton::Yes);
    QTest::keyClick(ui().EmpIdLblEd, Qt::Key_Escape);
    EXPECT_EQ(prompts->shownTexts(), QStringList{ "Cancel changes?" });
    EXPECT_EQ(ui().EmpIdLblEd->text(), "ID #");
    EXPECT_EQ(ui().EmpIdCapLb->text(), "ID # ");
    EXPECT_FALSE(form->IsDirty);
    EXPECT_TRUE(form->isVisible());
    // With nothing left to undo, a second Escape closes without asking, and the shown texts still
    // hold only the one question.
    QTest::keyClick(ui().EmpIdLblEd, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(prompts->shownTexts(), QStringList{ "Cancel changes?" });
}

TEST_F(EmpViewForm, UndoFromAnUnreadableFileKeepsTheChanges)
{
    writeIni(kCardPrinterIni);
    open();
    ui().SigLblEd->setText(QStringLiteral("Holder"));
    // The file is replaced after the showing, so only the undo's reread meets the out-of-range
    // count.
    writeIni(kCardPrinterIni + "RevTextCount=70000\r\n");
    prompts->scriptButton(PromptButton::Yes);
    QTest::mouseClick(ui().CancelBtn, Qt::LeftButton);
    // Two texts: the question answered Yes, then the range error from rereading.
    ASSERT_EQ(prompts->shownTexts().size(), 2);
    EXPECT_TRUE(prompts->shownTexts().last().contains("Range check error"));
    // The failed reread leaves the edits and the modified state in place.
    EXPECT_TRUE(form->IsDirty);
    EXPECT_TRUE(ui().SaveBtn->isEnabled());
    EXPECT_EQ(ui().SigLblLb->text(), "Holder");
}

// The lines of the printed card that carry the text.
QStringList printedWith(const QStringList& transcript, const QString& text)
{
    // Each matching line ends with the text in double quotes, so a date that is only part of a
    // longer printed text does not count.
    QStringList found;
    for (const QString& line : transcript)
        if (line.endsWith(u'"' + text + u'"'))
            found << line;
    return found;
}

// After a date was typed, the card shown, printed and saved carries the last date the field held
// while its text is no date; with the field cleared (by keys or by "No Date" in the calendar)
// Print, Save and saving on close ask for a date and change nothing. The date the designer opened
// with never comes back.
TEST_F(EmpViewForm, TheCardCarriesTheFieldsLastDateOrAsksForOne)
{
    // Selecting everything first makes the typed keys replace the field's text rather than add to
    // it.
    const auto typeOver = [this](const QString& text) {
        ui().ExpDateEd->setFocus();
        ui().ExpDateEd->selectAll();
        QTest::keyClicks(ui().ExpDateEd, text);
    };
    const struct {
        const char* name;
        std::function<void()> after;
        bool cleared;
    } cases[] = {
        { "a day that does not exist, typed", [&] { typeOver("31 Feb 2028"); }, false },
        { "a day that does not exist, left",
            [&] { typeOverAndLeave(ui().ExpDateEd, "31 Feb 2028"); }, false },
        { "a three-digit year", [&] { typeOver("1 Oct 202"); }, false },
        { "the field cleared by keys",
            [&] {
                // Typing nothing leaves all the text selected; Delete then empties the field and
                // Tab leaves it.
                typeOver(QString());
                QTest::keyClick(ui().ExpDateEd, Qt::Key_Delete);
                QTest::keyClick(ui().ExpDateEd, Qt::Key_Tab);
            },
            true },
        { "No Date from the calendar",
            [&] {
                ModalScript script;
                // The step runs in the calendar dialog opened by the button, choosing No Date and
                // confirming.
                script.then([&](QWidget&) {
                    QTest::mouseClick(dateDlg.ui()->NoDay1Btn, Qt::LeftButton);
                    QTest::mouseClick(dateDlg.ui()->OKBtn, Qt::LeftButton);
                });
                QTest::mouseClick(ui().ExpDateBtn, Qt::LeftButton);
                // Zero pending steps shows the calendar really opened and the step ran.
                EXPECT_EQ(script.pending(), 0);
            },
            true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from 30 November 2027 so the opening date is known and can be checked
        // never to reappear.
        writeIni(kCardPrinterIni
            + "ExpDateFmt=mm/dd/yy\r\nExpYear=2027\r\nExpMonth=11\r\nExpDay=30\r\n");
        open();
        ASSERT_EQ(ui().ExpDateLb->text(), "11/30/27");
        // A valid typed date becomes the card's date before the case's action runs.
        typeOverAndLeave(ui().ExpDateEd, QStringLiteral("1 Jun 2029"));
        c.after();
        // After every action the field holds no date.
        EXPECT_TRUE(ui().ExpDateEd->isEmpty());
        // The card still shows the last valid date, 1 June 2029, not the opening 30 November 2027.
        EXPECT_EQ(ui().ExpDateLb->text(), "06/01/29");
        EXPECT_TRUE(form->IsDirty);

        prompts->clear();
        printer->clearTranscript();
        const int jobsBefore = printer->finishedJobs();
        clickPrint();
        QTest::mouseClick(ui().SaveBtn, Qt::LeftButton);
        // Whatever happens, the opening date must not appear on any printed line.
        EXPECT_TRUE(printedWith(printer->transcript(), "11/30/27").isEmpty());
        if (c.cleared) {
            EXPECT_EQ(prompts->shownTexts(),
                QStringList({ "Please enter the Expire Date before printing.",
                    "Please enter the Expire Date before saving." }));
            EXPECT_EQ(printer->finishedJobs(), jobsBefore);
            EXPECT_EQ(iniKey("ExpYear"), QStringLiteral("2027"));
            EXPECT_TRUE(form->IsDirty);
            // After refusing, focus is moved to the date field for the user to fill in.
            EXPECT_EQ(form->focusWidget(), ui().ExpDateEd);
            // Nor does the question on closing store the card without its date.
            prompts->clear();
            prompts->scriptButton(PromptButton::Yes);
            // Yes on closing tries to save, is refused for the missing date, and the designer
            // stays open.
            QTest::mouseClick(ui().ExitBtn, Qt::LeftButton);
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(prompts->shownTexts().last(), "Please enter the Expire Date before saving.");
            EXPECT_EQ(iniKey("ExpYear"), QStringLiteral("2027"));
        } else {
            // A date still held means printing and saving go ahead with 1 June 2029.
            EXPECT_EQ(printer->finishedJobs(), jobsBefore + 1);
            EXPECT_EQ(printedWith(printer->transcript(), "06/01/29").size(), 1);
            EXPECT_EQ(iniKey("ExpYear"), QStringLiteral("2029"));
            EXPECT_EQ(iniKey("ExpMonth"), QStringLiteral("6"));
            EXPECT_EQ(iniKey("ExpDay"), QStringLiteral("1"));
        }
        form.reset();
    }
}

// A date typed into the field is the card's: shown on it at once, printed and saved; while the
// text is no date the card keeps the date it had.
TEST_F(EmpViewForm, ATypedExpiryDateIsTheCards)
{
    writeIni(
        kCardPrinterIni + "ExpDateFmt=mm/dd/yy\r\nExpYear=2027\r\nExpMonth=6\r\nExpDay=30\r\n");
    open();
    ui().ExpDateEd->setFocus();
    ui().ExpDateEd->selectAll();
    // "1 Jun 202" has a three-digit year, so the card keeps its 30 June 2027.
    QTest::keyClicks(ui().ExpDateEd, QStringLiteral("1 Jun 202"));
    // "01 Jun 20" on the way was no date the user meant.
    EXPECT_EQ(ui().ExpDateLb->text(), "06/30/27");
    // Adding "8" completes the year 2028; leaving the field then shows the day padded as "01".
    QTest::keyClicks(ui().ExpDateEd, QStringLiteral("8"));
    QTest::keyClick(ui().ExpDateEd, Qt::Key_Tab);
    EXPECT_EQ(ui().ExpDateEd->displayText(), "01 Jun 2028");
    EXPECT_EQ(ui().ExpDateLb->text(), "06/01/28");
    EXPECT_TRUE(form->IsDirty);
    QTest::mouseClick(ui().SaveBtn, Qt::LeftButton);
    EXPECT_EQ(iniKey("ExpYear"), QStringLiteral("2028"));
    EXPECT_EQ(iniKey("ExpMonth"), QStringLiteral("6"));
    EXPECT_EQ(iniKey("ExpDay"), QStringLiteral("1"));
    // Nothing was asked or reported along the way.
    EXPECT_EQ(prompts->shownTexts(), QStringList());
}

TEST_F(EmpViewForm, TextsShowOnTheCardAndBlankLinesGoOnSave)
{
    writeIni(kCardPrinterIni);
    open();
    // While editing, a blank line between texts is shown on the card as typed.
    ui().CompanyNameMemo->setPlainText(QStringLiteral("Harbour Watch\n\nSecurity"));
    EXPECT_EQ(ui().CompanyNameLb->text(), "Harbour Watch\n\nSecurity");
    // Index 2 is right justification.
    choose(ui().CompanyNameCombo, 2);
    EXPECT_EQ(ui().CompanyNameLb->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    ui().RevEnabledCb->click();
    EXPECT_TRUE(ui().RevTextMemo->isEnabled());
    QTest::mouseClick(ui().SaveBtn, Qt::LeftButton);
    EXPECT_EQ(iniKey("CompanyNameCount"), QStringLiteral("3"));
    // The blank line is dropped on save, so "Security" is stored as the second company line.
    EXPECT_EQ(iniKey("CompanyName2"), QStringLiteral("Security"));
    EXPECT_EQ(ui().CompanyNameMemo->lines(), QStringList({ "Harbour Watch", "Security" }));
    EXPECT_EQ(ui().CompanyNameLb->text(), "Harbour Watch\nSecurity");
    EXPECT_FALSE(form->IsDirty);
    EXPECT_EQ(iniKey("IsRevEnabled"), QStringLiteral("1"));
}

TEST_F(EmpViewForm, FontsComeFromTheFontDialog)
{
    writeIni(kCardPrinterIni);
    open();
    FontDescription chosen;
    chosen.name = QStringLiteral("Liberation Serif");
    chosen.points = 16;
    chosen.italic = true;
    // The low byte of the colour value is taken as red: 0x0000FF shows as QColor(255, 0, 0) and is
    // stored as 255.
    chosen.color = 0x0000FF;
    // A cancelled font dialog leaves the card unmodified; only the second, answered dialog changes
    // it.
    prompts->scriptCancelFont();
    QTest::mouseClick(ui().EmpFontBtn, Qt::LeftButton);
    EXPECT_FALSE(form->IsDirty);
    prompts->scriptFont(chosen);
    QTest::mouseClick(ui().EmpFontBtn, Qt::LeftButton);
    EXPECT_TRUE(form->IsDirty);
    EXPECT_EQ(ui().EmpName2Lb->font().pointSize(), 16);
    EXPECT_TRUE(ui().EmpName1Lb->font().italic());
    EXPECT_EQ(ui().EmpName1Lb->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QTest::mouseClick(ui().SaveBtn, Qt::LeftButton);
    EXPECT_EQ(iniKey("EmpFontName"), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(iniKey("EmpFontColor"), QStringLiteral("255"));
    EXPECT_EQ(iniKey("IdFontColor"), QStringLiteral("-2147483640"));
}

TEST_F(EmpViewForm, LayoutThatCannotBeWrittenIsReportedAndStaysModified)
{
    writeIni(kCardPrinterIni);
    open();
    ui().SigLblEd->setText(QStringLiteral("Holder"));
    {
        FaultyFileSystem faulty;
        // Only renaming fails, so the save fails at the step that puts the written file in place.
        faulty.failOn(FaultyFileSystem::Operation::Rename);
        // The override is scoped to the block, so file operations after it behave normally again.
        const FileSystemOverride use(faulty);
        QTest::mouseClick(ui().SaveBtn, Qt::LeftButton);
    }
    ASSERT_EQ(prompts->shownTexts().size(), 1);
    EXPECT_TRUE(prompts->shownTexts().first().startsWith(
        "ID card settings could not be saved to " + dataPath + "EmpPix.ini\r"));
    EXPECT_TRUE(form->IsDirty);
    EXPECT_TRUE(ui().SaveBtn->isEnabled());
    // The failed save left the layout file without the new SigLbl key.
    EXPECT_EQ(iniKey("SigLbl"), std::nullopt);
}

class LogoChoice : public CardFixture {
protected:
    void SetUp() override
    {
        writeIni(kCardPrinterIni);
        open();
        // Prompts from the showing are cleared so each logo case sees only its own texts.
        prompts->clear();
    }
    void chooseLogo(const QString& file, std::optional<PromptButton> replace = std::nullopt)
    {
        // An optional answer is queued after the file, for the question asked when a file of that
        // name already exists.
        prompts->scriptFile(file);
        if (replace)
            prompts->scriptButton(*replace);
        QTest::mouseClick(ui().LogoPathBtn, Qt::LeftButton);
    }
};

TEST_F(LogoChoice, NewLogoIsCopiedIntoTheLogoFolder)
{
    const QString jpeg = savePicture(QStringLiteral("Crest.jpg"), 60, 30, "JPG");
    // The two pictures have opposite proportions, so one fills the box's width and the other its
    // height.
    const QString bmp = savePicture(QStringLiteral("Shield.BMP"), 30, 60, "BMP");
    // A data folder without its logo folder gets one.
    ASSERT_TRUE(QDir(logoDir).removeRecursively());
    chooseLogo(jpeg);
    EXPECT_EQ(ui().LogoFileNameLb->text(), "Crest.jpg");
    EXPECT_TRUE(form->IsDirty);
    EXPECT_TRUE(readFileBytes(logoDir + "Crest.jpg").startsWith("\xFF\xD8"));
    // The logo fills the box's width at its own proportions, at the box's corner.
    EXPECT_EQ(geometryOf(ui().LogoView), QRect(132, 38, 78, 39));
    chooseLogo(bmp);
    EXPECT_TRUE(readFileBytes(logoDir + "Shield.BMP").startsWith("BM"));
    // Box 78 by 75: at width 78 the 30 by 60 picture would be 156 high, so it fills the height
    // instead, 75 high and 75 * 30 / 60 = 37.5, shown 38 wide.
    EXPECT_EQ(geometryOf(ui().LogoView), QRect(132, 38, 38, 75));
    EXPECT_EQ(prompts->shownTexts(), QStringList());
}

TEST_F(LogoChoice, LogoAlreadyInTheFolderIsTakenAsItIs)
{
    const QString inFolder = logoDir + "Crest.jpg";
    ASSERT_TRUE(makePicture(60, 30).save(inFolder, "JPG"));
    const QByteArray bytes = readFileBytes(inFolder);
    // The modification time is kept to prove the file was not rewritten, not just that its bytes
    // match.
    const QDateTime modified = QFileInfo(inFolder).lastModified();
    chooseLogo(inFolder);
    EXPECT_EQ(readFileBytes(inFolder), bytes);
    EXPECT_EQ(QFileInfo(inFolder).lastModified(), modified);
    EXPECT_EQ(ui().LogoFileNameLb->text(), "Crest.jpg");
    EXPECT_TRUE(form->IsDirty);
    EXPECT_EQ(prompts->shownTexts(), QStringList());
}

TEST_F(LogoChoice, DifferentFileOfTheSameNameIsReplacedOnlyAfterYes)
{
    // The name is found in the folder ignoring case, as a folder from Windows holds it.
    ASSERT_TRUE(makePicture(10, 10).save(logoDir + "CREST.bmp", "BMP"));
    const QByteArray old = readFileBytes(logoDir + "CREST.bmp");
    QDir().mkpath(data.path("new"));
    // Same name as the logo folder's file but in another folder and with different bytes and size.
    const QString other = savePicture(QStringLiteral("new/Crest.bmp"), 40, 20, "BMP");

    // No keeps the old file, and the designer shows no logo and stays unmodified.
    chooseLogo(other, PromptButton::No);
    ASSERT_EQ(prompts->shownTexts().size(), 1);
    // The question names the file already in the folder, with its own case.
    EXPECT_TRUE(prompts->shownTexts().first().startsWith("Company Logo File Name: CREST.bmp\r"))
        << prompts->shownTexts().first().toStdString();
    EXPECT_EQ(readFileBytes(logoDir + "CREST.bmp"), old);
    EXPECT_EQ(ui().LogoFileNameLb->text(), "");
    EXPECT_FALSE(form->IsDirty);
    EXPECT_TRUE(ui().LogoView->isEmpty());

    chooseLogo(other, PromptButton::Yes);
    EXPECT_NE(readFileBytes(logoDir + "CREST.bmp"), old);
    // Yes overwrites the existing CREST.bmp rather than adding a second file under the chosen
    // case.
    EXPECT_FALSE(QFileInfo::exists(logoDir + "Crest.bmp"));
    EXPECT_EQ(ui().LogoFileNameLb->text(), "Crest.bmp");
    EXPECT_TRUE(form->IsDirty);
    // Saved and shown again, the card finds its logo under the other case.
    QTest::mouseClick(ui().SaveBtn, Qt::LeftButton);
    EXPECT_EQ(ui().LogoView->imageWidth(), 40);
    // Two texts, one replace question per choice; saving raised none.
    EXPECT_EQ(prompts->shownTexts().size(), 2);
}

TEST_F(LogoChoice, LogoThatFailsChangesNothing)
{
    const QString good = savePicture(QStringLiteral("Crest.jpg"), 60, 30, "JPG");
    chooseLogo(good);
    // Marking the card unmodified after the good choice lets the end check prove that none of the
    // failing choices changed it.
    form->IsDirty = false;
    const QString corrupt = data.path(QStringLiteral("Broken.jpg"));
    // The file starts like a JPEG but holds no picture data.
    ASSERT_TRUE(writeFileBytes(corrupt, "\xFF\xD8 not a picture"));
    const QString png = savePicture(QStringLiteral("Wide.png"), 80, 20, "PNG");
    // A BMP cut to half its bytes: its header promises rows the file does not hold.
    const QString whole = savePicture(QStringLiteral("Whole.bmp"), 300, 300, "BMP");
    const QString cut = data.path(QStringLiteral("Cut.bmp"));
    const QByteArray bmp = readFileBytes(whole);
    ASSERT_TRUE(writeFileBytes(cut, bmp.left(bmp.size() / 2)));

    chooseLogo(corrupt);
    chooseLogo(png);
    chooseLogo(cut);
    // One message per failing choice, in order: the damaged JPEG, the refused PNG extension, the
    // cut BMP.
    EXPECT_EQ(prompts->shownTexts(),
        QStringList({ "Company Logo failed to load.\rThe file is damaged or incomplete (JPEG "
                      "datastream contains no image).",
            "Company Logo File Name: Wide.png\rhas invalid extension.",
            "Company Logo failed to load.\rThe file is damaged or incomplete." }));
    EXPECT_EQ(ui().LogoFileNameLb->text(), "Crest.jpg");
    EXPECT_FALSE(form->IsDirty);
    EXPECT_FALSE(QFileInfo::exists(logoDir + "Wide.png"));
    // Neither refused file was copied into the logo folder.
    EXPECT_FALSE(QFileInfo::exists(logoDir + "Cut.bmp"));
    EXPECT_EQ(ui().LogoView->imageWidth(), 60);
    // The logo still fills the box as at the first choice: 78 by 39 at (132, 38).
    EXPECT_EQ(geometryOf(ui().LogoView), QRect(132, 38, 78, 39));
}

} // namespace
