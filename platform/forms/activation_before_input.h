#pragma once
// The user's first press on a form's window runs the form's activation first.
//
// A window that is shown but not activated (a desktop's focus-stealing prevention, a window
// manager that does not focus new windows, or none at all) can get a click before its first
// activation, while the forms open their tables in that activation. On Windows a click on an
// inactive window activates it before the click arrives; so here a mouse or key press on a form
// that awaits its activation activates it and runs its OnActivate before the press is delivered.
// Input that reaches the form while that activation runs (the release of the same click, when the
// activation lets pending messages run) is held and delivered after the press, in its order.
// A button clicked by code (click(), a scripted run) runs the pending activation before its
// press too, so that no handler of a shown form runs before the form's first activation.
#include <QEvent>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class FormBase;

class ActivationBeforeInput : public QObject {
    Q_OBJECT
public:
    explicit ActivationBeforeInput(QObject* parent);
    // Watches the application's events, once per application object.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activateBeforePress(FormBase& form);
    void hold(QObject* receiver, const QEvent& event);
    void deliverHeld();
    void buttonPressed();

    struct HeldInput {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };
    QPointer<FormBase> m_activating;
    std::vector<HeldInput> m_held;
};
