// The index chooser over EmployeeMaster with the selection dialog's fields.
#include "pix_fixture.h"
#include "platform/core/exceptions.h"
#include "programs/employee_pictures/controls/db_index_select.h"
#include "programs/employee_pictures/pix_routines.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Mixes gtest's fixture with PixFixture, which supplies the tables, data sources, SQL and messages
// the tests use.
class IndexSelectTest : public ::testing::Test, protected PixFixture {
protected:
    // The chooser's entries in the order they are shown.
    static QStringList entries(const TzDbIndexSelect& chooser)
    {
        QStringList texts;
        for (int i = 0; i < chooser.count(); ++i)
            texts << chooser.itemText(i);
        return texts;
    }
    // The user picks the entry below the selected one.
    static void chooseNext(TzDbIndexSelect& chooser)
    {
        // The chooser needs the focus to receive the key, and a key press counts as the user's
        // choice, unlike setting the index in code.
        chooser.setFocus();
        QTest::keyClick(&chooser, Qt::Key_Down);
    }
};

TEST_F(IndexSelectTest, FieldLabelModeNamesEachIndexOnceAfterItsFirstField)
{
    Table* emp = employees();
    TzDbIndexSelect chooser;
    chooser.SetDataSource(sourceOf(emp));
    // In the default mode an index is named after its first field's display label, and a label
    // already used is not repeated.
    EXPECT_EQ(entries(chooser),
        (QStringList{ "Emp ID", "First Name", "Last Name", "SSN", "Other Emp Id", "Phone No",
            "Status", "Branch Id" }))
        << "indexes 8 to 10 repeat \"Branch Id\"";
    // The chooser starts on the table's current index, index 2.
    EXPECT_EQ(chooser.currentText(), "Last Name");
    // Index names pad their number to two characters, so index 2 reads " 2 - ..." and index 11
    // reads "11 - ...".
    EXPECT_EQ(chooser.SelectedInfo()->IndexName(), " 2 - LastName+FirstName");
    EXPECT_EQ(chooser.SelectedInfo()->IndexNo(), 2);
    EXPECT_EQ(chooser.SelectedInfo()->Fields(), (QStringList{ "LastName", "FirstName" }));

    // A hidden first field drops its index unless hidden ones are shown; then the index goes by
    // its name.
    emp->fieldByName(QStringLiteral("SSN"))->setVisible(false);
    // Hiding a field does not rebuild the list by itself; RefreshNow forces it.
    chooser.RefreshNow();
    EXPECT_FALSE(entries(chooser).contains("SSN"));
    EXPECT_FALSE(entries(chooser).contains(" 3 - SSN"));
    chooser.SetShowHidden(true);
    // With hidden fields shown, an index whose first field is hidden is named by its index name
    // instead of a label.
    EXPECT_TRUE(entries(chooser).contains(" 3 - SSN"));

    emp->close();
    // A closed table leaves no entries, and the search field number falls back to 0.
    EXPECT_EQ(chooser.count(), 0);
    EXPECT_EQ(chooser.GetSelectedIndexFieldNoToSearchOn(), 0);
    emp->open();
    // Reopening rebuilds the list, and SSN keeps its place at position 3 under its index name.
    EXPECT_EQ(entries(chooser)[3], " 3 - SSN");
}

TEST_F(IndexSelectTest, OtherModesAndDescendingIndexes)
{
    // Adds an index 11 on a descending field, so every mode has a descending case to name.
    exec(QStringLiteral(
        R"(CREATE INDEX "EmployeeMaster:11 - Zip" ON "EmployeeMaster"("Zip" DESC))"));
    Table* emp = employees();
    TzDbIndexSelect chooser;
    chooser.SetDataSource(sourceOf(emp));
    // In label mode a descending index gets "Descending" after its label.
    EXPECT_EQ(entries(chooser).last(), "ZipDescending");
    chooser.SetDisplayMode(dmIndexName);
    // Index-name mode lists every index, with no merging of repeats: 0 to 11 gives 12.
    EXPECT_EQ(entries(chooser).size(), 12);
    // The table prefix before the colon is not part of the shown name.
    EXPECT_EQ(entries(chooser).last(), "11 - ZipDescending");
    EXPECT_EQ(entries(chooser).first(), " 0 - EmpID");
    chooser.SetDisplayMode(dmFieldNames);
    // Field-name mode joins the index's fields with semicolons.
    EXPECT_EQ(entries(chooser)[2], "LastName;FirstName");
    EXPECT_EQ(entries(chooser).last(), "ZipDescending");

    // User-defined names come from the event alone, without "Descending".
    chooser.OnGetDisplayLabel = [](TzDbIndexSelect*, const QString& fieldNames, const QString&,
                                    TIndexOptions, QString& displayName, qint32&, qint32&) {
        // Clearing displayName drops that index from the list.
        displayName = fieldNames.startsWith("Zip") || fieldNames == "EmpID" ? fieldNames : "";
    };
    chooser.SetDisplayMode(dmUserDefined);
    // In user-defined mode only indexes the event names appear, and the name is used exactly as
    // given.
    EXPECT_EQ(entries(chooser), (QStringList{ "EmpID", "Zip" }));
}

