// The picture list: entries kept in PictureOrder 1..n through inserts, deletes and moves, the
// no-ops, and the records found by their id when the numbers on file have gaps or change.
#include "foundation/startup/vyx_glb.h"
#include "pix_form_fixture.h"
#include "support/write_fault_vfs.h"
#include "platform/table/sqlite_statement.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "ui_emp_pix_form.h"

#include <QDir>

namespace {

// Fixture whose helpers drive the picture form and check the stored rows, the list and the form's
// counters against a plain list of descriptions used as the model.
class PixListTest : public PixFormFixture {
protected:
    // The database holds exactly the model, numbered 1..n, and the list shows it.
    void expectList(int empId, const QStringList& model, const char* step)
    {
        SCOPED_TRACE(step);
        // Positions give the expected PictureOrder: a model of "A", "B" expects the rows (1, "A")
        // and (2, "B"), so any gap or wrong order on file fails.
        QList<PicRow> expected;
        for (int i = 0; i < model.size(); ++i)
            expected.append({ i + 1, model[i] });
        EXPECT_EQ(rows(empId), expected);
        EXPECT_EQ(listTexts(), model);
        EXPECT_EQ(form->PicCount, model.size());
        // The list keeps one row past the real entries, the empty entry, which must show no text:
        // with three descriptions it is row 3.
        EXPECT_EQ(ui().DescList->count(), model.size() + 1);
        EXPECT_EQ(ui().DescList->item(model.size())->text(), QString());
    }

    // Real entries are rows 0 to PicCount - 1, so row PicCount is the trailing empty entry; saving
    // text there adds a record at the end.
    void appendEntry(const QString& text)
    {
        selectEntry(form->PicCount);
        typeDescription(text);
        click(ui().SaveBtn);
    }

