// A program holds VYX.db open in write-ahead-log mode, guarded by SQLite's POSIX locks, which any
// other descriptor of the file drops when it is closed. Every file dialog of the suite is shown
// for real, as a user takes it to the data folder (the designer's logo, Open Picture, Save
// Picture, the reports' PDF/HTML file and the export's save dialog), in a program process of its
// own, and there the user tries Delete, F2 and the context menu on the database's log, a picture
// a record names and a folder: nothing on the disk changes. Then another process opens and
// closes a connection, and the write-ahead log must still be there, the program must still hold
// its lock, and a change it commits afterwards must be seen by others and survive the program's
// crash (SIGKILL).
#include "platform/app/prompt_service.h"
#include "platform/app/application.h"
#include "platform/table/table.h"
#include "programs/employee_pictures/emp_pix_form.h"
#include "programs/employee_pictures/emp_view_form.h"
#include "programs/employee_pictures/pellidor_dm.h"
#include "programs/employee_pictures/pellidor_form.h"
#include "programs/employee_pictures/pellidor_program.h"
#include "report_engine/dialogs/sel_rpt_exp_file_dlg.h"
#include "report_engine/export/rp_exprt.h"
#include "support/built_programs.h"
#include "support/database_locks.h"
#include "support/file_dialog_disk_actions.h"
#include "support/modal_script.h"
#include "support/report_programs/chained_start.h"
#include "support/scripted_prompts.h"
#include "support/sqlite_rows.h"
#include "ui_emp_pix_form.h"
#include "ui_emp_view_form.h"
#include "ui_pellidor_form.h"
#include "ui_sel_rpt_exp_file_dlg.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

// The folder the parent wrote, handed to the program process.
constexpr char kRootVariable[] = "VYX_LOCKS_TEST_ROOT";
const QString kChangedText = QStringLiteral("After the dialogs");

// What a user tries on the dialog before it ends: every file shown ("*" typed), then Delete, F2
// and the context menu's entries on the database's log, a picture a record names and a folder.
// None of them may act.
QStringList diskTargets;

void tryToChangeTheDisk(QFileDialog& dialog)
{
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    name->setText(QStringLiteral("*"));
    static_cast<QDialog&>(dialog).accept();
    ASSERT_TRUE(dialog.isVisible()) << "a typed \"*\" was taken for a file";
    const DiskActionsTried tried = tryDiskActions(dialog, diskTargets);
    EXPECT_EQ(tried.notListed, QStringList()) << dialog.windowTitle().toStdString();
    EXPECT_EQ(tried.menusShown, 2 * diskTargets.size()) << dialog.windowTitle().toStdString();
    EXPECT_EQ(tried.enabledMenuEntries.filter(QStringLiteral("hidden")), tried.enabledMenuEntries)
        << dialog.windowTitle().toStdString();
    EXPECT_EQ(tried.nameEditors, 0) << dialog.windowTitle().toStdString();
    EXPECT_EQ(tried.boxes, QStringList()) << dialog.windowTitle().toStdString();
}

void cancel(QFileDialog& dialog)
{
    tryToChangeTheDisk(dialog);
    dialog.reject();
}

// One line to the parent process, which reads the program's output.
void say(const char* word)
{
    std::cout << word << std::endl;
}

