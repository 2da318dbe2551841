/*
 * Exercises the Table cursor on SQLite files built by TableTestBase and SqliteFixture: choosing
 * indexes, moving and walking records, ranges, key searches, filters, master–detail links,
 * lookups, bookmarks, writes and field conversions. Most cursor tests open a Table through the
 * fixture's openTable or makeTable, set an index, range or filter, and compare the OrdId or NamId
 * sequence that walk returns with the order the fixture's rows must take. Write tests change
 * Pictures through edit, insert, post and deleteRecord, then read the result back, sometimes
 * through a second table. The remaining tests drive TableDatabase connections, the date text
 * conversion and DataLink notifications directly.
 */
#include "platform/table/database_error.h"
#include "platform/table/date_text.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "tests/platform/table/table_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

#include <set>

namespace {

using Ids = std::vector<int>;

// The class adds no members; it joins gtest's Test to TableTestBase so each TEST_F can reach
// openTable, makeTable, walk and data.
class TableCursorTest : public ::testing::Test, public TableTestBase { };

// An index is picked by an empty name or "0" (both give the OrdId order), by its number alone, or
// by " N - fields" text whose number alone decides: " 1 - Whatever" selects index 1 although no
// field is named Whatever.
TEST_F(TableCursorTest, IndexIsChosenByNameTextOrNumberAndReadsBackAsSet)
{
    struct Case {
        const char* indexName;
        Ids order;
    };
    // Each case pairs the text given to setIndexName with the OrdId sequence a full walk must
    // produce under it.
    const Case cases[] = {
        { "", { 1, 2, 3, 4, 5, 6, 7, 8 } },
        { "0", { 1, 2, 3, 4, 5, 6, 7, 8 } },
        { " 1 - OrdDate", { 8, 4, 7, 2, 3, 5, 6, 1 } },
        { "5", { 2, 6, 8, 3, 4, 7, 1, 5 } },
        { " 5 - Status+CustId+OrdDate", { 2, 6, 8, 3, 4, 7, 1, 5 } },
        // A name text whose fields do not match still selects by its number.
        { " 1 - Whatever", { 8, 4, 7, 2, 3, 5, 6, 1 } },
    };
    Table* orders = openTable(QStringLiteral("Orders"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.indexName);
        orders->setIndexName(QString::fromLatin1(c.indexName));
        // indexName hands back the text exactly as it was set, unnormalised, so " 1 - Whatever"
        // reads back as itself.
        EXPECT_EQ(orders->indexName(), QString::fromLatin1(c.indexName));
        EXPECT_EQ(walk(orders), c.order);
    }
    // Orders has no index numbered 7, so the name is refused with the database error.
    EXPECT_THROW(orders->setIndexName(QStringLiteral("7")), EDatabaseError);

    // Choosing the order by field names empties indexName; the walk gives the same ids as index 1.
    orders->setIndexFieldNames(QStringLiteral("OrdDate"));
    EXPECT_EQ(orders->indexName(), QString());
    EXPECT_EQ(walk(orders), (Ids{ 8, 4, 7, 2, 3, 5, 6, 1 }));
}

// Orders is opened on index 5: indexDefs lists all four of the table's indexes, while
// indexFieldCount and indexField describe only the current one.
TEST_F(TableCursorTest, IndexDefinitionsAndCurrentKeyFields)
{
    Table* orders = openTable(QStringLiteral("Orders"), QStringLiteral("5"));
    const std::vector<TableIndexDef> defs = orders->indexDefs();
    ASSERT_EQ(defs.size(), 4u);
    EXPECT_EQ(defs[0].name, QStringLiteral(" 0 - OrdId"));
    EXPECT_TRUE(defs[0].primary);
    EXPECT_TRUE(defs[0].unique);
    // The name joins the index's fields with '+', the fields text joins them with ';'.
    EXPECT_EQ(defs[2].name, QStringLiteral(" 5 - Status+CustId+OrdDate"));
    EXPECT_EQ(defs[2].fields, QStringLiteral("Status;CustId;OrdDate"));
    EXPECT_FALSE(defs[2].unique);
    // Index 5 has three segments; indexField counts from zero, so 1 is the second segment, CustId.
    ASSERT_EQ(orders->indexFieldCount(), 3);
    EXPECT_EQ(orders->indexField(1)->fieldName(), QStringLiteral("CustId"));
}

// Switching index keeps record 5 current, and next then follows the new order: under index 1
// (8,4,7,2,3,5,6,1) record 6 comes after 5.
TEST_F(TableCursorTest, IndexChangeKeepsTheCurrentRecord)
{
    Table* orders = openTable(QStringLiteral("Orders"));
    ASSERT_TRUE(orders->findKey({ 5 }));
    orders->setIndexName(QStringLiteral("1"));
    EXPECT_EQ(orders->fieldByName(QStringLiteral("OrdId"))->asInteger(), 5);
    orders->next();
    EXPECT_EQ(orders->fieldByName(QStringLiteral("OrdId"))->asInteger(), 6);

    // A second component on the same table keeps a cursor of its own.
    Table* other = openTable(QStringLiteral("Orders"), QStringLiteral("5"));
    // Under index 5 (2,6,8,3,4,7,1,5) the last record is 5; moving this second table leaves the
    // first on record 6.
    other->last();
    EXPECT_EQ(other->fieldByName(QStringLiteral("OrdId"))->asInteger(), 5);
    EXPECT_EQ(orders->fieldByName(QStringLiteral("OrdId"))->asInteger(), 6);
}

// Eof is set only by a move that finds no record after the current one, or by last; reaching the
// final record with next leaves it false. Bof is true right after open, and moveBy returns how
// many records it actually crossed.
TEST_F(TableCursorTest, EofAndBofFollowTheClassLibrary)
{
    Table* orders = openTable(QStringLiteral("Orders"));
    EXPECT_TRUE(orders->bof());
    EXPECT_FALSE(orders->eof());
    // Seven steps from record 1 reach record 8, the last of the eight.
    for (int i = 0; i < 7; ++i)
        orders->next();
    EXPECT_EQ(orders->fieldByName(QStringLiteral("OrdId"))->asInteger(), 8);
    EXPECT_FALSE(orders->eof()) << "reaching the last record does not set Eof";
    orders->next();
    EXPECT_TRUE(orders->eof());
    EXPECT_EQ(orders->fieldByName(QStringLiteral("OrdId"))->asInteger(), 8) << "stays on the last";
    orders->next();
    EXPECT_TRUE(orders->eof());
    // One step back clears Eof and lands on 7, since the cursor never left 8.
    orders->prior();
    EXPECT_FALSE(orders->eof());
    EXPECT_EQ(orders->fieldByName(QStringLiteral("OrdId"))->asInteger(), 7);

    // Unlike stepping there with next, last sets Eof at once.
    orders->last();
    EXPECT_TRUE(orders->eof());
    EXPECT_FALSE(orders->bof());
    orders->first();
    orders->prior();
    EXPECT_TRUE(orders->bof());
    EXPECT_EQ(orders->fieldByName(QStringLiteral("OrdId"))->asInteger(), 1);
    // From record 1, moveBy(3) crosses three records to 4; moveBy(-10) from 4 can cross only three
    // before the first record, so it returns -3 and sets Bof.
    EXPECT_EQ(orders->moveBy(3), 3);
    EXPECT_EQ(orders->fieldByName(QStringLiteral("OrdId"))->asInteger(), 4);
    EXPECT_EQ(orders->moveBy(-10), -3);
    EXPECT_TRUE(orders->bof());

    // An empty table is at Bof and at Eof from the start, moves change neither, and its fields
    // read as null.
    Table* empty = openTable(QStringLiteral("Empty"));
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_TRUE(empty->bof());
    EXPECT_TRUE(empty->eof());
    empty->next();
    empty->last();
    EXPECT_TRUE(empty->bof() && empty->eof());
    EXPECT_TRUE(empty->fieldByName(QStringLiteral("Id"))->isNull());
}

// Each index is walked forward with next and backward with prior across 3008 records; the backward
// list, reversed, must equal the forward one, so both directions see the same records in the same
// order.
TEST_F(TableCursorTest, WalksBothWaysAcrossBatchesAndNullKeys)
{
    // Enough rows for several batches, with null dates inside the key.
    QString sql = QStringLiteral("BEGIN;");
    // Ids 100 to 3099, status C for every third i, client i%7, a month i%12+1, and a PaidDate of
    // June 1 to 9 only when i%5 is 0, so four rows in five have a null PaidDate.
    for (int i = 0; i < 3000; ++i)
        sql += QStringLiteral(
            "INSERT INTO \"Orders\" VALUES (%1, '%2', %3, '2023-%4-01', %5, 1, '');")
                   .arg(100 + i)
                   .arg(i % 3 ? "O" : "C")
                   .arg(i % 7)
                   .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                   .arg(i % 5 ? QStringLiteral("NULL")
                              : QStringLiteral("'2023-06-0%1'").arg(i % 9 + 1));
    // One transaction for all 3000 inserts; the COMMIT closes the BEGIN the text starts with.
    data.exec(sql + QStringLiteral("COMMIT;"));
    // Index 0 is on OrdId, 5 on Status+CustId+OrdDate, and 10 on Status then PaidDate, whose key
    // holds the nulls.
    for (const char* index : { "0", "5", "10" }) {
        SCOPED_TRACE(index);
        Table* orders = openTable(QStringLiteral("Orders"), QString::fromLatin1(index));
        const Ids forward = walk(orders);
        // 3000 inserted rows plus the fixture's eight.
        EXPECT_EQ(forward.size(), 3008u);
        EXPECT_EQ(orders->recordCount(), 3008);
        Ids backward;
        // Stepping from the last record with prior until Bof collects the order in reverse.
        for (orders->last(); !orders->bof(); orders->prior())
            backward.push_back(orders->fieldByName(QStringLiteral("OrdId"))->asInteger());
        EXPECT_EQ(Ids(backward.rbegin(), backward.rend()), forward);
    }

    // Grids place themselves by the key values, without counting records.
    Table* orders = openTable(QStringLiteral("Orders"));
    // previous starts below 0 so the first position, near 0.0, passes the strictly rising check.
    double previous = -1;
    for (const double ratio : { 0.0, 0.25, 0.5, 0.75, 1.0 }) {
        // Each reported position must lie within 0.05 of the requested ratio and rise strictly
        // from one step to the next.
        orders->moveToRatio(ratio);
        const double position = orders->positionRatio();
        EXPECT_NEAR(position, ratio, 0.05);
        EXPECT_GT(position, previous);
        previous = position;
    }
}

// The expected ids come from a full walk of index 10 filtered by hand; each range is then walked
// both ways and counted. A null PaidDate is taken as -1e9, below every date, since nulls sort
// first.
TEST_F(TableCursorTest, RangesEndingOnANullableKeyFieldHoldItsNullsAcrossBatches)
{
    // Enough rows for several batches; four paid dates in five are null (they sort first).
    QString sql = QStringLiteral("BEGIN;");
    // Ids 100 to 3099, client 1, no OrdDate, status C for every third i, and a PaidDate of June 1
    // to 9 (i%9+1) only when i%5 is 0.
    for (int i = 0; i < 3000; ++i)
        sql += QStringLiteral("INSERT INTO \"Orders\" VALUES (%1, '%2', 1, NULL, %3, 1, '');")
                   .arg(100 + i)
                   .arg(i % 3 ? "O" : "C")
                   .arg(i % 5 ? QStringLiteral("NULL")
                              : QStringLiteral("'2023-06-0%1'").arg(i % 9 + 1));
    data.exec(sql + QStringLiteral("COMMIT;"));

    // The whole index in order, with each record's key; a null date as the lowest number.
    struct Keyed {
        int id;
        QString status;
        double paid;
    };
    std::vector<Keyed> all;
    // A table of its own, with no range, reads every record of index 10 in its order.
    Table* whole = openTable(QStringLiteral("Orders"), QStringLiteral("10"));
    for (whole->first(); !whole->eof(); whole->next()) {
        const Field* paid = whole->fieldByName(QStringLiteral("PaidDate"));
        all.push_back({ whole->fieldByName(QStringLiteral("OrdId"))->asInteger(),
            whole->fieldByName(QStringLiteral("Status"))->asString(),
            paid->isNull() ? -1e9 : paid->asFloat() });
    }
    // compare orders a row against a (status, date) key the way the index does: status first, then
    // the date; it returns -1, 0 or 1.
    auto compare = [](const Keyed& row, const QString& status, double paid) {
        if (row.status != status)
            return row.status < status ? -1 : 1;
        return row.paid < paid ? -1 : (row.paid > paid ? 1 : 0);
    };
    // nullDate is the bound these tests pass to take the records without a date; it lies one day
    // before 0001-01-01, which is -693593.
    const double nullDate = -693594.0;
    const double june1 = 45078.0; // 2023-06-01
    struct Case {
        const char* name;
        QString fromStatus;
        double from;
        QString toStatus;
        double to;
    };
    // For example "ending below every date" runs from C and the null date to O and 1.0: every C
    // record, plus the O records with a null PaidDate, since 1.0 lies below June 2023 (45078) but
    // above -1e9.
    const Case cases[] = {
        { "across statuses, ending among dates", QStringLiteral("C"), june1 + 1,
            QStringLiteral("O"), june1 + 2 },
        { "from the null date", QStringLiteral("O"), nullDate, QStringLiteral("O"), june1 + 4 },
        { "one date", QStringLiteral("C"), june1, QStringLiteral("C"), june1 },
        { "ending below every date", QStringLiteral("C"), nullDate, QStringLiteral("O"), 1.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ids expected;
        for (const Keyed& row : all) {
            // A start at nullDate becomes -1e9 in the hand computation, so undated rows (also
            // -1e9) compare equal to it and fall inside.
            const double from = c.from == nullDate ? -1e9 : c.from;
            // A row is in the range when it is at or above the start and at or below the end: both
            // ends are inclusive.
            if (compare(row, c.fromStatus, from) >= 0 && compare(row, c.toStatus, c.to) <= 0)
                expected.push_back(row.id);
        }
        // Each range must hold more than 20 records, so the walk has to read on past its first
        // batch.
        ASSERT_GT(expected.size(), 20u) << "more than the first batch";
        Table* orders = openTable(QStringLiteral("Orders"), QStringLiteral("10"));
        // The range gets the raw bound values, nullDate included; only the hand computation
        // replaces it by -1e9.
        orders->setRange({ c.fromStatus, c.from }, { c.toStatus, c.to });
        EXPECT_EQ(walk(orders), expected);
        Ids backward;
        for (orders->last(); !orders->bof(); orders->prior())
            backward.push_back(orders->fieldByName(QStringLiteral("OrdId"))->asInteger());
        EXPECT_EQ(Ids(backward.rbegin(), backward.rend()), expected);
        // recordCount counts only the records inside the range.
        EXPECT_EQ(orders->recordCount(), int(expected.size()));
    }
}

// A filter hides record 2; in index 1's order the visible records run 8,4,7,3,5,6,1 and findKey
// puts the cursor on 3. visitRecords calls back for up to count visible records from offset
// relative to the current one, clipped at both ends, returns how many it visited and leaves the
// cursor on 3.
TEST_F(TableCursorTest, RecordsAroundTheCursorAreVisitedWithoutMovingIt)
{
    Table* orders = openTable(QStringLiteral("Orders"), QStringLiteral("1"));
    orders->setOnFilterRecord([](DataSet& dataSet, bool& accept) {
        accept = dataSet.fieldByName(QStringLiteral("OrdId"))->asInteger() != 2;
    });
    orders->setFiltered(true);
    ASSERT_TRUE(orders->findKey({ QStringLiteral("2024-01-07") }));
    struct Case {
        int offset, count;
        Ids seen;
    };
    // Offset -2 from 3 lands on 4 because 2 is skipped; -10 is clipped to the first record, 8;
    // offset 2 with count 10 stops after the last, 1; offset 5 lies past the end and visits
    // nothing.
    const Case cases[] = {
        { 0, 3, { 3, 5, 6 } },
        { -2, 3, { 4, 7, 3 } }, // 2 is hidden by the filter
        { -10, 2, { 8, 4 } }, // stops at the first record
        { 2, 10, { 6, 1 } },
        { 5, 1, {} },
    };
    for (const Case& c : cases) {
        Ids seen;
        const int visited = orders->visitRecords(c.offset, c.count, [&](int) {
            seen.push_back(orders->fieldByName(QStringLiteral("OrdId"))->asInteger());
        });
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(visited, int(c.seen.size()));
        EXPECT_EQ(orders->fieldByName(QStringLiteral("OrdId"))->asInteger(), 3);
    }
    // The cursor still moves normally after visiting: next goes from 3 to 5.
    orders->next();
    EXPECT_EQ(orders->fieldByName(QStringLiteral("OrdId"))->asInteger(), 5);

    // While the current record is edited, it shows the edit and the others their own values.
    orders->edit();
    orders->fieldByName(QStringLiteral("Note"))->setAsString(QStringLiteral("editing"));
    QStringList notes;
    orders->visitRecords(
        -1, 2, [&](int) { notes << orders->fieldByName(QStringLiteral("Note"))->asString(); });
    EXPECT_EQ(notes, (QStringList{ QStringLiteral("50%_off"), QStringLiteral("editing") }));
    EXPECT_EQ(orders->fieldByName(QStringLiteral("Note"))->asString(), QStringLiteral("editing"));
    orders->cancel();
}

TEST_F(TableCursorTest, AWalkReadingSomeFieldsEndsOnAWholeRecord)
{
    // Range O/1..O/2 on index 5 holds 3, 4, 7, 1; the filter (reading a field the walk does not
    // ask for) hides 7. `neighbour` is the record after moving on: back from the end, forward
    // from where the walk stopped. Amount, neither asked for nor a key field, is read during the
    // walk only where a filter that did not declare its fields judges the records. A walk in any
    // order visits the same records, ends where the ordered walk ends, or stops on the record it
    // visited last.
    enum Filter { None, Undeclared, Declared };
    // Each case gives the filter kind, which visit stops the walk, the ids seen, the record the
    // cursor ends on, its Note, the record one step from there, and whether the walk may visit in
    // any order.
    struct Case {
        Filter filter;
        int stopAt; // the visit that returns false; 0 for none
        Ids seen;
        int at;
        QString note;
        int neighbour;
        bool anyOrder = false;
    };
    const Case cases[] = {
        { None, 0, { 3, 4, 7, 1 }, 1, QStringLiteral("first"), 7 },
        { None, 2, { 3, 4 }, 4, QStringLiteral("500 off"), 7 },
        { Undeclared, 0, { 3, 4, 1 }, 1, QStringLiteral("first"), 4 },
        { Undeclared, 2, { 3, 4 }, 4, QStringLiteral("500 off"), 1 },
        { Declared, 0, { 3, 4, 1 }, 1, QStringLiteral("first"), 4 },
        { Declared, 2, { 3, 4 }, 4, QStringLiteral("500 off"), 1 },
        { None, 0, { 3, 4, 7, 1 }, 1, QStringLiteral("first"), 7, true },
        { Undeclared, 0, { 3, 4, 1 }, 1, QStringLiteral("first"), 4, true },
        { Declared, 0, { 3, 4, 1 }, 1, QStringLiteral("first"), 4, true },
        { None, 3, {}, 0, {}, 0, true },
    };
    for (const Case& c : cases) {
        // The trace number encodes the case: stopAt, plus 10 times the filter, plus 100 for any
        // order; 22 is the declared filter stopping at the second visit.
        SCOPED_TRACE(c.stopAt + 10 * c.filter + (c.anyOrder ? 100 : 0));
        // A fresh table per case, so no range, filter or position carries over.
        Table* orders = openTable(QStringLiteral("Orders"), QStringLiteral("5"));
        orders->setRange({ QStringLiteral("O"), 1 }, { QStringLiteral("O"), 2 });
        orders->setOnFilterRecord([](DataSet& dataSet, bool& accept) {
            accept = dataSet.fieldByName(QStringLiteral("Note"))->asString()
                != QStringLiteral("same key as 4");
        });
        orders->setFiltered(c.filter != None);
        // Only the declared case names Note as the field the filter reads; an empty text declares
        // none.
        orders->setFilterFields(c.filter == Declared ? QStringLiteral("Note") : QString());
        const Field* id = orders->fieldByName(QStringLiteral("OrdId"));
        const Field* amount = orders->fieldByName(QStringLiteral("Amount"));
        Ids seen;
        bool amountRead = false;
        // Only OrdId is asked for; the callback returns false to stop, and walkReading returns
        // true only when no visit stopped it.
        const bool completed = orders->walkReading(
            { id },
            [&] {
                seen.push_back(id->asInteger());
                amountRead = amountRead || !amount->isNull();
                // Returns false on the stopAt-th visit; with stopAt 0 the count, at least 1, never
                // matches.
                return int(seen.size()) != c.stopAt;
            },
            c.anyOrder);
        // Amount is not null during a visit only where the undeclared filter needed whole records.
        EXPECT_EQ(amountRead, c.filter == Undeclared);
        EXPECT_EQ(completed, c.stopAt == 0);
        // A completed walk leaves Eof set; a stopped one stays on the record it stopped at.
        EXPECT_EQ(orders->eof(), c.stopAt == 0);
        // For a stopped walk in any order the visited records are not fixed, so only their count,
        // that none repeats, that the cursor is on the last one and that it was read whole are
        // checked.
        if (c.anyOrder && c.stopAt != 0) {
            ASSERT_EQ(int(seen.size()), c.stopAt);
            EXPECT_EQ(std::set<int>(seen.begin(), seen.end()).size(), seen.size());
            EXPECT_EQ(id->asInteger(), seen.back());
            EXPECT_FALSE(orders->fieldByName(QStringLiteral("Note"))->isNull()) << "read whole";
            orders->close();
            continue;
        }
        // In any order only the set of ids matters, so both lists are sorted before comparing.
        if (c.anyOrder)
            std::sort(seen.begin(), seen.end());
        Ids expected = c.seen;
        if (c.anyOrder)
            std::sort(expected.begin(), expected.end());
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(id->asInteger(), c.at);
        EXPECT_EQ(orders->fieldByName(QStringLiteral("Note"))->asString(), c.note);
        // The key field CustId is read on the ending record too: 1 for record 3, 2 for the others
        // in this range.
        EXPECT_EQ(orders->fieldByName(QStringLiteral("CustId"))->asInteger(), c.at == 3 ? 1 : 2);
        EXPECT_FALSE(amount->isNull()) << "the record the walk ends on is read whole";
        // From the end the neighbour is the record before the last visited; from a stop it is the
        // next one.
        if (c.stopAt == 0)
            orders->prior();
        else
            orders->next();
        EXPECT_EQ(id->asInteger(), c.neighbour);
        orders->close();
    }
}

// Bounds on only the first two segments of index 5 (status, client) take every date in between:
// O/1 to O/2 includes clients 1 and 2 whole, both ends inclusive.
TEST_F(TableCursorTest, RangeOnLeadingSegmentsIsInclusiveLeftToRight)
{
    Table* orders = openTable(QStringLiteral("Orders"), QStringLiteral("5"));
    orders->setRange({ QStringLiteral("O"), 1 }, { QStringLiteral("O"), 2 });
    EXPECT_EQ(walk(orders), (Ids{ 3, 4, 7, 1 }));
    EXPECT_EQ(orders->recordCount(), 4);
    // findKey searches only inside the range: O/3 exists (record 5) but lies past its end.
    EXPECT_FALSE(orders->findKey({ QStringLiteral("O"), 3 })) << "outside the range";

    // The same range through the key buffer.
    orders->setRangeStart();
    // After setRangeStart the field setters write the start key instead of the record; setRangeEnd
    // switches them to the end key, and applyRange puts both into force.
    orders->fieldByName(QStringLiteral("Status"))->setAsString(QStringLiteral("O"));
    orders->fieldByName(QStringLiteral("CustId"))->setAsInteger(1);
    orders->setRangeEnd();
    orders->fieldByName(QStringLiteral("Status"))->setAsString(QStringLiteral("O"));
    orders->fieldByName(QStringLiteral("CustId"))->setAsInteger(2);
    orders->applyRange();
    EXPECT_EQ(walk(orders), (Ids{ 3, 4, 7, 1 }));

    // Three segments: the date compares only where status and client are equal.
    orders->setRange({ QStringLiteral("O"), 2, 45294.0 }, { QStringLiteral("O"), 3, 45299.0 });
    // The bounds compare segment by segment: O/2/45294 (2024-01-03) to O/3/45299 (2024-01-08)
    // takes client 2's records from the third on, whatever their later date, and client 3's up to
    // the eighth; so record 1 of client 2, dated 2024-01-10, is inside.
    EXPECT_EQ(walk(orders), (Ids{ 4, 7, 1, 5 }));

    // findKey puts the cursor on record 5, client 3, just before the range is cancelled; the walk
    // afterwards sees all eight.
    ASSERT_TRUE(orders->findKey({ QStringLiteral("O"), 3 }));
    orders->cancelRange();
    EXPECT_EQ(orders->fieldByName(QStringLiteral("OrdId"))->asInteger(), 5)
        << "stays on its record";
    EXPECT_EQ(walk(orders).size(), 8u);
}

// Index 10 is Status then PaidDate: a start at -693594 takes C record 6, which has no PaidDate and
// sorts first, up to 9999-12-31 (2958465); starting at 2024-01-01 (45292) leaves it out.
TEST_F(TableCursorTest, RangeFromTheNullDateTakesRecordsWithoutDate)
{
    Table* orders = openTable(QStringLiteral("Orders"), QStringLiteral("10"));
    orders->setRange({ QStringLiteral("C"), -693594.0 }, { QStringLiteral("C"), 2958465.0 });
    EXPECT_EQ(walk(orders), (Ids{ 6, 8, 2 }));
    orders->setRange({ QStringLiteral("C"), 45292.0 }, { QStringLiteral("C"), 2958465.0 });
    EXPECT_EQ(walk(orders), (Ids{ 8, 2 }));
}

// setKeyBound marks one field of a range key as open, below or above every value, and a field set
// after it, like Born here, takes no part. The range lambda writes both bounds, applies them and
// returns the NamId walk.
TEST_F(TableCursorTest, OpenRangeBoundsLieBelowAndAboveEveryValue)
{
    Table* names = openTable(QStringLiteral("Names"), QStringLiteral("1"));
    Field* grp = names->fieldByName(QStringLiteral("Grp"));
    Field* name = names->fieldByName(QStringLiteral("Name"));
    Field* born = names->fieldByName(QStringLiteral("Born"));
    struct Bound {
        int grp; // -1: the group too is open
        KeyBound open;
    };
    auto range = [&](Bound start, Bound end) {
        for (int target = 0; target < 2; ++target) {
            const Bound& b = target == 0 ? start : end;
            target == 0 ? names->setRangeStart() : names->setRangeEnd();
            if (b.grp < 0) {
                names->setKeyBound(*grp, b.open);
            } else {
                grp->setAsInteger(b.grp);
                names->setKeyBound(*name, b.open);
                born->setAsDateTime(0); // after an open field: no part of the range
            }
        }
        names->applyRange();
        return walk(names, QStringLiteral("NamId"));
    };
    constexpr KeyBound low = KeyBound::Lowest, high = KeyBound::Highest;
    // Group 1 whole: the empty name, a null date and names above U+00FF are all inside.
    EXPECT_EQ(range({ 1, low }, { 1, high }), (Ids{ 4, 2, 6, 1 }));
    // A start above every group 0 key and an end below every group 2 key enclose exactly group 1.
    EXPECT_EQ(range({ 0, high }, { 2, low }), (Ids{ 4, 2, 6, 1 })) << "after 0, before 2";
    // Open on the first field at both ends: all six names.
    EXPECT_EQ(range({ -1, low }, { -1, high }).size(), 6u);
    EXPECT_EQ(range({ -1, high }, { -1, high }), Ids{}) << "starts above everything";
    EXPECT_EQ(range({ -1, low }, { -1, low }), Ids{}) << "ends below everything";
    // Lowest to Lowest within group 1 holds nothing, since no name lies below Lowest.
    EXPECT_EQ(range({ 1, low }, { 1, low }), Ids{});

    // A value set after an open bound replaces it.
    names->setRangeStart();
    // Setting Name after marking it Lowest makes the start 1/"B", so only group 1's names from B
    // on, records 6 and 1, remain.
    grp->setAsInteger(1);
    names->setKeyBound(*name, low);
    name->setAsString(QStringLiteral("B"));
    names->setRangeEnd();
    grp->setAsInteger(1);
    names->setKeyBound(*name, high);
    names->applyRange();
    EXPECT_EQ(walk(names, QStringLiteral("NamId")), (Ids{ 6, 1 }));

    names->cancelRange();
    EXPECT_THROW(names->setKeyBound(*grp, low), EDatabaseError) << "only while editing a range";
}

// indexDefs reports each index's direction as the database stores it; of the three Names indexes
// only the third, on Name, is descending.
TEST_F(TableCursorTest, DescendingIndexesAreReadFromTheDatabase)
{
    Table* names = openTable(QStringLiteral("Names"));
    const std::vector<TableIndexDef> defs = names->indexDefs();
    ASSERT_EQ(defs.size(), 3u);
    EXPECT_FALSE(defs[0].descending);
    EXPECT_FALSE(defs[1].descending);
    EXPECT_TRUE(defs[2].descending);
    EXPECT_EQ(defs[2].fields, QStringLiteral("Name"));
}

// An end bound on a nullable date takes the undated records that sort before it, unless the start
// already leaves them out; either way the range holds the same records, also past the first batch
// of rows the cursor reads.
TEST_F(TableCursorTest, RangeEndOnANullableDateKeepsTheRecordsWithinTheRange)
{
    // Two undated O records, 9 of client 3 and 10 of client 2, then 61 bulk records (ids 100 to
    // 160) of client 2 dated 2024-01-04.
    data.exec(QStringLiteral("INSERT INTO Orders VALUES (9, 'O', 3, NULL, NULL, 0, 'undated'), "
                             "(10, 'O', 2, NULL, NULL, 0, 'undated')"));
    data.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n "
                             "WHERE i < 160) INSERT INTO Orders SELECT i, 'O', 2, '2024-01-04', "
                             "NULL, 0, 'bulk' FROM n"));
    Table* orders = openTable(QStringLiteral("Orders"), QStringLiteral("5"));
    // Different clients at the ends: client 3's undated record lies within, client 2's before.
    orders->setRange({ QStringLiteral("O"), 2, 45294.0 }, { QStringLiteral("O"), 3, 45299.0 });
    std::vector<int> ids = walk(orders);
    // The 61 bulk rows plus fixture records 4, 7, 1, 5 and the undated 9: an undated record of
    // client 3 sorts below 2024-01-08 and so inside, while 10 sorts below the start's 2024-01-03
    // within client 2.
    EXPECT_EQ(ids.size(), 61u + 5u);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 9), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 10), 0);
    // One client: the start leaves both undated records out.
    orders->setRange({ QStringLiteral("O"), 2, 45294.0 }, { QStringLiteral("O"), 2, 45299.0 });
    ids = walk(orders);
    // With client 2 at both ends both date bounds apply: the 61 bulk rows and records 4 and 7;
    // record 1 (2024-01-10) is now past the end and 5 of client 3 is out.
    EXPECT_EQ(ids.size(), 61u + 2u);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 10), 0);
}

