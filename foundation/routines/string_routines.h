#pragma once

#include "platform/core/checked_int.h"

#include <QChar>
#include <QString>
#include <QStringList>

// The suite's string routines. Positions are 1-based and a character is one UTF-16 unit, as the
// suite counts them. Counts and positions the suite keeps in 16 bits take a wide type here and
// raise ERangeError when the value does not fit, instead of wrapping.

// The characters from the 1-based `position`, at most `count` of them: a position below 1 counts
// as 1, one beyond the end gives the empty text. The one place that turns the suite's positions
// into QString offsets.
QString CopyText(const QString& text, qsizetype position, qsizetype count);

// Upper-cases the letters a to z only; every other character stays.
QString UpperCaseAscii(QString text);
// The same for one character: the suite's case folding wherever it ignores case.
inline QChar UpperCaseAsciiChar(QChar c)
{
    return c >= u'a' && c <= u'z' ? QChar(c.unicode() - (u'a' - u'A')) : c;
}

// Removes every leading and trailing character whose code is 32 or below (blanks and controls).
QString TrimControls(const QString& text);

// Trimmed as TrimControls, then upper-cased a to z only.
QString TrimUpper(const QString& text);
// The suite's comparison of names, switches, status letters and flag texts: "y" equals " Y ".
bool SameTrimmed(const QString& a, const QString& b);
// The upper-cased prefix (not trimmed) stands at the start of the trimmed, upper-cased text; an
// empty prefix gives false.
bool StartsTrimmed(const QString& text, const QString& prefix);
// Case-sensitive; an empty prefix gives true.
bool StartsWith(const QString& text, const QString& prefix);
// Case-sensitive; an empty suffix gives true.
bool EndsWith(const QString& text, const QString& suffix);
// "0" to "9", "A" to "Z" and every character from code 95 on.
bool IsWordChar(QChar c);

// The first or last `count` (16-bit) characters; the whole text when it is shorter.
QString LeftChars(const QString& text, long long count);
QString RightChars(const QString& text, long long count);
// `count` blanks or copies of `c`; nothing for a count of 0 or less.
QString Spaces(int count);
QString CharString(int count, QChar c);
// Removes blanks (code 32 only) from both ends.
QString TrimBlanks(const QString& text);
// Occurrences of `c`; the text may hold at most 32,767 characters.
SmallInt CountChar(const QString& text, QChar c);

// Delimited fields: the delimiter is one or more characters, found left to right without overlap.
// Number of delimiter occurrences plus one (1 for an empty text or an empty delimiter).
Word DelimFieldCount(const QString& text, const QString& delimiter);
// The index-th field from 1 (index 0 reads as 1), untrimmed; empty above the field count.
QString GetDelimField(const QString& text, const QString& delimiter, long long index);
// Replaces the list's items by every piece between single-character delimiters, empty pieces
// included (the empty text gives one empty item).
void SplitToList(const QString& text, QChar delimiter, QStringList& list);

// Words of a field list such as "ClnId;SitId;InvDate;InvId": runs of word characters outside
// single quotes.
int WordCount(const QString& text);
// The index-th word from 1; empty for an index outside 1 to WordCount.
QString GetWord(const QString& text, int index);

// `length` characters, each a capital letter or a digit chosen by a fair coin; raises
// EConvertError for a length below 1 and ERangeError above 32,767.
QString GetRandomAlphaStr(int length);
// Seeds the process's generator of GetRandomAlphaStr on its first call; later calls do nothing.
void RandomizeOnce();
// Gives GetRandomAlphaStr a known sequence from now on (tests that watch it).
void SeedRandomAlphaStr(quint32 seed);
