/*
 * Checks the string helpers of the sorting code: moving a span of characters between strings at
 * 1-based positions, filling spans with U+0000, and packing 16-bit, 32-bit and double values into
 * strings of UTF-16 code units and back. Every refusal is expected as an EConvertError with exact
 * text, read through messageOf, which gives "<no error>" when nothing is thrown. Table-driven
 * cases fix both the checks and the order in which they are tried.
 */
#include "report_engine/sorting/string_parts.h"
#include "support/error_message.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Builds the full refusal text for MoveStringPartToStringPos: a fixed line naming the procedure,
// then the reason.
QString moveReason(const char* reason)
{
    return QStringLiteral("\rInvalid Parameter passed to procedure MoveStringPartToStringPos\r")
        + QLatin1String(reason);
}

} // namespace

TEST(StringParts, MoveChecksRefuseInTheirOrderWithTheirMessages)
{
    struct Case {
        const char* from;
        const char* to;
        qint32 fromPos, toPos, count;
        const char* reason; // null: the move succeeds
        const char* result;
    };
    // Positions are 1-based, and a span must end inside both strings. In "ABC", position 3 with
    // count 2 needs characters 3 and 4, so it is refused. "ABC" into "wxyz" at 1, 2, 3 writes over
    // characters 2 to 4, giving "wABC".
    const Case cases[] = {
        { "", "xy", 1, 1, 1, "Length of FromString is zero", nullptr },
        { "ABC", "xy", 0, 1, 1, "FromString Start Position is less than 1", nullptr },
        { "ABC", "xy", 4, 1, 1, "FromString Start Position is Greater than length", nullptr },
        { "ABC", "", 1, 1, 1, "Length of ToString is zero", nullptr },
        { "ABC", "xy", 1, 0, 1, "ToString Start Position is less than 1", nullptr },
        { "ABC", "xy", 1, 3, 1, "ToString Start Position is Greater than length", nullptr },
        { "ABC", "xy", 1, 1, 0, "Count is less than 1", nullptr },
        { "ABC", "xy", 3, 1, 2, "FromString Start Position plus Count is Greater than length",
            nullptr },
        { "ABC", "xy", 1, 2, 2, "ToString Start Position plus Count is Greater than length",
            nullptr },
        // A count so large that positions plus count would wrap 32 bits is still refused.
        { "ABC", "xy", 2, 1, std::numeric_limits<qint32>::max(),
            "FromString Start Position plus Count is Greater than length", nullptr },
        // Earlier checks win: an empty source with a bad count names the source.
        { "", "", 0, 0, 0, "Length of FromString is zero", nullptr },
        { "ABC", "xy", 2, 1, 2, nullptr, "BC" },
        { "ABC", "wxyz", 1, 2, 3, nullptr, "wABC" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << c.from << " -> " << c.to << " " << c.fromPos << "," << c.toPos << "," << c.count);
        // to is a fresh copy for each case, so the test can check that a refused move leaves it
        // unchanged.
        QString to = QLatin1String(c.to);
        const QString message = messageOf<EConvertError>([&] {
            MoveStringPartToStringPos(QLatin1String(c.from), to, c.fromPos, c.toPos, c.count);
        });
        if (c.reason) {
            EXPECT_EQ(message, moveReason(c.reason));
            EXPECT_EQ(to, QLatin1String(c.to)) << "a refused move changes nothing";
        } else {
            EXPECT_EQ(message, QStringLiteral("<no error>"));
            EXPECT_EQ(to, QLatin1String(c.result));
        }
    }
}

// MoveStringPartToStart copies to position 1, and MoveStringToStringPos copies the whole source.
// Copying "XY" at position 4 would need positions 4 and 5 of a 4-character string.
TEST(StringParts, WrappersPassTheirPositionsOn)
{
    QString s = QStringLiteral("....");
    MoveStringPartToStart(QStringLiteral("ABCD"), s, 3, 2);
    EXPECT_EQ(s, QStringLiteral("CD.."));
    MoveStringToStringPos(QStringLiteral("XY"), s, 3);
    EXPECT_EQ(s, QStringLiteral("CDXY"));
    EXPECT_EQ(messageOf<EConvertError>([&] { MoveStringToStringPos(QStringLiteral("XY"), s, 4); }),
        moveReason("ToString Start Position plus Count is Greater than length"));
}

