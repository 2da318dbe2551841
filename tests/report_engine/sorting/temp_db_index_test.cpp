/*
 * Tests TzTempDbIndex as it sorts the records of a FakeSortTable. The fixture binds the index to
 * the table with UseTtbTable, which gives it a key, a name and a work folder inside a temporary
 * directory. Each test then picks the sort fields with SortByCI, SortByNCI or
 * SortByDoingNoSorting, calls Sort, and walks the result with First and Next, which move the table
 * onto each sorted record. The calls must come in that order: each misuse has its own error
 * message, and every message is framed with the index's name. Other tests cover cancelling through
 * the sorting window, repainting, the key's byte layout, and the field list.
 */
#include "fake_sort_table.h"
#include "platform/report/report_ui.h"
#include "report_engine/sorting/file_sorter.h"
#include "report_engine/sorting/tdb_idx_form.h"
#include "report_engine/sorting/temp_db_index.h"
#include "support/error_message.h"
#include "support/event_hook.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using Row = FakeSortTable::Row;

// Builds the full expected error text: a fixed prefix, the inner message, then the index name
// "Invoice Sort" that useTable passes. An index with no table has an empty name, so those cases
// spell out their messages with nothing after the final ": ".
QString framed(const QString& inner)
{
    return QStringLiteral("(TzTempDbIndex) Error:\r") + inner
        + QStringLiteral("\rfor Temporary Index: Invoice Sort");
}

// Invoices: id, client, site, date, status, reference.
struct Invoice {
    int id;
    const char* client;
    const char* site;
    int date;
    const char* status;
};

// The table has one field of each sort type, with widths given for strings. "Paid" has an
// unsupported type, and a misuse case relies on that to get its error. InvId is the primary key
// unless a test changes it.
class TempDbIndexTest : public testing::Test {
protected:
    TempDbIndexTest()
    {
        table.addField(QStringLiteral("InvId"), SortFieldType::Integer);
        table.addField(QStringLiteral("ClnId"), SortFieldType::String, 11);
        table.addField(QStringLiteral("SitId"), SortFieldType::String, 11);
        table.addField(QStringLiteral("InvDate"), SortFieldType::Date);
        table.addField(QStringLiteral("Status"), SortFieldType::String, 2);
        table.addField(QStringLiteral("RefNo"), SortFieldType::String, 9);
        table.addField(QStringLiteral("Lines"), SortFieldType::SmallInt);
        table.addField(QStringLiteral("Amount"), SortFieldType::Currency);
        table.addField(QStringLiteral("Paid"), SortFieldType::Unsupported);
        table.addField(QStringLiteral("Posted"), SortFieldType::DateTime);
        table.addField(QStringLiteral("Started"), SortFieldType::Time);
        table.setPrimaryKey({ QStringLiteral("InvId") });
    }

    // Fields not in Invoice are derived from the id. For id 7: RefNo "R7", Lines -7 (a negative
    // SmallInt), Amount 10.5, Posted date+0.75 and Started 0.25. The key-layout test checks these
    // exact values.
    void addInvoices(std::initializer_list<Invoice> invoices)
    {
        for (const Invoice& inv : invoices) {
            table.addRow({ { QStringLiteral("InvId"), inv.id },
                { QStringLiteral("ClnId"), QString::fromLatin1(inv.client) },
                { QStringLiteral("SitId"), QString::fromLatin1(inv.site) },
                { QStringLiteral("InvDate"), inv.date },
                { QStringLiteral("Status"), QString::fromLatin1(inv.status) },
                { QStringLiteral("RefNo"), QStringLiteral("R%1").arg(inv.id) },
                { QStringLiteral("Lines"), -inv.id }, { QStringLiteral("Amount"), inv.id * 1.5 },
                { QStringLiteral("Posted"), inv.date + 0.75 },
                { QStringLiteral("Started"), 0.25 } });
        }
    }

    // A key of several fields is separated by ';'. The "0" given here shows up again as
    // "SetIndexName:0" in the table's call log during a walk.
    void useTable(const QString& primaryKey = QStringLiteral("InvId"))
    {
        index.UseTtbTable(
            &table, QStringLiteral("0"), primaryKey, QStringLiteral("Invoice Sort"), dir.path());
    }

