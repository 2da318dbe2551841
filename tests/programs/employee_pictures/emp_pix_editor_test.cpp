// Editing a picture: crop and undo with the questions on leaving, rotate, printing refused while
// unsaved, the view's shape, the size grid, the printer, the rights and the card designer.
#include "foundation/project_vars/project_var.h"
#include "foundation/startup/vyx_glb.h"
#include "pix_form_fixture.h"
#include "platform/imaging/image_view.h"
#include "platform/ini/ini_file.h"
#include "platform/table/table.h"
#include "programs/employee_pictures/emp_pix_vars.h"
#include "programs/employee_pictures/id_card_layout.h"
#include "programs/employee_pictures/pix_sizes.h"
#include "support/modal_script.h"
#include "ui_emp_pix_form.h"
#include "ui_emp_view_form.h"

#include <QApplication>
#include <QFile>
#include <QSet>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace {

// Adds to the form fixture a standard two-picture employee, and shorthands for the image view, for
// a crop made the way a mouse drag ends, and for one row of the size grid's value columns.
class PixEditorTest : public PixFormFixture {
protected:
    // Employee 10 with two pictured entries, 200 x 100 and 100 x 100.
    void openWithPictures()
    {
        addRecord(10, 1, QStringLiteral("Front"), QStringLiteral("front.jpg"));
        addRecord(10, 2, QStringLiteral("Side"), QStringLiteral("side.bmp"));
        savePicture(folder(10) + QStringLiteral("front.jpg"), 200, 100, "JPG");
        savePicture(folder(10) + QStringLiteral("side.bmp"), 100, 100, "BMP");
        open();
    }
    ImageView& view() const { return *ui().PMultiImage; }
    void crop(const QRect& rect)
    {
        // Sets the selection, then fires the left-button mouse-up the view raises when a drag
        // ends; the tests then read the crop from the grid and from IsPicModified.
        view().setSelection(rect);
        view().OnMouseUp.fire(Qt::LeftButton);
    }
    // Columns 1 and 2 of grid row r, which the tests compare as width then height.
    QStringList row(int r) const { return { gridCell(1, r), gridCell(2, r) }; }
};

TEST_F(PixEditorTest, CropAsksOnLeavingAndUndoReturnsToTheCopy)
{
    openWithPictures();
    const QImage opened = view().image();
    // A 100 x 50 crop: row 1 then shows the new pixel count in parentheses, and row 2 drops to 0 x
    // 0.
    crop(QRect(10, 10, 100, 50));
    EXPECT_EQ(row(1), (QStringList{ "(100)", "(50)" }));
    EXPECT_EQ(row(2), (QStringList{ "0", "0" }));
    EXPECT_TRUE(form->IsPicModified);
    EXPECT_FALSE(form->IsPicSaved);
    // The undo copy stays in this process: the shared Temp.bmp is never written.
    EXPECT_FALSE(QFile::exists(dataPath + QStringLiteral("Pictures/Temp/Temp.bmp")));

    click(ui().btnUndo);
    EXPECT_EQ(view().image(), opened);
    // A second undo still gives the opened picture, so the first undo does not use up the kept
    // copy.
    click(ui().btnUndo);
    EXPECT_EQ(view().image(), opened);
    // A fresh crop, so that the entry is modified again for the questions asked on leaving.
    crop(QRect(0, 0, 50, 25));

    // Cancel stays on the entry with the cropped picture.
    db->prompts().scriptButton(PromptButton::Cancel);
    // Leaving a modified entry asks the question named after the entry's description; Cancel
    // leaves the index, the list row and the 50-pixel-wide crop as they were.
    selectEntry(1);
    EXPECT_EQ(db->messages().last(), QStringLiteral("Save picture changes to Front?"));
    EXPECT_EQ(form->CurrPicIndex, 0);
    EXPECT_EQ(ui().DescList->currentRow(), 0);
    EXPECT_EQ(view().imageWidth(), 50);

    // No drops the crop; the file is as it was.
    db->prompts().scriptButton(PromptButton::No);
    selectEntry(1);
    EXPECT_EQ(form->CurrPicIndex, 1);
    selectEntry(0);
    // Back on entry 0, the picture is reloaded from front.jpg at its stored 200 pixels.
    EXPECT_EQ(view().imageWidth(), 200);

    // Yes saves it through the dialog; a cancelled dialog stays, as Cancel does.
    crop(QRect(0, 0, 50, 25));
    db->prompts().scriptButton(PromptButton::Yes);
    // Yes opens the save dialog; cancelling that dialog keeps the form on entry 0.
    db->prompts().scriptCancelFile();
    selectEntry(1);
    EXPECT_EQ(form->CurrPicIndex, 0);
    db->prompts().scriptButton(PromptButton::Yes);
    // Filter 2 saves over front.jpg, so a replace question follows and the next scripted Yes
    // answers it; the file then holds the 50 x 25 crop.
    db->prompts().scriptFile(folder(10) + QStringLiteral("front.jpg"), 2);
    db->prompts().scriptButton(PromptButton::Yes); // replace
    selectEntry(1);
    EXPECT_EQ(form->CurrPicIndex, 1);
    EXPECT_EQ(QImage(folder(10) + QStringLiteral("front.jpg")).size(), QSize(50, 25));
    // Every scripted answer was used, so no question was skipped and none was added.
    EXPECT_EQ(db->prompts().pendingAnswers(), 0);
}