// The program process: Pellidor started as the menu starts it, the database open as the program
// opens it, every file dialog shown on the data folder; then it waits for the parent.
TEST(PellidorLocksProgram, DISABLED_ShowsEveryFileDialogOnTheDataFolder)
{
    const QString root = qEnvironmentVariable(kRootVariable);
    if (root.isEmpty())
        GTEST_SKIP() << "run by PellidorLocks";
    const SuiteFolders folders{ root + QStringLiteral("/Program/"), root + QStringLiteral("/Data/") };
    const QString data = folders.dataFolder;
    const QString database = data + QStringLiteral("VYX.db");
    const QString sample = folders.programFolder + QStringLiteral("Samples/Guard.jpg");
    auto previous = PromptService::install(std::make_unique<RealFileDialogPrompts>());
    ChainedStart start(folders, QStringLiteral("Pellidor"));
    ASSERT_TRUE(start.Start());
    Application app;
    PellidorProgramBody(app);
    ASSERT_TRUE(QTest::qWaitForWindowActive(PellidorForm));
    ASSERT_TRUE(holdsPosixLock(::getpid(), database)) << "the program holds the database";
    const QString picture = sqliteValue(openSqlite(database).get(),
        QStringLiteral("SELECT EmpID || '/' || FileName FROM EmployeePictures WHERE FileName <> '' "
                       "ORDER BY EpcId LIMIT 1"));
    diskTargets = { database + QStringLiteral("-wal"),
        data + QStringLiteral("Pictures/Employee/") + picture, data + QStringLiteral("Pictures") };
    ASSERT_TRUE(QFileInfo::exists(diskTargets[1])) << diskTargets[1].toStdString();
    const QStringList listed = treeListing(data);
    Ui::TEmpPixForm& pix = *EmpPixForm->ui();
    QStringList shown;
    const auto expectLock = [&](const char* dialog) {
        shown << QString::fromLatin1(dialog);
        EXPECT_TRUE(holdsPosixLock(::getpid(), database)) << "lock lost by " << dialog;
    };

    // Print, then "Select Logo File" in the card designer.
    {
        ModalScript modals;
        modals.then([&](QWidget&) {
            FileDialogOnFolder logo(data, cancel);
            EmpViewForm->ui()->LogoPathBtn->click();
            EXPECT_EQ(logo.handled(), 1);
            EmpViewForm->ui()->ExitBtn->click();
        });
        QTest::mouseClick(pix.btnPrint, Qt::LeftButton);
        EXPECT_EQ(modals.pending(), 0);
        expectLock("Select Logo File");
    }
    // Open Picture on the first picture of an active employee, then a sample chosen there, so
    // that Save Picture has a picture to save.
    {
        const QString active = sqliteValue(openSqlite(database).get(),
            QStringLiteral("SELECT MIN(EmpID) FROM EmployeeMaster WHERE Status = 'A'"));
        QTest::keyClicks(PellidorForm->ui()->EmpMastIncSearchBy, active);
        ASSERT_EQ(EmpPixForm->MasterEmpID, active.toInt());
        ASSERT_GT(EmpPixForm->PicCount, 0);
        pix.DescList->setCurrentRow(0);
        pix.DescList->OnClick.fire();
        FileDialogOnFolder open(data, [&](QFileDialog& dialog) {
            tryToChangeTheDisk(dialog);
            // Typed into the name field, then OK: the dialog's own check runs.
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(name);
            name->setText(sample);
            static_cast<QDialog&>(dialog).accept();
        });
        QTest::mouseClick(pix.btnOpen, Qt::LeftButton);
        EXPECT_EQ(open.handled(), 1);
        EXPECT_TRUE(EmpPixForm->IsPicLoaded);
        expectLock("Open Picture");
    }
    {
        FileDialogOnFolder save(data, cancel);
        QTest::mouseClick(pix.btnSave, Qt::LeftButton);
        EXPECT_EQ(save.handled(), 1);
        expectLock("Save Picture");
    }
    // The reports' PDF/HTML file dialog and the export's save dialog.
    {
        TSelRptExpFileDlg dialog;
        dialog.UnitName = QStringLiteral("Varnsey");
        dialog.OutTypIdx = 1;
        ModalScript modals;
        modals.then([&](QWidget&) {
            FileDialogOnFolder file(data, cancel);
            clickButton(dialog.ui()->SelFileBtn);
            EXPECT_EQ(file.handled(), 1);
            clickButton(dialog.ui()->CancelBtn);
        });
        dialog.Execute();
        EXPECT_EQ(modals.pending(), 0);
        expectLock("the reports' PDF/HTML file");
    }
    {
        FileDialogOnFolder save(data, cancel);
        TzRpExprt exporter(folders.programFolder);
        EXPECT_FALSE(exporter.GetReportExportFileName({ eftPDF }));
        EXPECT_EQ(save.handled(), 1);
        expectLock("the export's save dialog");
    }
    EXPECT_EQ(shown.size(), 5);
    EXPECT_EQ(treeListing(data), listed) << "a dialog deleted, renamed or made a file or folder";
    say("shown");

    std::string line;
    std::getline(std::cin, line);
    // A change committed through the program's own connection, after the dialogs.
    Table& pics = *Pellidor_Dm->EmpPics;
    pics.first();
    pics.edit();
    pics.fieldByName(QStringLiteral("Description"))->setAsString(kChangedText);
    pics.post();
    say("committed");
    // Waits for the parent's SIGKILL, as a program that crashes.
    std::getline(std::cin, line);
    PromptService::install(std::move(previous));
}

QString pellidorPath()
{
    return builtProgram(QStringLiteral("programs/employee_pictures/Pellidor"));
}

// Reads the program's output up to a line holding only `word`.
bool waitForLine(QProcess& process, const QByteArray& word, QByteArray& output)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 180000) {
        while (process.canReadLine()) {
            const QByteArray line = process.readLine();
            output += line;
            if (line.trimmed() == word)
                return true;
        }
        if (process.state() == QProcess::NotRunning)
            return false;
        process.waitForReadyRead(200);
    }
    return false;
}

TEST(PellidorLocks, EveryFileDialogOnTheDataFolderLeavesTheProgramsLocksInPlace)
{
    QTemporaryDir dir;
    QTemporaryDir runtime;
    ASSERT_TRUE(dir.isValid() && runtime.isValid());
    const SuiteFolders folders = WriteSuiteFolders(
        { dir.path(), { { pellidorPath(), {} } }, DemoDataOptions{ 1, 300, QDate(2026, 11, 30) } });
    const QString database = folders.dataFolder + QStringLiteral("VYX.db");
    const QString changed = QStringLiteral(
        "SELECT count(*) FROM EmployeePictures WHERE Description = '%1'")
                                .arg(kChangedText);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kRootVariable), dir.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_also_run_disabled_tests"),
            QStringLiteral("--gtest_filter=PellidorLocksProgram.*") });
    ASSERT_TRUE(program.waitForStarted());
    QByteArray output;
    const auto end = qScopeGuard([&] {
        if (program.state() != QProcess::NotRunning) {
            ::kill(pid_t(program.processId()), SIGKILL);
            program.waitForFinished();
        }
    });
    ASSERT_TRUE(waitForLine(program, "shown", output)) << output.toStdString();

    expectDatabaseLocksKept(program.processId(), database, QStringLiteral("every file dialog"));

    program.write("commit\n");
    ASSERT_TRUE(waitForLine(program, "committed", output)) << output.toStdString();
    EXPECT_EQ(sqliteValue(openSqlite(database).get(), changed), QStringLiteral("1"))
        << "a new connection sees the program's change";

    ::kill(pid_t(program.processId()), SIGKILL);
    program.waitForFinished();
    output += program.readAll();
    EXPECT_EQ(sqliteValue(openSqlite(database).get(), changed), QStringLiteral("1"))
        << "the change outlives the program's crash";
    // The program's own checks after each dialog, and that it showed every one.
    EXPECT_FALSE(output.contains(": Failure")) << output.toStdString();
}

} // namespace
