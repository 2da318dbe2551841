// The incremental search edit over EmployeeMaster, driven by keys.
#include "pix_fixture.h"
#include "programs/employee_pictures/controls/db_index_select.h"
#include "programs/employee_pictures/controls/inc_search_edit.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFocusEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A dataset that is no table: the searches refuse it.
class ListDataSet : public DataSet {
public:
    // Opening only sets the state to Browse, so the dataset passes as open but holds no rows.
    // Every move, edit and post does nothing.
    void open() override { setState(DataSetState::Browse); }
    void close() override { setState(DataSetState::Inactive); }
    void refresh() override { }
    void first() override { }
    void next() override { }
    void prior() override { }
    void last() override { }
    int moveBy(int) override { return 0; }
    bool isEmpty() const override { return true; }
    int recordCount() override { return 0; }
    bool canModify() const override { return false; }
    void edit() override { }
    void insert() override { }
    void append() override { }
    void post() override { }
    void cancel() override { }
    void deleteRecord() override { }
    CellView fieldCell(const Field&) const override { return {}; }
    void setFieldValue(Field&, const SqlValue&) override { }
};

// Each test gets a fresh, shown edit and records every OnAfterSearch outcome in results, in the
// order the searches ran.
class IncSearchTest : public ::testing::Test, protected PixFixture {
protected:
    IncSearchTest()
    {
        // A 5 ms key delay keeps the timer-driven searches quick. The default delay is 320 ms.
        edit.SetKeyDelay(5);
        edit.OnAfterSearch = [this](TzDbIncSearchEdit* sender, bool found) {
            // Each reported search must come from this edit and no other.
            EXPECT_EQ(sender, &edit);
            results.push_back(found);
        };
        // Shown so that key clicks and focus events reach the edit.
        edit.show();
    }

    void type(const QString& text) { QTest::keyClicks(&edit, text); }
    // Lets the key-delay timer run until `done` holds (five seconds at most).
    static bool waitUntil(const std::function<bool()>& done)
    {
        QDeadlineTimer deadline(5000);
        // Events are pumped in 10 ms slices so the single-shot key timer can fire. done is checked
        // once more afterwards, so a condition that became true right at the deadline still
        // counts.
        while (!done() && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }
    bool waitForSearches(size_t count)
    {
        // Waiting for at least count searches, then requiring exactly count, also catches an extra
        // search that nothing should have started.
        return waitUntil([&] { return results.size() >= count; }) && results.size() == count;
    }

    TzDbIncSearchEdit edit;
    std::vector<bool> results;
};

TEST_F(IncSearchTest, TypingFindsAPrefixIgnoringCaseAfterTheKeyDelay)
{
    Table* emp = employees();
    edit.SetDataSource(sourceOf(emp));
    type("zi");
    ASSERT_TRUE(waitForSearches(1));
    EXPECT_TRUE(results[0]);
    EXPECT_EQ(id(emp), 12);
    // PreviousText holds the searched text in capitals. The edit itself keeps what was typed.
    EXPECT_EQ(edit.PreviousText(), "ZI");
    EXPECT_EQ(edit.text(), "zi") << "results are not shown";

    // An arrow key leaves the text as searched: no search.
    QTest::keyClick(&edit, Qt::Key_Left);
    // The wait gives a timer time to fire. An unchanged result count proves no search ran.
    QTest::qWait(50);
    EXPECT_EQ(results.size(), 1u);

    // Emptying the edit searches once more; the empty text matches nothing.
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Backspace);
    ASSERT_TRUE(waitForSearches(2));
    EXPECT_FALSE(results[1]);
    EXPECT_EQ(id(emp), 12) << "back on its record";
    EXPECT_EQ(edit.PreviousText(), "");
    QTest::qWait(50);
    EXPECT_EQ(results.size(), 2u);
}

TEST_F(IncSearchTest, CaseSensitiveRejectsAStoredNameOfAnotherCase)
{
    Table* emp = employees();
    ASSERT_TRUE(emp->locate(QStringLiteral("EmpID"), { 21 }));
    edit.SetDataSource(sourceOf(emp));
    edit.SetCaseSensitive(true);
    type("ad"); // the locate finds "Adams" first, which does not begin with "ad"
    ASSERT_TRUE(waitForSearches(1));
    EXPECT_FALSE(results[0]);
    // A failed search leaves the table on the record it was on before, here employee 21.
    EXPECT_EQ(id(emp), 21);
    EXPECT_EQ(edit.PreviousText(), "");

    // The text differs from the last full match, so a key restarts the timer, but an arrow key
    // changed nothing: no search.
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::qWait(50);
    EXPECT_EQ(results.size(), 1u);

    edit.clear();
    // "Ad" matches the stored "Adams" exactly in case, which lands on employee 11 and becomes the
    // new PreviousText.
    type("Ad");
    ASSERT_TRUE(waitForSearches(2));
    EXPECT_TRUE(results[1]);
    EXPECT_EQ(id(emp), 11);
    EXPECT_EQ(edit.PreviousText(), "Ad");
}

