#pragma once

#include "platform/core/exceptions.h"

#include <QString>

#include <functional>
#include <ostream>

// The message of the `E` that `action` raises, or "<no error>".
template <typename E> QString messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const E& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

// Lets failed expectations show texts readably, with the line breaks of messages visible.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << QString(text).replace(u'\r', QStringLiteral("\\r")).toStdString() << '"';
}
