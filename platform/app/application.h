#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class QWidget;

// A registered message as the application's message loop takes it from its queue: posted by the
// program itself or by another process of the desktop (see platform/ipc/message_bus.h).
struct AppMessage {
    unsigned id = 0;
    quint64 wParam = 0;
    qint64 lParam = 0;
    qint64 senderPid = 0;
};

// The application-wide message handler: sees every message before it is dispatched. Setting
// `handled` stops the dispatch; a handler that does not know a message passes it, with the same
// `handled`, to the handler it replaced.
using AppMessageHandler = std::function<void(AppMessage& message, bool& handled)>;

// The application object: its title, the forms and data modules it owns in creation order, the
// message loop with terminate and pending-message processing, and the message handler.
//
// A program creates one in main() after the QApplication; code that needs it before (or tests
// that never create one) get a default one from instance(). Creating it joins the process to the
// desktop's message bus (platform/ipc/message_bus.h).
class Application : public QObject {
    Q_OBJECT
public:
    Application();
    ~Application() override;

    // The application object of the program (the one created last that still exists, else a
    // default one made on first use).
    static Application& instance();

    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }

    // Takes ownership of a form or data module. Components are kept in creation order and deleted
    // in reverse order when the application object goes.
    void adopt(QObject* component);
    // The components that still exist, in creation order (a snapshot: safe to walk while a
    // handler deletes some of them).
    QList<QPointer<QObject>> components() const;
    // The main window: the first window among the components that still exists (the program
    // body creates its main form first); null when there is none.
    QWidget* mainWindow() const;
    // Restores the main window when it is minimised (the show command "restore").
    void restore();
    // Raises the main window and makes it the active window.
    void bringToFront();

    // Runs the message loop until terminate(). Returns at once when already terminated. Once the
    // loop runs, the process reports "ready" to the program that started it.
    int run();
    // Ends the message loop and every nested loop (modal dialogs are rejected). Modal loops
    // entered afterwards should check terminated().
    void terminate();
    bool terminated() const { return terminated_; }
    // Lets every pending event and message run, then returns.
    void processMessages();
    // Hides `window` and lets the windows it uncovered repaint before returning. A window shown
    // while the program works (a progress window) closes before the next step, which may let no
    // event run for seconds: without this the windows under it keep its picture meanwhile. The
    // window system reports what the hiding uncovered only once it has taken the hiding, so it
    // is waited for.
    void hideAndRepaintUncovered(QWidget& window);

    // The message handler: get, set (returns the one replaced, to chain to).
    AppMessageHandler messageHandler() const { return handler_; }
    AppMessageHandler setMessageHandler(AppMessageHandler handler);

    // Queues a message to this application; messages arrive in the order they were posted.
    void postMessage(const AppMessage& message);

    // Clears the terminated state so that the process can run its loop again (tests only).
    void resetTerminated();

signals:
    // A message that the handler did not mark as handled, dispatched after the handler.
    void messageDispatched(const AppMessage& message);
    // The message loop has started.
    void loopStarted();

protected:
    bool event(QEvent* event) override;

private:
    QString title_;
    QList<QPointer<QObject>> components_;
    AppMessageHandler handler_;
    bool terminated_ = false;
    Application* previous_ = nullptr;

    void deliver(AppMessage message);
};

// Makes one of the program body's forms or data modules, sets the program's global pointer to it
// and lets the application own it for the whole run.
template <typename Component, typename... Args>
Component* create(Application& app, Component*& global, Args&&... args)
{
    global = new Component(std::forward<Args>(args)...);
    app.adopt(global);
    return global;
}
