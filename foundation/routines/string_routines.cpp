/*
 * Implements the suite's text helpers on QString: 1-based copying, trimming by character code,
 * case folding of a to z only, delimited fields, word scanning that skips quoted text, and random
 * alphanumeric names. The range checks toWord and toSmallInt guard the counts the suite keeps in
 * 16 bits. The delimited-field routines share one left-to-right offset scan, and the word routines
 * share one scanner that reports each word character to a callback. GetRandomAlphaStr draws from
 * one process-wide generator. RandomizeOnce seeds it from the clock and the system source the
 * first time, unless SeedRandomAlphaStr has already fixed its sequence.
 */
#include "foundation/routines/string_routines.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace {

// Codes 0 to 32 are the blank and every control character below it.
bool isTrimmed(QChar c)
{
    return c.unicode() <= 32;
}

// Offset of each non-overlapping occurrence of `delimiter`, left to right.
QList<qsizetype> delimiterOffsets(const QString& text, const QString& delimiter)
{
    QList<qsizetype> offsets;
    // An empty delimiter would be found at the same place forever, so it yields no offsets.
    if (delimiter.isEmpty())
        return offsets;
    // The next search starts past the whole delimiter, so "aaa" with "aa" gives the single offset
    // 0.
    for (qsizetype at = text.indexOf(delimiter); at >= 0;
         at = text.indexOf(delimiter, at + delimiter.size()))
        offsets.append(at);
    return offsets;
}

// Shared by RandomizeOnce and SeedRandomAlphaStr; once set, the clock seed is never applied, so a
// test seed survives.
bool seeded = false;

QRandomGenerator& generator()
{
    static QRandomGenerator instance;
    return instance;
}

} // namespace

QString UpperCaseAscii(QString text)
{
    for (QChar& c : text)
        c = UpperCaseAsciiChar(c);
    return text;
}

QString CopyText(const QString& text, qsizetype position, qsizetype count)
{
    // Position 1 or below maps to offset 0; CopyText("abcdef", 3, 2) starts at offset 2 and gives
    // "cd".
    const qsizetype from = std::max<qsizetype>(position, 1) - 1;
    if (from >= text.size() || count <= 0)
        return {};
    return text.mid(from, count);
}

