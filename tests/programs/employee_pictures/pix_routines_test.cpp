// The pictures program's routines: rights, packed-decimal limits, captions, index names, the
// change stamp, the picture folder and the branch range.
#include "foundation/project_vars/project_var.h"
#include "foundation/routines/date_routines.h"
#include "foundation/startup/vyx_glb.h"
#include "pix_fixture.h"
#include "platform/core/exceptions.h"
#include "platform/datetime/calendar.h"
#include "platform/table/database_error.h"
#include "programs/employee_pictures/pix_routines.h"
#include "support/comma_locale.h"
#include "support/sqlite_fixture.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Mixing in PixFixture gives each test a fresh database, employees and ProjectVar.
class PixRoutinesTest : public ::testing::Test, protected PixFixture { };

// Returns the message of an Error thrown by `run`. Exceptions of other types pass through, and a
// normal return gives a marker text that makes the comparison fail visibly.
template <typename Error> QString messageOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const Error& e) {
        return e.message();
    }
    return QStringLiteral("<nothing raised>");
}

TEST_F(PixRoutinesTest, UserRights)
{
    struct Case {
        const char* authStr;
        long long right;
        bool granted;
    };
    // The cases cover an empty string, negative rights, rights past the string's length and
    // lowercase letters.
    const Case cases[] = {
        { "", 0, true },
        { "Y", -1, false },
        { "Y", 129, true },
        { "NY", 2, true },
        { "NY", 3, false },
        { "NY", 1, false },
        { "yyy", 2, false },
        { "y", 0, true },
    };
    for (const Case& c : cases) {
        ProjectVar->AuthStr = QString::fromLatin1(c.authStr);
        EXPECT_EQ(HasUserRight(c.right), c.granted) << c.authStr << " right " << c.right;
    }
    // Rights outside the 16-bit signed range -32768..32767 raise ERangeError instead of returning
    // false.
    EXPECT_THROW(HasUserRight(32768), ERangeError);
    EXPECT_THROW(HasUserRight(-32769), ERangeError);
}

// Runs `check` under a comma-decimal locale: Qt's default and, where the system can build one,
// the C library's.
void underCommaLocale(const std::function<void()>& check)
{
    // Qt's default locale is saved and restored around the check; the C library's locale reverts
    // when `comma` leaves its block, before Qt's default is restored.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        const CommaNumericLocale comma;
        check();
    }
    QLocale::setDefault(saved);
}

TEST_F(PixRoutinesTest, PackedDecimalLimits)
{
    auto check = [] {
        // Every limit is all nines with 2 x size - 1 digits: size 2 gives 3 digits (0.999), size 3
        // gives 5 (999.99 with 2 decimals), size 4 gives 7 (-99999.99) and size 8 gives 15.
        EXPECT_EQ(HighCobolComp3(2, 3), 0.999L);
        EXPECT_EQ(HighCobolComp3(3, 0), 99999.0L);
        EXPECT_EQ(HighCobolComp3(3, 2), 999.99L);
        EXPECT_EQ(HighCobolComp3(3, 5), 0.99999L);
        EXPECT_EQ(LowCobolComp3(4, 2), -99999.99L);
        EXPECT_EQ(HighCobolComp3(8, 15), 0.999999999999999L);
    };
    // The same values are checked again with a comma as the decimal separator, so the results must
    // not depend on the locale.
    check();
    underCommaLocale(check);

    // Size 1 is below the minimum of 2. With size 2 there are only 3 digits, too few for 4
    // decimals.
    EXPECT_EQ(messageOf<EConvertError>([] { HighCobolComp3(1, 0); }),
        "Data size less than 2 :(1.0) HighCobolComp3");
    EXPECT_EQ(messageOf<EConvertError>([] { HighCobolComp3(2, 4); }),
        "Data size cannot hold Decimal digits:(2.4) HighCobolComp3");
    EXPECT_EQ(messageOf<EConvertError>([] { LowCobolComp3(2, 4); }),
        "Data size cannot hold Decimal digits:(2.4) HighCobolComp3");
    // These out-of-range arguments raise ERangeError rather than EConvertError.
    EXPECT_THROW(HighCobolComp3(65536, 0), ERangeError);
    EXPECT_THROW(HighCobolComp3(8, -1), ERangeError);
}

