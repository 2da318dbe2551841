#include "platform/table/database_error.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "tests/platform/table/table_fixture.h"

#include <gtest/gtest.h>

namespace {

using Ids = std::vector<int>;

class TableCursorTest : public ::testing::Test, public TableTestBase { };

TEST_F(TableCursorTest, IndexIsChosenByNameTextOrNumberAndReadsBackAsSet)
{
    struct Case {
        const char* indexName;
        Ids order;
    };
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
        EXPECT_EQ(orders->indexName(), QString::fromLatin1(c.indexName));
        EXPECT_EQ(walk(orders), c.order);
    }
    EXPECT_THROW(orders->setIndexName(QStringLiteral("7")), EDatabaseError);

    orders->setIndexFieldNames(QStringLiteral("OrdDate"));
    EXPECT_EQ(orders->indexName(), QString());
    EXPECT_EQ(walk(orders), (Ids{ 8, 4, 7, 2, 3, 5, 6, 1 }));
}

TEST_F(TableCursorTest, IndexDefinitionsAndCurrentKeyFields)
{
    Table* orders = openTable(QStringLiteral("Orders"), QStringLiteral("5"));
    const std::vector<TableIndexDef> defs = orders->indexDefs();
    ASSERT_EQ(defs.size(), 4u);
    EXPECT_EQ(defs[0].name, QStringLiteral(" 0 - OrdId"));
    EXPECT_TRUE(defs[0].primary);
    EXPECT_TRUE(defs[0].unique);
    EXPECT_EQ(defs[2].name, QStringLiteral(" 5 - Status+CustId+OrdDate"));
    EXPECT_EQ(defs[2].fields, QStringLiteral("Status;CustId;OrdDate"));
    EXPECT_FALSE(defs[2].unique);
    ASSERT_EQ(orders->indexFieldCount(), 3);
    EXPECT_EQ(orders->indexField(1)->fieldName(), QStringLiteral("CustId"));
}

TEST_F(TableCursorTest, IndexChangeKeepsTheCurrentRecord)
{
    Table* orders = openTable(QStringLiteral("Orders"));
    ASSERT_TRUE(orders->findKey({ 5 }));
    orders->setIndexName(QStringLiteral("1"));
    EXPECT_EQ(orders->fieldByName(QStringLiteral("OrdId"))->asInteger(), 5);
    orders->next();
    EXPECT_EQ(orders->fieldByName(QStringLiteral("OrdId"))->asInteger(), 6);
}

TEST_F(TableCursorTest, EofAndBofFollowTheClassLibrary)
{
    Table* orders = openTable(QStringLiteral("Orders"));
    EXPECT_TRUE(orders->bof());
    EXPECT_FALSE(orders->eof());
    for (int i = 0; i < 7; ++i)
        orders->next();
    EXPECT_EQ(orders->fieldByName(QStringLiteral("OrdId"))->asInteger(), 8);
    EXPECT_FALSE(orders->eof()) << "reaching the last record does not set Eof";
    orders->next();
    EXPECT_TRUE(orders->eof());
    EXPECT_EQ(orders->fieldByName(QStringLiteral("OrdId"))->asInteger(), 8) << "stays on the last";
    orders->next();
    EXPECT_TRUE(orders->eof());
    orders->prior();
    EXPECT_FALSE(orders->eof());
    EXPECT_EQ(orders->fieldByName(QStringLiteral("OrdId"))->asInteger(), 7);

    orders->last();
    EXPECT_TRUE(orders->eof());
    EXPECT_FALSE(orders->bof());
    orders->first();
    orders->prior();
    EXPECT_TRUE(orders->bof());
    EXPECT_EQ(orders->fieldByName(QStringLiteral("OrdId"))->asInteger(), 1);
    EXPECT_EQ(orders->moveBy(3), 3);
    EXPECT_EQ(orders->fieldByName(QStringLiteral("OrdId"))->asInteger(), 4);
    EXPECT_EQ(orders->moveBy(-10), -3);
    EXPECT_TRUE(orders->bof());

    Table* empty = openTable(QStringLiteral("Empty"));
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_TRUE(empty->bof());
    EXPECT_TRUE(empty->eof());
    empty->next();
    empty->last();
    EXPECT_TRUE(empty->bof() && empty->eof());
    EXPECT_TRUE(empty->fieldByName(QStringLiteral("Id"))->isNull());
}