QString TrimControls(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isTrimmed(text[first]))
        ++first;
    while (last > first && isTrimmed(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

QString TrimUpper(const QString& text)
{
    return UpperCaseAscii(TrimControls(text));
}

bool SameTrimmed(const QString& a, const QString& b)
{
    return TrimUpper(a) == TrimUpper(b);
}

bool StartsTrimmed(const QString& text, const QString& prefix)
{
    return !prefix.isEmpty() && TrimUpper(text).startsWith(UpperCaseAscii(prefix));
}

bool StartsWith(const QString& text, const QString& prefix)
{
    return text.startsWith(prefix);
}

bool EndsWith(const QString& text, const QString& suffix)
{
    return text.endsWith(suffix);
}

bool IsWordChar(QChar c)
{
    const char16_t code = c.unicode();
    // Every code from 95 on counts, so "_", "`", the lower-case letters and all non-ASCII
    // characters are word characters.
    return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || code >= 95;
}

QString LeftChars(const QString& text, long long count)
{
    // The count goes through toWord, so a count that does not fit 16 bits raises instead of being
    // cut.
    return text.left(toWord(count));
}

QString RightChars(const QString& text, long long count)
{
    return text.right(toWord(count));
}

QString Spaces(int count)
{
    return CharString(count, QLatin1Char(' '));
}

QString CharString(int count, QChar c)
{
    return count > 0 ? QString(count, c) : QString();
}

QString TrimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' '))
        ++first;
    while (last > first && text[last - 1] == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

SmallInt CountChar(const QString& text, QChar c)
{
    // The result is dropped; the call only applies the range check to the text's length.
    toSmallInt(text.size());
    return toSmallInt(text.count(c));
}

Word DelimFieldCount(const QString& text, const QString& delimiter)
{
    // "a;b;;c" with ";" has three delimiters and so four fields, one of them empty.
    return toWord(delimiterOffsets(text, delimiter).size() + 1);
}

QString GetDelimField(const QString& text, const QString& delimiter, long long index)
{
    // Field N runs from just past delimiter N-1 to delimiter N or the end. For "a;bb;c" and index
    // 2 the offsets are 1 and 4, so start is 2, end is 4, and the field is "bb".
    const Word wanted = std::max<Word>(toWord(index), 1);
    if (DelimFieldCount(text, delimiter) < wanted)
        return {};
    const QList<qsizetype> offsets = delimiterOffsets(text, delimiter);
    const qsizetype start = wanted == 1 ? 0 : offsets[wanted - 2] + delimiter.size();
    const qsizetype end = wanted - 1 < offsets.size() ? offsets[wanted - 1] : text.size();
    return text.mid(start, end - start);
}

void SplitToList(const QString& text, QChar delimiter, QStringList& list)
{
    // Qt::KeepEmptyParts keeps "a,,b" as three items.
    list = text.split(delimiter, Qt::KeepEmptyParts);
}

namespace {

// Walks the words of `text` by the suite's rule; `visit(word number, character)` is called for
// every character that belongs to a word, and stops the walk by returning false.
template <typename Visit> int scanWords(const QString& text, Visit visit)
{
    bool inWord = false;
    bool inQuotes = false;
    int count = 0;
    for (const QChar c : text) {
        // The quote toggles before the word test, so words inside quotes never start. In "A;'x
        // y';B" only A and B count, giving 2.
        if (c == QLatin1Char('\''))
            inQuotes = !inQuotes;
        const bool wordChar = IsWordChar(c);
        if (wordChar && !inWord && !inQuotes) {
            inWord = true;
            ++count;
        } else {
            // Any non-word character, the quote included, ends the current word.
            inWord = inWord && wordChar;
        }
        if (inWord && !inQuotes && !visit(count, c))
            break;
    }
    return count;
}

} // namespace

int WordCount(const QString& text)
{
    // The visitor never stops the walk, so every word is counted.
    return scanWords(text, [](int, QChar) { return true; });
}

QString GetWord(const QString& text, int index)
{
    QString word;
    if (index < 1)
        return word;
    scanWords(text, [&](int number, QChar c) {
        // Once past the wanted word the walk stops early.
        if (number > index)
            return false;
        if (number == index)
            word.append(c);
        return true;
    });
    return word;
}

QString GetRandomAlphaStr(int length)
{
    if (length < 1) {
        // A length of 0 or less raises EConvertError.
        throw EConvertError(QStringLiteral("Invalid GetRandomAlphaStr (%1) requested").arg(length));
    }
    RandomizeOnce();
    // toSmallInt raises above 32,767; each character is written below, so the buffer need not be
    // filled.
    QString text(toSmallInt(length), Qt::Uninitialized);
    for (QChar& c : text) {
        QRandomGenerator& draw = generator();
        // The coin picks letters and digits equally often, so each letter has a 1 in 52 chance and
        // each digit 1 in 20.
        c = draw.bounded(2) == 0 ? QChar(u'A' + draw.bounded(26)) : QChar(u'0' + draw.bounded(10));
    }
    return text;
}

void RandomizeOnce()
{
    if (seeded)
        return;
    seeded = true;
    // The clock alone would give two programs started in the same instant the same names.
    generator().seed(
        quint32(QDateTime::currentMSecsSinceEpoch()) ^ QRandomGenerator::system()->generate());
}

void SeedRandomAlphaStr(quint32 seed)
{
    // Setting the flag keeps a later RandomizeOnce from replacing the test seed.
    seeded = true;
    generator().seed(seed);
}
