#pragma once

// INTERIM — REMOVE WHEN THE FOUNDATION'S ROUTINES LAND IN MAIN.
//
// The sorting units call the foundation's `Translate`, `WordCount`, `GetWord`, `AddBackslash`
// and `DirExists`, which are being written on another branch. Until they are merged, these
// minimal stand-ins let the sorting units build and be tested. They are deliberately thin: once
// the foundation is merged, this header goes and the includes point at the foundation's headers
// (the names then clash, so none of this can linger by accident).

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace interim_foundation {

// A character that belongs to a word of a field list ("ClnId;SitId").
inline bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || u >= 95;
}

// Walks the words of `text`; `wanted` 0 only counts them.
inline QString scanWords(const QString& text, qint32 wanted, qint32& count)
{
    bool inWord = false;
    bool inQuotes = false;
    count = 0;
    QString word;
    for (const QChar c : text) {
        if (c.unicode() == 39)
            inQuotes = !inQuotes;
        const bool wordChar = isWordChar(c);
        if (wordChar && !inWord && !inQuotes) {
            inWord = true;
            ++count;
        } else {
            inWord = inWord && wordChar;
        }
        if (wanted > 0 && count > wanted)
            break;
        if (wanted > 0 && count == wanted && wordChar && !inQuotes)
            word.append(c);
    }
    return word;
}

} // namespace interim_foundation

inline QString Translate(const QString& text)
{
    return text.trimmed().isEmpty() ? QString() : text;
}

inline qint32 WordCount(const QString& text)
{
    qint32 count = 0;
    interim_foundation::scanWords(text, 0, count);
    return count;
}

inline QString GetWord(const QString& text, qint32 index)
{
    qint32 count = 0;
    return index < 1 ? QString() : interim_foundation::scanWords(text, index, count);
}

inline QString AddBackslash(const QString& path)
{
    const QString trimmed = path.trimmed();
    return trimmed.endsWith(u'/') ? trimmed : trimmed + u'/';
}

inline bool DirExists(const QString& path)
{
    return QFileInfo(path).isDir();
}
