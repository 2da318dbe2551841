#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <ostream>

// Lets GoogleTest show Qt texts readably in failure messages, with the line breaks of messages
// visible.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << QString(text).replace(u'\r', QStringLiteral("\\r")).toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            *out << ", ";
        PrintTo(list[i], out);
    }
    *out << '}';
}

inline void PrintTo(const QDate& date, std::ostream* out)
{
    *out << (date.isValid() ? date.toString(Qt::ISODate).toStdString() : std::string("no date"));
}