    // Walks the sort, returning the value of `field` of each record the table is put on.
    QVariantList walk(const QString& field = QStringLiteral("InvId"))
    {
        // Reads the table's field after each step, so the list shows where First and Next actually
        // put the table.
        QVariantList values;
        index.First();
        while (!index.Eof()) {
            values << table.value(field);
            index.Next();
        }
        return values;
    }

    // Lists the sort's work files. Tests use it to count one file per batch sorted and to check
    // that the files are gone after a walk or a failure.
    QStringList workFiles() const { return QDir(dir.path()).entryList(QDir::Files); }

    QTemporaryDir dir;
    FakeSortTable table;
    TzTempDbIndex index;
};

QVariantList ints(std::initializer_list<int> values)
{
    QVariantList result;
    for (int v : values)
        result << v;
    return result;
}

} // namespace

// The filter drops id 7 (status V), and id 6 (C3) is in neither range. The first range (C1/C2,
// compared in upper case) gives ids 1, 2, 3, 4, 8 and 10, which is 6 records. The second range
// (C4) adds 5 and 9, for 8 records and two work files. In case-insensitive order, "c1" id 4 (S1,
// 45005) comes before C1 ids 3 and 10 (S1, 45020, with the id breaking the tie), then C1/S2 id 2,
// then C2 ids 1 and 8, then C4 ids 9 (S0) and 5 (S1).
TEST_F(TempDbIndexTest, SortsTwoRangesOfAFilteredTableByTheStatementKey)
{
    addInvoices({ { 1, "C2", "S1", 45000, "O" }, { 2, "C1", "S2", 45010, "O" },
        { 3, "C1", "S1", 45020, "O" }, { 4, "c1", "S1", 45005, "O" }, { 5, "C4", "S1", 45000, "O" },
        { 6, "C3", "S1", 45000, "O" }, { 7, "C1", "S1", 45020, "V" }, { 8, "C2", "S1", 45000, "O" },
        { 9, "C4", "S0", 45100, "O" }, { 10, "C1", "S1", 45020, "O" } });
    table.setFilter(
        [](const Row& r) { return r.value(QStringLiteral("Status")) != QStringLiteral("V"); });
    useTable();
    index.SortByCI(QStringLiteral("ClnId;SitId;InvDate;InvId"));

    table.setRange([](const Row& r) {
        const QString client = r.value(QStringLiteral("ClnId")).toString().toUpper();
        return client == QStringLiteral("C1") || client == QStringLiteral("C2");
    });
    ASSERT_TRUE(index.Sort(false));
    EXPECT_EQ(index.RecCount(), 6);
    table.setRange(
        [](const Row& r) { return r.value(QStringLiteral("ClnId")) == QStringLiteral("C4"); });
    ASSERT_TRUE(index.AddMoreRecsToSort(false));
    EXPECT_EQ(index.RecCount(), 8);
    EXPECT_EQ(workFiles().size(), 2);
    // A nonzero count would mean the sort disabled the table's controls without enabling them
    // again.
    EXPECT_EQ(table.controlsDisabled, 0) << "controls are enabled again after each walk";

    table.calls.clear();
    EXPECT_EQ(walk(), ints({ 4, 3, 10, 2, 1, 8, 9, 5 }));
    // First cancels the range, restores index "0", refreshes the table, and then looks up the
    // first sorted record (id 4) by its key.
    EXPECT_EQ(table.calls.mid(0, 4),
        (QStringList{ "CancelRange", "SetIndexName:0", "Refresh", "FindKey:4" }));
    EXPECT_TRUE(index.Eof());
    EXPECT_TRUE(workFiles().isEmpty()) << "the walk's end deletes the work files";
    // Once the walk has ended, Next is refused until First is called again.
    EXPECT_EQ(messageOf<TzTempDbIndexError>([&] { index.Next(); }),
        framed("Must Call First before calling Next"));
}