TEST_F(PixEditorTest, RotateAndInvertAskNothingOnLeaving)
{
    openWithPictures();
    // A quarter turn swaps 200 x 100 to 100 x 200.
    click(ui().btnRoate90);
    EXPECT_EQ(view().image().size(), QSize(100, 200));
    click(ui().btnInvert);
    // The message count before leaving; an unchanged count afterwards shows that neither change
    // asked to be saved.
    const int messages = db->messages().size();
    selectEntry(1);
    EXPECT_EQ(db->messages().size(), messages);
    selectEntry(0);
    // Returning shows the file at its stored size, because the rotation was not kept.
    EXPECT_EQ(view().image().size(), QSize(200, 100));
}

TEST_F(PixEditorTest, CancelPictureChangesReturnsToTheSavedFile)
{
    openWithPictures();
    crop(QRect(0, 0, 20, 10));
    // Cancel Picture Changes reloads the saved file and clears both the modified and the cropped
    // flags.
    click(ui().CancelPicBtn);
    EXPECT_EQ(view().image().size(), QSize(200, 100));
    EXPECT_FALSE(form->IsPicModified);
    EXPECT_FALSE(form->IsCropped);
}

TEST_F(PixEditorTest, APictureShownAtFullSizeLeavesFitUpSoThatItsClickFits)
{
    openWithPictures();
    ASSERT_TRUE(ui().btnFit->isChecked());
    const struct {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        { "Open Picture",
            [&] {
                db->prompts().scriptFile(outsidePicture(QStringLiteral("big.png"), 800, 600));
                click(ui().btnOpen);
            } },
        { "Cancel Picture Changes",
            [&] {
                crop(QRect(0, 0, 20, 10));
                click(ui().CancelPicBtn);
            } },
    };
    // Each pass first leaves entry 0 and returns to it, so the picture starts fitted again before
    // the action.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        selectEntry(1);
        selectEntry(0);
        c.act();
        // Each action shows the picture at 100% and must clear Fit, so that the next click on Fit
        // checks it and fits again instead of unchecking it.
        ASSERT_EQ(view().zoom(), 100);
        EXPECT_FALSE(ui().btnFit->isChecked());
        click(ui().btnFit);
        EXPECT_TRUE(ui().btnFit->isChecked());
        EXPECT_NE(view().zoom(), 100); // fitted: zoomed until the picture meets the view
    }
}

TEST_F(PixEditorTest, ThePictureKeepsItsPlaceWhenTheToolBarHides)
{
    openWithPictures();
    // Widget positions and isVisible only have meaning once the form is shown and exposed.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // The view's top-left corner in form coordinates; it must not move when the tool bar shows or
    // hides.
    const auto place = [&] { return view().mapTo(form.get(), QPoint(0, 0)); };
    const QPoint shown = place();
    QSet<bool> toolBar;
    // Every entry (the empty one hides the tool bar) and a description being typed.
    for (int entry = 0; entry < ui().DescList->count(); ++entry) {
        selectEntry(entry);
        QApplication::processEvents();
        toolBar.insert(ui().ILMultiImageToolBar->isVisible());
        EXPECT_EQ(place(), shown) << "entry " << entry;
        typeDescription(QStringLiteral("typed"));
        QApplication::processEvents();
        toolBar.insert(ui().ILMultiImageToolBar->isVisible());
        EXPECT_EQ(place(), shown) << "typing on entry " << entry;
        // Undo drops the typed description before the next entry is selected.
        click(ui().UndoBtn);
    }
    // Both states were seen, so the position was compared with the tool bar both shown and hidden.
    EXPECT_EQ(toolBar, (QSet<bool>{ true, false }));
    form->hide();
}