// Every case starts from record 8 (C/3), so a failed search shows as the cursor staying on 8. A
// partial key matches the first record in index order; values are converted to the key field's
// type, text "2" to the client number and "2024-01-10" or 45301 to the date.
TEST_F(TableCursorTest, FindKeyOnPartialKeyConvertsValuesAndStaysWhenNotFound)
{
    Table* orders = openTable(QStringLiteral("Orders"), QStringLiteral("5"));
    struct Case {
        QVariantList key;
        int found; // 0: not found
    };
    const Case cases[] = {
        { { QStringLiteral("O"), 2 }, 4 },
        { { QStringLiteral("O"), QStringLiteral("2") }, 4 }, // text converted to the key's type
        { { QStringLiteral("C") }, 2 },
        { { QStringLiteral("O"), 2, QStringLiteral("2024-01-10") }, 1 },
        { { QStringLiteral("O"), 2, 45301.0 }, 1 }, // 10 Jan 2024 as a date number
        { { QStringLiteral("O"), 9 }, 0 },
        { { QStringLiteral("o"), 2 }, 0 }, // keys compare exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.found);
        ASSERT_TRUE(orders->findKey({ QStringLiteral("C"), 3 }));
        EXPECT_EQ(orders->findKey(c.key), c.found != 0);
        EXPECT_EQ(orders->fieldByName(QStringLiteral("OrdId"))->asInteger(), c.found ? c.found : 8);
    }
    // Text that cannot become the integer client number raises the conversion error instead of
    // finding nothing.
    EXPECT_THROW(orders->findKey({ QStringLiteral("O"), QStringLiteral("abc") }), EConvertError);
    // findNearest goes to the first record at or after the key: O/2 is record 4; "P" lies past
    // every status, so the cursor ends at Eof.
    orders->findNearest({ QStringLiteral("O"), 2 });
    EXPECT_EQ(orders->fieldByName(QStringLiteral("OrdId"))->asInteger(), 4);
    orders->findNearest({ QStringLiteral("P") });
    EXPECT_TRUE(orders->eof());
}