// Each case sorts ids 1 to 3, walks them, then sorts again and deletes one record before the walk
// reaches it. The expected message joins the key's segments with ';' and shows "C1" without its
// padding to 11 characters.
TEST_F(TempDbIndexTest, LocatesThroughOneOrManyKeySegments)
{
    // A string key loses its padding before the look-up and in the message. A record deleted
    // after the sort cannot be found when its turn comes.
    struct Case {
        const char* primaryKey;
        const char* sortFields;
        QVariantList order;
        const char* deletedField;
        QVariant deleted;
        const char* message;
    };
    const Case cases[] = {
        { "InvId", "ClnId;InvId", ints({ 2, 3, 1 }), "InvId", 3,
            "Cannot locate sorted record by during Next Operation. Key : 3" },
        { "RefNo", "ClnId;RefNo", ints({ 2, 3, 1 }), "RefNo", QStringLiteral("R3"),
            "Cannot locate sorted record by during Next Operation. Key : R3" },
        { "ClnId;SitId;InvDate;InvId", "ClnId;SitId;InvDate;InvId", ints({ 3, 2, 1 }), "InvId", 3,
            "Multisegment Primary Key: Cannot locate sorted record by during Next Operation. "
            "Key : C1;S1;45020;3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.primaryKey);
        // Rows are added again in each case, because the last line of the loop deletes every row
        // (all have status "O").
        addInvoices({ { 1, "C2", "S1", 45000, "O" }, { 2, "C1", "S2", 45010, "O" },
            { 3, "C1", "S1", 45020, "O" } });
        // The table's key is changed along with the index's key, so the look-up by key uses the
        // same fields.
        table.setPrimaryKey(QString::fromLatin1(c.primaryKey).split(u';'));
        useTable(QString::fromLatin1(c.primaryKey));
        index.SortByNCI(QString::fromLatin1(c.sortFields));
        ASSERT_TRUE(index.Sort(false));
        EXPECT_EQ(walk(), c.order);

        ASSERT_TRUE(index.Sort(false));
        table.deleteWhere(QString::fromLatin1(c.deletedField), c.deleted);
        EXPECT_EQ(
            messageOf<TzTempDbIndexError>([&] { walk(); }), framed(QString::fromLatin1(c.message)));
        table.deleteWhere(QStringLiteral("Status"), QStringLiteral("O"));
    }
}

// There are 300 rows so the sort lasts long enough for a timer to fire while it runs. Sort must
// return false in all four cases. That includes the case with no window, which can only be
// cancelled if the timer runs, so Sort has to let events run while it reads even when nothing is
// shown.
TEST_F(TempDbIndexTest, CancellingStopsTheSortHidesTheWindowAndLeavesNoWorkFile)
{
    // The window keeps the user out of other windows while shown; Cancel, Esc and the close
    // button each ask to stop. Without the window the flag alone stops the sort.
    struct Case {
        const char* how;
        bool prompt;
        std::function<void(TzTDbIdxForm&)> cancel;
    };
    const Case cases[] = {
        { "Cancel button", true,
            [](TzTDbIdxForm& f) {
                f.findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
            } },
        { "Esc", true,
            [](TzTDbIdxForm& f) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&f, &press);
            } },
        { "close button", true, [](TzTDbIdxForm& f) { f.close(); } },
        { "flag without window", false, [](TzTDbIdxForm& f) { f.AbortSortingSw = true; } },
    };
    for (int id = 1; id <= 300; ++id)
        table.addRow({ { QStringLiteral("InvId"), id },
            { QStringLiteral("ClnId"), QStringLiteral("C%1").arg(id % 7) } });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        useTable();
        index.SortByCI(QStringLiteral("ClnId;InvId"));
        TzTDbIdxForm& form = index.SortingForm();
        bool shownModal = false;
        bool shownAtAll = false;
        // A slow walk: the press comes from a timer, as the user's would, while records are read.
        table.onNext = [&](int row) {
            QThread::usleep(300);
            if (row == 10) {
                QTimer::singleShot(0, [&] {
                    // The window's state is checked inside the timer, while the sort is still
                    // running, because the window is hidden again by the time Sort returns.
                    shownAtAll = form.isVisible();
                    shownModal = form.isVisible() && form.windowModality() == Qt::ApplicationModal;
                    c.cancel(form);
                });
            }
        };
        EXPECT_FALSE(index.Sort(c.prompt));
        // The hook is cleared before the next case, because it holds references to this case's
        // locals.
        table.onNext = nullptr;
        EXPECT_EQ(shownModal, c.prompt);
        EXPECT_EQ(shownAtAll, c.prompt);
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(workFiles().isEmpty());
        // A cancelled sort keeps no records, and later calls treat it as if no sort had been done.
        EXPECT_EQ(index.RecCount(), 0);
        EXPECT_EQ(messageOf<TzTempDbIndexError>([&] { index.First(); }),
            framed("Must perform Sort first .. cannot retrieve record"));
        EXPECT_EQ(messageOf<TzTempDbIndexError>([&] { index.AddMoreRecsToSort(false); }),
            framed("Must perform Sort first .. cannot sort"))
            << "a cancelled sort takes no more records";
    }
}

