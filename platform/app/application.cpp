#include "platform/app/application.h"

#include "platform/app/event_guard.h"
#include "platform/ipc/message_bus.h"
#include "platform/table/data_set.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

Application* currentApplication = nullptr;

const QEvent::Type kMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class MessageEvent : public QEvent {
public:
    explicit MessageEvent(const AppMessage& message)
        : QEvent(kMessageEvent)
        , message(message)
    {
    }
    AppMessage message;
};

std::unique_ptr<Application>& defaultApplication()
{
    static std::unique_ptr<Application> application;
    return application;
}

} // namespace

Application::Application()
    : previous_(currentApplication)
{
    currentApplication = this;
    MessageBus::instance(); // the program takes messages from the desktop from now on
}

Application::~Application()
{
    // Widgets may only be deleted while the Qt application exists; at process exit without one
    // the operating system takes them back.
    if (QCoreApplication::instance()) {
        // Every dataset closes while every form and data module is still whole: closing runs
        // handlers that may read another component, or controls deleted before their tables.
        for (auto it = components_.rbegin(); it != components_.rend(); ++it)
            if (QObject* component = it->data())
                closeOwnedDataSets(component);
        for (auto it = components_.rbegin(); it != components_.rend(); ++it)
            delete it->data();
    }
    if (currentApplication == this)
        currentApplication = previous_;
}

Application& Application::instance()
{
    if (currentApplication)
        return *currentApplication;
    auto& fallback = defaultApplication();
    fallback = std::make_unique<Application>();
    return *fallback;
}

void Application::adopt(QObject* component)
{
    if (component && !components_.contains(component))
        components_.append(component);
}

QList<QPointer<QObject>> Application::components() const
{
    QList<QPointer<QObject>> alive;
    for (const auto& component : components_)
        if (component)
            alive.append(component);
    return alive;
}

QWidget* Application::mainWindow() const
{
    for (const auto& component : components_)
        if (auto* widget = qobject_cast<QWidget*>(component.data()); widget && widget->isWindow())
            return widget;
    return nullptr;
}

void Application::restore()
{
    if (QWidget* window = mainWindow(); window && window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
}

void Application::bringToFront()
{
    if (QWidget* window = mainWindow()) {
        window->raise();
        window->activateWindow();
    }
}

int Application::run()
{
    if (terminated_)
        return 0;
    QTimer::singleShot(0, this, [this] {
        emit loopStarted();
        MessageBus::instance().reportReady();
    });
    return QCoreApplication::exec();
}

void Application::terminate()
{
    terminated_ = true;
    // Reject open modal dialogs first so that their exec() returns a cancel, then end every loop.
    if (auto* gui = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        for (QWidget* widget : gui->topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(widget);
                dialog && dialog->isVisible() && dialog->isModal())
                dialog->reject();
    }
    QCoreApplication::exit(0);
}

void Application::processMessages()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Application::hideAndRepaintUncovered(QWidget& window)
{
    window.hide();
    // Flushes the hiding to the window system, waits for its answer and lets the exposures it
    // sent run: the uncovered windows paint in them.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::sync();
    processMessages();
}

AppMessageHandler Application::setMessageHandler(AppMessageHandler handler)
{
    auto previous = std::move(handler_);
    handler_ = std::move(handler);
    return previous;
}

void Application::postMessage(const AppMessage& message)
{
    QCoreApplication::postEvent(this, new MessageEvent(message));
}

void Application::resetTerminated()
{
    terminated_ = false;
}

bool Application::event(QEvent* event)
{
    if (event->type() == kMessageEvent) {
        deliver(static_cast<MessageEvent*>(event)->message);
        return true;
    }
    return QObject::event(event);
}

void Application::deliver(AppMessage message)
{
    bool handled = false;
    if (handler_) {
        const AppMessageHandler handler = handler_; // the handler may replace itself
        runEventHandler([&] { handler(message, handled); });
    }
    if (!handled)
        emit messageDispatched(message);
}