TEST_F(TableCursorTest, WalksBothWaysAcrossBatchesAndNullKeys)
{
    // Enough rows for several batches, with null dates inside the key.
    QString sql = QStringLiteral("BEGIN;");
    for (int i = 0; i < 3000; ++i)
        sql += QStringLiteral(
            "INSERT INTO \"Orders\" VALUES (%1, '%2', %3, '2023-%4-01', %5, 1, '');")
                   .arg(100 + i)
                   .arg(i % 3 ? "O" : "C")
                   .arg(i % 7)
                   .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                   .arg(i % 5 ? QStringLiteral("NULL")
                              : QStringLiteral("'2023-06-0%1'").arg(i % 9 + 1));
    data.exec(sql + QStringLiteral("COMMIT;"));
    for (const char* index : { "0", "5", "10" }) {
        SCOPED_TRACE(index);
        Table* orders = openTable(QStringLiteral("Orders"), QString::fromLatin1(index));
        const Ids forward = walk(orders);
        EXPECT_EQ(forward.size(), 3008u);
        EXPECT_EQ(orders->recordCount(), 3008);
        Ids backward;
        for (orders->last(); !orders->bof(); orders->prior())
            backward.push_back(orders->fieldByName(QStringLiteral("OrdId"))->asInteger());
        EXPECT_EQ(Ids(backward.rbegin(), backward.rend()), forward);
    }
}

TEST_F(TableCursorTest, RangeOnLeadingSegmentsIsInclusiveLeftToRight)
{
    Table* orders = openTable(QStringLiteral("Orders"), QStringLiteral("5"));
    orders->setRange({ QStringLiteral("O"), 1 }, { QStringLiteral("O"), 2 });
    EXPECT_EQ(walk(orders), (Ids{ 3, 4, 7, 1 }));
    EXPECT_EQ(orders->recordCount(), 4);
    EXPECT_FALSE(orders->findKey({ QStringLiteral("O"), 3 })) << "outside the range";

    // The same range through the key buffer.
    orders->setRangeStart();
    orders->fieldByName(QStringLiteral("Status"))->setAsString(QStringLiteral("O"));
    orders->fieldByName(QStringLiteral("CustId"))->setAsInteger(1);
    orders->setRangeEnd();
    orders->fieldByName(QStringLiteral("Status"))->setAsString(QStringLiteral("O"));
    orders->fieldByName(QStringLiteral("CustId"))->setAsInteger(2);
    orders->applyRange();
    EXPECT_EQ(walk(orders), (Ids{ 3, 4, 7, 1 }));

    // Three segments: the date compares only where status and client are equal.
    orders->setRange({ QStringLiteral("O"), 2, 45294.0 }, { QStringLiteral("O"), 3, 45299.0 });
    EXPECT_EQ(walk(orders), (Ids{ 4, 7, 1, 5 }));

    ASSERT_TRUE(orders->findKey({ QStringLiteral("O"), 3 }));
    orders->cancelRange();
    EXPECT_EQ(orders->fieldByName(QStringLiteral("OrdId"))->asInteger(), 5)
        << "stays on its record";
    EXPECT_EQ(walk(orders).size(), 8u);
}

TEST_F(TableCursorTest, RangeFromTheNullDateTakesRecordsWithoutDate)
{
    Table* orders = openTable(QStringLiteral("Orders"), QStringLiteral("10"));
    orders->setRange({ QStringLiteral("C"), -693594.0 }, { QStringLiteral("C"), 2958465.0 });
    EXPECT_EQ(walk(orders), (Ids{ 6, 8, 2 }));
    orders->setRange({ QStringLiteral("C"), 45292.0 }, { QStringLiteral("C"), 2958465.0 });
    EXPECT_EQ(walk(orders), (Ids{ 8, 2 }));
}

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
    EXPECT_THROW(orders->findKey({ QStringLiteral("O"), QStringLiteral("abc") }), EConvertError);
    orders->findNearest({ QStringLiteral("O"), 2 });
    EXPECT_EQ(orders->fieldByName(QStringLiteral("OrdId"))->asInteger(), 4);
    orders->findNearest({ QStringLiteral("P") });
    EXPECT_TRUE(orders->eof());
}

} // namespace
