// The texts the card shows for an employee: the name in each name format and the expiry date in
// each date format.
#include "platform/datetime/calendar.h"
#include "programs/employee_pictures/id_card_texts.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// One expected result of FormatEmpName: a name format code and a middle initial, with the one-line
// text and the two lines of the dual-line layout before capitals are applied. Formats -1 and 4 lie
// outside the known codes and give " " on one line and two empty lines.
struct NameCase {
    int format;
    const char* initial;
    const char* oneLine;
    const char* dualLine1;
    const char* dualLine2;
};

// John H. Doe, or John Doe with a blank middle initial.
const NameCase kNameCases[] = {
    { 0, "H", "John Doe", "John", "Doe" },
    { 0, " ", "John Doe", "John", "Doe" },
    { 1, "H", "John H. Doe", "John H.", "Doe" },
    { 1, " ", "John Doe", "John", "Doe" },
    { 2, "H", "Doe, John", "Doe,", "John" },
    { 2, " ", "Doe, John", "Doe,", "John" },
    { 3, "H", "Doe, John H.", "Doe,", "John H." },
    { 3, "", "Doe, John", "Doe,", "John" },
    { -1, "H", " ", "", "" },
    { 4, "H", " ", "", "" },
};

TEST(IdCardTexts, NameInEveryFormatOnOneOrTwoLinesWithAndWithoutCapitals)
{
    for (const NameCase& c : kNameCases) {
        for (const bool caps : { false, true }) {
            SCOPED_TRACE(testing::Message()
                << "format " << c.format << " initial '" << c.initial << "' caps " << caps);
            // Expected texts are uppercased only when caps is set, so each row covers both cases;
            // format 1 with "H" and caps expects "JOHN H." over "DOE".
            const auto cased = [caps](const char* text) {
                return caps ? QString::fromLatin1(text).toUpper() : QString::fromLatin1(text);
            };
            const QString initial = QString::fromLatin1(c.initial);
            // The one-line layout leaves the second line as a null QString.
            EXPECT_EQ(FormatEmpName(c.format, "John", initial, "Doe", false, caps),
                (EmpNameLines{ cased(c.oneLine), QString() }));
            EXPECT_EQ(FormatEmpName(c.format, "John", initial, "Doe", true, caps),
                (EmpNameLines{ cased(c.dualLine1), cased(c.dualLine2) }));
        }
    }
}

TEST(IdCardTexts, NameKeepsTheInitialUntrimmedAndCapitalisesOnlyAToZ)
{
    // The initial is not trimmed: "h " keeps its trailing space, so the period lands after it,
    // giving "John h . Doe".
    EXPECT_EQ(FormatEmpName(1, "John", "h ", "Doe", false, false).line1, "John h . Doe");
    // Capitals change only a to z: "José Díaz" becomes "JOSé DíAZ", and the accented letters stay
    // as they are.
    EXPECT_EQ(FormatEmpName(0, QString::fromUtf8("José"), "", "Díaz", false, true).line1,
        QString::fromUtf8("JOSé DíAZ"));
}

TEST(IdCardTexts, ExpiryDateFormatsAndFourDigitYears)
{
    const double date = encodeDate(2027, 3, 5);
    // With y2k set, a two-digit "yy" widens to "yyyy". A pattern that already has four digits,
    // like "yyyy-mm", is left as it is.
    const struct {
        const char* format;
        bool y2k;
        const char* pattern;
        const char* text;
    } cases[] = {
        { "mm-yy", false, "mm-yy", "03-27" },
        { "mm-yy", true, "mm-yyyy", "03-2027" },
        { "mmm yy", false, "mmm yy", "Mar 27" },
        { "mmm yy", true, "mmm yyyy", "Mar 2027" },
        { "mm/dd/yy", true, "mm/dd/yyyy", "03/05/2027" },
        { "dd-mmm-yy", true, "dd-mmm-yyyy", "05-Mar-2027" },
        { "mm/yy", false, "mm/yy", "03/27" },
        { "yyyy-mm", true, "yyyy-mm", "2027-03" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(ExpDateFormat(c.format, c.y2k), c.pattern);
        EXPECT_EQ(ExpDateText(date, c.format, c.y2k), c.text);
    }
}

TEST(IdCardTexts, DateFormatLookupIgnoresCaseAndFallsBackToTheFirst)
{
    // Matching ignores case: "DD-MMM-YY" is index 3 and "Mm/Yy" is index 4. An unknown name such
    // as "yyyy", or an empty one, falls back to index 0.
    EXPECT_EQ(ExpDateFormatIndex("DD-MMM-YY"), 3);
    EXPECT_EQ(ExpDateFormatIndex("Mm/Yy"), 4);
    EXPECT_EQ(ExpDateFormatIndex("yyyy"), 0);
    EXPECT_EQ(ExpDateFormatIndex(""), 0);
}

} // namespace
