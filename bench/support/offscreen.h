#pragma once

#include <QByteArray>
#include <QtGlobal>

// The benchmarks run without a display, on Qt's offscreen platform, unless QT_QPA_PLATFORM names
// another (a display to watch them on). Called before the application object is made.
inline void UseOffscreenUnlessAsked()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