TEST_F(PixEditorTest, PrintingIsRefusedWhileThePictureIsNotSaved)
{
    openWithPictures();
    // A picture opened from outside is loaded but not saved.
    db->prompts().scriptFile(outsidePicture(QStringLiteral("new.png")));
    click(ui().btnOpen);
    click(ui().btnPrint);
    EXPECT_EQ(db->messages().last(), QStringLiteral("You must save picture before printing."));
    // No print job was begun on the printer.
    EXPECT_TRUE(printer->transcript().filter(QStringLiteral("begin")).isEmpty());
}

TEST_F(PixEditorTest, TheViewTakesTheCardBoxProportions)
{
    openWithPictures();
    struct Case {
        int h, w;
        QSize view;
    };
    // The expected sizes keep the view within 265 x 300: for 75 x 80 the width takes the full 265
    // and the height is 265 × 75 / 80 = 248.4, kept as 248; for 150 x 75 the height takes 300 and
    // the width is 300 × 75 / 150 = 150.
    const Case cases[] = {
        { 150, 75, QSize(150, 300) }, // twice as high as wide
        { 300, 265, QSize(265, 300) }, // the view's own proportions
        { 10, 0, QSize(265, 1) }, // no width: one pixel high
        { 100000, 1, QSize(1, 300) }, // at least one pixel wide
        { 75, 80, QSize(265, 248) },
    };
    for (const Case& c : cases) {
        // FitViewToShape takes the height first and the width second.
        form->FitViewToShape(c.h, c.w);
        EXPECT_EQ(view().size(), c.view) << c.h << " x " << c.w;
    }
}

TEST_F(PixEditorTest, TheSizeGridOnACardPrinter)
{
    openWithPictures();
    // 200 x 100 in a view of 265 x 248: 132.5 rounds to the even 132.
    EXPECT_EQ(gridCell(0, 0), QStringLiteral("Pixel Count"));
    EXPECT_EQ(gridCell(0, 4), QStringLiteral("Printer"));
    EXPECT_EQ(row(1), (QStringList{ "200", "100" }));
    EXPECT_EQ(row(2), (QStringList{ "265", "132" }));
    // The selection takes the best fit's height over its width, 132 / 265.
    EXPECT_DOUBLE_EQ(view().selectionAspectRatio(), 132.0 / 265);
    // The card box 80 x 75; the page 1012 x 638 is a card panel of 335 x 211.
    EXPECT_EQ(row(3), (QStringList{ "80", "40" }));
    // The printer row equals the card row scaled by page width over panel width: 80 × 1012 / 335 ≈
    // 241.7 and 40 × 1012 / 335 ≈ 120.8 round to 242 x 121.
    EXPECT_EQ(row(4), (QStringList{ "242", "121" }));
    EXPECT_EQ(PrinterSize(QSize(80, 40), QSize(1012, 638), 335), QSize(242, 121));
    // The square 100 x 100 picture is bounded by the box's smaller side, 75.
    EXPECT_EQ(DesignSize(QSize(100, 100), QSize(80, 75)), QSize(75, 75));
    selectEntry(1);
    EXPECT_EQ(row(3), (QStringList{ "75", "75" }));
    // The same scaling for the side picture: 75 × 1012 / 335 ≈ 226.6 gives 227.
    EXPECT_EQ(row(4), (QStringList{ "227", "227" }));
    // Neither sizing nor switching entries raised a message.
    EXPECT_TRUE(db->messages().isEmpty());
}

class PixNoPrinterTest : public PixEditorTest {
protected:
    PixNoPrinterTest()
        : PixEditorTest()
    {
        printerOverride.reset();
        // A recording printer with an empty list of installed printers.
        auto none = std::make_unique<RecordingPrinter>(QList<RecordedPrinterInfo>{}, -1);
        // The pointer is taken before the move, because `none` is empty after it; the tests read
        // the transcript through `printer`.
        printer = none.get();
        printerOverride = std::make_unique<PrinterOverride>(std::move(none));
    }
};

