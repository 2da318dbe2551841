// Two programs on one database file, each with its own connection: a record that the other
// changed or deleted between this cursor's read and its write is refused with the database
// error, and the record stays as the other left it.
#include "platform/table/database_error.h"
#include "platform/table/sqlite_statement.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "support/sqlite_rows.h"
#include "tests/platform/table/table_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

namespace {

class TableStaleWriteTest : public TableTestBase {
protected:
    TableStaleWriteTest()
    {
        theirDatabase.setDatabaseName(QStringLiteral("OTHER"));
        data.connect(theirDatabase);
    }

    // A table of the other program, on its own connection.
    Table* theirTable(const QString& name)
    {
        tables.push_back(std::make_unique<Table>());
        Table* table = tables.back().get();
        table->setObjectName(QStringLiteral("Their") + name);
        table->setDatabase(&theirDatabase);
        table->setTableName(name);
        table->open();
        return table;
    }

    // Owner 7's pictures as a connection of its own reads them: "Pos Description ChangedDt".
    QStringList stored() const
    {
        return sqliteRowTexts(data.filePath(),
            QStringLiteral("SELECT Pos, Description, ifnull(ChangedDt, '-') FROM Pictures "
                           "WHERE OwnerId = 7 ORDER BY Pos"));
    }

    static void set(Table& table, const char* field, const QVariant& value)
    {
        table.fieldByName(QString::fromLatin1(field))->setValue(value);
    }
    static void change(Table& table, const char* field, const QVariant& value)
    {
        table.edit();
        set(table, field, value);
        table.post();
    }
    static void goTo(Table& table, int pos) { ASSERT_TRUE(table.findKey({ 7, pos })); }
    static void onPicture(Table& table, int picId)
    {
        ASSERT_TRUE(table.locate(QStringLiteral("PicId"), { picId }));
    }