TEST_F(PixRoutinesTest, CaptionsFoldersAndTime)
{
    // The caption joins LoginBrnId with the trimmed LoginBrnName; once branch login is disabled it
    // is empty even though the id is still set.
    EXPECT_EQ(BranchCaption(), "Branch : 2 - Harbour");
    ProjectVar->BranchLoginEnabled = false;
    EXPECT_EQ(BranchCaption(), "") << "LoginBrnId is still set";

    ProjectVar->DataPath = QStringLiteral("/srv/vyx/data/");
    EXPECT_EQ(EmpPictureFolder(1234), "/srv/vyx/data/Pictures/Employee/1234/");

    // One millisecond short of a day: 1 - 1/86400000 ≈ 0.999999988425926, which decodes to
    // 23:59:59.999.
    EXPECT_NEAR(MaxTime(), 0.999999988425926, 1e-15);
    EXPECT_EQ(decodeTime(MaxTime()).millisecond, 999);
}

TEST_F(PixRoutinesTest, IndexNameToNo)
{
    // The number is the text before " - ", and a leading space is accepted.
    EXPECT_EQ(IndexNameToNo(QStringLiteral(" 2 - LastName+FirstName")), 2);
    EXPECT_EQ(IndexNameToNo(QStringLiteral("10 - BrnId+OtherEmpId+EmpID")), 10);
    EXPECT_TRUE(messages().isEmpty());

    // For each bad name a message is shown and then EConvertError is thrown; the prompts are
    // cleared each round so that only that name's message is compared.
    for (const QString& name : { QStringLiteral("EmpID"), QStringLiteral(" x - EmpID") }) {
        prompts().clear();
        EXPECT_THROW(IndexNameToNo(name), EConvertError) << name.toStdString();
        EXPECT_EQ(messages(), QStringList{ "error converting index name to integer : " + name });
    }
}

TEST_F(PixRoutinesTest, StampChangeWritesUserTodayAndTimeOfDay)
{
    // A record is needed so that there is a row to edit.
    exec(QStringLiteral(
        "INSERT INTO EmployeePictures (EpcId, EmpID, PictureOrder) VALUES (1, 10, 1)"));
    Table* pictures = table(QStringLiteral("EmployeePictures"));
    const double now = encodeDate(2026, 12, 12) + encodeTime(15, 30, 45, 250);
    // The clock is fixed for this scope; the date is the whole part of the value and the time of
    // day is the fraction.
    ClockOverride clock(now);
    // The eight-character id is stored cut to seven characters ("LONGUSE").
    ProjectVar->UserId = QStringLiteral("LONGUSER");
    pictures->edit();
    StampChange(*pictures->fieldByName(QStringLiteral("ChangedBy")),
        *pictures->fieldByName(QStringLiteral("ChangedDt")),
        *pictures->fieldByName(QStringLiteral("ChangedTime")));
    pictures->post();
    // Refreshing reads the values back from the database instead of the edit buffer.
    pictures->refresh();
    EXPECT_EQ(pictures->fieldByName(QStringLiteral("ChangedBy"))->asString(), "LONGUSE");
    EXPECT_EQ(
        pictures->fieldByName(QStringLiteral("ChangedDt"))->asDateTime(), encodeDate(2026, 12, 12));
    // The tolerance of 1e-9 of a day is about 0.09 ms.
    EXPECT_NEAR(pictures->fieldByName(QStringLiteral("ChangedTime"))->asDateTime(),
        encodeTime(15, 30, 45, 250), 1e-9);
}

// The branch range over the selection dialog's indexes 7 to 10: exactly the login branch, in the
// index's order, whatever its names, numbers and ids hold (the empty text, U+0141).
struct BranchRangeCase {
    const char* indexName;
    std::vector<int> ids;
};

