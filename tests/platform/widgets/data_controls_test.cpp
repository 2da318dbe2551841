// Data-aware fields, the index chooser, the incremental search and the lookup list.
#include "data_fixture.h"
#include "platform/core/exceptions.h"
#include "platform/datetime/calendar.h"
#include "platform/widgets/data/db_fields.h"
#include "platform/widgets/data/db_lookup_combo.h"
#include "platform/widgets/data/db_search_controls.h"
#include "support/qt_printers.h"
#include "support/scripted_prompts.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Adds to the shared fixture a People table with declared fields, and typing done as a user does
// it.
class DataControlsTest : public ::testing::Test, protected DataControlsFixture {
protected:
    // People with declared fields; the code field is hidden.
    Table* people(const QString& indexName = "0")
    {
        // The table is left closed so the fields can be declared before it opens; Code is declared
        // but hidden.
        Table* t = table("People", indexName, false);
        t->addField("PerId", FieldType::Integer);
        t->addField("LastName", FieldType::String, 20);
        t->addField("FirstName", FieldType::String, 20);
        t->addField("BirthDate", FieldType::Date);
        t->addField("Code", FieldType::String, 5)->setVisible(false);
        t->open();
        return t;
    }
    static int id(Table* t) { return t->fieldByName("PerId")->asInteger(); }
    // Focus comes first, so the widget handles the keys as it would from a user.
    static void type(QWidget* widget, const QString& text)
    {
        widget->setFocus();
        QTest::keyClicks(widget, text);
    }
};

TEST_F(DataControlsTest, FieldsFollowTheCursorAndStoreWhatIsTyped)
{
    // Index "0" orders by PerId, so the cursor starts on Smith, and next() moves to baker, whose
    // birth date is NULL.
    Table* t = people();
    DataSource* source = sourceOf(t);
    DbEdit name;
    name.setDataSource(source);
    name.setDataField("LastName");
    DbDatePictureField born;
    born.setDataSource(source);
    born.setDataField("BirthDate");
    DbComboDlgEdit bornCombo;
    bornCombo.setDataSource(source);
    bornCombo.setDataField("BirthDate");
    EXPECT_EQ(name.text(), "Smith");
    EXPECT_EQ(born.date(), QDate(1980, 4, 2));
    EXPECT_FALSE(bornCombo.text().isEmpty());

    t->next();
    EXPECT_EQ(name.text(), "baker");
    EXPECT_TRUE(born.isEmpty()); // null date
    EXPECT_TRUE(bornCombo.text().trimmed().isEmpty());

    // Typing over the selection and pressing Return writes the field into the record and puts the
    // table in Edit, without posting.
    name.show();
    name.selectAll();
    type(&name, "Baker");
    QTest::keyClick(&name, Qt::Key_Return);
    EXPECT_EQ(t->state(), DataSetState::Edit);
    EXPECT_EQ(t->fieldByName("LastName")->asString(), "Baker");

    born.show();
    born.selectAll();
    type(&born, "07jun1999");
    QTest::keyClick(&born, Qt::Key_Return);
    // post() stores the edit and refresh() rereads it, so the checks see what was stored.
    t->post();
    t->refresh();
    EXPECT_EQ(t->fieldByName("BirthDate")->asDateTime(), 36318.0); // 7 Jun 1999
    EXPECT_EQ(born.date(), QDate(1999, 6, 7));

    // Typed with blanks and a two-digit year: shown in full, and stored as shown.
    born.selectAll();
    // The two-digit year "26" must be read as 2026.
    type(&born, "1 Jul 26");
    QTest::keyClick(&born, Qt::Key_Return);
    EXPECT_EQ(born.displayText(), "01 Jul 2026");
    EXPECT_EQ(t->state(), DataSetState::Edit);
    EXPECT_EQ(t->fieldByName("BirthDate")->asDateTime(), fromQDate(QDate(2026, 7, 1)));
    t->post();
    t->refresh();
    EXPECT_EQ(born.date(), QDate(2026, 7, 1));
    // Puts the 1999 date back and posts it, so the refused entry below can be checked against a
    // known stored value.
    born.selectAll();
    type(&born, "07jun1999");
    QTest::keyClick(&born, Qt::Key_Return);
    t->post();

    {
        // Text that is no date is refused and never stored.
        ScopedScriptedPrompts prompts;
        born.selectAll();
        type(&born, "31feb1999");
        QTest::keyClick(&born, Qt::Key_Return);
        // The bad date is reported once and left in the field as typed but spaced out. The table
        // never leaves Browse.
        EXPECT_EQ(prompts->shownTexts(), QStringList{ "Invalid date: 31 Feb 1999" });
        EXPECT_EQ(born.displayText(), "31 Feb 1999");
        EXPECT_EQ(t->state(), DataSetState::Browse);
        EXPECT_EQ(t->fieldByName("BirthDate")->asDateTime(), 36318.0);
    }

    // A click on the combo's button must run OnCustomDlg once.
    int dialogs = 0;
    bornCombo.OnCustomDlg = [&] { ++dialogs; };
    QTest::mouseClick(bornCombo.button(), Qt::LeftButton);
    EXPECT_EQ(dialogs, 1);
}