    TableDatabase theirDatabase;
};

// Owner 7's records 1 and 2 as this program read them, before the other program acted.
struct AsRead {
    TableRecordAsRead one, two;
};

struct StaleCase {
    const char* name;
    // What this program does before the other acts, on record 1 (may be empty).
    std::function<void(Table& mine)> begin;
    // What the other program does meanwhile, its cursor on record 1.
    std::function<void(Table& theirs)> meanwhile;
    // This program's write, its cursor still on record 1 as read before.
    std::function<void(Table& mine, const AsRead& read)> write;
    // The error's text when the write is refused, null when it is stored.
    const char* refusal;
    QStringList stored;
};

void PrintTo(const StaleCase& c, std::ostream* os)
{
    *os << c.name;
}

class TableStaleWriteCaseTest : public ::testing::TestWithParam<StaleCase>,
                                public TableStaleWriteTest {
public:
    using TableStaleWriteTest::change;
    using TableStaleWriteTest::goTo;
    using TableStaleWriteTest::onPicture;
    using TableStaleWriteTest::set;
};

using T = TableStaleWriteCaseTest;

const char* const kChanged
    = "The record was changed by another user or program since it was read [Pictures]";
const char* const kDeleted
    = "The record was deleted by another user or program since it was read [Pictures]";

void describe(Table& mine, const AsRead&)
{
    T::change(mine, "Description", QStringLiteral("mine"));
}

// The picture list's move of records 1 and 2 in one transaction, each record written from the
// values read when the list was shown: 1 parks on -2, 2 takes 1, 1 takes 2.
void swapAsRead(Table& mine, const AsRead& read)
{
    TableDatabase& db = *mine.database();
    db.startTransaction();
    try {
        T::onPicture(mine, 1);
        mine.edit(read.one);
        T::set(mine, "Pos", -2);
        mine.post();
        const TableRecordAsRead parked = mine.recordAsRead();
        T::onPicture(mine, 2);
        mine.edit(read.two);
        T::set(mine, "Pos", 1);
        mine.post();
        T::onPicture(mine, 1);
        mine.edit(parked);
        T::set(mine, "Pos", 2);
        mine.post();
        db.commit();
    } catch (...) {
        mine.cancel();
        db.rollback();
        throw;
    }
}

const StaleCase kStaleCases[] = {
    { "EditOfARecordChangedMeanwhile", {},
        [](Table& theirs) { T::change(theirs, "Description", QStringLiteral("theirs")); }, describe,
        kChanged, { "1 theirs -", "2 two -" } },
    { "EditOfARecordWhoseNullColumnWasSetMeanwhile", {},
        [](Table& theirs) { T::change(theirs, "ChangedDt", QStringLiteral("2025-03-01")); },
        describe, kChanged, { "1 one 2025-03-01", "2 two -" } },
    { "EditOfARecordWhoseTextChangedOnlyInLetterCase", {},
        [](Table& theirs) { T::change(theirs, "Description", QStringLiteral("ONE")); }, describe,
        kChanged, { "1 ONE -", "2 two -" } },
    { "EditOfARecordMovedMeanwhile", {}, [](Table& theirs) { T::change(theirs, "Pos", 3); },
        [](Table& mine, const AsRead&) { T::change(mine, "Pos", 4); }, kChanged,
        { "2 two -", "3 one -" } },
    { "EditOfARecordDeletedMeanwhile", {}, [](Table& theirs) { theirs.deleteRecord(); }, describe,
        kDeleted, { "2 two -" } },
    { "DeleteOfARecordChangedMeanwhile", {},
        [](Table& theirs) { T::change(theirs, "Description", QStringLiteral("theirs")); },
        [](Table& mine, const AsRead&) { mine.deleteRecord(); }, kChanged,
        { "1 theirs -", "2 two -" } },
    { "DeleteOfARecordDeletedMeanwhile", {}, [](Table& theirs) { theirs.deleteRecord(); },
        [](Table& mine, const AsRead&) { mine.deleteRecord(); }, kDeleted, { "2 two -" } },
    // The edit began before the other's change: its post is refused all the same.
    { "PostOfAnEditBegunBeforeTheChange",
        [](Table& mine) {
            mine.edit();
            T::set(mine, "Description", QStringLiteral("mine"));
        },
        [](Table& theirs) { T::change(theirs, "Description", QStringLiteral("theirs")); },
        [](Table& mine, const AsRead&) { mine.post(); }, kChanged, { "1 theirs -", "2 two -" } },
    // The cursor read the record again since, but the edit starts from the values read first.
    { "EditFromTheValuesReadBeforeTheCursorReadAgain", {},
        [](Table& theirs) { T::change(theirs, "Description", QStringLiteral("theirs")); },
        [](Table& mine, const AsRead& read) {
            mine.refresh();
            EXPECT_EQ(mine.fieldByName(QStringLiteral("Description"))->asString(),
                QStringLiteral("theirs"));
            mine.edit(read.one);
            EXPECT_EQ(
                mine.fieldByName(QStringLiteral("Description"))->asString(), QStringLiteral("one"))
                << "the edit shows the values it started from";
            T::set(mine, "Description", QStringLiteral("mine"));
            mine.post();
        },
        kChanged, { "1 theirs -", "2 two -" } },
    { "DeleteFromTheValuesReadBeforeTheCursorReadAgain", {},
        [](Table& theirs) { T::change(theirs, "Pos", 5); },
        [](Table& mine, const AsRead& read) {
            mine.refresh();
            T::goTo(mine, 5);
            mine.deleteRecord(read.one);
        },
        kChanged, { "2 two -", "5 one -" } },
    { "MoveOfTwoRecordsOneOfThemChangedMeanwhile", {},
        [](Table& theirs) {
            T::goTo(theirs, 2);
            T::change(theirs, "Description", QStringLiteral("theirs"));
        },
        swapAsRead, kChanged, { "1 one -", "2 theirs -" } },
    { "MoveOfTwoRecordsOneOfThemMovedMeanwhile", {},
        [](Table& theirs) {
            T::goTo(theirs, 2);
            T::change(theirs, "Pos", 7);
        },
        swapAsRead, kChanged, { "1 one -", "7 two -" } },
    // What the other did leaves this program's records as read: the write is stored.
    { "EditAfterAnotherRecordChanged", {},
        [](Table& theirs) {
            T::goTo(theirs, 2);
            T::change(theirs, "Description", QStringLiteral("theirs"));
        },
        describe, nullptr, { "1 mine -", "2 theirs -" } },
    { "EditAfterTheSameValuesWereStoredAgain", {},
        [](Table& theirs) { T::change(theirs, "Description", QStringLiteral("one")); }, describe,
        nullptr, { "1 mine -", "2 two -" } },
    { "MoveOfTwoRecordsNoneChanged", {}, [](Table&) {}, swapAsRead, nullptr,
        { "1 two -", "2 one -" } },
};

TEST_P(TableStaleWriteCaseTest, AWriteStoresOnlyOverTheRecordAsRead)
{
    const StaleCase& c = GetParam();
    Table* mine = openTable(QStringLiteral("Pictures"));
    AsRead read;
    goTo(*mine, 2);
    read.two = mine->recordAsRead();
    goTo(*mine, 1);
    read.one = mine->recordAsRead();
    if (c.begin)
        c.begin(*mine);
    Table* theirs = theirTable(QStringLiteral("Pictures"));
    goTo(*theirs, 1);
    c.meanwhile(*theirs);
    if (!c.refusal) {
        c.write(*mine, read);
        EXPECT_EQ(stored(), c.stored);
        return;
    }
    try {
        c.write(*mine, read);
        ADD_FAILURE() << "the write was stored";
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.message(), QString::fromLatin1(c.refusal));
    }
    EXPECT_EQ(stored(), c.stored) << "as the other program left it";
    EXPECT_FALSE(database.inTransaction());
    // Read again, the record takes this program's write.
    mine->cancel();
    mine->refresh();
    if (mine->locate(QStringLiteral("PicId"), { 1 })) {
        change(*mine, "Description", QStringLiteral("again"));
        EXPECT_TRUE(stored().join(u',').contains(QStringLiteral("again")));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TableStaleWriteCaseTest, ::testing::ValuesIn(kStaleCases),
    [](const ::testing::TestParamInfo<StaleCase>& info) { return std::string(info.param.name); });

// Values of every kind in columns of every affinity: a write is stored exactly when no value of
// the record differs, as SQLite returns them, from what this cursor read; a value stored again
// unchanged refuses nothing, and one that differs in any way (a number, a kind other than number,
// a byte of a text or blob, the letter case in a column compared without it) refuses the write.
class TableStaleWritePropertyTest : public ::testing::Test, public TableStaleWriteTest {
protected:
    TableStaleWritePropertyTest()
    {
        data.exec(QStringLiteral(
            "CREATE TABLE \"Mixed\" (\"Id\" INTEGER NOT NULL DEFAULT 0, \"I\" INTEGER, \"R\" "
            "DOUBLE, \"T\" VARCHAR(20), \"N\" VARCHAR(20) COLLATE NOCASE, \"D\" DATE, \"B\" BLOB, "
            "\"Tag\" INTEGER NOT NULL DEFAULT 0);"
            "CREATE UNIQUE INDEX \"Mixed: 0 - Id\" ON \"Mixed\"(\"Id\");"));
    }