TEST_F(IndexSelectTest, TableIndexMatchesByPrefixAndTheLastMatchIsSelected)
{
    Table* emp = employees(QStringLiteral("1"));
    TzDbIndexSelect chooser;
    chooser.SetDisplayMode(dmIndexName);
    chooser.SetDataSource(sourceOf(emp));
    // Of the index names that match by prefix, the last one, index 10, becomes the selected entry.
    EXPECT_EQ(chooser.currentText(), "10 - BrnId+OtherEmpId+EmpID");
    // IsCurrentIndex still accepts index 1, which is among the matches.
    EXPECT_TRUE(chooser.IsCurrentIndex(QStringLiteral(" 1 - FirstName+LastName")));
    EXPECT_FALSE(chooser.IsCurrentIndex(QStringLiteral(" 2 - LastName+FirstName")));
}

TEST_F(IndexSelectTest, DisplayLabelEventChoosesTheSearchFieldAndNamesAfterSeveralFields)
{
    Table* emp = employees();
    TzDbIndexSelect chooser;
    QStringList asked;
    // The event runs once per index with fieldNo and nFields at 0 and displayName filled with the
    // first field's label.
    chooser.OnGetDisplayLabel
        = [&](TzDbIndexSelect*, const QString& fieldNames, const QString& indexName,
              TIndexOptions options, QString& displayName, qint32& fieldNo, qint32& nFields) {
              asked << fieldNames;
              EXPECT_EQ(fieldNo, 0);
              EXPECT_EQ(nFields, 0);
              EXPECT_EQ(options.testFlag(ixPrimary), indexName.startsWith(" 0"));
              EXPECT_FALSE(displayName.isEmpty()) << "the label of the first field";
              if (fieldNames == "LastName;FirstName")
                  fieldNo = 5; // beyond the index: the last field
              if (fieldNames == "BrnId;LastName;FirstName") {
                  // For index 9 the name is rebuilt from two fields starting at field 1, giving
                  // "Last Name;First Name".
                  fieldNo = 1;
                  nFields = 2;
              }
          };
    chooser.SetDataSource(sourceOf(emp));
    // One call for each of the indexes 0 to 10.
    EXPECT_EQ(asked.size(), 11);
    EXPECT_TRUE(entries(chooser).contains("Last Name;First Name"));
    EXPECT_EQ(chooser.currentText(), "Last Name");
    EXPECT_EQ(chooser.SelectedInfo()->FieldNo(), 1);
    EXPECT_EQ(chooser.GetSelectedIndexFieldNoToSearchOn(), 1);
}

TEST_F(IndexSelectTest, ChoosingSwitchesTheIndexUnlessTheEventHandlesIt)
{
    Table* emp = employees();
    TzDbIndexSelect chooser;
    chooser.SetDataSource(sourceOf(emp));
    chooser.show();
    QStringList order;
    bool handle = true;
    // This event runs before OnChange; setting handeled means the chooser leaves the table's index
    // alone.
    chooser.OnChangeDatasetIndex
        = [&](TzDbIndexSelect*, DataSet* dataSet, const QString& indexName, bool& handeled) {
              EXPECT_EQ(dataSet, emp);
              order << "index " + indexName;
              handeled = handle;
          };
    chooser.OnChange = [&] { order << "change"; };

    // Down from "Last Name" reaches the next entry, index 3.
    chooseNext(chooser); // "SSN"
    EXPECT_EQ(order, (QStringList{ "index  3 - SSN", "change" }));
    EXPECT_EQ(emp->indexName(), " 2 - LastName+FirstName") << "handled by the event";

    handle = false;
    chooseNext(chooser); // "Other Emp Id"
    // Not handled, so the chooser sets the table's index itself.
    EXPECT_EQ(emp->indexName(), " 4 - OtherEmpId");

    // By position among the definitions, as if chosen.
    order.clear();
    // SelectByIndexNo counts definitions, not list positions, and fires both events as a user
    // choice does.
    chooser.SelectByIndexNo(5);
    EXPECT_EQ(chooser.currentText(), "Phone No");
    EXPECT_EQ(emp->indexName(), " 5 - PhoneNo");
    EXPECT_EQ(order, (QStringList{ "index  5 - PhoneNo", "change" }));

    // A closed table: nothing, not even the change event.
    emp->close();
    order.clear();
    // With the table closed nothing is selected and no event runs.
    chooser.SelectByIndexNo(5);
    EXPECT_TRUE(order.isEmpty());
}

