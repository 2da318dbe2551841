// What the user acts on is what the form shows: the highlighted list entry is the current one
// whatever the mouse and the keys do, the undo copy and the changed state go with the picture
// shown, an entry whose stored picture cannot be read can be replaced or deleted, no employee
// means nothing can be edited, and the card's logo comes only from the logo folder.
#include "pix_form_fixture.h"
#include "platform/imaging/image_view.h"
#include "support/modal_script.h"
#include "support/sqlite_rows.h"
#include "ui_emp_pix_form.h"
#include "ui_emp_view_form.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>
#include <random>

namespace {

// Declared ahead because the case table's functions take the fixture by reference before its class
// is defined.
class PixShownEntryTest;

// One row of the parameter table; its name also becomes the test's name, so it must be a unique
// identifier.
struct ShownEntryCase {
    const char* name;
    // Runs before the form opens (the data the case needs); may be empty.
    std::function<void(PixShownEntryTest&)> arrange;
    // What the user does and what must hold.
    std::function<void(PixShownEntryTest&)> run;
};

// googletest prints a failing parameter through this overload; without it the struct would be
// shown as raw bytes.
void PrintTo(const ShownEntryCase& c, std::ostream* os)
{
    *os << c.name;
}

// The using-declarations lift fixture members to public so the table's lambdas, which are not
// members, can reach them through their reference.
class PixShownEntryTest : public PixFormFixture,
                          public ::testing::WithParamInterface<ShownEntryCase> {
public:
    // What the cases of the table use of the fixture.
    using PixFormFixture::click;
    using PixFormFixture::dataPath;
    using PixFormFixture::db;
    using PixFormFixture::folder;
    using PixFormFixture::form;
    using PixFormFixture::lastMessage;
    using PixFormFixture::outsidePicture;
    using PixFormFixture::savePicture;
    using PixFormFixture::showEmployee;
    using PixFormFixture::storedName;
    using PixFormFixture::ui;
    using PixFormFixture::viewForm;

    // Employee 10: three pictured entries; employee 11: one entry without a picture.
    void arrangePictures()
    {
        addRecord(10, 1, QStringLiteral("Front"), QStringLiteral("front.jpg"));
        addRecord(10, 2, QStringLiteral("Side"), QStringLiteral("side.bmp"));
        addRecord(10, 3, QStringLiteral("Badge"), QStringLiteral("badge.jpg"));
        // The three files differ in size and format (200 by 100, 100 by 100, 120 by 80), so each
        // entry's picture can be told apart.
        savePicture(folder(10) + QStringLiteral("front.jpg"), 200, 100, "JPG");
        savePicture(folder(10) + QStringLiteral("side.bmp"), 100, 100, "BMP");
        savePicture(folder(10) + QStringLiteral("badge.jpg"), 120, 80, "JPG");
        addRecord(11, 1, QStringLiteral("Plain"));
    }

    // The wait makes sure the list has its on-screen geometry before any row position is taken for
    // a mouse event.
    void openShown()
    {
        open();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    ListBox& list() const { return *ui().DescList; }
    // Mouse events are sent to the viewport that holds the rows; this rows hides the fixture's
    // rows, which recordsOf below reaches instead.
    QWidget* rows() const { return list().viewport(); }
    QList<PicRow> recordsOf(int empId) const { return PixFormFixture::rows(empId); }
    QPoint rowCentre(int row) const { return list().visualItemRect(list().item(row)).center(); }
    // A point 20 pixels under the last row, the empty entry, used as a press on the blank area
    // below all rows.
    QPoint belowLastRow() const
    {
        const QRect last = list().visualItemRect(list().item(list().count() - 1));
        return QPoint(last.center().x(), last.bottom() + 20);
    }

    // The one highlighted entry, -1 when none or several are.
    int highlighted() const
    {
        const QList<QListWidgetItem*> items = list().selectedItems();
        return items.size() == 1 ? list().row(items.first()) : -1;
    }

    // The highlight, the list's current row and the form's current entry are one entry.
    void expectOneEntry(const char* step) const
    {
        SCOPED_TRACE(step);
        EXPECT_EQ(highlighted(), list().currentRow());
        EXPECT_EQ(form->CurrPicIndex, list().currentRow());
    }

    // Delete, answered Yes, removes the highlighted entry and its file, and nothing else.
    void expectDeleteRemovesTheHighlighted()
    {
        const QStringList names{ "Front", "Side", "Badge" };
        const QStringList files{ "front.jpg", "side.bmp", "badge.jpg" };
        // Only a real entry, rows 0 to 2, may be chosen; the empty entry at row 3 has no record or
        // file.
        const int chosen = highlighted();
        ASSERT_GE(chosen, 0);
        ASSERT_LT(chosen, 3);
        db->prompts().scriptButton(PromptButton::Yes);
        click(ui().DeleteBtn);
        QStringList left = names;
        left.removeAt(chosen);
        // Example: with Side chosen, the records left must be (1, Front) and (2, Badge), and of
        // the three files only side.bmp is gone.
        QList<PicRow> expected;
        for (int i = 0; i < left.size(); ++i)
            expected.append({ i + 1, left[i] });
        EXPECT_EQ(recordsOf(10), expected);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(QFile::exists(folder(10) + files[i]), i != chosen) << files[i].toStdString();
    }

    void crop(const QRect& rect)
    {
        // Sets a selection on the image and fires the release handler as the end of a drag would;
        // the cases show this marks the picture changed.
        ui().PMultiImage->setSelection(rect);
        ui().PMultiImage->OnMouseUp.fire(Qt::LeftButton);
    }

protected:
    ~PixShownEntryTest() override
    {
        // Hides the window that openShown showed, when a form exists, so no window stays up for
        // the next test.
        if (form)
            form->hide();
    }
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Parent folders are created first so the file can go into an employee folder that may not
    // exist yet; the ASSERT returns only from this helper.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

const ShownEntryCase kCases[] = {
    { "RightClickLeavesTheHighlightOnTheCurrentEntry",
        [](PixShownEntryTest& t) { t.arrangePictures(); },
        [](PixShownEntryTest& t) {
            // A right-click on Badge must not move the highlight or the current entry off Front,
            // so Delete still removes Front.
            QTest::mouseClick(t.rows(), Qt::RightButton, {}, t.rowCentre(2));
            t.expectOneEntry("right-click on Badge");
            EXPECT_EQ(t.highlighted(), 0);
            t.expectDeleteRemovesTheHighlighted();
        } },
    { "PressOnARowReleasedBelowTheRowsMakesItCurrent",
        [](PixShownEntryTest& t) { t.arrangePictures(); },
        [](PixShownEntryTest& t) {
            // Press on Side, drag below the rows and release there: Side must be both current and
            // highlighted, and its text shown.
            QTest::mousePress(t.rows(), Qt::LeftButton, {}, t.rowCentre(1));
            QTest::mouseMove(t.rows(), t.belowLastRow());
            QTest::mouseRelease(t.rows(), Qt::LeftButton, {}, t.belowLastRow());
            t.expectOneEntry("press on Side, release below the rows");
            EXPECT_EQ(t.form->CurrPicIndex, 1);
            EXPECT_EQ(t.ui().DescEdit->text(), QStringLiteral("Side"));
            t.expectDeleteRemovesTheHighlighted();
        } },
    { "PressOnTheBlankAreaKeepsTheHighlightForDelete",
        [](PixShownEntryTest& t) { t.arrangePictures(); },
        [](PixShownEntryTest& t) {
            QTest::mouseClick(t.rows(), Qt::LeftButton, {}, t.rowCentre(1));
            ASSERT_EQ(t.highlighted(), 1);
            // Pressing the blank area, with or without Ctrl, must keep Side highlighted, so Delete
            // removes Side.
            QTest::mouseClick(t.rows(), Qt::LeftButton, {}, t.belowLastRow());
            t.expectOneEntry("press on the blank area");
            EXPECT_EQ(t.highlighted(), 1);
            QTest::mouseClick(t.rows(), Qt::LeftButton, Qt::ControlModifier, t.belowLastRow());
            t.expectOneEntry("Ctrl+press on the blank area");
            EXPECT_EQ(t.highlighted(), 1);
            t.expectDeleteRemovesTheHighlighted();
        } },
    { "KeysNeverLeaveTheCurrentEntryUnhighlighted",
        [](PixShownEntryTest& t) { t.arrangePictures(); },
        [](PixShownEntryTest& t) {
            t.list().setFocus();
            // Down moves to Side; Ctrl+Space and Ctrl+click on the current entry must not leave it
            // unhighlighted.
            QTest::keyClick(&t.list(), Qt::Key_Down);
            t.expectOneEntry("Down");
            QTest::keyClick(&t.list(), Qt::Key_Space, Qt::ControlModifier);
            t.expectOneEntry("Ctrl+Space on the current entry");
            QTest::mouseClick(t.rows(), Qt::LeftButton, Qt::ControlModifier, t.rowCentre(1));
            t.expectOneEntry("Ctrl+click on the current entry");
            EXPECT_EQ(t.highlighted(), 1);
            t.expectDeleteRemovesTheHighlighted();
        } },
    { "AnotherEmployeeWithoutAPictureTakesNoUndoCopyAlong",
        [](PixShownEntryTest& t) { t.arrangePictures(); },
        [](PixShownEntryTest& t) {
            // The crop on employee 10's shown picture marks it changed; showing employee 11, whose
            // entry has no picture, must drop that state so Undo and Save have nothing to bring
            // back or write.
            t.crop(QRect(0, 0, 100, 50));
            ASSERT_TRUE(t.form->IsPicModified);
            t.showEmployee(11);
            EXPECT_FALSE(t.form->IsPicModified);
            t.click(t.ui().btnUndo);
            EXPECT_TRUE(t.ui().PMultiImage->isEmpty());
            // The save dialog is answered with a path in employee 11's folder; no file may appear
            // there and no name be stored.
            t.db->prompts().scriptFile(t.folder(11) + QStringLiteral("taken.jpg"), 2);
            t.click(t.ui().btnSave);
            EXPECT_FALSE(QFile::exists(t.folder(11) + QStringLiteral("taken.jpg")));
            EXPECT_EQ(t.storedName(1, 11), QString());
            // The same holds for the empty entry of the employee the crop was made on.
            t.showEmployee(10);
            t.crop(QRect(0, 0, 100, 50));
            // Row 3 is employee 10's empty entry; the click is fired after setting that row, with
            // No scripted for the prompt of that click.
            t.list().setCurrentRow(3);
            t.db->prompts().scriptButton(PromptButton::No);
            t.list().OnClick.fire();
            EXPECT_FALSE(t.form->IsPicModified);
            t.click(t.ui().btnUndo);
            EXPECT_TRUE(t.ui().PMultiImage->isEmpty());
        } },
    { "AnUnreadableStoredPictureCanBeDeletedOrReplaced",
        [](PixShownEntryTest& t) {
            t.arrangePictures();
            // front.jpg is replaced by text, so the first entry's stored picture cannot be decoded
            // when the form opens.
            writeFile(t.folder(10) + QStringLiteral("front.jpg"), "not a picture");
        },
        [](PixShownEntryTest& t) {
            // The message raised on opening comes first and names the file; Print and Save then
            // refuse with the same start.
            ASSERT_FALSE(t.db->messages().isEmpty());
            EXPECT_TRUE(t.db->messages().first().startsWith(
                QStringLiteral("The stored picture file cannot be read: front.jpg\r")))
                << t.db->messages().first().toStdString();
            t.click(t.ui().btnPrint);
            EXPECT_TRUE(t.lastMessage().startsWith(
                QStringLiteral("The stored picture file cannot be read: front.jpg\r")));
            t.click(t.ui().btnSave);
            EXPECT_TRUE(t.lastMessage().startsWith(
                QStringLiteral("The stored picture file cannot be read: front.jpg\r")));
            // Delete Picture removes the unreadable file and its name, and nothing else.
            ASSERT_TRUE(t.ui().DelPicBtn->isEnabled());
            t.db->prompts().scriptButton(PromptButton::Yes);
            // Removing the unreadable picture keeps the entry: three records stay and only the
            // first loses its file name.
            t.click(t.ui().DelPicBtn);
            EXPECT_FALSE(QFile::exists(t.folder(10) + QStringLiteral("front.jpg")));
            EXPECT_EQ(t.storedName(1), QString());
            EXPECT_EQ(t.recordsOf(10).size(), 3);
            // A new picture takes its place and prints.
            t.db->prompts().scriptFile(t.outsidePicture(QStringLiteral("face.png")));
            t.click(t.ui().btnOpen);
            // The new picture is saved as face.jpg in the employee's folder, and no scripted
            // answer is left over afterwards.
            t.db->prompts().scriptFile(t.folder(10) + QStringLiteral("face.jpg"), 2);
            t.click(t.ui().btnSave);
            EXPECT_EQ(t.storedName(1), QStringLiteral("face.jpg"));
            EXPECT_TRUE(t.form->IsPicSaved);
            EXPECT_EQ(t.db->prompts().pendingAnswers(), 0);
        } },
    { "AnEntryWithAnUnreadablePictureIsDeletedWithItsFile",
        [](PixShownEntryTest& t) {
            t.arrangePictures();
            // Deleting the whole entry must still remove its unreadable file along with the
            // record.
            writeFile(t.folder(10) + QStringLiteral("front.jpg"), "not a picture");
        },
        [](PixShownEntryTest& t) { t.expectDeleteRemovesTheHighlighted(); } },
    { "NoEmployeeMeansNothingToEditAndNothingWritten",
        [](PixShownEntryTest& t) { t.db->exec(QStringLiteral("DELETE FROM EmployeeMaster")); },
        [](PixShownEntryTest& t) {
            // With no employees left, every editing control is disabled, and typing and Save write
            // nothing: no title for employee 0, no folder 0, no picture records and no message.
            Ui::TEmpPixForm& ui = t.ui();
            for (QWidget* control : std::initializer_list<QWidget*>{ ui.DescEdit,
                     ui.ILMultiImageToolBar, ui.AddBtn, ui.DeleteBtn, ui.UndoBtn, ui.SaveBtn,
                     ui.UpBtn, ui.DownBtn, ui.CancelPicBtn, ui.DelPicBtn, ui.CropBtn })
                EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
            QTest::keyClicks(ui.DescEdit, "Ghost");
            t.click(ui.SaveBtn);
            EXPECT_FALSE(t.form->windowTitle().startsWith(QStringLiteral("Employee 0")));
            EXPECT_FALSE(QDir(t.dataPath + QStringLiteral("Pictures/Employee/0")).exists());
            // The table is counted through a separate SQLite handle on the database file, apart
            // from the form's connection.
            SqliteHandle handle = openSqlite(t.dataPath + QStringLiteral("VYX.db"));
            EXPECT_EQ(
                sqliteValue(handle.get(), QStringLiteral("SELECT count(*) FROM EmployeePictures")),
                QStringLiteral("0"));
            EXPECT_EQ(t.db->messages(), QStringList());
        } },
    { "ALogoNameWithAFolderPartLoadsNothing",
        [](PixShownEntryTest& t) {
            t.arrangePictures();
            // A real PNG is saved in the data folder, and the logo name appended to EmpPix.ini
            // reaches for it through a folder part.
            t.savePicture(t.dataPath + QStringLiteral("Outside.png"), 60, 30, "PNG");
            QFile ini(t.dataPath + QStringLiteral("EmpPix.ini"));
            ASSERT_TRUE(ini.open(QIODevice::Append));
            ini.write("LogoFileName=../Outside.png\r\n");
        },
        [](PixShownEntryTest& t) {
            ModalScript script;
            bool logoShown = true;
            QString logoName;
            // Print opens the view form modally; the script runs inside it, records whether a logo
            // is shown and what the name label says, and closes it with Exit so Print returns.
            script.then([&](QWidget&) {
                logoShown = !t.viewForm->ui()->LogoView->isEmpty();
                logoName = t.viewForm->ui()->LogoFileNameLb->text();
                t.viewForm->ui()->ExitBtn->click();
            });
            t.click(t.ui().btnPrint);
            // No pending step means the view form did open and the script ran.
            EXPECT_EQ(script.pending(), 0);
            EXPECT_FALSE(logoShown);
            // The name stays as it was written: only its picture is not taken.
            EXPECT_EQ(logoName, QStringLiteral("../Outside.png"));
            // Exactly one message: the logo failure, naming the rejected name.
            ASSERT_EQ(t.db->messages().size(), 1);
            EXPECT_TRUE(t.db->messages().first().startsWith(QStringLiteral(
                "Company Logo failed to load.\rThe name ../Outside.png has a folder part")));
        } },
};

// The rule over many ways in: sequences of presses, releases and drags on the rows and on the
// blank area with each button and modifier, and the list's keys, drawn from a fixed seed; after
// every step one entry is highlighted and it is the form's current entry.
class PixHighlightPropertyTest : public PixShownEntryTest { };

TEST_F(PixHighlightPropertyTest, EveryMouseAndKeySequenceLeavesTheCurrentEntryHighlighted)
{
    arrangePictures();
    openShown();
    list().setFocus();
    const int entries = list().count();
    ASSERT_GE(entries, 3);
    // The fixed seed makes the 300 steps the same on every run, so the step number in a failure
    // trace reproduces it.
    std::mt19937 random(20261213);
    // Draws 0 to n - 1 from the shared generator; anyPlace takes the blank area one time in three,
    // else the centre of a random row.
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const auto anyPlace = [&] { return pick(3) == 0 ? belowLastRow() : rowCentre(pick(entries)); };
    // Left and NoModifier appear twice in their arrays, so each is drawn twice as often as any
    // other choice.
    const Qt::MouseButton buttons[]
        = { Qt::LeftButton, Qt::LeftButton, Qt::RightButton, Qt::MiddleButton };
    const Qt::KeyboardModifiers modifiers[]
        = { Qt::NoModifier, Qt::NoModifier, Qt::ControlModifier, Qt::ShiftModifier };
    const Qt::Key keys[] = { Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp,
        Qt::Key_PageDown, Qt::Key_Space, Qt::Key_A };
    for (int step = 0; step < 300; ++step) {
        const Qt::KeyboardModifiers modifier = modifiers[pick(4)];
        QString action;
        // Values 0, 1 and 2 choose a click, a left-button drag or a key with equal chance.
        switch (pick(3)) {
        case 0: {
            const Qt::MouseButton button = buttons[pick(4)];
            const QPoint at = anyPlace();
            QTest::mouseClick(rows(), button, modifier, at);
            action = QStringLiteral("click %1 at %2,%3").arg(button).arg(at.x()).arg(at.y());
            break;
        }
        case 1: {
            const QPoint from = anyPlace();
            const QPoint to = anyPlace();
            QTest::mousePress(rows(), Qt::LeftButton, modifier, from);
            QTest::mouseMove(rows(), to);
            QTest::mouseRelease(rows(), Qt::LeftButton, modifier, to);
            action = QStringLiteral("drag %1,%2 to %3,%4")
                         .arg(from.x())
                         .arg(from.y())
                         .arg(to.x())
                         .arg(to.y());
            break;
        }
        default: {
            const Qt::Key key = keys[pick(8)];
            QTest::keyClick(&list(), key, modifier);
            action = QStringLiteral("key %1").arg(key, 0, 16);
            break;
        }
        }
        // The trace names the step, the action with its coordinates or key code, and the modifiers
        // in hexadecimal.
        const std::string trace = QStringLiteral("step %1: %2 with modifiers %3")
                                      .arg(step)
                                      .arg(action)
                                      .arg(int(modifier), 0, 16)
                                      .toStdString();
        ASSERT_GE(highlighted(), 0) << trace;
        expectOneEntry(trace.c_str());
        // Stops at the first failed expectation, so the report shows the step that broke the rule
        // instead of a run of follow-on failures.
        if (HasFailure())
            return;
    }
    // None of the sequences may raise a message.
    EXPECT_EQ(db->messages(), QStringList());
}

TEST_P(PixShownEntryTest, Case)
{
    // Calling an empty std::function throws std::bad_function_call, so an empty arrange is
    // skipped.
    if (GetParam().arrange)
        GetParam().arrange(*this);
    openShown();
    GetParam().run(*this);
}

// Each instance is named by its case's name, which googletest requires to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Faults, PixShownEntryTest, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<ShownEntryCase>& info) { return info.param.name; });

} // namespace