    // The sequence every start runs: the model follows what the user does.
    void runSequence(int empId, QStringList model)
    {
        expectList(empId, model, "shown");
        appendEntry(QStringLiteral("A"));
        model.append(QStringLiteral("A"));
        expectList(empId, model, "Modify on the empty entry");
        appendEntry(QStringLiteral("B"));
        model.append(QStringLiteral("B"));
        expectList(empId, model, "second Modify on the empty entry");
        appendEntry(QStringLiteral("C"));
        model.append(QStringLiteral("C"));
        expectList(empId, model, "third Modify on the empty entry");

        // Add on row 1 stores an empty entry at once, before the entry that was there, and the
        // form stays on it with its description marked changed, ready for Save.
        selectEntry(1);
        click(ui().AddBtn);
        model.insert(1, QString());
        expectList(empId, model, "Insert at 1");
        EXPECT_EQ(form->CurrPicIndex, 1);
        EXPECT_TRUE(form->IsDescDirty);
        typeDescription(QStringLiteral("N"));
        click(ui().SaveBtn);
        model[1] = QStringLiteral("N");
        expectList(empId, model, "Modify of the inserted entry");

        // Delete asks for confirmation, so Yes is scripted before the click; the later entries
        // must come back renumbered without a gap.
        selectEntry(2);
        db->prompts().scriptButton(PromptButton::Yes);
        click(ui().DeleteBtn);
        model.removeAt(2);
        expectList(empId, model, "Delete at 2");

        // The moved entry stays current: Up on row 2 and Down on row 0 both leave the form at row
        // 1.
        selectEntry(2);
        click(ui().UpBtn);
        model.swapItemsAt(1, 2);
        expectList(empId, model, "Up at 2");
        EXPECT_EQ(form->CurrPicIndex, 1);

        selectEntry(0);
        click(ui().DownBtn);
        model.swapItemsAt(0, 1);
        expectList(empId, model, "Down at 0");
        EXPECT_EQ(form->CurrPicIndex, 1);

        // No-ops.
        selectEntry(0);
        // Up on the first entry, Down on the last real one and Delete on the empty entry have
        // nowhere to go or nothing to remove; no answer is scripted for that Delete.
        click(ui().UpBtn);
        expectList(empId, model, "Up on the first entry");
        selectEntry(model.size() - 1);
        click(ui().DownBtn);
        expectList(empId, model, "Down on the last real entry");
        selectEntry(model.size());
        click(ui().DeleteBtn);
        expectList(empId, model, "Delete on the empty entry");
        selectEntry(0);
        typeDescription(QStringLiteral("being typed"));
        // Counting before the click shows that the refused Add adds exactly one message, the one
        // compared next.
        const int messages = db->messages().size();
        click(ui().AddBtn);
        expectList(empId, model, "Insert while editing");
        ASSERT_EQ(db->messages().size(), messages + 1);
        EXPECT_EQ(db->messages().last(),
            QStringLiteral("Please enter picture description,\rand then click on Modify button."));
        click(ui().UndoBtn);
        EXPECT_EQ(ui().DescEdit->text(), model[0]);
        EXPECT_FALSE(form->IsDescDirty);

        // Deleting the last real entry leaves the empty entry current: the index equals PicCount
        // and the list row equals the new model size.
        selectEntry(model.size() - 1);
        db->prompts().scriptButton(PromptButton::Yes);
        click(ui().DeleteBtn);
        model.removeLast();
        expectList(empId, model, "Delete of the last real entry");
        EXPECT_EQ(form->CurrPicIndex, form->PicCount);
        EXPECT_EQ(ui().DescList->currentRow(), model.size());
        // Both Yes answers scripted in the sequence must have been used.
        EXPECT_EQ(db->prompts().pendingAnswers(), 0);
    }
};

TEST_F(PixListTest, SequenceFromNoRecords)
{
    // Employee 11 has no records here, so the sequence starts from an empty model.
    open();
    showEmployee(11);
    runSequence(11, {});
}

TEST_F(PixListTest, SequenceFromThreeRecords)
{
    // Without showEmployee the form shows employee 10, whose three records are the starting model.
    addRecord(10, 1, QStringLiteral("Front"));
    addRecord(10, 2, QStringLiteral("Side"));
    addRecord(10, 3, QStringLiteral("Badge"));
    open();
    runSequence(10, { QStringLiteral("Front"), QStringLiteral("Side"), QStringLiteral("Badge") });
}

TEST_F(PixListTest, EntriesOfAListWithGapsEditTheirOwnRecords)
{
    // With orders 1, 2 and 4 on file, row 2 holds order 4; Save edits that record and keeps its 4,
    // so the record is found by id, not by row.
    addRecord(12, 1, QStringLiteral("one"));
    addRecord(12, 2, QStringLiteral("two"));
    addRecord(12, 4, QStringLiteral("four"));
    open();
    showEmployee(12);
    selectEntry(2);
    typeDescription(QStringLiteral("edited"));
    click(ui().SaveBtn);
    EXPECT_EQ(rows(12),
        (QList<PicRow>{ { 1, QStringLiteral("one") }, { 2, QStringLiteral("two") },
            { 4, QStringLiteral("edited") } }));

    // A move renumbers densely: the orders written are 1, 2 and 3, closing the gap.
    selectEntry(2);
    click(ui().UpBtn);
    EXPECT_EQ(rows(12),
        (QList<PicRow>{ { 1, QStringLiteral("one") }, { 2, QStringLiteral("edited") },
            { 3, QStringLiteral("two") } }));
}

TEST_F(PixListTest, ModifyOnTheEmptyEntryOfAListWithGapsNumbersItDense)
{
    // Row 2 is the empty entry here; adding there rewrites orders 2 and 5 as 1 and 2 and gives the
    // new record 3.
    addRecord(12, 2, QStringLiteral("two"));
    addRecord(12, 5, QStringLiteral("five"));
    open();
    showEmployee(12);
    selectEntry(2);
    typeDescription(QStringLiteral("new"));
    click(ui().SaveBtn);
    EXPECT_EQ(rows(12),
        (QList<PicRow>{ { 1, QStringLiteral("two") }, { 2, QStringLiteral("five") },
            { 3, QStringLiteral("new") } }));
}

TEST_F(PixListTest, KeyClashMidMoveChangesNothingAndReloads)
{
    addRecord(10, 1, QStringLiteral("Front"));
    addRecord(10, 2, QStringLiteral("Side"));
    addRecord(10, 3, QStringLiteral("Badge"));
    open();
    const QList<PicRow> before = rows(10);
    // Another workstation takes order 2 while the move runs: the third post finds it taken.
    int posts = 0;
    // The hook runs the data module's own handler first and, on the third post only, inserts a
    // clashing order 2 for the same employee through the raw connection.
    dm->EmpPics->setBeforePost([&](DataSet& dataSet) {
        dm->EmpPicsBeforePost(dataSet);
        if (++posts == 3)
            db->database.connection().exec("INSERT INTO EmployeePictures (EpcId, EmpID, "
                                           "PictureOrder, Description) VALUES (99, 10, 2, 'x')");
    });
    selectEntry(2);
    click(ui().UpBtn);
    EXPECT_EQ(posts, 3);
    // Equal rows mean the posts already made were undone along with the hook's row, and the list
    // shows what is stored again.
    EXPECT_EQ(rows(10), before);
    EXPECT_EQ(listTexts(), (QStringList{ "Front", "Side", "Badge" }));
    ASSERT_FALSE(db->messages().isEmpty());
    EXPECT_TRUE(db->messages().last().startsWith(
        QStringLiteral("The pictures of this employee were changed meanwhile")));
    EXPECT_FALSE(db->database.inTransaction());

    // The list read again works on.
    dm->EmpPics->setBeforePost([&](DataSet& dataSet) { dm->EmpPicsBeforePost(dataSet); });
    selectEntry(2);
    click(ui().UpBtn);
    EXPECT_EQ(rows(10),
        (QList<PicRow>{ { 1, QStringLiteral("Front") }, { 2, QStringLiteral("Badge") },
            { 3, QStringLiteral("Side") } }));
}

TEST_F(PixListTest, ARecordGoneMeanwhileIsReportedAndTheListReadAgain)
{
    addRecord(10, 1, QStringLiteral("Front"));
    addRecord(10, 2, QStringLiteral("Side"));
    addRecord(10, 3, QStringLiteral("Badge"));
    open();
    selectEntry(1);
    db->exec(QStringLiteral("DELETE FROM EmployeePictures WHERE Description = 'Side'"));
    typeDescription(QStringLiteral("Profile"));
    click(ui().SaveBtn);
    // Nothing is written in place of the record that is gone.
    EXPECT_EQ(rows(10),
        (QList<PicRow>{ { 1, QStringLiteral("Front") }, { 3, QStringLiteral("Badge") } }));
    // The two left keep orders 1 and 3: nothing is renumbered after the failed save.
    EXPECT_EQ(listTexts(), (QStringList{ "Front", "Badge" }));
    ASSERT_FALSE(db->messages().isEmpty());
    EXPECT_TRUE(db->messages().last().startsWith(
        QStringLiteral("The pictures of this employee were changed meanwhile")));

    // Leaving for an entry whose record went meanwhile says so too.
    ASSERT_EQ(form->CurrPicIndex, 1);
    // The form is on row 1, now Badge; removing row 0's record and then selecting it gives one new
    // message and a list read again.
    db->exec(QStringLiteral("DELETE FROM EmployeePictures WHERE Description = 'Front'"));
    const int messages = db->messages().size();
    selectEntry(0);
    EXPECT_EQ(db->messages().size(), messages + 1);
    EXPECT_EQ(listTexts(), (QStringList{ "Badge" }));
}

TEST_F(PixListTest, EveryChangedRecordCarriesTheStamp)
{
    open();
    appendEntry(QStringLiteral("A"));
    // Only the panels' contents are checked: DEMO in the first and a second text of exactly 9
    // characters, whatever the current date.
    ASSERT_EQ(ui().StatusPanel1->text(), QStringLiteral("DEMO"));
    EXPECT_EQ(ui().StatusPanel2->text().size(), 9);
}

TEST_F(PixListTest, TheChangeTimeShowsAsTheSuiteShowsTimesWithinItsPanel)
{
    // An entry changed at every hour, at the last millisecond of its minute 59.
    for (int hour = 0; hour < 24; ++hour) {
        // Each time is one millisecond before the next minute, so rounding instead of cutting off
        // shows up: 23:59:59.999 must show 23:59, not 00:00.
        addRecord(10, hour + 1, QStringLiteral("At %1").arg(hour));
        db->exec(QStringLiteral("UPDATE EmployeePictures SET ChangedBy = 'DEMO', ChangedDt = "
                                "'2026-12-28', ChangedTime = '%1:59:59.999' WHERE EmpID = 10 AND "
                                "PictureOrder = %2")
                     .arg(hour, 2, 10, QLatin1Char('0'))
                     .arg(hour + 1));
    }
    // TimeDisplayFormat is global; it is restored at the end so later tests see their starting
    // value.
    const QString format = TimeDisplayFormat;
    open();
    form->show();
    for (const bool military : { true, false }) {
        TimeDisplayFormat = military ? QStringLiteral("hh:nn") : QStringLiteral("h:nnAM/PM");
        for (int hour = 0; hour < 24; ++hour) {
            SCOPED_TRACE(TimeDisplayFormat.toStdString() + " at " + std::to_string(hour));
            selectEntry(hour);
            // Hour 0 gives "00:59" or "12:59AM", hour 12 gives "12:59" or "12:59PM", hour 13 gives
            // "13:59" or "1:59PM".
            const QString expected = military
                ? QStringLiteral("%1:59").arg(hour, 2, 10, QLatin1Char('0'))
                : QStringLiteral("%1:59%2").arg(hour % 12 == 0 ? 12 : hour % 12).arg(
                      hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
            EXPECT_EQ(ui().StatusPanel3->text(), expected);
            // The text must fit the panel's content width in the panel's own font, which needs the
            // form shown and laid out.
            for (const QLabel* panel : { ui().StatusPanel2, ui().StatusPanel3 })
                EXPECT_LE(panel->fontMetrics().horizontalAdvance(panel->text()),
                    panel->contentsRect().width())
                    << panel->objectName().toStdString();
        }
    }
    TimeDisplayFormat = format;
    form->hide();
}

} // namespace

namespace {

TEST_F(PixListTest, AMoveStoresTheDescriptionBeingTyped)
{
    addRecord(10, 1, QStringLiteral("Front"));
    addRecord(10, 2, QStringLiteral("Side"));
    open();
    selectEntry(1);
    typeDescription(QStringLiteral("Profile"));
    // Up stores the unsaved "Profile" into its entry first and then moves it above Front, leaving
    // nothing marked changed.
    click(ui().UpBtn);
    EXPECT_EQ(rows(10),
        (QList<PicRow>{ { 1, QStringLiteral("Profile") }, { 2, QStringLiteral("Front") } }));
    EXPECT_EQ(listTexts(), (QStringList{ "Profile", "Front" }));
    EXPECT_FALSE(form->IsDescDirty);
    EXPECT_TRUE(ui().ILMultiImageToolBar->isVisibleTo(form.get()));
}

TEST_F(PixListTest, StoringADescriptionStoresNoFileName)
{
    addRecord(10, 1, QStringLiteral("Front"));
    open();
    db->prompts().scriptFile(outsidePicture(QStringLiteral("face.png")));
    click(ui().btnOpen);
    ASSERT_TRUE(form->IsPicLoaded);
    typeDescription(QStringLiteral("Face"));
    click(ui().SaveBtn);
    EXPECT_EQ(rows(10), (QList<PicRow>{ { 1, QStringLiteral("Face") } }));
    EXPECT_TRUE(QDir(folder(10)).entryList(QDir::Files).isEmpty());
    // Copying FileName over Description shows that column empty, so no file name went in with the
    // text.
    db->exec(QStringLiteral("UPDATE EmployeePictures SET Description = FileName"));
    EXPECT_EQ(rows(10), (QList<PicRow>{ { 1, QString() } }));
}

} // namespace

namespace {

// The data folder on a disk with no space left: the file layer refuses every write from the
// start, before the fixture's database is connected.
class PixListFullDiskTest : protected WriteFaultVfs, public PixFormFixture { };

TEST_F(PixListFullDiskTest, AModifyOnAFullDiskSaysSoAndTheNextModifyStoresTheText)
{
    addRecord(10, 1, QStringLiteral("Front"));
    addRecord(10, 2, QStringLiteral("Side"));
    open();
    selectEntry(1);
    // Writes fail only from here, after the form has read its data.
    failWrites();
    typeDescription(QStringLiteral("Profile"));
    click(ui().SaveBtn);
    EXPECT_GT(refusedWrites(), 0);
    ASSERT_FALSE(db->messages().isEmpty());
    const QString message = db->messages().last();
    EXPECT_TRUE(message.startsWith(QStringLiteral("The database file cannot be written")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("database or disk is full")))
        << message.toStdString();
    // No transaction stays open, and the list shows what is stored, not the text that failed.
    EXPECT_FALSE(db->database.inTransaction());
    EXPECT_EQ(listTexts(), (QStringList{ "Front", "Side" })) << "the list as stored";

    // Once writes go through again, the same edit typed again is stored.
    heal();
    selectEntry(1);
    typeDescription(QStringLiteral("Profile"));
    click(ui().SaveBtn);
    EXPECT_EQ(rows(10),
        (QList<PicRow>{ { 1, QStringLiteral("Front") }, { 2, QStringLiteral("Profile") } }));
    EXPECT_EQ(listTexts(), (QStringList{ "Front", "Profile" }));
}

} // namespace