// The step after a sort (the report's next pages) may let no event run for seconds. The windows
// the sorting window covered, here the report's status window, repaint before the sort returns,
// whether it finished or was cancelled: the window system asks them to as the sorting window
// goes (offscreen has no such request: a filter on the sorting window makes it).
TEST_F(TempDbIndexTest, TheWindowsUnderTheSortingWindowRepaintBeforeTheSortReturns)
{
    // openStatus shows a modal status window, which is why its label is found through
    // activeModalWidget.
    const std::unique_ptr<ReportStatus> status
        = widgetReportUi()->openStatus(QStringLiteral("Status: Sales Report"));
    status->setText(QStringLiteral("Generating page 8110"));
    auto* label = QApplication::activeModalWidget()->findChild<QLabel*>();
    ASSERT_TRUE(label);
    QStringList painted; // the label's text at each of its paints
    EventHook paints(label, [&](QEvent* event) {
        if (event->type() == QEvent::Paint)
            painted << label->text();
    });
    TzTDbIdxForm& form = index.SortingForm();
    // This stands in for the window system's expose request. When the sorting window hides, the
    // status window is marked for repaint, as a real desktop would ask.
    EventHook uncovers(&form, [&](QEvent* event) {
        if (event->type() == QEvent::Hide)
            label->window()->update();
    });
    for (int id = 1; id <= 300; ++id)
        table.addRow({ { QStringLiteral("InvId"), id },
            { QStringLiteral("ClnId"), QStringLiteral("C%1").arg(id % 7) } });
    // A cancelled sort must repaint just as a finished one does.
    for (const bool cancelled : { false, true }) {
        SCOPED_TRACE(cancelled ? "cancelled" : "finished");
        useTable();
        index.SortByCI(QStringLiteral("ClnId;InvId"));
        table.onNext = [&](int row) {
            if (cancelled && row == 10)
                form.AbortSortingSw = true;
        };
        // Pending paints from opening the window are flushed first, so the list below only holds
        // paints that happen inside Sort.
        QApplication::processEvents();
        painted.clear();
        EXPECT_EQ(index.Sort(true), !cancelled);
        table.onNext = nullptr;
        EXPECT_FALSE(form.isVisible());
        // Exactly one paint is expected, with the status text unchanged. So Sort handles the
        // repaint request from the hide before it returns.
        EXPECT_EQ(painted.join(u',').toStdString(), "Generating page 8110");
    }
}

// Eof stays true through creation, table binding and sorting, and becomes false only after First.
// With two records, First lands on id 2, because C1 sorts before C2.
TEST_F(TempDbIndexTest, EofHoldsUntilFirstAndAfterTheLastRecord)
{
    addInvoices({ { 1, "C2", "S1", 45000, "O" }, { 2, "C1", "S2", 45010, "O" } });
    EXPECT_TRUE(index.Eof()) << "after creation";
    useTable();
    EXPECT_TRUE(index.Eof()) << "after choosing the table";
    index.SortByCI(QStringLiteral("ClnId;InvId"));
    ASSERT_TRUE(index.Sort(false));
    EXPECT_TRUE(index.Eof()) << "after a completed sort";
    index.First();
    EXPECT_FALSE(index.Eof());
    EXPECT_EQ(table.value(QStringLiteral("InvId")), 2);
    index.ResetSorter();
    EXPECT_TRUE(index.Eof()) << "after a reset";

    // A range that matches nothing still sorts. First then reports that no records were sorted,
    // and Eof stays true.
    table.setRange([](const Row&) { return false; });
    ASSERT_TRUE(index.Sort(false)) << "an empty range sorts";
    EXPECT_TRUE(index.Eof()) << "an empty selection is at its end";
    EXPECT_EQ(messageOf<TzTempDbIndexError>([&] { index.First(); }), framed("Zero Records Sorted"));
    EXPECT_TRUE(index.Eof());
}