// FillStringPartWithNulls takes a 1-based position and count. It refuses an empty string,
// non-positive values, or a span past the end, all with one message; on "abc", position 2 with
// count 2 covers the last two characters.
TEST(StringParts, FillingWithNullsChecksItsRange)
{
    const QString refused = QStringLiteral("Invalid Parameter passed to FillStringPartWithNulls");
    struct Case {
        const char* text;
        qint32 pos, count;
        bool ok;
    };
    const Case cases[] = {
        { "", 1, 1, false },
        { "abc", 0, 1, false },
        { "abc", 1, 0, false },
        { "abc", 4, 1, false },
        { "abc", 2, 3, false },
        { "abc", 2, std::numeric_limits<qint32>::max(), false },
        { "abc", 2, 2, true },
    };
    for (const Case& c : cases) {
        QString s = QLatin1String(c.text);
        const QString message
            = messageOf<EConvertError>([&] { FillStringPartWithNulls(s, c.pos, c.count); });
        EXPECT_EQ(message, c.ok ? QStringLiteral("<no error>") : refused) << c.text << " " << c.pos;
    }
    QString s = QStringLiteral("abc");
    FillStringPartWithNulls(s, 2, 2);
    EXPECT_EQ(s, QStringView(u"a\0\0", 3).toString());
    FillStringWithNulls(s);
    // FillStringWithNulls nulls every character, and an empty string is refused with the same
    // message.
    EXPECT_EQ(s, QString(3, QChar(0)));
    QString empty;
    EXPECT_EQ(messageOf<EConvertError>([&] { FillStringWithNulls(empty); }), refused);
}

// Each pack gives twice as many characters as the value has bytes: 2 for a SmallInt, 4 for an
// Integer and 8 for a double. The value sits in the first half as little-endian code units; 1.0 is
// 0x3FF0000000000000, so unit 3 is 0x3FF0.
TEST(StringParts, NumbersPackToTheirBytesAndBack)
{
    const QString minusTwo = PackSmallInt(-2);
    ASSERT_EQ(minusTwo.size(), 2);
    EXPECT_EQ(minusTwo[0].unicode(), 0xFFFE);
    EXPECT_EQ(PackInteger(0x12345678).left(2), QStringView(u"\x5678\x1234", 2).toString());
    EXPECT_EQ(PackInteger(7).size(), 4);
    EXPECT_EQ(PackDouble(1.0).size(), 8);
    EXPECT_EQ(PackDouble(1.0)[3].unicode(), 0x3FF0); // the sign and exponent half of 1.0

    for (const SmallInt v : { SmallInt(0), SmallInt(-1), SmallInt(-32768), SmallInt(32767) })
        EXPECT_EQ(UnpackSmallInt(PackSmallInt(v)), v);
    for (const qint32 v :
        { 0, -1, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max() })
        EXPECT_EQ(UnpackInteger(PackInteger(v)), v);
    for (const double v : { 0.0, -0.5, 45291.75, -693594.0, std::numeric_limits<double>::max() })
        EXPECT_EQ(UnpackDouble(PackDouble(v)), v);
    // NaN never equals itself, so it is checked with isnan.
    EXPECT_TRUE(std::isnan(UnpackDouble(PackDouble(std::nan("")))));

    // Only the value's half is read: what follows it does not matter.
    QString packed = PackInteger(-5);
    packed[2] = QChar(u'x');
    packed[3] = QChar(u'y');
    EXPECT_EQ(UnpackInteger(packed), -5);
}

// Each unpack needs the full packed length in characters (2, 4 or 8), even though half would hold
// the value's bytes; one character short is refused.
TEST(StringParts, UnpackingCountsCharactersNotBytes)
{
    struct Case {
        std::function<void()> unpack;
        const char* message;
    };
    const QString one(1, QChar(1));
    const QString three(3, QChar(1));
    const QString seven(7, QChar(1));
    const Case cases[] = {
        { [&] { UnpackSmallInt(one); }, "String too small to Move a SmallInt Value" },
        { [&] { UnpackInteger(three); }, "String too small to Move a Integer Value" },
        { [&] { UnpackDouble(seven); }, "String too small to Move a Double Value" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(messageOf<EConvertError>(c.unpack), QLatin1String(c.message));
}

// Each Put helper writes the full packed form at a 1-based position. SmallInt at 1 fills
// characters 1–2, Integer at 3 fills 3–6, Double at 7 fills 7–14, and 15–16 are left as they were.
TEST(StringParts, PutAtPosWritesThePackedCharactersInPlace)
{
    QString key(16, QChar(u'.'));
    PutSmallIntAtPos(key, 1, -2);
    PutIntegerAtPos(key, 3, 70000);
    PutDoubleAtPos(key, 7, 2.5);
    EXPECT_EQ(UnpackSmallInt(key.mid(0, 2)), -2);
    EXPECT_EQ(UnpackInteger(key.mid(2, 4)), 70000);
    EXPECT_EQ(UnpackDouble(key.mid(6, 8)), 2.5);
    EXPECT_EQ(key.mid(14), QStringLiteral(".."));
    // A double at position 10 would need characters 10 to 17 of 16, and the refusal carries the
    // move's message.
    EXPECT_EQ(messageOf<EConvertError>([&] { PutDoubleAtPos(key, 10, 1.0); }),
        moveReason("ToString Start Position plus Count is Greater than length"));
}