TEST_F(PixNoPrinterTest, WithoutAPrinterThePictureFollowsAndTheMessageShowsOnce)
{
    openWithPictures();
    // The missing-printer message is shown once on open, and the first picture still loads with
    // its name and its delete button.
    EXPECT_EQ(
        db->messages(), (QStringList{ "No installed printers found.\rPlease install a printer." }));
    EXPECT_TRUE(form->IsPicLoaded);
    EXPECT_EQ(ui().StatusPanel0->text(), QStringLiteral("front.jpg"));
    EXPECT_TRUE(ui().DelPicBtn->isEnabled());
    EXPECT_EQ(row(2), (QStringList{ "265", "132" }));
    // Without a printer, the card row stays blank.
    EXPECT_EQ(row(3), (QStringList{ "", "" }));
    selectEntry(1);
    // Switching entries does not repeat the message.
    EXPECT_EQ(db->messages().size(), 1);
    EXPECT_EQ(ui().StatusPanel0->text(), QStringLiteral("side.bmp"));
}

TEST_F(PixEditorTest, ChoosingAPrinterStoresItAndRefreshesThePrinterRows)
{
    openWithPictures();
    // After opening, EmpPix.ini holds SaveAsJpg as 0.
    EXPECT_EQ(IniFile(dataPath + QStringLiteral("EmpPix.ini"))
                  .readString(kEmpPixSection, QStringLiteral("SaveAsJpg"), QString()),
        QStringLiteral("0"));
    ui().PrintersCombo->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt raises only on a user's choice, so the
    // signal is emitted by hand to run the form's handler.
    emit ui().PrintersCombo->activated(1);
    EXPECT_EQ(IniFile(dataPath + QStringLiteral("EmpPix.ini"))
                  .readString(kEmpPixSection, QStringLiteral("PrinterName"), QString()),
        QStringLiteral("Office Laser"));
    // The office page, 3300 x 2550 in landscape, is a card panel of 335 x 259.
    EXPECT_EQ(row(4), (QStringList{ "788", "394" }));
    EXPECT_TRUE(db->messages().isEmpty());
}

TEST_F(PixEditorTest, CancelWithoutAFileNameAndWithoutUntitledEmptiesTheView)
{
    addRecord(10, 1, QStringLiteral("Front"));
    open();
    db->prompts().scriptFile(outsidePicture(QStringLiteral("face.png")));
    click(ui().btnOpen);
    crop(QRect(0, 0, 20, 10));
    // The new entry has no file name, as the assertion below requires.
    click(ui().AddBtn);
    ASSERT_EQ(form->PicFileName, QString());
    click(ui().CancelPicBtn);
    // With no saved file to return to, Cancel leaves the view empty.
    EXPECT_TRUE(view().isEmpty());
}

TEST_F(PixEditorTest, WithoutTheRightNothingCanBeChanged)
{
    addRecord(10, 1, QStringLiteral("Front"), QStringLiteral("front.jpg"));
    addRecord(10, 2, QStringLiteral("Side"), QStringLiteral("missing.jpg"));
    // Together with missing.jpg, these records give three employees: a missing file, a name with a
    // folder part and an entry without a file.
    addRecord(11, 1, QStringLiteral("Other"), QStringLiteral("../EmpPix.ini"));
    addRecord(13, 3, QStringLiteral("Gap"));
    savePicture(folder(10) + QStringLiteral("front.jpg"), 200, 100, "JPG");
    // This AuthStr leaves every listed editing control disabled, while the entry list stays
    // usable.
    ProjectVar->AuthStr = QStringLiteral("NNNY");
    // Identical database bytes at the end show that nothing was written, not even a clearing of
    // the missing file's record.
    const QByteArray before = readFileBytes(dataPath + QStringLiteral("VYX.db"));
    open();
    for (QWidget* control :
        std::initializer_list<QWidget*>{ ui().DescEdit, ui().ILMultiImageToolBar, ui().AddBtn,
            ui().DeleteBtn, ui().UndoBtn, ui().SaveBtn, ui().UpBtn, ui().DownBtn, ui().CancelPicBtn,
            ui().DelPicBtn, ui().CropBtn, ui().SaveAsJpgCb, ui().PrintersCombo })
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_TRUE(ui().DescList->isEnabled());
    // Every employee in EmpMast is displayed and each of its entries selected, so every load path
    // runs under this AuthStr.
    for (dm->EmpMast->first(); !dm->EmpMast->eof(); dm->EmpMast->next()) {
        form->DisplayCurrentEmpPics();
        for (int i = 0; i < ui().DescList->count(); ++i)
            selectEntry(i);
        EXPECT_FALSE(ui().SaveBtn->isEnabled());
        EXPECT_FALSE(ui().ILMultiImageToolBar->isVisible());
    }
    EXPECT_EQ(readFileBytes(dataPath + QStringLiteral("VYX.db")), before);
}

