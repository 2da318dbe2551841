/*
 * Checks the Windows-1252 map in both directions, UTF-8 validity, the choice of encoding when
 * bytes are decoded, and the splitting of text into lines.
 */
#include "platform/text/text_encoding.h"

#include <gtest/gtest.h>

namespace {

TEST(Windows1252, EveryByteSurvivesARoundTrip)
{
    // All 256 byte values in order; each must decode to exactly one character.
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all.append(char(byte));
    const QString text = decodeWindows1252(all);
    ASSERT_EQ(text.size(), 256);
    // Starts false, so a true result shows that encodeWindows1252 set the flag.
    bool allMapped = false;
    EXPECT_EQ(encodeWindows1252(text, &allMapped), all);
    EXPECT_TRUE(allMapped);
}

TEST(Windows1252, MapsTheHighControlRangeToTheCodePageCharacters)
{
    // Each pair is checked both ways, so for these bytes decoding and encoding must undo each
    // other.
    const struct {
        char byte;
        char16_t unicode;
    } cases[] = { { '\x80', 0x20AC }, { '\x85', 0x2026 }, { '\x92', 0x2019 }, { '\x9F', 0x0178 },
        { '\x81', 0x0081 }, { '\xE9', 0x00E9 }, { 'A', 'A' } };
    for (const auto& c : cases) {
        // The uchar cast traces bytes above 0x7F as 128 to 255 rather than as negative numbers.
        SCOPED_TRACE(int(uchar(c.byte)));
        EXPECT_EQ(decodeWindows1252(QByteArray(1, c.byte)), QString(QChar(c.unicode)));
        EXPECT_EQ(encodeWindows1252(QString(QChar(c.unicode))), QByteArray(1, c.byte));
    }
}

TEST(Windows1252, UnmappableCharactersBecomeQuestionMarks)
{
    // Starts true, so the false result shows the flag was cleared. The one unmappable character
    // becomes one question mark, and the characters around it stay.
    bool allMapped = true;
    EXPECT_EQ(encodeWindows1252(QString::fromUtf8("a\u4e2dz"), &allMapped), "a?z");
    EXPECT_FALSE(allMapped);
}

TEST(Utf8Validity, AcceptsWellFormedAndRejectsMalformed)
{
    const struct {
        const char* bytes;
        bool valid;
    } cases[] = {
        { "", true },
        { "plain", true },
        { "caf\xC3\xA9", true },
        { "\xE2\x82\xAC", true },
        { "\xF0\x9F\x98\x80", true },
        { "caf\xE9", false }, // Windows-1252 e-acute
        { "\xC3", false }, // cut off
        { "\xE2\x82", false },
        { "\xC0\xAF", false }, // overlong
        { "\xE0\x80\xAF", false },
        { "\xED\xA0\x80", false }, // surrogate
        { "\xF4\x90\x80\x80", false }, // above U+10FFFF
        { "\x80", false },
        { "\xFF", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        // A QByteArrayView built from a char pointer ends at the first zero byte, so "" gives an
        // empty view.
        EXPECT_EQ(isValidUtf8(QByteArrayView(c.bytes)), c.valid);
    }
}

TEST(DecodeText, ChoosesTheEncodingByMarkThenByValidity)
{
    // A byte order mark wins, then well-formed UTF-8, else Windows-1252. Text with no byte above
    // 0x7F, and empty input, count as Windows-1252. The UTF-16 rows pass their length because
    // their zero bytes would end a plain C string.
    const struct {
        QByteArray bytes;
        QString text;
        TextEncoding encoding;
    } cases[] = {
        { "\xEF\xBB\xBFk=\xC3\xA9", QString::fromUtf8("k=\u00e9"), TextEncoding::Utf8WithBom },
        { QByteArray("\xFF\xFEk\0=\0\xE9\0", 8), QString::fromUtf8("k=\u00e9"),
            TextEncoding::Utf16LE },
        { QByteArray("\xFE\xFF\0k\0=\0\xE9", 8), QString::fromUtf8("k=\u00e9"),
            TextEncoding::Utf16BE },
        { "k=\xC3\xA9", QString::fromUtf8("k=\u00e9"), TextEncoding::Utf8 },
        { "k=\xE9", QString::fromUtf8("k=\u00e9"), TextEncoding::Windows1252 },
        { "k=v", "k=v", TextEncoding::Windows1252 },
        { "", "", TextEncoding::Windows1252 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        const DecodedText decoded = decodeText(c.bytes);
        EXPECT_EQ(decoded.text, c.text);
        EXPECT_EQ(decoded.encoding, c.encoding);
        // Encoding the text back with the reported encoding must give the bytes read, mark
        // included, so a file can be written back unchanged.
        EXPECT_EQ(encodeText(decoded.text, decoded.encoding), c.bytes);
    }
}

TEST(SplitLines, BreaksAtCrLfAndCrlfWithoutATrailingEmptyLine)
{
    // A lone CR, a lone LF and CRLF each end one line, and a break at the very end adds no empty
    // line. So "\r\n" is one empty line, and "a\n\r\n" is "a" then "".
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        { "", {} },
        { "a", { "a" } },
        { "a\r\nb\r\n", { "a", "b" } },
        { "a\nb\rc", { "a", "b", "c" } },
        { "a\n\nb", { "a", "", "b" } },
        { "\r\n", { "" } },
        { "a\n\r\n", { "a", "" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(splitLines(c.text), c.lines);
    }
}

} // namespace
