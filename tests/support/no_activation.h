#pragma once
// A desktop that does not activate new windows (focus-stealing prevention, or no window manager),
// on a platform that activates every window it shows: the window's activation events are
// swallowed while this lives, so the window is shown but never activated by the window system.
#include <QObject>

class QWidget;

class NoActivation : public QObject {
public:
    explicit NoActivation(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