// Each field's position starts where the previous one ends, counting from 1. ClnId takes 1 to 11,
// so InvId starts at 12 and takes 4 bytes. Lines starts at 16 and takes 2, so InvDate starts at
// 18, and each 8-byte double follows: 26, 34, 42. A string value comes back padded with NUL
// characters to its width ("C2" plus 9 NULs). Each number keeps its type: qint32, qint16, or
// double for dates, currency and times.
TEST_F(TempDbIndexTest, KeysLayTheFieldsSideBySideAndGiveTheirValuesBack)
{
    addInvoices({ { 7, "C2", "S1", 45000, "O" } });
    useTable(QStringLiteral("ClnId;InvId"));
    index.SortByNCI(QStringLiteral("ClnId;InvId;Lines;InvDate;Amount;Posted;Started"));
    ASSERT_TRUE(index.Sort(false));
    struct Case {
        const char* name;
        qint32 position, width;
        QVariant value;
    };
    const Case cases[] = {
        { "ClnId", 1, 11, QString(QStringLiteral("C2") + QString(9, QChar(0))) },
        { "InvId", 12, 4, QVariant::fromValue<qint32>(7) },
        { "Lines", 16, 2, QVariant::fromValue<qint16>(-7) },
        { "InvDate", 18, 8, QVariant::fromValue<double>(45000) },
        { "Amount", 26, 8, QVariant::fromValue<double>(10.5) },
        { "Posted", 34, 8, QVariant::fromValue<double>(45000.75) },
        { "Started", 42, 8, QVariant::fromValue<double>(0.25) },
    };
    // FirstRaw reads the first sorted record into the index without moving the table.
    index.FirstRaw();
    for (const Case& c : cases) {
        const TzTempDbIndexField& field = index.FieldByName(QString::fromLatin1(c.name).toLower());
        EXPECT_EQ(field.RecPosition, c.position) << c.name;
        EXPECT_EQ(field.DataSize, c.width) << c.name;
        const QVariant value = index.CurrFieldValueByName(QString::fromLatin1(c.name));
        EXPECT_EQ(value, c.value) << c.name;
        EXPECT_EQ(value.typeId(), c.value.typeId()) << c.name << " keeps its type";
    }
    // The call log is never cleared in this test, so neither the sort nor the raw reads are
    // expected to log any table call.
    EXPECT_TRUE(table.calls.isEmpty()) << "raw iteration leaves the table alone";
}

// The names are 3 characters wide, and ties are broken by Id. Case-sensitive order puts "ABC" (2)
// before "abc" (1) because capitals come first by character code. "AB" is padded with NULs, which
// sort below a space, so it comes before "AB ". "ABCDEF" is cut to "ABC" and ties with id 2, while
// "AAZZZZ" becomes "AAZ" and comes first. Case-insensitive order puts "_" after both "a" and "A".
// That is what comparing upper-case forms gives ('A' 65 < '_' 95); comparing lower-case forms
// would put "_" first.
TEST_F(TempDbIndexTest, StringsCompareWithOrWithoutLetterCaseAndPaddingTakesPart)
{
    struct Case {
        bool ci;
        std::vector<const char*> names;
        QVariantList order;
    };
    const Case cases[] = {
        { true, { "abc", "ABC", "abd" }, ints({ 1, 2, 3 }) },
        { false, { "abc", "ABC", "abd" }, ints({ 2, 1, 3 }) },
        { false, { "ABC", "AB ", "AB" }, ints({ 3, 2, 1 }) },
        // Longer than the key's 3 characters: cut to the width, compared on what fits.
        { false, { "ABCDEF", "ABC", "AAZZZZ" }, ints({ 3, 1, 2 }) },
        { false, { "_", "a", "A" }, ints({ 3, 1, 2 }) },
        { true, { "_", "a", "A" }, ints({ 2, 3, 1 }) },
    };
    for (const Case& c : cases) {
        // Each case uses a new table, and UseTtbTable rebinds the same index to it.
        FakeSortTable names;
        names.addField(QStringLiteral("Id"), SortFieldType::AutoInc);
        names.addField(QStringLiteral("Name"), SortFieldType::String, 3);
        names.setPrimaryKey({ QStringLiteral("Id") });
        int id = 0;
        for (const char* n : c.names)
            names.addRow({ { QStringLiteral("Id"), ++id },
                { QStringLiteral("Name"), QString::fromLatin1(n) } });
        index.UseTtbTable(
            &names, QStringLiteral("0"), QStringLiteral("Id"), QStringLiteral("Names"), dir.path());
        if (c.ci)
            index.SortByCI(QStringLiteral("Name;Id"));
        else
            index.SortByNCI(QStringLiteral("Name;Id"));
        ASSERT_TRUE(index.Sort(false));
        QVariantList order;
        index.First();
        while (!index.Eof()) {
            order << names.value(QStringLiteral("Id"));
            index.Next();
        }
        EXPECT_EQ(order, c.order) << c.names[0] << " " << c.names[1] << " " << c.names[2]
                                  << (c.ci ? " CI" : "");
    }
}

