// Pellidor's main form clicked everywhere on a window the window system never activated (the
// first click runs the form's activation, which opens the tables and embeds the pictures) and
// after a first activation whose table failed to open: no crash, nothing written, and the
// program still ends on the suite's close. A Print that comes while the start-up is still under
// way, followed by the suite's close while the card designer shows, ends the program quietly.
#include "foundation/routines/register_msg.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/app/application.h"
#include "platform/printing/device_printer.h"
#include "platform/printing/printer.h"
#include "programs/employee_pictures/emp_pix_form.h"
#include "programs/employee_pictures/pellidor_form.h"
#include "programs/employee_pictures/pellidor_program.h"
#include "support/built_programs.h"
#include "support/modal_script.h"
#include "support/report_programs/chained_start.h"
#include "support/report_programs/early_clicks.h"
#include "support/scripted_prompts.h"
#include "ui_emp_pix_form.h"

#include <QDir>
#include <QEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PellidorEarlyClickTest : public ::testing::TestWithParam<EarlyClickCase> { };

TEST_P(PellidorEarlyClickTest, NoClickCrashesOrWritesAndTheProgramStillCloses)
{
    // A machine without printers, whatever this one has.
    PrinterOverride noPrinters(
        std::make_unique<DevicePrinter>(std::vector<std::unique_ptr<PrintTarget>>{}, 0));
    expectEarlyClicks({ QStringLiteral("programs/employee_pictures/Pellidor"), PellidorProgramBody,
                          [] { return PellidorForm; }, { "SelEmpBtn" } },
        GetParam());
}

// Never activated, every button of the pictures is reached once the first click has run the
// activation: the steps that pick the card printer say there is none, and Delete Picture asks
// before it deletes (No keeps the file).
const QString kNoPrinter
    = QStringLiteral("No installed printers found.\rPlease install a printer.");

// The picture form whose set-up failed takes no input; the navigator's Next, Last, Refresh and
// the search's button still move the employees and ask for the pictures.
const QString kClosed
    = QStringLiteral("EmpPics: Cannot perform this operation on a closed dataset");
const QStringList kPicturesClosed{ kClosed, kClosed, kClosed, kClosed };

INSTANTIATE_TEST_SUITE_P(EarlyClicks, PellidorEarlyClickTest,
    ::testing::Values(
        EarlyClickCase{ "NeverActivated", "", {}, { kNoPrinter, kNoPrinter, kNoPrinter },
            { QStringLiteral("Delete Picture File?") }, { PromptButton::No } },
        EarlyClickCase{ "TableMissing", "EmployeePictures",
            { "Table does not exist: EmployeePictures" }, kPicturesClosed, {} }),
    [](const auto& info) { return std::string(info.param.name); });

// Print queued while the first activation runs: the card designer opens inside the activation's
// message processing, and the suite's close comes while it shows.
TEST(PellidorStartup, PrintDuringTheStartupThenTheSystemCloseEndsQuietly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const SuiteFolders folders = WriteSuiteFolders({ dir.path(),
        { { builtProgram(QStringLiteral("programs/employee_pictures/Pellidor")), {} } },
        DemoDataOptions{ 1, 100, QDate(2026, 11, 30) } });
    const QString cards = dir.filePath(QStringLiteral("Cards"));
    ASSERT_TRUE(QDir().mkpath(cards));
    std::vector<std::unique_ptr<PrintTarget>> targets;
    targets.push_back(makePdfCardPrinter(cards));
    PrinterOverride printer(std::make_unique<DevicePrinter>(std::move(targets), 0));
    ScopedScriptedPrompts prompts;
    bool designerShown = false;
    {
        ChainedStart start(folders, QStringLiteral("Pellidor"));
        ASSERT_TRUE(start.Start());
        Application app;
        takeStaleBroadcasts();
        PellidorProgramBody(app);
        // Queued before the activation's set-up runs; the set-up's message processing takes it.
        struct QueuePrint : QObject {
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::WindowActivate && !queued) {
                    queued = true;
                    QMetaObject::invokeMethod(
                        EmpPixForm->ui()->btnPrint, "click", Qt::QueuedConnection);
                }
                return false;
            }
            bool queued = false;
        } queuePrint;
        PellidorForm->installEventFilter(&queuePrint);
        ModalScript modals;
        modals.then([&](QWidget& designer) {
            designerShown = true;
            PostAppMsg(SysCloseMsg, 0, 0);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !designer.isVisible(); }, 5000));
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return app.terminated(); }, 10000));
        PellidorForm->removeEventFilter(&queuePrint);
        EXPECT_FALSE(PellidorForm->isVisible());
        EXPECT_EQ(modals.unexpected(), 0);
    }
    takeThePendingQuit();
    EXPECT_TRUE(designerShown);
    EXPECT_EQ(prompts->shownTexts(), QStringList());
    EXPECT_TRUE(QDir(cards).isEmpty()) << "no card printed";
}

} // namespace