// Only status O passes the filter, which counts its calls; onlyOpen is captured by reference so
// the condition can change later.
TEST_F(TableCursorTest, RecordFilterHidesRecordsEverywhereAndSwitchesWhileOpen)
{
    Table* orders = makeTable(QStringLiteral("Orders"), QStringLiteral("5"));
    bool onlyOpen = true;
    int calls = 0;
    orders->setOnFilterRecord([&](DataSet& dataSet, bool& accept) {
        ++calls;
        accept = !onlyOpen
            || dataSet.fieldByName(QStringLiteral("Status"))->asString() == QLatin1String("O");
    });
    orders->setFiltered(true);
    orders->open();
    EXPECT_EQ(walk(orders), (Ids{ 3, 4, 7, 1, 5 }));
    EXPECT_EQ(orders->recordCount(), 5);
    // Every C record is hidden, so findKey finds none, and locate of record 2, a C record, fails
    // too.
    EXPECT_FALSE(orders->findKey({ QStringLiteral("C") })) << "FindKey skips hidden records";
    EXPECT_TRUE(orders->locate(QStringLiteral("Note"), { QStringLiteral("plain") }, 0));
    EXPECT_FALSE(orders->locate(QStringLiteral("OrdId"), { 2 }, 0));
    // last and prior skip hidden records as well: 5, then 1.
    orders->last();
    EXPECT_EQ(orders->fieldByName(QStringLiteral("OrdId"))->asInteger(), 5);
    orders->prior();
    EXPECT_EQ(orders->fieldByName(QStringLiteral("OrdId"))->asInteger(), 1);
    EXPECT_GT(calls, 0);

    // A range on status C holds only hidden records, so the table looks empty.
    orders->setRange({ QStringLiteral("C") }, { QStringLiteral("C") });
    EXPECT_TRUE(orders->isEmpty()) << "every record of the range is hidden";
    EXPECT_TRUE(orders->bof() && orders->eof());

    // Switching the filter off and on while the table is open takes effect at once.
    orders->setFiltered(false);
    EXPECT_FALSE(orders->isEmpty());
    EXPECT_EQ(walk(orders), (Ids{ 2, 6, 8 }));
    orders->setFiltered(true);
    EXPECT_TRUE(orders->isEmpty());

    // A filter whose condition changed applies again on refresh.
    onlyOpen = false;
    // Changing what the filter decides does not rerun it by itself; refresh judges the records
    // again, and now the C records show.
    orders->refresh();
    EXPECT_EQ(walk(orders), (Ids{ 2, 6, 8 }));
}

