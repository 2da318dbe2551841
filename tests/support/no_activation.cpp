/*
 * Swallows the WindowActivate events of one window while this filter lives.
 */
#include "support/no_activation.h"

#include <QEvent>
#include <QWidget>

NoActivation::NoActivation(QWidget& window)
{
    window.installEventFilter(this);
}

bool NoActivation::eventFilter(QObject*, QEvent* event)
{
    return event->type() == QEvent::WindowActivate;
}
