/*
 * Drives a chained program's main form in this process and checks what the user is shown.
 * expectEarlyClicks starts the program, clicks every reachable button, posts the suite's close,
 * and then compares the prompt texts and the files before and after. runFirstWithoutActivation
 * makes a report run the first action and checks only the boxes shown.
 */
#include "support/report_programs/early_clicks.h"

#include "foundation/routines/register_msg.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/app/application.h"
#include "support/built_programs.h"
#include "support/modal_script.h"
#include "support/no_activation.h"
#include "support/report_programs/chained_start.h"
#include "support/report_programs/dialog_driver.h"
#include "support/scripted_prompts.h"
#include "support/scripted_report_ui.h"
#include "support/sqlite_rows.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace {

QStringList filesUnder(const QStringList& folders)
{
    QStringList files;
    for (const QString& folder : folders) {
        // Hidden files and every subfolder are included, so any stray file under the folders
        // counts.
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // SQLite's log files come and go with the connection.
            if (!path.endsWith(QLatin1String("-wal")) && !path.endsWith(QLatin1String("-shm")))
                files << path;
        }
    }
    return files;
}

// With errors true, keeps only error prompts; otherwise keeps every other kind. File and font
// dialogs are always left out, and shown order is kept.
QStringList texts(const QList<ShownPrompt>& shown, bool errors)
{
    QStringList found;
    for (const ShownPrompt& prompt : shown)
        if (!prompt.isFileDialog && !prompt.isFontDialog
            && (prompt.request.kind == PromptKind::Error) == errors)
            found << prompt.request.text;
    return found;
}

} // namespace

void takeThePendingQuit()
{
    // The zero-delay exit ends the loop that exec starts, so the call returns once the queued
    // events, the pending quit among them, have been handled.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

void takeStaleBroadcasts()
{
    QTest::qWait(100);
}

QStringList clickEveryButton(QWidget& form, const QStringList& skip)
{
    ModalScript closeEveryModal;
    QStringList clicked;
    QSet<const QAbstractButton*> done;
    // Passes repeat while any pass clicked something, since a click can show or enable other
    // buttons; done ensures each button is clicked at most once.
    for (bool more = true; more;) {
        more = false;
        // The QPointer turns null if an earlier click deleted the button, and the first check then
        // skips it.
        for (QPointer<QAbstractButton> button : form.findChildren<QAbstractButton*>()) {
            if (!button || done.contains(button) || skip.contains(button->objectName())
                || !button->isVisible() || !button->isEnabled())
                continue;
            done.insert(button);
            clicked << (button->objectName().isEmpty() ? button->text() : button->objectName());
            button->click();
            more = true;
        }
    }
    return clicked;
}

void expectEarlyClicks(const EarlyClickProgram& program, const EarlyClickCase& c)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString programFile = builtProgram(program.pathInBuild);
    const SuiteFolders folders = WriteSuiteFolders(
        { dir.path(), { { programFile, {} } }, DemoDataOptions{ 1, 100, QDate(2026, 11, 30) } });
    const QString failingTable = QString::fromLatin1(c.failingTable);
    if (!failingTable.isEmpty())
        execSqlite(openSqlite(folders.dataFolder + QStringLiteral("VYX.db")).get(),
            QStringLiteral("DROP TABLE ") + failingTable);
    const QStringList folderList{ folders.programFolder, folders.dataFolder };
    // The listing is taken after any drop and before the start, so only what the run itself makes
    // or removes is reported.
    const QStringList filesBefore = filesUnder(folderList);

    ScopedScriptedPrompts prompts;
    {
        ChainedStart start(folders, QFileInfo(programFile).fileName());
        ASSERT_TRUE(start.Start()) << prompts->shownTexts().join(u'|').toStdString();
        Application app;
        takeStaleBroadcasts();
        program.body(app);
        QWidget& form = *program.mainForm();
        std::optional<NoActivation> never;
        // Without a failing table, NoActivation keeps the form from being activated. With one, the
        // test waits for the real activation, which is the one that fails to open the dropped
        // table.
        if (failingTable.isEmpty())
            never.emplace(form);
        else
            EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        EXPECT_EQ(prompts->shownTexts(), c.started);
        // The start's prompts are checked and cleared before the answers are scripted, so the
        // later checks see only what the clicks cause.
        prompts->clear();
        for (const PromptButton answer : c.answers)
            prompts->scriptButton(answer);

        // ExitBtn is skipped so that only the suite's close below ends the form.
        const QStringList clicked = clickEveryButton(form, { QStringLiteral("ExitBtn") });
        for (const QString& name : program.mustClick)
            EXPECT_TRUE(clicked.contains(name)) << clicked.join(u' ').toStdString();
        const QStringList errors = texts(prompts->shown(), true);
        const QStringList others = texts(prompts->shown(), false);
        EXPECT_EQ(errors, c.errors)
            << errors.join(u'|').toStdString() << "\nafter " << clicked.join(u' ').toStdString();
        EXPECT_EQ(others, c.others) << others.join(u'|').toStdString();
        EXPECT_EQ(prompts->pendingAnswers(), 0);

        PostAppMsg(SysCloseMsg, 0, 0);
        app.processMessages();
        EXPECT_TRUE(app.terminated()) << "the suite's close is answered";
        EXPECT_FALSE(form.isVisible());
    }
    // Runs after the scope ends, so ChainedStart has already finalized the foundation units before
    // the leftover quit is consumed.
    takeThePendingQuit();
    const QStringList filesAfter = filesUnder(folderList);
    // A file that is both made and removed during the run appears in neither list.
    QStringList made, gone;
    for (const QString& file : filesAfter)
        if (!filesBefore.contains(file))
            made << file;
    for (const QString& file : filesBefore)
        if (!filesAfter.contains(file))
            gone << file;
    EXPECT_EQ(made, QStringList()) << made.join(u' ').toStdString();
    EXPECT_EQ(gone, QStringList()) << gone.join(u' ').toStdString();
}

void runFirstWithoutActivation(const SuiteFolders& folders, const FirstRun& run)
{
    ScopedScriptedPrompts prompts;
    if (run.exportRun)
        prompts->scriptFile(run.file);
    auto reportUi = std::make_shared<ScriptedReportUi>();
    reportUi->answerSetupWithPdf(run.file);
    // The previous report UI is put back on both exit paths, including the early return when the
    // start fails.
    const auto previousUi = ReportUi::install(reportUi);
    {
        ChainedStart start(folders, run.programName);
        if (!start.Start()) {
            ADD_FAILURE() << "not started: " << prompts->shownTexts().join(u'|').toStdString();
            ReportUi::install(previousUi);
            return;
        }
        Application app;
        takeStaleBroadcasts();
        run.body(app);
        QWidget& form = *run.mainForm();
        NoActivation never(form);
        DialogDriver driver;
        driver.exportType = run.exportType;
        // The driver's timer answers the modal dialogs this click opens, using the chosen export
        // type.
        QTest::mouseClick(run.button(), Qt::LeftButton);
        EXPECT_EQ(prompts->pendingAnswers(), 0);
        form.close();
    }
    ReportUi::install(previousUi);
    // No box but the export's word that it is done.
    const QStringList done = run.exportRun
        ? QStringList{ QStringLiteral("Export File: %1\rcreated successfully.")
                           .arg(QFileInfo(run.file).fileName()) }
        : QStringList{};
    EXPECT_EQ(prompts->shownTexts(), done) << prompts->shownTexts().join(u'|').toStdString();
}