    // The record's values as SQLite returns them, each as its kind and its exact bytes.
    QStringList exactValues(int id) const
    {
        const SqliteHandle handle = openSqlite(data.filePath());
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(handle.get(),
            QStringLiteral("SELECT I, R, T, N, D, B FROM Mixed WHERE Id = %1")
                .arg(id)
                .toUtf8()
                .constData(),
            -1, &statement, nullptr);
        QStringList values;
        if (sqlite3_step(statement) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const int type = sqlite3_column_type(statement, i);
                QByteArray bytes;
                if (type == SQLITE_INTEGER) {
                    bytes = QByteArray::number(sqlite3_column_int64(statement, i));
                } else if (type == SQLITE_FLOAT) {
                    // A whole number is the same number whatever its kind.
                    const double real = sqlite3_column_double(statement, i);
                    const auto whole = static_cast<qint64>(real);
                    if (real >= -9.2e18 && real <= 9.2e18 && static_cast<double>(whole) == real) {
                        bytes = QByteArray::number(whole);
                    } else {
                        quint64 bits;
                        std::memcpy(&bits, &real, sizeof bits);
                        bytes = "bits " + QByteArray::number(bits, 16);
                    }
                } else if (type != SQLITE_NULL) {
                    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, i));
                    bytes = QByteArray(data, sqlite3_column_bytes(statement, i)).toHex();
                }
                const int kind = type == SQLITE_FLOAT ? SQLITE_INTEGER : type;
                values << QString::number(kind) + u':' + QString::fromLatin1(bytes);
            }
        sqlite3_finalize(statement);
        return values;
    }
};

