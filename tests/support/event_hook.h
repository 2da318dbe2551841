#pragma once
// Sees every event an object receives, before the object does, while the hook lives: for a test
// that watches what a window gets or stands in for the window system's part.
#include <QEvent>
#include <QObject>

#include <functional>
#include <utility>

class EventHook : public QObject {
public:
    EventHook(QObject* watched, std::function<void(QEvent*)> onEvent)
        : onEvent_(std::move(onEvent))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        onEvent_(event);
        return false;
    }

private:
    std::function<void(QEvent*)> onEvent_;
};