// Lines follow the current Orders record through OrdId: order 1 has two lines, 2 one, 3 none, 4
// three. Unlinking shows all six lines and relinking follows the master again.
TEST_F(TableCursorTest, DetailFollowsItsMasterAndCanBeRelinked)
{
    Table* orders = openTable(QStringLiteral("Orders"));
    DataSource ordersSource;
    ordersSource.setDataSet(orders);
    Table* lines = makeDetail(QStringLiteral("Lines"), &ordersSource, QStringLiteral("OrdId"));
    lines->open();
    auto items = [&] {
        QStringList list;
        for (lines->first(); !lines->eof(); lines->next())
            list << lines->fieldByName(QStringLiteral("Item"))->asString();
        return list.join(QLatin1Char(','));
    };
    EXPECT_EQ(items(), QStringLiteral("a1,a2"));
    orders->next();
    EXPECT_EQ(items(), QStringLiteral("b1"));
    orders->next();
    // Order 3 has no lines, so the detail is empty.
    EXPECT_TRUE(lines->isEmpty());
    ASSERT_TRUE(orders->findKey({ 4 }));
    EXPECT_EQ(lines->fieldByName(QStringLiteral("Item"))->asString(), QStringLiteral("d1"))
        << "a move by FindKey is followed at once";
    EXPECT_EQ(items(), QStringLiteral("d1,d2,d3"));
    EXPECT_EQ(lines->recordCount(), 3);

    // Without a master the detail is the whole Lines table.
    lines->setMasterSource(nullptr);
    EXPECT_EQ(lines->recordCount(), 6);
    lines->setMasterSource(&ordersSource);
    EXPECT_EQ(items(), QStringLiteral("d1,d2,d3"));
    orders->first();
    EXPECT_EQ(items(), QStringLiteral("a1,a2"));
}

