// The report's print dialog on a print to file, beside a database this process holds open in
// write-ahead-log mode. Closing any descriptor of one of the database's files drops the process's
// POSIX locks on it, and the next connection of another process then deletes the log the program
// is still writing into; a journal made beside the database is taken for a crashed transaction's.
#include "platform/app/prompt_service.h"
#include "platform/report/report_ui.h"
#include "support/database_locks.h"
#include "support/database_output_names.h"
#include "support/file_dialog_disk_actions.h"
#include "support/folder_events.h"
#include "support/modal_script.h"
#include "support/qt_printers.h"
#include "support/scripted_prompts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

QString refusalOf(const QString& path)
{
    return QStringLiteral("Cannot write to file \"%1\". The file belongs to the open database.")
        .arg(path);
}

// Answers No to every message box Qt's dialog shows on its own (its "already exists" question),
// noting its text.
class QtBoxes : public QObject {
public:
    QStringList texts;

    QtBoxes()
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible()) {
                    texts << box->text();
                    if (QAbstractButton* no = box->button(QMessageBox::No))
                        no->click();
                    else
                        box->reject();
                }
        });
        timer_.start(20);
    }

private:
    QTimer timer_;
};

// The print dialog's output file field and its Print button.
struct PrintToFile {
    QLineEdit* field = nullptr;
    QPushButton* print = nullptr;
    QToolButton* browse = nullptr;

    explicit PrintToFile(QWidget& dialog)
        : field(dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
        , browse(dialog.findChild<QToolButton*>(QStringLiteral("fileBrowser")))
    {
        if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
            print = buttons->button(QDialogButtonBox::Ok);
    }

    // Types `path` into the emptied field, key by key, as the user does (`pause` milliseconds
    // after each key).
    void type(const QString& path, int pause = -1) const
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, path, Qt::NoModifier, pause);
    }
};

// Shown on a printer set to print to a file in the data folder, the dialog is given each of the
// database's names: typed key by key, with the field's completion listing the data folder and
// one chosen from it, and picked with the "..." button's file dialog. Each is refused with the
// file system's message before Qt tries the file (no "already exists" question), and nothing of
// the dialog's opens, makes or deletes a file in the data folder: the process keeps its locks,
// and the log outlives another process's connection. A free name is then printed to as before.
TEST(ReportPrintDialog, APrintToFileLeavesTheOpenDatabasesFilesAlone)
{
    const DatabaseBesideOutputs beside;
    const QString folder = beside.folder() + QLatin1Char('/');
    const QString database = beside.database();
    const QStringList listed = treeListing(beside.folder());
    ScopedPrompts<RealFileDialogPrompts> prompts;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder + QStringLiteral("report.pdf"));
    const QString freeName = folder + QStringLiteral("VYX.db.pdf");

    FolderEvents events(beside.folder());
    QStringList expectedRefusals;
    QtBoxes qtBoxes;
    ModalScript script;
    script.then([&](QWidget& dialog) {
        const PrintToFile output(dialog);
        ASSERT_TRUE(output.field && output.print && output.browse);
        ASSERT_TRUE(output.field->isEnabled()) << "not a print to file";

        // The completion lists the data folder; the database itself is chosen from it. Typed at
        // a user's pace, which gives a completer that lists folders in the background its time.
        output.type(folder + QStringLiteral("VY"), 30);
        QCompleter* completer = output.field->completer();
        ASSERT_TRUE(completer);
        const auto offered = [completer] {
            QStringList names;
            for (int row = 0; row < completer->completionModel()->rowCount(); ++row)
                names << completer->completionModel()->index(row, 0).data().toString();
            return names.join(u',');
        };
        EXPECT_EQ(offered(), QStringLiteral("VYX.db,VYX.db-shm,VYX.db-wal"));
        QTest::qWait(300); // time for anything that looks at the listed files
        ASSERT_TRUE(completer->popup()->isVisible());
        QTest::keyClick(completer->popup(), Qt::Key_Down);
        QTest::keyClick(completer->popup(), Qt::Key_Return);
        ASSERT_EQ(output.field->text().toStdString(), database.toStdString());
        clickButton(output.print);
        expectedRefusals << refusalOf(database);
        EXPECT_TRUE(dialog.isVisible());

        // Each of the database's names, however it is written, typed and confirmed.
        for (const OutputName& name : beside.refused()) {
            SCOPED_TRACE(name.what);
            output.type(name.path);
            clickButton(output.print);
            expectedRefusals << refusalOf(name.path);
            EXPECT_TRUE(dialog.isVisible());
        }

        // Picked in the file dialog of the "..." button, which keeps it open.
        for (const char* named : { "VYX.db", "VYX.db-wal", "VYX.db-shm", "VYX.db-journal" }) {
            SCOPED_TRACE(named);
            const QString name = QString::fromLatin1(named);
            output.type(folder + QStringLiteral("report.pdf"));
            bool stayedOpen = false;
            FileDialogOnFolder pick(beside.folder(), [&](QFileDialog& files) {
                // A listed file is clicked in the list; the journal, not there, is typed.
                auto* model = files.findChild<QFileSystemModel*>();
                auto* view = files.findChild<QAbstractItemView*>(QStringLiteral("treeView"));
                auto* typed = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_TRUE(model && view && typed);
                const QModelIndex listed = model->index(folder + name);
                if (listed.isValid()) {
                    view->setCurrentIndex(listed);
                    view->selectionModel()->select(
                        listed, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                } else {
                    typed->setText(name);
                }
                EXPECT_EQ(
                    files.selectedFiles().value(0).toStdString(), (folder + name).toStdString());
                static_cast<QDialog&>(files).accept();
                stayedOpen = files.isVisible();
            });
            clickButton(output.browse);
            EXPECT_EQ(pick.handled(), 1);
            EXPECT_TRUE(stayedOpen);
            expectedRefusals << refusalOf(folder + name);
            EXPECT_EQ(output.field->text().toStdString(),
                (folder + QStringLiteral("report.pdf")).toStdString());
        }
        QTest::qWait(100);
        EXPECT_EQ(events.take().join(u'\n').toStdString(), "")
            << "the dialog touched a file of the data folder";

        output.type(freeName);
        clickButton(output.print);
    });
    EXPECT_TRUE(widgetReportUi()->choosePrinter(printer, 3));
    EXPECT_EQ(script.unexpected() + script.pending(), 0);
    EXPECT_EQ(printer.outputFileName().toStdString(), freeName.toStdString());
    EXPECT_EQ(qtBoxes.texts.join(u'\n').toStdString(), "") << "Qt tried a file of the database";
    EXPECT_EQ(prompts->shownTexts().join(u'\n').toStdString(),
        expectedRefusals.join(u'\n').toStdString());
    QStringList touched; // Qt's own check of the free name makes, opens and deletes that file
    for (const QString& event : events.take())
        if (!event.endsWith(QStringLiteral(" VYX.db.pdf")))
            touched << event;
    EXPECT_EQ(touched.join(u'\n').toStdString(), "");
    EXPECT_EQ(
        treeListing(beside.folder()).join(u'\n').toStdString(), listed.join(u'\n').toStdString());
    expectDatabaseLocksKept(::getpid(), database, QStringLiteral("the print dialog"));
}

} // namespace
