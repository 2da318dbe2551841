#pragma once

#include "platform/core/exceptions.h"
#include "support/qt_printers.h"

#include <QString>

#include <functional>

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