// orders.Region looks up customers by CustId for RegionTitle, itself a lookup of regions by
// RegionId for Title; the chain answers for every order although both lookup tables are restricted
// to no matching record.
TEST_F(TableCursorTest, ChainedLookupIgnoresTheLookupTablesRangeAndIsCutToSize)
{
    Table* regions = openTable(QStringLiteral("Regions"));
    Table* customers = makeTable(QStringLiteral("Customers"));
    customers->addField(QStringLiteral("CustId"), FieldType::Integer);
    customers->addField(QStringLiteral("RegionId"), FieldType::Integer);
    customers->addLookupField(QStringLiteral("RegionTitle"), FieldType::String, 20,
        QStringLiteral("RegionId"), regions, QStringLiteral("RegionId"), QStringLiteral("Title"));
    customers->open();
    Table* orders = makeTable(QStringLiteral("Orders"));
    orders->addField(QStringLiteral("OrdId"), FieldType::Integer);
    orders->addField(QStringLiteral("CustId"), FieldType::Integer);
    // Region holds at most five characters, against RegionTitle's twenty.
    orders->addLookupField(QStringLiteral("Region"), FieldType::String, 5, QStringLiteral("CustId"),
        customers, QStringLiteral("CustId"), QStringLiteral("RegionTitle"));
    orders->open();

    // The lookup tables stand elsewhere, within ranges and filters that exclude the records.
    customers->setRange({ 3 }, { 3 });
    // The filter rejects every customer, on top of a range holding only customer 3.
    customers->setOnFilterRecord([](DataSet&, bool& accept) { accept = false; });
    customers->setFiltered(true);
    // Region 99 is none of the regions the orders reach.
    regions->setRange({ 99 }, { 99 });

    const std::pair<int, const char*> expected[]
        = { { 1, "South" }, { 2, "North" }, { 3, "North" }, { 4, "South" } };
    // Orders 1 to 4 each reach a region through their customer.
    for (const auto& [id, region] : expected) {
        ASSERT_TRUE(orders->findKey({ id }));
        EXPECT_EQ(
            orders->fieldByName(QStringLiteral("Region"))->asString(), QString::fromLatin1(region));
    }
    // The customers table itself shows only what its range and filter leave: nothing, and an empty
    // RegionTitle.
    EXPECT_TRUE(customers->isEmpty());
    EXPECT_EQ(customers->fieldByName(QStringLiteral("RegionTitle"))->asString(), QString());

    // A lookup table that is not even open still answers.
    regions->close();
    // With regions closed, record 1's chain still gives South, and Region stays a lookup field.
    orders->first();
    EXPECT_EQ(orders->fieldByName(QStringLiteral("Region"))->asString(), QStringLiteral("South"));
    EXPECT_EQ(orders->fieldByName(QStringLiteral("Region"))->fieldKind(), FieldKind::Lookup);
}

