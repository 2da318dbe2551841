// Pellidor end to end on the demo folders: a chained start through the passed-variable block, the
// program body, and the forms driven through their own controls: the navigator, the search, the
// selection dialog, a new picture opened from the samples, cropped, saved as JPG and printed on
// the PDF card printer with a logo chosen in the designer, each result read back from the
// database, the folder and the card, and the database's locks still held after each. Without
// the right to change pictures, walking every employee leaves the database as it was and makes
// no card folder; the suite's close while the card designer is shown ends the run and writes
// nothing; and the real program, started by the launcher, ends on the suite's close.
#include "foundation/project_vars/project_var.h"
#include "foundation/routines/register_msg.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/app/application.h"
#include "platform/imaging/image_view.h"
#include "platform/printing/device_printer.h"
#include "platform/printing/printer.h"
#include "platform/table/table.h"
#include "platform/widgets/data/db_grid.h"
#include "programs/employee_pictures/controls/db_nav_flat.h"
#include "programs/employee_pictures/emp_pix_form.h"
#include "programs/employee_pictures/emp_view_form.h"
#include "programs/employee_pictures/id_card_layout.h"
#include "programs/employee_pictures/id_card_texts.h"
#include "programs/employee_pictures/pellidor_dm.h"
#include "programs/employee_pictures/pellidor_form.h"
#include "programs/employee_pictures/pellidor_program.h"
#include "programs/employee_pictures/sel_emp01.h"
#include "support/built_programs.h"
#include "support/database_locks.h"
#include "support/grid_clicks.h"
#include "support/launcher_run.h"
#include "support/modal_script.h"
#include "support/report_programs/chained_start.h"
#include "support/run_tool.h"
#include "support/scripted_prompts.h"
#include "support/sqlite_rows.h"
#include "ui_emp_pix_form.h"
#include "ui_emp_view_form.h"
#include "ui_pellidor_form.h"
#include "ui_sel_emp01.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QString pellidorPath()
{
    return builtProgram(QStringLiteral("programs/employee_pictures/Pellidor"));
}

QByteArray fileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class PellidorEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        folders_ = WriteSuiteFolders({ dir_.path(), { { pellidorPath(), {} } },
            DemoDataOptions{ 1, 300, QDate(2026, 11, 30) } });
        // The card printer's folder is left to the printer, which makes it with the first card.
        cards_ = dir_.filePath(QStringLiteral("Cards"));
        std::vector<std::unique_ptr<PrintTarget>> targets;
        targets.push_back(makePdfCardPrinter(cards_));
        printer_ = std::make_unique<PrinterOverride>(
            std::make_unique<DevicePrinter>(std::move(targets), 0));
    }

    QString database() const { return folders_.dataFolder + QStringLiteral("VYX.db"); }
    QStringList query(const QString& sql) const
    {
        const SqliteHandle db = openSqlite(database());
        QStringList values;
        for (const QStringList& row : sqliteRows(db.get(), sql))
            values << row.join(u'|');
        return values;
    }
    static int shownEmployee() { return EmpPixForm->MasterEmpID; }
    static void clickNav(TNavigateBtn button)
    {
        QTest::mouseClick(PellidorForm->ui()->EmpMastNav->Button(button), Qt::LeftButton);
        QApplication::processEvents();
    }

    QTemporaryDir dir_;
    SuiteFolders folders_;
    QString cards_;
    std::unique_ptr<PrinterOverride> printer_;
};