class BranchRangeTest : public ::testing::TestWithParam<BranchRangeCase>, protected PixFixture { };

TEST_P(BranchRangeTest, KeepsExactlyTheLoginBranchInIndexOrder)
{
    // The table opens on index 2; SetBranchRange switches it to the index under test.
    Table* emp = employees();
    ASSERT_TRUE(SetBranchRange(emp, QString::fromUtf8(GetParam().indexName)));
    EXPECT_EQ(emp->indexName(), QString::fromUtf8(GetParam().indexName));
    EXPECT_EQ(walk(emp), GetParam().ids);
    EXPECT_EQ(emp->state(), DataSetState::Browse);
    EXPECT_TRUE(messages().isEmpty());
}

// Index 8 puts 12's empty SSN first, then '111', '222' and '333' (10, 11, 13). Index 9 orders
// 'Adams', 'Zimmer', 'adams' and then the name starting with U+0141 (11, 12, 13, 10). The bare "9"
// gives the same order as the full name.
INSTANTIATE_TEST_SUITE_P(Indexes7To10, BranchRangeTest,
    ::testing::Values(BranchRangeCase{ " 7 - BrnId+FirstName+LastName", { 10, 11, 12, 13 } },
        BranchRangeCase{ " 8 - BrnId+SSN+EmpID", { 12, 10, 11, 13 } },
        BranchRangeCase{ " 9 - BrnId+LastName+FirstName", { 11, 12, 13, 10 } },
        BranchRangeCase{ "10 - BrnId+OtherEmpId+EmpID", { 12, 10, 11, 13 } },
        BranchRangeCase{ "9", { 11, 12, 13, 10 } }));

TEST_F(PixRoutinesTest, BranchRangeFailures)
{
    // A null table and a closed table return false without throwing.
    EXPECT_FALSE(SetBranchRange(nullptr, QStringLiteral("9")));
    Table* closed = employees(QStringLiteral("0"), false);
    EXPECT_FALSE(SetBranchRange(closed, QStringLiteral("9")));

    // An index without BrnId: the range is cancelled and the error passes on.
    Table* emp = employees();
    // Index 9 narrows the table to branch 2's 4 records. Switching to index 2, which has no BrnId,
    // throws, cancels the range and shows all 7 records again.
    ASSERT_TRUE(SetBranchRange(emp, QStringLiteral("9")));
    EXPECT_EQ(walk(emp).size(), 4u);
    EXPECT_THROW(SetBranchRange(emp, QStringLiteral(" 2 - LastName+FirstName")), EDatabaseError);
    EXPECT_EQ(emp->state(), DataSetState::Browse);
    EXPECT_FALSE(emp->rangeActive());
    EXPECT_EQ(walk(emp).size(), 7u);

    // A table without the field at all.
    exec(QStringLiteral(
        "INSERT INTO EmployeePictures (EpcId, EmpID, PictureOrder) VALUES (1, 10, 1)"));
    Table* pictures = table(QStringLiteral("EmployeePictures"));
    // EmployeePictures has no BrnId, so the call throws and the table stays in Browse.
    EXPECT_THROW(SetBranchRange(pictures, QStringLiteral("0")), EDatabaseError);
    EXPECT_EQ(pictures->state(), DataSetState::Browse);
}