TEST_F(DataControlsTest, IndexChooserListsSwitchesFollowsAndRebinds)
{
    // Index "1" is LastName+FirstName. The chooser shows "PrimaryKey" for index 0 and the field
    // list for the others, and leaves out index 2 until setShowAllIndexes.
    Table* t = people("1");
    DbIndexChooser chooser;
    chooser.setDataSource(sourceOf(t));
    QStringList shown;
    for (int i = 0; i < chooser.count(); ++i)
        shown << chooser.itemText(i);
    // The code index leads with a hidden field.
    EXPECT_EQ(shown, (QStringList{ "PrimaryKey", "LastName;FirstName" }));
    EXPECT_EQ(chooser.currentText(), "LastName;FirstName");

    chooser.setShowAllIndexes(true);
    EXPECT_EQ(chooser.count(), 3);

    int changes = 0;
    chooser.OnChange = [&] { ++changes; };
    chooser.show();
    chooser.setFocus();
    // Up from the second item picks the first. The table then reports the full index name, and
    // OnChange runs once.
    QTest::keyClick(&chooser, Qt::Key_Up); // the user picks "PrimaryKey"
    EXPECT_EQ(t->indexName(), " 0 - PerId");
    EXPECT_EQ(changes, 1);
    t->first();
    EXPECT_EQ(id(t), 1);

    // The chooser must follow an index set on the table itself.
    t->setIndexName("2");
    EXPECT_EQ(chooser.currentIndex(), 2);

    // Rebinding lists the new table's indexes and selects its current one.
    Table* rates = table("TaxRates", " 1 - State");
    chooser.setDataSource(sourceOf(rates));
    EXPECT_EQ(chooser.currentText(), "State");
    EXPECT_EQ(chooser.indexNames(), (QStringList{ " 0 - TxrId", " 1 - State" }));
}

TEST_F(DataControlsTest, IncrementalSearchPositionsOnTheLeadingIndexField)
{
    // The search matches the leading field of the current index, LastName, without regard to case.
    Table* t = people("1");
    DbIncrementalSearch search;
    search.setDataSource(sourceOf(t));
    QList<bool> results;
    search.OnAfterSearch = [&](bool found) { results << found; };
    search.show();

    struct Case {
        const char* typed;
        int expectedId;
        bool found;
    };
    // "smy" lands on Smythe rather than Smith. "zz" matches nothing, and the table stays on baker
    // from the case before.
    const Case cases[] = {
        { "smy", 4, true }, // case ignored: Smythe
        { "BAK", 2, true }, // baker
        { "zz", 2, false }, // nothing: the table stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        results.clear();
        // Clearing before each case keeps the typed text from adding to the last case's text.
        search.clear();
        type(&search, c.typed);
        EXPECT_EQ(id(t), c.expectedId);
        EXPECT_EQ(results.last(), c.found);
    }

    // Re-bound to a table whose index leads with a number: letters find nothing.
    Table* byId = people("0");
    byId->last();
    search.setDataSource(sourceOf(byId));
    search.clear();
    results.clear();
    type(&search, "x");
    EXPECT_EQ(id(byId), 5);
    EXPECT_EQ(results, QList<bool>{ false });
    search.clear();
    type(&search, "3");
    EXPECT_EQ(id(byId), 3);
}

TEST_F(DataControlsTest, LookupComboListsTheFieldAndReportsTheUsersChoice)
{
    // Index "1" is on State, so the combo lists the states in that order. Moving to the last row
    // first shows that filling the list leaves the table's position alone.
    Table* rates = table("TaxRates", "1");
    rates->last();
    DbLookupCombo combo;
    combo.setLookupTable(rates);
    combo.setLookupField("State");
    QStringList listed;
    for (int i = 0; i < combo.count(); ++i)
        listed << combo.itemText(i);
    EXPECT_EQ(listed, (QStringList{ "Idaho", "Nevada", "Oregon" }));
    EXPECT_EQ(rates->fieldByName("State")->asString(), "Oregon"); // position kept

    QStringList changes;
    combo.OnChange = [&] { changes << combo.currentText(); };
    // A change made by the program raises no OnChange; only the user's Down from Nevada does,
    // giving Oregon.
    combo.setCurrentIndex(1);
    EXPECT_TRUE(changes.isEmpty());
    combo.show();
    combo.setFocus();
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(changes, QStringList{ "Oregon" });
}

} // namespace