TEST_F(PixEditorTest, DisplayingAnotherEmployeeLeavesTheFocusWhereItIs)
{
    addRecord(11, 1, QStringLiteral("Other"));
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* search = new QLineEdit(&host);
    layout->addWidget(search);
    auto* panel = new QWidget(&host);
    layout->addWidget(panel);
    open();
    form->embedIn(panel);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    search->setFocus();
    ASSERT_TRUE(search->hasFocus());
    // Showing another employee must not take the focus away from the search field.
    showEmployee(11);
    EXPECT_TRUE(search->hasFocus());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Employee 11 - Bob Adams"));
    // Detaches the form before host, a stack object, is destroyed, because a QWidget deletes its
    // children and the form belongs to the fixture.
    form->setParent(nullptr);
}

TEST_F(PixEditorTest, PrintIdCardHandsTheEmployeeOverAndFollowsANewPictureBox)
{
    openWithPictures();
    // The script's step runs inside the card designer's modal form; pending and unexpected count
    // steps not run and windows not scripted.
    ModalScript script;
    TEmpPixVars seen;
    script.then([&](QWidget&) {
        // A copy of what the designer was handed, taken while it is still set.
        seen = *viewForm->EmpPixVars;
        // The card with the employee's picture goes to the card printer.
        db->prompts().scriptButton(PromptButton::Yes);
        viewForm->ui()->PrintBtn->click();
        // The user makes the card's picture box twice as high as wide and saves.
        Ui::TEmpViewForm& card = *viewForm->ui();
        // The row-3 cell gets 150 and the row-2 cell 75; the form reads them back as the box's
        // height and width.
        card.CoordGrid->setCurrentCell(2, 3);
        card.GridScrollBar->setValue(150);
        card.CoordGrid->setCurrentCell(2, 2);
        card.GridScrollBar->setValue(75);
        card.SaveBtn->click();
        card.ExitBtn->click();
    });
    click(ui().btnPrint);
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(seen.FPicFullFileName, folder(10) + QStringLiteral("front.jpg"));
    EXPECT_EQ(seen.FCompanyLogoDir, dataPath + QStringLiteral("Pictures/"));
    EXPECT_EQ(seen.FPix_EmpIdText, QStringLiteral("10"));
    EXPECT_EQ(seen.FPix_FirstNameText, QStringLiteral("Anna"));
    // The vars handed to the designer are released when it closes.
    EXPECT_EQ(viewForm->EmpPixVars, nullptr);
    EXPECT_EQ(printer->finishedJobs(), 1);
    // The printed picture came from the 200 x 100 file.
    EXPECT_FALSE(printer->transcript().filter(QStringLiteral("from 200x100")).isEmpty());
    EXPECT_TRUE(form->IsUpdateMulti);
    EXPECT_EQ(form->EmpShapeWidth, 75);
    EXPECT_EQ(form->EmpShapeHeight, 150);
    // A box 75 wide and 150 high gives a 150 x 300 view, as in the view-shape cases, and the 200 x
    // 100 picture fits it at 150 x 75, a ratio of 75 / 150.
    EXPECT_EQ(view().size(), QSize(150, 300));
    // The picture's best fit and the selection follow the new view.
    EXPECT_EQ(row(2), (QStringList{ "150", "75" }));
    EXPECT_DOUBLE_EQ(view().selectionAspectRatio(), 0.5);
}

} // namespace

namespace {

// Not run by the suite: saves a picture of the form with a picture and its size grid to the file
// VYX_SCREENSHOT names (run with --gtest_also_run_disabled_tests, under a display).
TEST_F(PixEditorTest, DISABLED_Screenshot)
{
    openWithPictures();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // A short wait lets pending paints finish before the grab.
    QTest::qWait(200);
    const QString file = qEnvironmentVariable("VYX_SCREENSHOT", QStringLiteral("pix_form.png"));
    ASSERT_TRUE(form->grab().save(file));
    form->close();
}

} // namespace