// MakeSetRangeRanges writes the limits of each field type into the range buffer.
TEST(PixRangeLimits, EachFieldTypeGetsItsLimits)
{
    ScopedScriptedPrompts prompts;
    // One column of each kind with a single index over all of them in column order, so index field
    // i is column i: fields 0 to 9 have limits, 10 is the Boolean and 11 does not exist.
    SqliteFixture data(QStringLiteral(R"sql(
CREATE TABLE "Kinds" ("S" VARCHAR(5), "Si" SMALLINT, "I" INTEGER, "W" WORD, "F" DOUBLE,
  "C" CURRENCY, "D" DATE, "T" TIME, "DT" DATETIME, "A" AUTOINC, "B" BOOLEAN);
CREATE INDEX "Kinds: 1 - All" ON "Kinds"("S","Si","I","W","F","C","D","T","DT","A","B");
)sql"));
    TableDatabase database;
    database.setDatabaseName(QStringLiteral("KINDS"));
    data.connect(database);
    Table kinds;
    kinds.setDatabase(&database);
    kinds.setTableName(QStringLiteral("Kinds"));
    kinds.setIndexName(QStringLiteral("1"));
    kinds.addField(QStringLiteral("S"), FieldType::String, 5);
    kinds.addField(QStringLiteral("Si"), FieldType::SmallInt);
    kinds.addField(QStringLiteral("I"), FieldType::Integer);
    kinds.addField(QStringLiteral("W"), FieldType::Word);
    // A precision of 4 fixes the digits after the point in the F and C limits.
    kinds.addField(QStringLiteral("F"), FieldType::Float)->setPrecision(4);
    kinds.addField(QStringLiteral("C"), FieldType::Currency)->setPrecision(4);
    kinds.addField(QStringLiteral("D"), FieldType::Date);
    kinds.addField(QStringLiteral("T"), FieldType::Time);
    kinds.addField(QStringLiteral("DT"), FieldType::DateTime);
    kinds.addField(QStringLiteral("A"), FieldType::AutoInc);
    kinds.addField(QStringLiteral("B"), FieldType::Boolean);
    kinds.open();

    // The first pass fills the range start buffer and the second fills the range end buffer.
    for (const bool isStart : { true, false }) {
        isStart ? kinds.setRangeStart() : kinds.setRangeEnd();
        for (int i = 0; i < 10; ++i)
            EXPECT_TRUE(MakeSetRangeRanges(kinds, i, isStart)) << i;
        auto f = [&](const char* name) { return kinds.fieldByName(QString::fromLatin1(name)); };
        // A one-character string: code 0 at the start, 255 at the end, whatever the size of 5.
        EXPECT_EQ(f("S")->asString(), QString(QChar(isStart ? 0 : 255)));
        EXPECT_EQ(f("Si")->asInteger(), isStart ? -32768 : 32767);
        EXPECT_EQ(f("I")->asInteger(), isStart ? -2147483647 - 1 : 2147483647);
        EXPECT_EQ(f("A")->asInteger(), isStart ? -2147483647 - 1 : 2147483647);
        EXPECT_EQ(f("W")->asInteger(), isStart ? 0 : 65535);
        // Eight bytes, precision 4: 15 digits, 4 after the point.
        EXPECT_DOUBLE_EQ(f("F")->asFloat(), isStart ? -99999999999.9999 : 99999999999.9999);
        EXPECT_EQ(f("C")->asCurrency(), isStart ? -999999999999999 : 999999999999999);
        // The start value of D stays null; only the end is set, to MaxDate.
        EXPECT_TRUE(f("D")->isNull() == isStart);
        if (!isStart) {
            EXPECT_EQ(f("D")->asDateTime(), MaxDate());
            EXPECT_NEAR(f("T")->asDateTime(), MaxTime(), 1e-9);
            // 1e-6 of a day is about 86 ms.
            EXPECT_NEAR(f("DT")->asDateTime(), MaxDate() + MaxTime(), 1e-6);
        }
        EXPECT_TRUE(prompts->shownTexts().isEmpty());
        EXPECT_FALSE(MakeSetRangeRanges(kinds, 10, isStart)) << "a Boolean has no limits";
        EXPECT_FALSE(MakeSetRangeRanges(kinds, 11, isStart)) << "no such index field";
        // Each false result has shown one message, in the order of the calls.
        EXPECT_EQ(prompts->shownTexts(),
            (QStringList{ "Unknown Datatype found to auto construct range in MakeSetRangeRanges",
                "Cannot get field to auto construct range in MakeSetRangeRanges" }));
        // Cleared so that the end pass checks only its own messages.
        prompts->clear();
    }
    // The range is applied with both buffers filled.
    kinds.applyRange();
}

} // namespace