TEST_F(TableStaleWritePropertyTest, AWriteIsStoredExactlyWhenTheRecordHoldsTheValuesRead)
{
    static const char* const literals[] = { "NULL", "0", "1", "-1", "5", "9007199254740993",
        "-9223372036854775808", "0.0", "-0.0", "0.1", "0.30000000000000004", "1.5", "3.0", "1e308",
        "''", "' '", "'5'", "'007'", "' 5'", "'abc'", "'ABC'", "'Zoë'", "'ZOË'", "'2024-01-10'",
        "'2024-01-10 '", "X''", "X'00'", "X'616263'", "X'414243'" };
    static const char* const columns[] = { "I", "R", "T", "N", "D", "B" };
    std::mt19937 random(20240110);
    auto literal = [&] { return QString::fromUtf8(literals[random() % std::size(literals)]); };
    Table* mine = openTable(QStringLiteral("Mixed"));
    int stores = 0, refusals = 0;
    for (int id = 1; id <= 400; ++id) {
        QStringList values;
        for (size_t i = 0; i < std::size(columns); ++i)
            values << literal();
        theirDatabase.connection().exec(QStringLiteral("INSERT INTO Mixed VALUES (%1, %2, 0)")
                                            .arg(id)
                                            .arg(values.join(QStringLiteral(", ")))
                                            .toUtf8()
                                            .constData());
        mine->refresh();
        ASSERT_TRUE(mine->findKey({ id }));
        const QStringList read = exactValues(id);
        // Most times the other program stores a value of the kinds above over one column.
        if (random() % 4 != 0)
            theirDatabase.connection().exec(
                QStringLiteral("UPDATE Mixed SET %1 = %2 WHERE Id = %3")
                    .arg(QString::fromLatin1(columns[random() % std::size(columns)]), literal())
                    .arg(id)
                    .toUtf8()
                    .constData());
        const QStringList now = exactValues(id);
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(read.join(u','), now.join(u',')).toStdString());
        mine->edit();
        mine->fieldByName(QStringLiteral("Tag"))->setAsInteger(id);
        if (now == read) {
            EXPECT_NO_THROW(mine->post());
            ++stores;
        } else {
            EXPECT_THROW(mine->post(), EDatabaseError);
            mine->cancel();
            ++refusals;
        }
        EXPECT_EQ(exactValues(id), now) << "the other program's values stay";
    }
    // Both outcomes were tried often.
    EXPECT_GT(stores, 100);
    EXPECT_GT(refusals, 100);
}

class TableStaleWriteColumnsTest : public ::testing::Test, public TableStaleWriteTest {
protected:
    QString storedOrder(int id) const
    {
        const SqliteHandle handle = openSqlite(data.filePath());
        return sqliteRows(handle.get(),
            QStringLiteral("SELECT Amount, Note FROM Orders WHERE OrdId = %1").arg(id))
            .value(0)
            .join(u' ');
    }
};

// Only the columns the cursor read are compared: a change the other program made to a column
// this cursor never read neither refuses its write nor is overwritten by it.
TEST_F(TableStaleWriteColumnsTest, OnlyTheColumnsTheCursorReadAreCompared)
{
    Table* theirs = theirTable(QStringLiteral("Orders"));
    Table* mine = makeTable(QStringLiteral("Orders"));
    mine->addField(QStringLiteral("OrdId"), FieldType::Integer);
    mine->addField(QStringLiteral("Amount"), FieldType::Float);
    mine->open();
    ASSERT_TRUE(mine->findKey({ 3 }));
    ASSERT_TRUE(theirs->findKey({ 3 }));
    change(*theirs, "Note", QStringLiteral("theirs"));
    change(*mine, "Amount", 31);
    EXPECT_EQ(storedOrder(3), QStringLiteral("31.0 theirs"));
    theirs->refresh();
    change(*theirs, "Amount", 99);
    mine->edit();
    set(*mine, "Amount", 32);
    EXPECT_THROW(mine->post(), EDatabaseError);
    mine->cancel();
    EXPECT_EQ(storedOrder(3), QStringLiteral("99.0 theirs"));

    // A walk reading some columns: the columns it left out are not compared.
    Table* walked = openTable(QStringLiteral("Orders"));
    const Field* amount = walked->fieldByName(QStringLiteral("Amount"));
    int edits = 0;
    walked->walkReading({ amount }, [&] {
        const int id = walked->fieldByName(QStringLiteral("OrdId"))->asInteger();
        if (id != 5 && id != 6)
            return true;
        EXPECT_TRUE(theirs->findKey({ id }));
        change(*theirs, id == 5 ? "Note" : "Amount", id == 5 ? QVariant("noted") : QVariant(66));
        walked->edit();
        set(*walked, "Amount", id * 11);
        if (id == 5) {
            EXPECT_NO_THROW(walked->post());
        } else {
            EXPECT_THROW(walked->post(), EDatabaseError);
            walked->cancel();
        }
        ++edits;
        return id == 5;
    });
    EXPECT_EQ(edits, 2);
    EXPECT_EQ(storedOrder(5), QStringLiteral("55.0 noted"));
    EXPECT_EQ(storedOrder(6), QStringLiteral("66.0 unpaid closed"));
}

} // namespace
