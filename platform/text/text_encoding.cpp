/*
 * Converts between bytes and QString for Windows-1252, UTF-8 and UTF-16, and guesses which of
 * these a file uses. decodeText detects the encoding, skips the byte-order mark that encoding
 * carries and decodes the rest. encodeText reverses this by putting byteOrderMarkOf in front of
 * encodeUnmarked. Windows-1252 is handled by hand, with kHighControls for the bytes 0x80 to 0x9F
 * and the same number elsewhere; UTF-16 is handled by byte pairs, and UTF-8 through Qt. splitLines
 * works on decoded text and breaks it at any line ending.
 */
#include "platform/text/text_encoding.h"

#include <QStringList>

#include <array>

namespace {

// Unicode of the bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHighControls
    = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
          0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
          0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };

int windows1252ByteOf(char16_t unit)
{
    // These ranges hold the same number in Unicode and in the code page.
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return unit;
    // A character's position in the table plus 0x80 is its byte; -1 means the code page has no
    // byte for it.
    for (int i = 0; i < int(kHighControls.size()); ++i) {
        if (kHighControls[size_t(i)] == unit)
            return 0x80 + i;
    }
    return -1;
}

QString decodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    // Two bytes make one unit, so an odd last byte is left out; units are copied as they are,
    // surrogates included.
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto first = uchar(bytes[2 * i]);
        const auto second = uchar(bytes[2 * i + 1]);
        // Little-endian puts the low byte first.
        text[i] = QChar(bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first));
    }
    return text;
}

QByteArray encodeUtf16(QStringView text, bool bigEndian)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    const auto put = [&](char16_t unit) {
        const char high = char(unit >> 8);
        const char low = char(unit & 0xFF);
        bytes.append(bigEndian ? high : low);
        bytes.append(bigEndian ? low : high);
    };
    // Each UTF-16 unit is written as it is, so a character outside the BMP becomes its two
    // surrogate units.
    for (const QChar c : text)
        put(c.unicode());
    return bytes;
}

} // namespace

QString decodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = uchar(bytes[i]);
        text[i] = QChar(byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char16_t(byte));
    }
    return text;
}

QByteArray encodeWindows1252(QStringView text, bool* allMapped)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    bool mapped = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int byte = windows1252ByteOf(text[i].unicode());
        // Once a character fails to map, `mapped` stays false for the rest of the text.
        mapped = mapped && byte >= 0;
        // Each unmappable unit becomes one "?", so a surrogate pair gives two.
        bytes[i] = byte >= 0 ? char(byte) : '?';
    }
    if (allMapped)
        *allMapped = mapped;
    return bytes;
}

bool isValidUtf8(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const auto lead = uchar(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int trailing;
        char32_t value;
        char32_t smallest;
        // The lead byte's high bits give the number of continuation bytes. A stray continuation
        // byte, or a lead of 0xF8 and above, matches no case and is rejected.
        if ((lead & 0xE0) == 0xC0) {
            trailing = 1, value = lead & 0x1F, smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            trailing = 2, value = lead & 0x0F, smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            trailing = 3, value = lead & 0x07, smallest = 0x10000;
        } else {
            return false;
        }
        // i + trailing is the index of the last continuation byte, which must lie inside the data,
        // or the sequence is cut off.
        if (i + trailing >= size)
            return false;
        for (int k = 1; k <= trailing; ++k) {
            const auto next = uchar(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            value = value << 6 | (next & 0x3F);
        }
        // A value below the smallest for its length is an overlong form: C0 80 decodes to 0, which
        // is below 0x80.
        if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += trailing + 1;
    }
    return true;
}

bool isAscii(QByteArrayView bytes)
{
    for (const char byte : bytes) {
        if (uchar(byte) >= 0x80)
            return false;
    }
    return true;
}

ByteOrderMark detectByteOrderMark(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return ByteOrderMark::Utf8;
    if (bytes.startsWith("\xFF\xFE"))
        return ByteOrderMark::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return ByteOrderMark::Utf16BE;
    return ByteOrderMark::None;
}

TextEncoding detectTextEncoding(QByteArrayView bytes)
{
    switch (detectByteOrderMark(bytes)) {
    case ByteOrderMark::Utf8:
        return TextEncoding::Utf8WithBom;
    case ByteOrderMark::Utf16LE:
        return TextEncoding::Utf16LE;
    case ByteOrderMark::Utf16BE:
        return TextEncoding::Utf16BE;
    case ByteOrderMark::None:
        break;
    }
    // Empty input is ASCII and so reads as Windows-1252.
    return !isAscii(bytes) && isValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

QByteArray byteOrderMarkOf(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8WithBom:
        return QByteArray("\xEF\xBB\xBF");
    case TextEncoding::Utf16LE:
        return QByteArray("\xFF\xFE");
    case TextEncoding::Utf16BE:
        return QByteArray("\xFE\xFF");
    case TextEncoding::Windows1252:
    case TextEncoding::Utf8:
        break;
    }
    // Windows-1252 and UTF-8 without a mark have an empty mark, so decoding skips no bytes and
    // encoding adds none.
    return {};
}

QString decodeUnmarked(QByteArrayView bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Windows1252:
        return decodeWindows1252(bytes);
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithBom:
        return QString::fromUtf8(bytes);
    case TextEncoding::Utf16LE:
        return decodeUtf16(bytes, false);
    case TextEncoding::Utf16BE:
        return decodeUtf16(bytes, true);
    }
    return {};
}

QByteArray encodeUnmarked(QStringView text, TextEncoding encoding, bool* allMapped)
{
    // Set first so that the UTF-8 and UTF-16 paths, which map every character, still report true.
    if (allMapped)
        *allMapped = true;
    switch (encoding) {
    case TextEncoding::Windows1252:
        return encodeWindows1252(text, allMapped);
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithBom:
        return text.toUtf8();
    case TextEncoding::Utf16LE:
        return encodeUtf16(text, false);
    case TextEncoding::Utf16BE:
        return encodeUtf16(text, true);
    }
    return {};
}

DecodedText decodeText(QByteArrayView bytes)
{
    const TextEncoding encoding = detectTextEncoding(bytes);
    // The mark's length for the detected encoding is how many leading bytes are skipped.
    return { decodeUnmarked(bytes.sliced(byteOrderMarkOf(encoding).size()), encoding), encoding };
}

QByteArray encodeText(QStringView text, TextEncoding encoding, bool* allMapped)
{
    return byteOrderMarkOf(encoding) + encodeUnmarked(text, encoding, allMapped);
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        // CR followed by LF is one break, so "a\r\n\nb" gives "a", "", "b".
        if (c == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Text after the last break forms a final line; a break at the end adds nothing, so "a\nb\n"
    // gives "a" and "b", while "\n" gives one empty line.
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}