TEST_F(IncSearchTest, LettersOnANumberIndexFindNothing)
{
    // Index "0" has a numeric key, so letters cannot match. The table stays on the last record,
    // 22, and no message is shown.
    Table* emp = employees(QStringLiteral("0"));
    emp->last();
    edit.SetDataSource(sourceOf(emp));
    type("ab");
    ASSERT_TRUE(waitForSearches(1));
    EXPECT_FALSE(results[0]);
    EXPECT_EQ(id(emp), 22);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(IncSearchTest, TheChooserNamesTheSearchFieldAndWithoutOneTheFirstIsUsed)
{
    // With no chooser set, the search uses the index's first field, BrnId. "3" finds branch 3's
    // first row in index order, employee 21.
    Table* emp = employees(QStringLiteral(" 9 - BrnId+LastName+FirstName"));
    DataSource* source = sourceOf(emp);
    edit.SetDataSource(source);
    type("3"); // BrnId, the index's first field
    ASSERT_TRUE(waitForSearches(1));
    EXPECT_TRUE(results[0]);
    EXPECT_EQ(id(emp), 21) << "branch 3: Young before Ångström";

    TzDbIndexSelect chooser;
    chooser.SetDisplayMode(dmIndexName);
    chooser.OnGetDisplayLabel = [](TzDbIndexSelect*, const QString&, const QString&, TIndexOptions,
                                    QString&, qint32& fieldNo, qint32&) { fieldNo = 1; };
    chooser.SetDataSource(source);
    edit.SetDbIndexSelect(&chooser);
    edit.clear();
    type("bak"); // LastName, the second field
    ASSERT_TRUE(waitForSearches(2));
    EXPECT_TRUE(results[1]);
    EXPECT_EQ(id(emp), 20);
}

TEST_F(IncSearchTest, ARemovedChooserIsDropped)
{
    auto chooser = std::make_unique<TzDbIndexSelect>();
    edit.SetDbIndexSelect(chooser.get());
    // Destroying the chooser clears the edit's pointer to it, so DbIndexSelect reports null
    // afterwards.
    chooser.reset();
    EXPECT_EQ(edit.DbIndexSelect(), nullptr);
}

TEST_F(IncSearchTest, LeavingTheEditSearchesAtOnce)
{
    Table* emp = employees();
    edit.SetDataSource(sourceOf(emp));
    // A one-minute delay keeps the timer from firing during the test. The focus-out alone must run
    // the search, at once and within sendEvent, and then stop the timer.
    edit.SetKeyDelay(60000);
    type("you");
    EXPECT_TRUE(results.empty());
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &leave);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0]);
    EXPECT_EQ(id(emp), 21);
    EXPECT_FALSE(edit.KeyTimer()->isActive());
}

TEST_F(IncSearchTest, ShowResultsSelectsTheUntypedTail)
{
    Table* emp = employees();
    edit.SetDataSource(sourceOf(emp));
    // ShowResults writes the found value into the edit. Typing "zim" shows "Zimmer" with the
    // untyped "mer", from position 3, selected.
    edit.SetShowResults(true);
    type("zim");
    ASSERT_TRUE(waitForSearches(1));
    EXPECT_EQ(edit.text(), "Zimmer");
    EXPECT_EQ(edit.selectionStart(), 3);
    EXPECT_EQ(edit.selectedText(), "mer");
}

TEST_F(IncSearchTest, SearchesThatCannotRunShowTheirMessageWithoutTheEvent)
{
    // Not a table.
    ListDataSet list;
    list.open();
    DataSource* listSource = sourceOf(&list);
    edit.SetDataSource(listSource);
    type("a");
    ASSERT_TRUE(waitUntil([&] { return !messages().isEmpty(); }));
    EXPECT_EQ(messages(), QStringList{ "Incremental Search - Only supports ttbTable" });

    // The chooser names the second field, but the table went over to a one-field index.
    prompts().clear();
    Table* emp = employees();
    DataSource* source = sourceOf(emp);
    TzDbIndexSelect chooser;
    chooser.OnGetDisplayLabel = [](TzDbIndexSelect*, const QString&, const QString&, TIndexOptions,
                                    QString&, qint32& fieldNo, qint32&) { fieldNo = 1; };
    chooser.SetDataSource(source);
    edit.SetDataSource(source);
    edit.SetDbIndexSelect(&chooser);
    // After the chooser was set, the table switches to the one-field index "0". Field 1 then does
    // not exist, which brings the "Index Field not set" message instead of an OnAfterSearch call.
    emp->setIndexName(QStringLiteral("0"));
    edit.clear();
    type("1");
    ASSERT_TRUE(waitUntil([&] { return !messages().isEmpty(); }));
    EXPECT_EQ(messages(), QStringList{ "Incremental Search - Index Field not set" });
    EXPECT_TRUE(results.empty());
}

TEST(IncSearchTiming, KeyDelayAndAutoSearch)
{
    TzDbIncSearchEdit edit;
    EXPECT_EQ(edit.KeyDelay(), 320);
    EXPECT_EQ(edit.KeyTimer()->interval(), 320);
    EXPECT_FALSE(edit.KeyTimer()->isActive());
    // A negative delay is ignored and leaves 320 in place. Zero is accepted and passed on to the
    // timer.
    edit.SetKeyDelay(-5);
    EXPECT_EQ(edit.KeyDelay(), 320);
    edit.SetKeyDelay(0);
    EXPECT_EQ(edit.KeyTimer()->interval(), 0);

    edit.SetKeyDelay(60000);
    QTest::keyClicks(&edit, "x");
    EXPECT_TRUE(edit.KeyTimer()->isActive());
    edit.KeyTimer()->stop();
    // With AutoSearch off, typing no longer starts the key timer.
    edit.SetAutoSearch(false);
    QTest::keyClicks(&edit, "y");
    EXPECT_FALSE(edit.KeyTimer()->isActive());
}

} // namespace
