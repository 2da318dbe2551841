#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

// The encodings of the 8-bit text files the system shares with Windows programs: Windows-1252
// (which Qt has no codec for), UTF-8 with or without a byte-order mark, and UTF-16 with one.

// Windows-1252 both ways. The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) map to the control characters of the same number, as Windows maps them, so every
// byte survives a round trip.
QString decodeWindows1252(QByteArrayView bytes);
// Characters the code page cannot hold become "?"; `allMapped` (when given) tells whether any did.
QByteArray encodeWindows1252(QStringView text, bool* allMapped = nullptr);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF, no cut-off sequence).
bool isValidUtf8(QByteArrayView bytes);
// True when every byte is below 0x80.
bool isAscii(QByteArrayView bytes);

enum class ByteOrderMark { None, Utf8, Utf16LE, Utf16BE };
ByteOrderMark detectByteOrderMark(QByteArrayView bytes);

enum class TextEncoding { Windows1252, Utf8, Utf8WithBom, Utf16LE, Utf16BE };

struct DecodedText {
    QString text;
    TextEncoding encoding;
};

// The encoding of a text file: a byte-order mark chooses UTF-8 or UTF-16; without one the bytes
// are UTF-8 when they hold non-ASCII and are valid UTF-8, else Windows-1252 (plain ASCII counts
// as Windows-1252, the 8-bit encoding of Windows text files).
TextEncoding detectTextEncoding(QByteArrayView bytes);
// The byte-order mark a file in the encoding starts with (empty for none).
QByteArray byteOrderMarkOf(TextEncoding encoding);
// Bytes in the encoding without their byte-order mark, as text. A UTF-16 odd last byte is
// dropped; bytes that are not UTF-8 in a UTF-8 text become U+FFFD.
QString decodeUnmarked(QByteArrayView bytes, TextEncoding encoding);
// Text in the encoding, without a byte-order mark. Windows-1252 turns unmappable characters into
// "?" (see `allMapped`).
QByteArray encodeUnmarked(QStringView text, TextEncoding encoding, bool* allMapped = nullptr);

// Decodes a text file in its detected encoding (the mark is not part of the text).
DecodedText decodeText(QByteArrayView bytes);
// Encodes text for a file in the given encoding, with the byte-order mark it calls for.
QByteArray encodeText(QStringView text, TextEncoding encoding, bool* allMapped = nullptr);

// Splits a text into lines at CR, LF or CRLF; a line break at the very end ends the last line
// rather than starting an empty one, and an empty text has no lines.
QStringList splitLines(const QString& text);
