/*
 * Tests the string routines that trim, fold only ASCII a-z, compare in sort order, test prefixes
 * and word characters, cut and pad, count characters and delimited fields, split lists, pick words
 * and draw random names. Several of them throw ERangeError where a count, index or length leaves a
 * 16-bit range, and the cases sit on both sides of that edge.
 */
#include "foundation/routines/string_routines.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(StringRoutines, TrimmedComparisonsFoldOnlyAsciiLetters)
{
    // Trimming removes the tab, carriage return, space and \x01 at the ends. Upper-casing leaves é
    // as it is, because only a-z fold.
    EXPECT_EQ(TrimUpper(QString::fromUtf8("\t\r abc\u00e9 \x01")), QString::fromUtf8("ABC\u00e9"));
    // Only the ends are trimmed, so "a b" and "A  B" differ in their inner spaces.
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        { " abc", "ABC ", true },
        { "y", " Y ", true },
        { "\u00e9", "\u00c9", false },
        { "a b", "A  B", false },
        { "", " \t", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + "|" + c.b);
        EXPECT_EQ(SameTrimmed(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.same);
    }
}

// The sort order of case-insensitive keys: only a-z fold, "_" (code 95) sorts after every letter,
// and a shorter text that begins a longer one sorts first, also when the rest is padding.
TEST(StringRoutines, CompareTextOrdersAsTheSortsDo)
{
    using namespace std::literals;
    // Each case is checked in both directions with the sign flipped. After folding, "_" (95) sorts
    // above "Z" (90), and "10" sorts below "9" because '1' < '9' decides the order.
    const struct {
        std::u16string_view a;
        std::u16string_view b;
        int order;
    } cases[] = {
        { u"abcdefghijklmnopqrstuvwxyz"sv, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"sv, 0 },
        { u"Main St"sv, u"MAIN st"sv, 0 },
        { u"_"sv, u"Z"sv, 1 },
        { u"_"sv, u"z"sv, 1 },
        { u"A_"sv, u"AZ"sv, 1 },
        { u"["sv, u"a"sv, 1 }, // "a" reads as "A" (65), below code 91
        { u"AB"sv, u"ABC"sv, -1 },
        { u"AB"sv, u"AB "sv, -1 },
        { u"AB"sv, u"AB\u0000"sv, -1 },
        { u""sv, u""sv, 0 },
        { u""sv, u"a"sv, -1 },
        { u"\u00e9"sv, u"\u00c9"sv, 1 }, // letters beyond a-z keep their codes
        { u"10"sv, u"9"sv, -1 },
    };
    for (const auto& c : cases) {
        const QStringView a(c.a), b(c.b);
        SCOPED_TRACE(a.toString().toStdString() + "|" + b.toString().toStdString());
        EXPECT_EQ(CompareText(a, b), c.order);
        EXPECT_EQ(CompareText(b, a), -c.order);
    }
}

TEST(StringRoutines, PrefixAndSuffixTests)
{
    // StartsTrimmed trims the text's leading spaces and ignores case, but an empty affix gives
    // false. StartsWith and EndsWith compare exactly, and for them an empty affix matches.
    const struct {
        const char* text;
        const char* affix;
        bool startsTrimmed, startsWith, endsWith;
    } cases[] = {
        { "  abc", "AB", true, false, false },
        { "abc", "", false, true, true },
        { "abc", " a", false, false, false },
        { "/chained", "/CHAINED", true, false, false },
        { "abc", "abc", true, true, true },
        { "ab", "abc", false, false, false },
        { "xbc", "bc", false, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + "|" + c.affix);
        EXPECT_EQ(StartsTrimmed(c.text, c.affix), c.startsTrimmed);
        EXPECT_EQ(StartsWith(c.text, c.affix), c.startsWith);
        EXPECT_EQ(EndsWith(c.text, c.affix), c.endsWith);
    }
}

TEST(StringRoutines, WordCharactersAreDigitsCapitalsAndCode95Up)
{
    // Word characters are digits, capitals and every code from 95 up, so '_', a-z, '{', '|', '~'
    // and é count. '@' (64) and '[', '\\', '^' (91 to 94) do not.
    for (const char16_t c :
        { u'0', u'9', u'A', u'Z', u'_', u'a', u'z', u'{', u'|', u'~', u'\u00e9' })
        EXPECT_TRUE(IsWordChar(QChar(c))) << int(c);
    for (const char16_t c :
        { u' ', u';', u',', u'.', u'+', u'-', u':', u'[', u']', u'\\', u'^', u'\'', u'@' })
        EXPECT_FALSE(IsWordChar(QChar(c))) << int(c);
}

TEST(StringRoutines, PiecesAndPadding)
{
    EXPECT_EQ(LeftChars("abc", 5), "abc");
    EXPECT_EQ(LeftChars("abc", 2), "ab");
    EXPECT_EQ(LeftChars("abc", 0), "");
    EXPECT_EQ(RightChars("abcdef", 2), "ef");
    EXPECT_EQ(RightChars("abc", 65535), "abc");
    // Counts must lie from 0 to 65535, or ERangeError is thrown.
    EXPECT_THROW(LeftChars("abc", 65536), ERangeError);
    EXPECT_THROW(RightChars("abc", -1), ERangeError);
    EXPECT_EQ(Spaces(3), "   ");
    EXPECT_EQ(Spaces(-3), "");
    EXPECT_EQ(CharString(2, QLatin1Char('#')), "##");
    EXPECT_EQ(CharString(0, QLatin1Char('#')), "");
    // Only spaces are trimmed, so tabs at the edges stay.
    EXPECT_EQ(TrimBlanks("\t a \t "), "\t a \t");
    EXPECT_EQ(TrimBlanks("   "), "");
    // Positions start at 1, and start 0 behaves like 1. The count is cut at the end of the text,
    // and a start past the end gives "".
    EXPECT_EQ(CopyText("abcdef", 3, 3), "cde");
    EXPECT_EQ(CopyText("abcdef", 0, 2), "ab");
    EXPECT_EQ(CopyText("abcdef", 6, 9), "f");
    EXPECT_EQ(CopyText("abcdef", 7, 1), "");
}

TEST(StringRoutines, CountCharHoldsToSixteenBits)
{
    EXPECT_EQ(CountChar("", QLatin1Char('a')), 0);
    EXPECT_EQ(CountChar("a~b~", QLatin1Char('~')), 2);
    EXPECT_EQ(CountChar(QString(32767, QLatin1Char('x')), QLatin1Char('x')), 32767);
    // The text holds no 'x', so the throw comes from the text's length of 32768, not from the
    // count.
    EXPECT_THROW(CountChar(QString(32768, QLatin1Char('y')), QLatin1Char('x')), ERangeError);
}

TEST(StringRoutines, DelimitedFields)
{
    const struct {
        const char* text;
        const char* delimiter;
        int count;
        int index;
        const char* field;
    } cases[] = {
        { "", "~|~", 1, 1, "" },
        { "a~|~b~|~c", "~|~", 3, 2, "b" },
        { "a~|~b~|~c", "~|~", 3, 3, "c" },
        { "a~|~b", "~|~", 2, 0, "a" },
        { "a", "~|~", 1, 2, "" },
        { "~|~b", "~|~", 2, 1, "" },
        { " x ~|~ y ", "~|~", 2, 2, " y " },
        { "a~|~", "~|~", 2, 2, "" },
        { "aaa", "aa", 2, 2, "a" }, // occurrences do not overlap
        { "abc", "", 1, 1, "abc" },
        { "abc", "", 1, 2, "" },
        { "No records~|~Aucun~|~extra", "~|~", 3, 2, "Aucun" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + "|" + c.delimiter);
        EXPECT_EQ(DelimFieldCount(c.text, c.delimiter), c.count);
        EXPECT_EQ(GetDelimField(c.text, c.delimiter, c.index), c.field);
    }
    // Index 65536 is out of range. 65535 delimiters would make 65536 fields, so the count throws
    // too.
    EXPECT_THROW(GetDelimField("a", "~", 65536), ERangeError);
    EXPECT_THROW(DelimFieldCount(QString(65535, QLatin1Char('~')), "~"), ERangeError);
}

TEST(StringRoutines, SplitToListKeepsEmptyPieces)
{
    const struct {
        const char* text;
        QStringList items;
    } cases[] = {
        { "Invoice~Date", { "Invoice", "Date" } },
        { "a~b~", { "a", "b", "" } },
        { "", { "" } },
        { " whole ", { " whole " } },
        { "~~", { "", "", "" } },
    };
    for (const auto& c : cases) {
        // "stale" checks that the list is cleared first. n delimiters give n + 1 pieces, empty
        // pieces included.
        QStringList list{ "stale" };
        SplitToList(c.text, QLatin1Char('~'), list);
        EXPECT_EQ(list, c.items) << c.text;
    }
}

TEST(StringRoutines, WordsOfAFieldList)
{
    const struct {
        const char* text;
        QStringList words;
    } cases[] = {
        { "ClnId;SitId;InvDate;InvId", { "ClnId", "SitId", "InvDate", "InvId" } },
        { "'abc' def", { "def" } },
        { "ab'cd'ef", { "ab", "ef" } },
        { "'x' y", { "y" } },
        { "", {} },
        { " ;, ", {} },
        { "Status+ClnId", { "Status", "ClnId" } },
        { "a_b c", { "a_b", "c" } },
        { "'open", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(WordCount(c.text), c.words.size());
        for (int i = 0; i < c.words.size(); ++i)
            EXPECT_EQ(GetWord(c.text, i + 1), c.words[i]);
        EXPECT_EQ(GetWord(c.text, 0), "");
        EXPECT_EQ(GetWord(c.text, int(c.words.size()) + 1), "");
    }
}

TEST(StringRoutines, RandomAlphaStrings)
{
    // Every character must be a capital or a digit. For 2000 draws, between 800 and 1200 letters
    // are expected.
    const QString drawn = GetRandomAlphaStr(2000);
    ASSERT_EQ(drawn.size(), 2000);
    int letters = 0;
    for (const QChar c : drawn) {
        ASSERT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << int(c.unicode());
        letters += c.isLetter();
    }
    // A fair coin between letters and digits: far from all one kind.
    EXPECT_GT(letters, 800);
    EXPECT_LT(letters, 1200);
    EXPECT_NE(GetRandomAlphaStr(8), GetRandomAlphaStr(8));

    const struct {
        int length;
        const char* message;
    } refused[] = { { 0, "Invalid GetRandomAlphaStr (0) requested" },
        { -5, "Invalid GetRandomAlphaStr (-5) requested" } };
    for (const auto& c : refused) {
        try {
            GetRandomAlphaStr(c.length);
            ADD_FAILURE() << c.length;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    EXPECT_THROW(GetRandomAlphaStr(32768), ERangeError);
}

} // namespace
