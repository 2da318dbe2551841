// The date-text events on a date field of a real table: what is typed reaches the database and
// what is stored shows as "ddmmmyyyy".
#include "foundation/routines/date_routines.h"
#include "foundation/routines/table_date_field.h"
#include "platform/core/exceptions.h"
#include "platform/datetime/calendar.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "support/sqlite_fixture.h"

#include <gtest/gtest.h>

namespace {

// Fixture: an "Employees" table over a database file that SqliteFixture builds from the SQL below.
// Its Hired date field has its text events sent to DateFieldGetText and DateFieldSetText, and the
// one row is employee 1 with a NULL date.
class TableDateFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The database reads the fixture's folder and file, so each test starts from the same
        // single row.
        database.setAliasName(data.folder());
        database.setFileName(data.fileName());
        employees.setDatabase(&database);
        employees.setTableName("Employees");
        // The field is added and its events are set before employees.open(), so the open table
        // already uses the date routines for Hired.
        hired = employees.addField("Hired", FieldType::Date);
        // The lambdas pass the field, the text and the flag to the routines under test unchanged.
        hired->setOnGetText([](Field& f, QString& t, bool d) { DateFieldGetText(f, t, d); });
        hired->setOnSetText([](Field& f, const QString& t) { DateFieldSetText(f, t); });
        employees.open();
    }

    // The stored text of employee 1, read past the layer.
    QString stored() const
    {
        // A second Table opened on the same database reads the row afresh. The result is what the
        // file holds, not the edited table's buffer.
        Table reader;
        // stored() is const but setDatabase takes a non-const pointer, hence the const_cast.
        reader.setDatabase(const_cast<TableDatabase*>(&database));
        reader.setTableName("Employees");
        reader.open();
        return reader.fieldByName("Hired")->isNull() ? "NULL"
                                                     : reader.fieldByName("Hired")->asString();
    }

    // Hired is declared DATE and starts NULL, which is the state the second test checks.
    SqliteFixture data{ R"sql(
CREATE TABLE "Employees" ("EmpID" INTEGER NOT NULL DEFAULT 0, "Hired" DATE);
CREATE UNIQUE INDEX "Employees: 0 - EmpID" ON "Employees"("EmpID");
INSERT INTO "Employees" VALUES (1, NULL);
)sql" };
    TableDatabase database;
    Table employees;
    Field* hired = nullptr;
};

} // namespace

TEST_F(TableDateFieldTest, TypedTextIsStoredAndShownBack)
{
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        { "05jan2021", "05Jan2021" }, { "31DEC9999", "31Dec9999" },
        { "2021-03-04", "04Mar2021" }, // no month name: the field's own reading
        { "         ", "         " }, // no date
    };
    // Every case edits, sets and posts the same row, so each case overwrites the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        employees.edit();
        hired->setText(c.typed);
        employees.post();
        EXPECT_EQ(hired->displayText(), c.shown);
    }
    // The loop ends with blanks stored, so the date is typed once more before the raw column is
    // read.
    employees.edit();
    hired->setText("05jan2021");
    employees.post();
    // The column holds "2021-01-05" while the field shows "05Jan2021", so the stored and shown
    // forms differ.
    EXPECT_EQ(stored(), "2021-01-05");
}

TEST_F(TableDateFieldTest, ANullDateShowsBlanksAndAnUnreadableTextRaisesTheFieldsError)
{
    // A NULL date shows as nine blanks, the width of "ddmmmyyyy".
    EXPECT_EQ(hired->displayText(), "         ");
    employees.edit();
    // 31 February is not a real day, so setText throws EConvertError.
    EXPECT_THROW(hired->setText("31FEB2021"), EConvertError);
    // Cancel discards the edit, and stored() confirms the row is still NULL.
    employees.cancel();
    EXPECT_EQ(stored(), "NULL");
}