TEST_F(IndexSelectTest, MonitoringFollowsAnIndexSetInCode)
{
    Table* emp = employees();
    TzDbIndexSelect chooser;
    chooser.SetDataSource(sourceOf(emp));
    emp->setIndexName(QStringLiteral("6"));
    // Without monitoring, an index set in code is not reflected in the chooser.
    EXPECT_EQ(chooser.currentText(), "Last Name") << "not monitored";
    // Turning monitoring on resyncs at once with the index already set.
    chooser.SetMonitorIndexChanges(true);
    EXPECT_EQ(chooser.currentText(), "Status");
    emp->setIndexName(QStringLiteral(" 0 - EmpID"));
    EXPECT_EQ(chooser.currentText(), "Emp ID");
    // A field list that matches an index's fields, in any letter case, selects that index.
    emp->setIndexFieldNames(QStringLiteral("lastname;firstname"));
    EXPECT_EQ(chooser.currentText(), "Last Name") << "by field list";
    emp->setIndexFieldNames(QStringLiteral("Zip"));
    // No index has Zip as its field list here, so nothing is selected.
    EXPECT_EQ(chooser.currentIndex(), -1);
}

TEST_F(IndexSelectTest, LayoutChangeRebuildsBeforeTheNextPaint)
{
    Table* emp = employees();
    TzDbIndexSelect chooser;
    chooser.SetDataSource(sourceOf(emp));
    chooser.show();
    emp->fieldByName(QStringLiteral("LastName"))->setDisplayLabel(QStringLiteral("Surname"));
    // A display-label change only marks a rebuild as pending; the old entries stay until then.
    EXPECT_TRUE(chooser.RefreshPending());
    EXPECT_TRUE(entries(chooser).contains("Last Name"));
    // grab() paints the widget, and the paint runs the pending rebuild.
    chooser.grab(); // paints
    EXPECT_FALSE(chooser.RefreshPending());
    EXPECT_TRUE(entries(chooser).contains("Surname"));
}

// The selection dialog's use with the branch login: only indexes 7 to 10, named after their
// second and third fields, and choosing one applies the branch range instead of the bare index.
TEST_F(IndexSelectTest, BranchIndexesThroughTheEvents)
{
    Table* emp = employees();
    TzDbIndexSelect chooser;
    // Indexes 7 to 10 are named after their second and third fields; every other index gets an
    // empty name and so is dropped.
    chooser.OnGetDisplayLabel
        = [](TzDbIndexSelect*, const QString&, const QString& indexName, TIndexOptions,
              QString& displayName, qint32& fieldNo, qint32& nFields) {
              const qint32 number = IndexNameToNo(indexName);
              if (number >= 7 && number <= 10) {
                  fieldNo = 1;
                  nFields = 2;
              } else {
                  displayName.clear();
              }
          };
    chooser.OnChangeDatasetIndex
        = [](TzDbIndexSelect*, DataSet* dataSet, const QString& indexName, bool& handeled) {
              // The branch range sets the table's index itself, so the event reports it as
              // handled.
              SetBranchRange(qobject_cast<Table*>(dataSet), indexName);
              handeled = true;
          };
    chooser.SetDataSource(sourceOf(emp));
    EXPECT_EQ(entries(chooser),
        (QStringList{
            "First Name;Last Name", "SSN;Emp ID", "Last Name;First Name", "Other Emp Id;Emp ID" }));
    chooser.SelectByIndexNo(9);
    EXPECT_EQ(chooser.currentText(), "Last Name;First Name");
    EXPECT_EQ(emp->indexName(), " 9 - BrnId+LastName+FirstName");
    // The records inside the branch range, in index 9's order.
    EXPECT_EQ(walk(emp), (std::vector<int>{ 11, 12, 13, 10 }));
    // The search field is the fieldNo the event chose.
    EXPECT_EQ(chooser.GetSelectedIndexFieldNoToSearchOn(), 1);
    EXPECT_TRUE(messages().isEmpty());
}

} // namespace