// locate and findKey take the search text as data: quotes, SQL words, the pattern signs % and _
// and a * match only themselves, and case-insensitive search also folds É.
TEST_F(TableCursorTest, SearchTextIsTakenLiterally)
{
    const QString injection = QStringLiteral("O'Brien\"; DROP TABLE \"Orders\"; --");
    Table* orders = openTable(QStringLiteral("Orders"));
    struct Case {
        QString text;
        int options;
        int found; // 0: none
    };
    // Each search starts on record 1, and a miss leaves the cursor there. With LocatePartialKey
    // the text matches the start of a note.
    const Case cases[] = {
        { injection, 0, 2 },
        { injection.toLower(), LocateCaseInsensitive, 2 },
        { QStringLiteral("O'Brien"), LocatePartialKey, 2 },
        { QStringLiteral("50%"), LocatePartialKey | LocateCaseInsensitive, 3 }, // not 4 ("500 off")
        { QStringLiteral("50%"), LocatePartialKey, 3 },
        { QStringLiteral("5_0"), LocatePartialKey | LocateCaseInsensitive, 0 },
        { QStringLiteral("5*"), LocatePartialKey, 0 },
        { QStringLiteral("' OR '1'='1"), LocatePartialKey | LocateCaseInsensitive, 0 },
        { QStringLiteral("CAFÉ"), LocateCaseInsensitive, 8 },
        { QStringLiteral("caf"), LocatePartialKey | LocateCaseInsensitive, 8 },
        { QStringLiteral("PLAIN"), LocatePartialKey, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        orders->first();
        EXPECT_EQ(orders->locate(QStringLiteral("Note"), { c.text }, c.options), c.found != 0);
        EXPECT_EQ(orders->fieldByName(QStringLiteral("OrdId"))->asInteger(), c.found ? c.found : 1);
    }
    // With Note as the index, findKey matches the whole injection text as a key value, record 2.
    orders->setIndexFieldNames(QStringLiteral("Note"));
    EXPECT_TRUE(orders->findKey({ injection }));
    EXPECT_EQ(orders->fieldByName(QStringLiteral("OrdId"))->asInteger(), 2);
    // A fresh table still counts all eight orders, so none of the search texts ran as SQL.
    EXPECT_EQ(openTable(QStringLiteral("Orders"))->recordCount(), 8) << "the table is still there";
    // A text that is no integer raises the conversion error on the OrdId field.
    EXPECT_THROW(
        orders->locate(QStringLiteral("OrdId"), { QStringLiteral("x") }, 0), EConvertError);
}

// A bookmark taken on record 3 under index 1 brings the cursor back after last, and next follows
// index 1 to 5. Once the row is deleted directly in SQLite, bookmarkValid turns false and
// gotoBookmark raises the database error.
TEST_F(TableCursorTest, BookmarksReturnToTheirRecord)
{
    Table* orders = openTable(QStringLiteral("Orders"), QStringLiteral("1"));
    ASSERT_TRUE(orders->findKey({ QStringLiteral("2024-01-07") }));
    const TableBookmark mark = orders->bookmark();
    orders->last();
    orders->gotoBookmark(mark);
    EXPECT_EQ(orders->fieldByName(QStringLiteral("OrdId"))->asInteger(), 3);
    orders->next();
    EXPECT_EQ(orders->fieldByName(QStringLiteral("OrdId"))->asInteger(), 5);
    EXPECT_TRUE(orders->bookmarkValid(mark));
    data.exec(QStringLiteral("DELETE FROM \"Orders\" WHERE \"OrdId\" = 3"));
    EXPECT_FALSE(orders->bookmarkValid(mark));
    EXPECT_THROW(orders->gotoBookmark(mark), EDatabaseError);
}

// Write tests on Pictures, whose key findKey takes as owner then position; the table starts with
// three records, walked as one,two,other.
class TableWriteTest : public ::testing::Test, public TableTestBase {
protected:
    Table* pictures()
    {
        Table* table = openTable(QStringLiteral("Pictures"));
        return table;
    }
    // order walks the table from first to Eof and joins the descriptions, leaving the cursor at
    // the end.
    static QString order(Table* table)
    {
        QStringList list;
        for (table->first(); !table->eof(); table->next())
            list << table->fieldByName(QStringLiteral("Description"))->asString();
        return list.join(QLatin1Char(','));
    }
};

// Moving record one from position 1 to 3 keeps the cursor on it at its new place, so prior reaches
// two.
TEST_F(TableWriteTest, PostKeepsTheCursorOnTheRecordAtItsNewPosition)
{
    Table* table = pictures();
    ASSERT_TRUE(table->findKey({ 7, 1 }));
    table->edit();
    table->fieldByName(QStringLiteral("Pos"))->setAsInteger(3);
    table->post();
    EXPECT_EQ(table->fieldByName(QStringLiteral("Description"))->asString(), QStringLiteral("one"));
    EXPECT_EQ(table->fieldByName(QStringLiteral("Pos"))->asInteger(), 3);
    table->prior();
    EXPECT_EQ(table->fieldByName(QStringLiteral("Description"))->asString(), QStringLiteral("two"));
    EXPECT_EQ(order(table), QStringLiteral("two,one,other"));

    // Insert: an auto-increment number, and the cursor on the new record.
    table->insert();
    // The new record gets PicId 6 from auto-increment, and position 1 puts it first; its
    // Description is cut to the field's ten characters, "a long des".
    table->fieldByName(QStringLiteral("OwnerId"))->setAsInteger(7);
    table->fieldByName(QStringLiteral("Pos"))->setAsInteger(1);
    table->fieldByName(QStringLiteral("Description"))
        ->setAsString(QStringLiteral("a long description"));
    table->post();
    EXPECT_EQ(table->fieldByName(QStringLiteral("PicId"))->asInteger(), 6);
    EXPECT_EQ(
        table->fieldByName(QStringLiteral("Description"))->asString(), QStringLiteral("a long des"))
        << "text is cut to the field's size";
    EXPECT_EQ(order(table), QStringLiteral("a long des,two,one,other"));

    // Delete stands on the next record.
    ASSERT_TRUE(table->findKey({ 7, 2 }));
    // After deleting two the cursor stands on the next record, one; deleting the last record,
    // other, leaves it on the one before, which is one again.
    table->deleteRecord();
    EXPECT_EQ(table->fieldByName(QStringLiteral("Description"))->asString(), QStringLiteral("one"));
    table->last();
    table->deleteRecord();
    EXPECT_EQ(table->fieldByName(QStringLiteral("Description"))->asString(), QStringLiteral("one"));
    // A second table reads the two remaining records from the database.
    EXPECT_EQ(openTable(QStringLiteral("Pictures"))->recordCount(), 2) << "written to the database";
}

// An edit and a delete made after startTransaction are both undone by rollback; refresh rereads
// the rows and gives back the original order.
TEST_F(TableWriteTest, WritesInAnOpenTransactionRollBackTogether)
{
    Table* table = pictures();
    database.startTransaction();
    table->edit();
    table->fieldByName(QStringLiteral("Description"))->setAsString(QStringLiteral("changed"));
    table->post();
    table->last();
    table->deleteRecord();
    database.rollback();
    table->refresh();
    EXPECT_EQ(order(table), QStringLiteral("one,two,other"));
}

// Pictures as a detail of Orders through OrdId, so order 7 selects owner 7's pictures; only
// declared fields exist, and the calculated Label of Pos and Description is recomputed for each
// record, also after a post.
TEST_F(TableWriteTest, NewDetailRecordTakesTheMastersKeyAndCalculatedFieldsFollowTheRecord)
{
    Table* owners = openTable(QStringLiteral("Orders"));
    DataSource ownerSource;
    ownerSource.setDataSet(owners);
    Table* table = makeDetail(QStringLiteral("Pictures"), &ownerSource, QStringLiteral("OrdId"));
    table->addField(QStringLiteral("OwnerId"), FieldType::Integer);
    table->addField(QStringLiteral("Pos"), FieldType::SmallInt);
    table->addField(QStringLiteral("Description"), FieldType::String, 10);
    table->addField(std::make_unique<Field>(
        QStringLiteral("Label"), FieldType::String, 20, FieldKind::Calculated));
    table->setOnCalcFields([](DataSet& dataSet) {
        dataSet.fieldByName(QStringLiteral("Label"))
            ->setAsString(dataSet.fieldByName(QStringLiteral("Pos"))->asString() + QLatin1Char(':')
                + dataSet.fieldByName(QStringLiteral("Description"))->asString());
    });
    table->open();
    ASSERT_TRUE(owners->findKey({ 7 }));
    EXPECT_EQ(table->fieldByName(QStringLiteral("Label"))->asString(), QStringLiteral("1:one"));
    table->next();
    EXPECT_EQ(table->fieldByName(QStringLiteral("Label"))->asString(), QStringLiteral("2:two"));

    table->insert();
    // insert fills the link field with the master's key, 7.
    EXPECT_EQ(table->fieldByName(QStringLiteral("OwnerId"))->asInteger(), 7);
    table->fieldByName(QStringLiteral("Pos"))->setAsInteger(3);
    table->fieldByName(QStringLiteral("Description"))->setAsString(QStringLiteral("three"));
    table->post();
    EXPECT_EQ(table->fieldByName(QStringLiteral("Label"))->asString(), QStringLiteral("3:three"));
    // Owner 7 now has three pictures in the detail.
    EXPECT_EQ(table->recordCount(), 3);
}

// A second record 7/2 breaks the unique key: post raises, the table stays in Insert so the values
// can be changed or cancelled, and nothing is written; the same holds for an edit moving one onto
// position 2.
TEST_F(TableWriteTest, UniqueViolationRaisesAndLeavesTheRecordUnwritten)
{
    Table* table = pictures();
    table->insert();
    table->fieldByName(QStringLiteral("OwnerId"))->setAsInteger(7);
    table->fieldByName(QStringLiteral("Pos"))->setAsInteger(2);
    EXPECT_THROW(table->post(), EDatabaseError);
    EXPECT_EQ(table->state(), DataSetState::Insert);
    table->cancel();
    EXPECT_EQ(table->recordCount(), 3);

    ASSERT_TRUE(table->findKey({ 7, 1 }));
    table->edit();
    table->fieldByName(QStringLiteral("Pos"))->setAsInteger(2);
    EXPECT_THROW(table->post(), EDatabaseError);
    table->cancel();
    EXPECT_EQ(order(table), QStringLiteral("one,two,other"));
}

// BeforePost runs before the write, so the ChangedDt it sets (45301, 2024-01-10) is stored and
// reads back as date text.
TEST_F(TableWriteTest, BeforePostSeesTheRecordAndReadOnlyTablesRefuseChanges)
{
    Table* table = makeTable(QStringLiteral("Pictures"));
    table->setBeforePost([](DataSet& dataSet) {
        dataSet.fieldByName(QStringLiteral("ChangedDt"))->setAsDateTime(45301.0);
    });
    table->open();
    table->edit();
    table->fieldByName(QStringLiteral("Description"))->setAsString(QStringLiteral("changed"));
    table->post();
    EXPECT_EQ(table->fieldByName(QStringLiteral("ChangedDt"))->asDateTime(), 45301.0);
    EXPECT_EQ(
        table->fieldByName(QStringLiteral("ChangedDt"))->asString(), QStringLiteral("2024-01-10"));

    // A read-only table refuses both edit and setting a field value.
    Table* readOnly = makeTable(QStringLiteral("Pictures"));
    readOnly->setReadOnly(true);
    readOnly->open();
    EXPECT_FALSE(readOnly->canModify());
    EXPECT_THROW(readOnly->edit(), EDatabaseError);
    EXPECT_THROW(readOnly->fieldByName(QStringLiteral("Pos"))->setAsInteger(1), EDatabaseError);
}

class TableDatabaseTest : public ::testing::Test { };

// connect refuses a file that does not exist without creating it, and refuses 4096 bytes that are
// not a SQLite database; a table opened by the database name fails the same way. Once the file
// name is valid, opening the table connects the database, and disconnecting closes the table.
TEST_F(TableDatabaseTest, ConnectFailsForAMissingOrForeignFile)
{
    SqliteFixture data(QStringLiteral("CREATE TABLE t (x INTEGER);"));
    TableDatabase database;
    database.setDatabaseName(QStringLiteral("ALIAS"));
    // The alias names the folder, the file name the file within it.
    database.setAliasName(data.folder());
    database.setFileName(QStringLiteral("missing.db"));
    EXPECT_THROW(database.connect(), EDatabaseError);
    EXPECT_FALSE(database.connected());
    EXPECT_FALSE(QFile::exists(data.folder() + QStringLiteral("/missing.db"))) << "never created";

    QFile junk(data.folder() + QStringLiteral("/junk.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    database.setFileName(QStringLiteral("junk.db"));
    EXPECT_THROW(database.connect(), EDatabaseError);

    // A table opened on a database that cannot connect fails with the database error too.
    Table table;
    table.setDatabaseName(QStringLiteral("ALIAS"));
    table.setTableName(QStringLiteral("t"));
    EXPECT_THROW(table.open(), EDatabaseError);

    database.setFileName(data.fileName());
    table.open();
    EXPECT_TRUE(table.active());
    database.disconnect();
    EXPECT_FALSE(table.active()) << "disconnecting closes the tables";
    // An unknown table name fails to open with the database error.
    table.setTableName(QStringLiteral("nope"));
    EXPECT_THROW(table.open(), EDatabaseError);
}

// Two connections on one file. Inside ReadSnapshotScope the reader keeps seeing one record while
// the writer commits a second; once the reader writes, its row is committed at once and its next
// count, 3, takes in the writer's row too. After the scope every read sees all writes.
TEST_F(TableDatabaseTest, ReadSnapshotLetsAnotherWriterCommitAndKeepsItsOwnWritesCommitted)
{
    SqliteFixture data(QStringLiteral("CREATE TABLE t (x INTEGER);"
                                      "CREATE UNIQUE INDEX \"t: 0 - x\" ON t(x);"
                                      "INSERT INTO t VALUES (1);"));
    TableDatabase reader;
    reader.setDatabaseName(QStringLiteral("READER"));
    data.connect(reader);
    TableDatabase writer;
    writer.setDatabaseName(QStringLiteral("WRITER"));
    data.connect(writer);
    // count and insert each open a table of their own on the given connection, so no cursor state
    // carries over between calls.
    auto count = [](TableDatabase& database) {
        Table table;
        table.setDatabase(&database);
        table.setTableName(QStringLiteral("t"));
        table.open();
        return table.recordCount();
    };
    auto insert = [](TableDatabase& database, int x) {
        Table table;
        table.setDatabase(&database);
        table.setTableName(QStringLiteral("t"));
        table.open();
        table.append();
        table.fieldByName(QStringLiteral("x"))->setAsInteger(x);
        table.post();
    };
    {
        const ReadSnapshotScope snapshot(&reader);
        EXPECT_EQ(count(reader), 1);
        // Another program writes the file while the run reads it: it is not locked out until
        // the run ends.
        EXPECT_NO_THROW(insert(writer, 2));
        EXPECT_EQ(count(reader), 1) << "the run reads one snapshot";
        // A write of the run's own database is committed at once, not at the snapshot's end.
        insert(reader, 3);
        EXPECT_EQ(count(writer), 3);
        EXPECT_EQ(count(reader), 3);
    }
    insert(writer, 4);
    EXPECT_EQ(count(reader), 4) << "after the run, reads see every write again";
}

// Date numbers count days from 1899-12-30 with the fraction as time of day: 45292 is 2024-01-01
// and 45292.5 its noon. For negatives the fraction still runs forward: -1.25 is day -1 at 06:00.
// Each stored text must parse back within 1e-8.
TEST(TableDateStorage, DateNumbersAndStoredTextRoundTrip)
{
    struct Case {
        double value;
        FieldType type;
        const char* stored;
    };
    // 0.999999988425926 is 86399.999 seconds over 86400, the last millisecond of the day.
    const Case cases[] = {
        { 0.0, FieldType::Date, "1899-12-30" },
        { 45292.0, FieldType::Date, "2024-01-01" },
        { -693593.0, FieldType::Date, "0001-01-01" },
        { 2958465.0, FieldType::Date, "9999-12-31" },
        { 45292.5, FieldType::DateTime, "2024-01-01 12:00:00" },
        { -1.25, FieldType::DateTime, "1899-12-29 06:00:00" },
        { 0.999999988425926, FieldType::Time, "23:59:59.999" },
        { 0.25, FieldType::Time, "06:00:00" },
        { kNullDate, FieldType::Date, "" },
        { kNullDate, FieldType::DateTime, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const QByteArray stored = dateTimeToStorage(c.value, c.type);
        EXPECT_EQ(stored, QByteArray(c.stored));
        // The null date stores as empty text, which has nothing to parse back.
        if (!stored.isEmpty()) {
            const auto back = dateTimeFromStorage(stored.constData(), int(stored.size()));
            ASSERT_TRUE(back.has_value());
            EXPECT_NEAR(*back, c.value, 1e-8);
        }
    }
    // Texts with an impossible date or time, trailing characters or no date at all are rejected.
    for (const char* text :
        { "2024-02-30", "2024-13-01", "24:00:00", "12:61:00", "2024-01-01X", "soon" })
        EXPECT_FALSE(dateTimeFromStorage(text, int(qstrlen(text))).has_value()) << text;
    // -700000 lies before 0001-01-01 (-693593) and cannot be stored.
    EXPECT_THROW(dateTimeToStorage(-700000.0, FieldType::Date), EConvertError);
}

class TableFieldTest : public ::testing::Test, public TableTestBase { };

// fieldByName ignores letter case; numbers align right, texts and dates left; an Integer shows 11
// wide, Float and Date 10, a String its size.
TEST_F(TableFieldTest, DescriptorsHaveTheClassLibraryDefaults)
{
    Table* orders = openTable(QStringLiteral("Orders"));
    struct Case {
        const char* name;
        FieldType type;
        int width;
        Qt::Alignment alignment;
    };
    const Case cases[] = {
        { "ordid", FieldType::Integer, 11, Qt::AlignRight },
        { "STATUS", FieldType::String, 1, Qt::AlignLeft },
        { "OrdDate", FieldType::Date, 10, Qt::AlignLeft },
        { "Amount", FieldType::Float, 10, Qt::AlignRight },
        { "Note", FieldType::String, 40, Qt::AlignLeft },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field* f = orders->fieldByName(QString::fromLatin1(c.name));
        EXPECT_EQ(f->dataType(), c.type);
        EXPECT_EQ(f->displayWidth(), c.width);
        EXPECT_EQ(f->alignment(), c.alignment);
        EXPECT_TRUE(f->visible());
        EXPECT_EQ(f->displayLabel(), f->fieldName());
    }
    // dataSize of a 40-character String is one more, 41.
    EXPECT_EQ(orders->fieldByName(QStringLiteral("Note"))->dataSize(), 41);
    // A missing name raises with fieldByName, while findField returns null.
    EXPECT_THROW(orders->fieldByName(QStringLiteral("Missing")), EDatabaseError);
    EXPECT_EQ(orders->findField(QStringLiteral("Missing")), nullptr);
}

// Only the declared fields exist. The Float with a display format shows 80.00 and asCurrency gives
// 800000, 80 in units of 1/10000; ddmmmyyyy shows 01Jan2024; the OnGetText handler replaces
// PaidDate's text, nine spaces when null.
TEST_F(TableFieldTest, ValuesConvertAndShowThroughFormatsAndEvents)
{
    Table* orders = makeTable(QStringLiteral("Orders"));
    Field* amount = orders->addField(QStringLiteral("Amount"), FieldType::Float);
    amount->setDisplayFormat(QStringLiteral("#,###,##0.00"));
    Field* date = orders->addField(QStringLiteral("OrdDate"), FieldType::Date);
    date->setDisplayFormat(QStringLiteral("ddmmmyyyy"));
    Field* paid = orders->addField(QStringLiteral("PaidDate"), FieldType::Date);
    paid->setOnGetText([](Field& f, QString& text, bool) {
        text = f.isNull() ? QStringLiteral("         ") : f.asString();
    });
    Field* note = orders->addField(QStringLiteral("Note"), FieldType::String, 40);
    Field* id = orders->addField(QStringLiteral("OrdId"), FieldType::Integer);
    orders->open();
    ASSERT_TRUE(orders->findKey({ 8 }));
    EXPECT_EQ(amount->asFloat(), 80.0);
    EXPECT_EQ(amount->asCurrency(), 800000);
    EXPECT_EQ(amount->displayText(), QStringLiteral("80.00"));
    EXPECT_EQ(date->displayText(), QStringLiteral("01Jan2024"));
    EXPECT_EQ(date->asDateTime(), 45292.0);
    EXPECT_EQ(paid->displayText(), QStringLiteral("2024-01-15"));
    EXPECT_EQ(id->asString(), QStringLiteral("8"));
    EXPECT_EQ(note->asString(), QStringLiteral("Café"));
    // Text that is no number raises the conversion error.
    EXPECT_THROW(note->asInteger(), EConvertError);
    ASSERT_TRUE(orders->findKey({ 1 }));
    EXPECT_TRUE(paid->isNull());
    EXPECT_EQ(paid->asDateTime(), 0.0) << "an empty date reads as 0";
    EXPECT_EQ(paid->displayText(), QStringLiteral("         "));
    EXPECT_EQ(orders->fieldCount(), 5) << "only the declared fields";
}

// A stored number beyond what a typed read holds raises the range error naming the value, the
// field, the table and the record's key; nothing wraps and nothing is undefined (2^63 and beyond
// do not convert to a 64-bit integer).
TEST_F(TableFieldTest, StoredNumbersBeyondTheTypedRangesRaiseNamingTheRecord)
{
    const QString currencyRange
        = QStringLiteral("is outside the range of a currency value (-922,337,203,685,477.58 to "
                         "922,337,203,685,477.58).");
    const struct {
        const char* stored; // SQL
        qint64 currency; // when it fits
        const char* value; // as the message names it, when it does not
    } cases[] = {
        { "900000000000000", 9000000000000000000LL, nullptr },
        { "-900000000000000", -9000000000000000000LL, nullptr },
        { "1e15", 0, "1E15" },
        { "-1e15", 0, "-1E15" },
        { "1e19", 0, "1E19" },
        { "-1e19", 0, "-1E19" },
        { "9223372036854775807.0", 0, "9.22337203685478E18" },
        { "1e999", 0, "INF" },
        { "-1e999", 0, "-INF" },
        { "'nan'", 0, "NAN" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        data.exec(QStringLiteral("UPDATE Orders SET Amount = %1 WHERE OrdId = 8")
                      .arg(QString::fromLatin1(c.stored)));
        Table* orders = makeTable(QStringLiteral("Orders"));
        orders->open();
        ASSERT_TRUE(orders->findKey({ 8 }));
        Field* amount = orders->fieldByName(QStringLiteral("Amount"));
        if (!c.value) {
            EXPECT_EQ(amount->asCurrency(), c.currency);
            continue;
        }
        const QString named = QStringLiteral("The value %1 of field Amount (table Orders, record "
                                             "OrdId 8) ")
                                  .arg(QString::fromLatin1(c.value));
        // The currency read must raise the range error whose message is the record-naming prefix
        // followed by the currency range.
        try {
            amount->asCurrency();
            ADD_FAILURE() << "read as currency";
        } catch (const ERangeError& error) {
            EXPECT_EQ(error.message(), named + currencyRange);
        }
        // As a whole number the range is 2^63 either way: 1E15 is one. (The text "nan" is no
        // whole number at all: EConvertError.)
        if (QByteArray(c.value).endsWith("E15")) {
            // asLargeInt gives 1e15 for both 1e15 and -1e15, checked by its absolute value.
            EXPECT_EQ(std::abs(amount->asLargeInt()), 1000000000000000LL);
        } else if (c.stored[0] != '\'') {
            // Every other number raises the whole-number range error; the stored text, quoted in
            // SQL, is skipped here.
            try {
                amount->asLargeInt();
                ADD_FAILURE() << "read as a whole number";
            } catch (const ERangeError& error) {
                EXPECT_EQ(error.message(),
                    named + QStringLiteral("is outside the range of a 64-bit whole number."));
            }
        }
    }
}

// Records what a control would be told.
class RecordingLink : public DataLink {
public:
    // Each notification appends its name in order of arrival; recordChanged adds the field's name.
    QStringList events;

protected:
    void activeChanged() override { events << QStringLiteral("active"); }
    void dataSetChanged() override { events << QStringLiteral("changed"); }
    void dataSetScrolled() override { events << QStringLiteral("scrolled"); }
    void recordChanged(Field* field) override
    {
        events << QStringLiteral("record ") + field->fieldName();
    }
    void editingChanged() override { events << QStringLiteral("editing"); }
    void layoutChanged() override { events << QStringLiteral("layout"); }
};

// Opening sends active, next scrolled, edit editing, a field change record with its name, and
// cancel editing then changed. Between disableControls and enableControls nothing is sent, and
// enable sends one changed. A display label change sends layout; close sends active and leaves the
// link inactive.
TEST_F(TableFieldTest, DataLinksHearOfEveryChangeUnlessControlsAreDisabled)
{
    Table* table = makeTable(QStringLiteral("Pictures"));
    DataSource source;
    source.setDataSet(table);
    RecordingLink link;
    link.setDataSource(&source);
    // Clearing after linking makes the list start with what open sends.
    link.events.clear();

    table->open();
    table->next();
    table->edit();
    table->fieldByName(QStringLiteral("Description"))->setAsString(QStringLiteral("x"));
    table->cancel();
    EXPECT_EQ(link.events.join(QLatin1Char('|')),
        QStringLiteral("active|scrolled|editing|record Description|editing|changed"));
    EXPECT_TRUE(link.active());

    link.events.clear();
    table->disableControls();
    table->first();
    table->next();
    EXPECT_TRUE(link.events.isEmpty());
    table->enableControls();
    EXPECT_EQ(link.events, QStringList{ QStringLiteral("changed") });

    link.events.clear();
    table->fieldByName(QStringLiteral("Description"))->setDisplayLabel(QStringLiteral("Text"));
    EXPECT_EQ(link.events, QStringList{ QStringLiteral("layout") });

    link.events.clear();
    table->close();
    EXPECT_EQ(link.events, QStringList{ QStringLiteral("active") });
    EXPECT_FALSE(link.active());
}

} // namespace