// Drags a selection on the picture view with the left button.
// A run ended by the suite's messages leaves Qt's quit pending for the next loop of this test
// process (a real program exits there): one loop takes it, so later tests' dialogs run.
void takeThePendingQuit()
{
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

void drag(QWidget* view, QPoint from, QPoint to)
{
    const auto send = [view](QEvent::Type type, QPoint at, Qt::MouseButton button,
                          Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), view->mapToGlobal(QPointF(at)), button, buttons, {});
        QApplication::sendEvent(view, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

TEST_F(PellidorEndToEnd, ANewPictureFromTheSamplesCroppedSavedAndPrintedOnACard)
{
    const QStringList ids
        = query(QStringLiteral("SELECT EmpID FROM EmployeeMaster ORDER BY EmpID"));
    const QStringList active = query(
        QStringLiteral("SELECT EmpID FROM EmployeeMaster WHERE Status = 'A' ORDER BY EmpID"));
    ASSERT_GE(active.size(), 6);
    // The first active employee has an entry without a file, after its pictures.
    const int chosen = active.first().toInt();
    const int searched = active[4].toInt();
    const int n = query(
        QStringLiteral("SELECT COUNT(*) FROM EmployeePictures WHERE EmpID = %1").arg(chosen))
                      .first()
                      .toInt();
    const QString sample = folders_.programFolder + QStringLiteral("Samples/Guard.jpg");
    const QString saved
        = folders_.dataFolder + QStringLiteral("Pictures/Employee/%1/badge.jpg").arg(chosen);

    ScopedScriptedPrompts prompts;
    prompts->scriptFile(sample);
    prompts->scriptFile(saved, 2);
    ChainedStart start(folders_, QStringLiteral("Pellidor"));
    ASSERT_TRUE(start.Start()) << prompts->shownTexts().join(u'|').toStdString();
    QSize cropped;
    QRect pictureBox;
    {
        Application app;
        PellidorProgramBody(app);
        ASSERT_TRUE(QTest::qWaitForWindowActive(PellidorForm));
        EXPECT_EQ(app.title(), "Employee Pictures");
        EXPECT_EQ(shownEmployee(), ids.first().toInt());
        Ui::TPellidorForm& main = *PellidorForm->ui();
        Ui::TEmpPixForm& pix = *EmpPixForm->ui();

        clickNav(nbNext);
        EXPECT_EQ(shownEmployee(), ids[1].toInt());

        QTest::keyClicks(main.EmpMastIncSearchBy, QString::number(searched));
        EXPECT_EQ(shownEmployee(), searched);

        ModalScript modals;
        modals.then([&](QWidget&) {
            ASSERT_TRUE(SelEmp01Form->EmpMast->locate(QStringLiteral("EmpID"), { chosen }));
            DbGrid* grid = SelEmp01Form->ui()->EmpMastGrid;
            QApplication::processEvents();
            doubleClickGridRow(grid, grid->currentShownRow());
        });
        QTest::mouseClick(main.SelEmpBtn, Qt::LeftButton);
        EXPECT_EQ(shownEmployee(), chosen);
        EXPECT_EQ(Pellidor_Dm->EmpMast->indexName(), "0");
        ASSERT_EQ(pix.DescList->count(), n + 1);

        // Modify on the empty entry stores a new record; then the picture goes into it.
        pix.DescList->setCurrentRow(n);
        pix.DescList->OnClick.fire();
        pix.DescEdit->setText(QStringLiteral("Badge photo 2026"));
        QTest::mouseClick(pix.SaveBtn, Qt::LeftButton);
        QTest::mouseClick(pix.btnOpen, Qt::LeftButton);
        ASSERT_TRUE(EmpPixForm->IsPicLoaded) << prompts->shownTexts().join(u'|').toStdString();
        QTest::mouseClick(pix.CropBtn, Qt::LeftButton);
        drag(pix.PMultiImage, QPoint(20, 30), QPoint(160, 200));
        cropped = QSize(pix.PMultiImage->imageWidth(), pix.PMultiImage->imageHeight());
        EXPECT_TRUE(EmpPixForm->IsCropped);
        QTest::mouseClick(pix.btnSave, Qt::LeftButton);
        EXPECT_FALSE(QFileInfo::exists(cards_)) << "no card was printed yet";
        // Nothing in the flow opened the database's files behind SQLite's back.
        expectDatabaseLocksKept(
            QCoreApplication::applicationPid(), database(), QStringLiteral("Save Picture"));

        // Print Picture: the card designer, a logo chosen there, and Print to the card printer.
        modals.then([&](QWidget&) {
            pictureBox = EmpViewForm->ui()->EmpView->geometry();
            prompts->scriptFile(sample);
            EmpViewForm->ui()->LogoPathBtn->click();
            EXPECT_EQ(EmpViewForm->ui()->LogoFileNameLb->text(), QStringLiteral("Guard.jpg"));
            expectDatabaseLocksKept(
                QCoreApplication::applicationPid(), database(), QStringLiteral("the logo"));
            prompts->scriptButton(PromptButton::Yes);
            EmpViewForm->ui()->PrintBtn->click();
            prompts->scriptButton(PromptButton::No); // the changed logo is not kept
            EmpViewForm->ui()->ExitBtn->click();
        });
        QTest::mouseClick(pix.btnPrint, Qt::LeftButton);
        EXPECT_EQ(modals.pending(), 0);
        EXPECT_EQ(modals.unexpected(), 0);
        EXPECT_EQ(prompts->pendingAnswers(), 0);
        EXPECT_EQ(prompts->shownTexts(),
            (QStringList{ "Print ID Card?",
                "ID card settings have been modified.\r\rDo you want to save the changes?" }));
        expectDatabaseLocksKept(
            QCoreApplication::applicationPid(), database(), QStringLiteral("the card designer"));
        PellidorForm->close();
    }

    EXPECT_EQ(query(QStringLiteral("SELECT PictureOrder, Description, FileName, ChangedBy, "
                                   "ChangedDt FROM EmployeePictures WHERE EmpID = %1 AND "
                                   "PictureOrder = %2")
                        .arg(chosen)
                        .arg(n + 1)),
        QStringList{ QStringLiteral("%1|Badge photo 2026|badge.jpg|DEMO|%2")
                         .arg(n + 1)
                         .arg(QDate::currentDate().toString(Qt::ISODate)) });
    const QImage onDisk(saved);
    ASSERT_FALSE(onDisk.isNull());
    EXPECT_EQ(onDisk.size(), cropped);
    EXPECT_LT(cropped.width(), 960);
    QFile jpeg(saved);
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
    EXPECT_EQ(jpeg.read(2), QByteArray("\xFF\xD8", 2));

    // The card: the name in the design's format ("John H. Doe"), the id and the expiry date.
    const QString pdf = cards_ + QStringLiteral("/card-0001.pdf");
    ASSERT_TRUE(QFile::exists(pdf));
    const QStringList person = query(
        QStringLiteral(
            "SELECT FirstName, MiddleInitial, LastName FROM EmployeeMaster WHERE EmpID = %1")
            .arg(chosen))
                                   .first()
                                   .split(u'|');
    const QString name
        = FormatEmpName(1, person[0], person[1], person[2], false, false).line1.simplified();
    const QString text
        = runTool(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") }).simplified();
    for (const QString& expected : { name, QString::number(chosen), QStringLiteral("11/30/27") })
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                             << text.toStdString();

    runTool(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
            QStringLiteral("-singlefile"), pdf, dir_.filePath(QStringLiteral("card")) });
    const QImage page(dir_.filePath(QStringLiteral("card.png")));
    ASSERT_FALSE(page.isNull());
    ASSERT_FALSE(pictureBox.isEmpty());
    const double across = page.width() / 335.0;
    const double down = page.height() / 211.0;
    int painted = 0, samples = 0;
    for (int y = pictureBox.top() + 4; y < pictureBox.bottom() - 4; y += 4)
        for (int x = pictureBox.left() + 4; x < pictureBox.right() - 4; x += 4) {
            ++samples;
            if (page.pixelColor(int(x * across), int(y * down)).lightness() < 235)
                ++painted;
        }
    EXPECT_GT(painted, samples / 2) << painted << " of " << samples;
}

TEST_F(PellidorEndToEnd, WithoutTheRightWalkingEveryEmployeeChangesNoByteAndMakesNoCardFolder)
{
    const int employees
        = query(QStringLiteral("SELECT COUNT(*) FROM EmployeeMaster")).first().toInt();
    const QByteArray before = fileHash(database());
    ASSERT_FALSE(before.isEmpty());
    ScopedScriptedPrompts prompts;
    ChainedStart start(folders_, QStringLiteral("Pellidor"), QStringLiteral("N"));
    ASSERT_TRUE(start.Start());
    {
        Application app;
        PellidorProgramBody(app);
        ASSERT_TRUE(QTest::qWaitForWindowActive(PellidorForm));
        EXPECT_FALSE(EmpPixForm->ui()->SaveBtn->isEnabled());
        int walked = 1;
        for (; walked < employees + 1; ++walked) {
            const int before = shownEmployee();
            clickNav(nbNext);
            if (shownEmployee() == before)
                break;
        }
        EXPECT_EQ(walked, employees);
        EXPECT_EQ(prompts->shownTexts(), QStringList());
        PellidorForm->close();
    }
    EXPECT_EQ(fileHash(database()), before);
    // The print sizes were shown for every employee, but nothing can be printed.
    EXPECT_FALSE(QFileInfo::exists(cards_));
}

TEST_F(PellidorEndToEnd, TheSystemCloseWhileTheCardDesignerIsShownEndsTheRunWritingNothing)
{
    ScopedScriptedPrompts prompts;
    ChainedStart start(folders_, QStringLiteral("Pellidor"));
    ASSERT_TRUE(start.Start());
    const QString design = folders_.dataFolder + QStringLiteral("EmpPix.ini");
    // Taken before the program opens the database: reading the file beside its connection
    // would drop SQLite's locks.
    const QByteArray databaseBefore = fileHash(database());
    QByteArray designBefore;
    bool designerClosed = false;
    {
        Application app;
        PellidorProgramBody(app);
        ASSERT_TRUE(QTest::qWaitForWindowActive(PellidorForm));
        ModalScript modals;
        modals.then([&](QWidget& designer) {
            // The designer holds a change of the card that a save would write.
            EmpViewForm->ui()->CoordGrid->setCurrentCell(2, 3);
            EmpViewForm->ui()->GridScrollBar->setValue(150);
            designBefore = fileHash(design);
            PostAppMsg(SysCloseMsg, 0, 0);
            designerClosed = QTest::qWaitFor([&] { return !designer.isVisible(); }, 5000);
        });
        QTest::mouseClick(EmpPixForm->ui()->btnPrint, Qt::LeftButton);
        EXPECT_TRUE(designerClosed);
        EXPECT_EQ(modals.unexpected(), 0);
        EXPECT_FALSE(PellidorForm->isVisible());
        EXPECT_EQ(app.run(), 0) << "the run has ended";
    }
    takeThePendingQuit();
    EXPECT_FALSE(databaseBefore.isEmpty());
    EXPECT_EQ(fileHash(database()), databaseBefore);
    EXPECT_EQ(fileHash(design), designBefore);
    EXPECT_TRUE(QDir(cards_).isEmpty());
    EXPECT_EQ(prompts->shownTexts(), QStringList());
}

TEST_F(PellidorEndToEnd, TheReleaseMessageWhileTheSelectionIsShownEndsTheRunChoosingNoOne)
{
    ScopedScriptedPrompts prompts;
    ChainedStart start(folders_, QStringLiteral("Pellidor"));
    ASSERT_TRUE(start.Start());
    const QByteArray before = fileHash(database());
    bool dialogClosed = false;
    {
        Application app;
        PellidorProgramBody(app);
        ASSERT_TRUE(QTest::qWaitForWindowActive(PellidorForm));
        const int shown = shownEmployee();
        ModalScript modals;
        modals.then([&](QWidget& dialog) {
            SelEmp01Form->EmpMast->last();
            PostAppMsg(ReleaseResourceMsg, 0, 0);
            dialogClosed = QTest::qWaitFor([&] { return !dialog.isVisible(); }, 5000);
        });
        QTest::mouseClick(PellidorForm->ui()->SelEmpBtn, Qt::LeftButton);
        EXPECT_TRUE(dialogClosed);
        EXPECT_EQ(modals.unexpected(), 0);
        EXPECT_EQ(shownEmployee(), shown) << "no employee was chosen";
        EXPECT_FALSE(PellidorForm->isVisible());
        EXPECT_EQ(app.run(), 0) << "the run has ended";
    }
    takeThePendingQuit();
    EXPECT_EQ(fileHash(database()), before);
    EXPECT_EQ(prompts->shownTexts(), QStringList());
}

// The real program, started by the launcher as the menu would, runs until the suite's close.
TEST_F(PellidorEndToEnd, StartedByTheLauncherEndsOnTheSystemClose)
{
    // The demo's card design names the PDF card printer, which the program finds beside the
    // system's printers.
    qputenv("VYX_CARD_PRINTER_DIR", cards_.toLocal8Bit());
    ExpectLauncherRunEndsOnTheSystemClose(
        folders_.programFolder + QStringLiteral("Pellidor"), dir_.path());
    qunsetenv("VYX_CARD_PRINTER_DIR");
}

// Not run by the suite: saves pictures of the main form on the first active demo employee and of
// the selection dialog into the folder VYX_SCREENSHOT_DIR names (run with
// --gtest_also_run_disabled_tests, under a display).
TEST_F(PellidorEndToEnd, DISABLED_Screenshots)
{
    const QString folder = qEnvironmentVariable("VYX_SCREENSHOT_DIR", QDir::currentPath());
    const int chosen
        = query(QStringLiteral("SELECT MIN(EmpID) FROM EmployeeMaster WHERE Status = 'A'"))
              .first()
              .toInt();
    ScopedScriptedPrompts prompts;
    ChainedStart start(folders_, QStringLiteral("Pellidor"));
    ASSERT_TRUE(start.Start());
    Application app;
    PellidorProgramBody(app);
    ASSERT_TRUE(QTest::qWaitForWindowActive(PellidorForm));
    QTest::keyClicks(PellidorForm->ui()->EmpMastIncSearchBy, QString::number(chosen));
    QTest::qWait(300);
    ASSERT_TRUE(PellidorForm->grab().save(folder + QStringLiteral("/pellidor_main.png")));
    ModalScript modals;
    modals.then([&](QWidget& dialog) {
        QTest::qWait(300);
        EXPECT_TRUE(dialog.grab().save(folder + QStringLiteral("/pellidor_select.png")));
        SelEmp01Form->ui()->CancelBtn->click();
    });
    QTest::mouseClick(PellidorForm->ui()->SelEmpBtn, Qt::LeftButton);
    PellidorForm->close();
}

} // namespace
