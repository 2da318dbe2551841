/*
 * Trims, upper-cases and compares layout texts one code unit at a time: any unit of code 32 or
 * below counts as a blank, and only a to z are folded.
 */
#include "report_engine/layout/rept_text.h"

namespace rept_text {

QString Trim(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Example: "  r\t" keeps only "r", and TrimUpper then makes it "R".
    while (first < last && text.at(first).unicode() <= 32)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}

QString TrimUpper(const QString& text)
{
    QString result = Trim(text);
    for (QChar& c : result) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return result;
}

bool SameTrimmed(const QString& a, const QString& b)
{
    return TrimUpper(a) == TrimUpper(b);
}

SmallInt CountChar(const QString& text, QChar c)
{
    // This call only checks the length and its result is dropped, so a long text fails even when
    // the count itself would fit.
    toSmallInt(text.size());
    return toSmallInt(text.count(c));
}

} // namespace rept_text