// In no-sort mode, Sort shows no window even when asked to, and the walk follows the table's own
// order (5, then 3).
TEST_F(TempDbIndexTest, NoSortModeWalksTheTableItself)
{
    addInvoices({ { 5, "C2", "S1", 45000, "O" }, { 3, "C1", "S2", 45010, "O" } });
    useTable();
    index.SortByDoingNoSorting();
    EXPECT_TRUE(index.Sort(true));
    EXPECT_FALSE(index.SortingForm().isVisible());
    EXPECT_EQ(walk(), ints({ 5, 3 }));
    EXPECT_TRUE(index.Eof());
    EXPECT_EQ(messageOf<TzTempDbIndexError>([&] { index.Next(); }),
        framed("Must Call First before calling Next"))
        << "the end of the walk ends no-sort mode";

    // No-sort mode is entered again, because the walk's end left it.
    index.SortByDoingNoSorting();
    // The calls below need sorted records, which no-sort mode does not have.
    struct Case {
        std::function<void()> action;
        const char* message;
    };
    QVariant value;
    const Case cases[] = {
        { [&] { index.FirstRaw(); }, "NoSort An Unbound Access Not allowed" },
        { [&] { index.RecCount(); }, "GetCount not applicable to a NoSort Sorting" },
        { [&] { index.GetSortedFieldValue(value, 0); },
            "GetSortedFieldValue not applicable to a NoSort Sorting" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(messageOf<TzTempDbIndexError>(c.action), framed(QString::fromLatin1(c.message)));
    // An empty range is refused by First even in no-sort mode.
    table.setRange([](const Row&) { return false; });
    EXPECT_EQ(messageOf<TzTempDbIndexError>([&] { index.First(); }), framed("Zero Records Sorted"));
}

// Each case runs on the shared fixture index unless it builds a new one. An index that was never
// given a table has an empty name in its message.
TEST_F(TempDbIndexTest, MisuseGivesItsMessages)
{
    addInvoices({ { 1, "C2", "S1", 45000, "O" } });
    FakeSortTable closed;
    closed.setActive(false);
    struct Case {
        const char* what;
        std::function<void()> action;
        QString message;
    };
    // A key may have at most four segments.
    const Case cases[] = {
        { "five key segments",
            [&] { useTable(QStringLiteral("ClnId;SitId;InvDate;InvId;Status")); },
            framed("a Maximum of 4Segments allowed in the Primary Key") },
        { "no table",
            [&] {
                TzTempDbIndex fresh;
                fresh.AddField(QStringLiteral("InvId"));
            },
            QStringLiteral("(TzTempDbIndex) Error:\rDataset not Assigned .. cannot set field "
                           ":InvId\rfor Temporary Index: ") },
        { "table closed",
            [&] {
                index.UseTtbTable(&closed, QStringLiteral("0"), QStringLiteral("InvId"),
                    QStringLiteral("Invoice Sort"), dir.path());
                index.AddField(QStringLiteral("InvId"));
            },
            framed("Dataset must be active .. cannot set field :InvId") },
        { "unknown field",
            [&] {
                useTable();
                index.SortByCI(QStringLiteral("InvId;Nothing"));
            },
            framed("Cannot find field :Nothing") },
        { "unsupported type",
            [&] {
                useTable();
                index.AddStrFieldCI(QStringLiteral("Paid"));
            },
            framed("Unsupported field type for field :Paid") },
        { "no sort fields",
            [&] {
                useTable();
                index.Sort(false);
            },
            framed("No fields present to sort on .. cannot sort") },
        { "primary key not sorted on",
            [&] {
                // Sort(true) would show the window. The check after the loop expects it hidden
                // after this failure.
                useTable();
                index.SortByCI(QStringLiteral("ClnId;SitId"));
                index.Sort(true);
            },
            framed("Primary Index Field Name must be one of of the Sort fileds .. cannot sort") },
        { "key segment not sorted on",
            [&] {
                // With a key of several segments, the message names the first segment that is
                // missing from the sort fields.
                useTable(QStringLiteral("ClnId;InvId"));
                index.SortByCI(QStringLiteral("ClnId;SitId"));
                index.Sort(false);
            },
            framed("Multisegment Primary Index Field Name : InvId must be one of of the Sort "
                   "fields .. cannot sort") },
        { "temporary folder missing",
            [&] {
                // The expected message shows the folder with a '/' added at the end.
                index.UseTtbTable(&table, QStringLiteral("0"), QStringLiteral("InvId"),
                    QStringLiteral("Invoice Sort"), dir.filePath(QStringLiteral("gone")));
                index.SortByCI(QStringLiteral("InvId"));
                index.Sort(false);
            },
            framed(QStringLiteral("Temp files Directory does not Exist : ")
                + dir.filePath(QStringLiteral("gone/")) + QStringLiteral(" .. cannot sort")) },
        { "field by unknown name",
            [&] {
                useTable();
                index.FieldByName(QStringLiteral("ClnId"));
            },
            framed("Cannot find field :ClnId") },
        { "value by unknown name",
            [&] {
                useTable();
                index.CurrFieldValueByName(QStringLiteral("ClnId"));
            },
            framed("Field Name Not found in GetCurrFieldValueByName Rtn, Field Name :ClnId") },
        { "changing table before one was set",
            [&] {
                TzTempDbIndex fresh;
                fresh.ChangetoSimilarTable(&table);
            },
            QStringLiteral("(TzTempDbIndex) Error:\rTable must be set before changing table\rfor "
                           "Temporary Index: ") },
        { "adding without a sort",
            [&] {
                useTable();
                index.SortByCI(QStringLiteral("InvId"));
                index.AddMoreRecsToSort(false);
            },
            framed("Must perform Sort first .. cannot sort") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(messageOf<TzTempDbIndexError>(c.action), c.message) << c.what;
    // Taken together, the failed sorts above leave the window hidden and leave no work files
    // behind.
    EXPECT_FALSE(index.SortingForm().isVisible()) << "a failed sort hides its window";
    EXPECT_TRUE(workFiles().isEmpty());

    // After the last case the index sorts on InvId alone, so field number 3 is out of range. The
    // error comes from the field list, not from the index.
    const QString listError = messageOf<TzTempDbIndexFieldListError>([&] {
        QVariant value;
        index.GetSortedFieldValue(value, 3);
    });
    EXPECT_EQ(listError,
        QStringLiteral("(TzTempDbIndexFieldList) Error:\rIndex out of bounds :3\rin rtn: Get"));
}

// Field numbers run from 0 to FieldCount()-1; with two fields, 2, 5 and -1 are all out of range.
// Name look-up ignores case and returns the first match. The routine named for SetCaseInsensitive
// is "CaseInsensitive".
TEST(TempDbIndexFieldList, ChecksFieldNumbersNamingTheRoutine)
{
    TzTempDbIndexFieldList list;
    list.SetFieldName(list.AddField(), QStringLiteral("ClnId"));
    list.SetFieldName(list.AddField(), QStringLiteral("clnid"));
    EXPECT_EQ(list.IndexByFieldName(QStringLiteral("CLNID")), 0) << "the first of equal names";
    struct Case {
        std::function<void()> action;
        const char* routine;
    };
    const Case cases[] = {
        { [&] { list.GetDataSize(2); }, "GetDataSize" },
        { [&] { list.SetCaseInsensitive(-1, true); }, "CaseInsensitive" },
        { [&] { list.DeleteField(5); }, "DeleteField" },
        { [&] { list.SetRecPosition(2, 1); }, "SetRecPosition" },
    };
    for (const Case& c : cases) {
        const QString message = messageOf<TzTempDbIndexFieldListError>(c.action);
        EXPECT_TRUE(message.startsWith(
            QStringLiteral("(TzTempDbIndexFieldList) Error:\rIndex out of bounds :")));
        EXPECT_TRUE(message.endsWith(QStringLiteral("\rin rtn: ") + QLatin1String(c.routine)))
            << c.routine;
    }
    // Deleting field 0 moves the second field down to number 0.
    list.DeleteField(0);
    EXPECT_EQ(list.FieldCount(), 1);
    EXPECT_EQ(list.GetFieldName(0), QStringLiteral("clnid"));
}
