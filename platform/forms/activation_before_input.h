#pragma once
// The user's first press on a form's window runs the form's activation first.
//
// A window that is shown but not activated (a desktop's focus-stealing prevention, a window
// manager that does not focus new windows, or none at all) can get a click before its first
// activation, while the forms open their tables in that activation. On Windows a click on an
// inactive window activates it before the click arrives; so here a mouse or key press on a form
// that awaits its activation activates it and runs its OnActivate before the press is delivered.
// Input that reaches the form while that activation runs (the release of the same click, when the
// activation lets pending messages run) is held and delivered after the press, in its order, when
// the form's own activation ends (another form may be activated inside it). A press whose widget
// or form the activation deleted or closed is dropped.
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
    // One form's activation run ahead of input, with the input that reached that form meanwhile.
    struct HeldInput {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };
    struct Activation {
        QPointer<FormBase> form;
        std::vector<HeldInput> held;
    };

    void activateBeforePress(FormBase& form);
    Activation* activationOf(const FormBase* form) const;
    static void deliver(std::vector<HeldInput>& held);
    void buttonPressed();

    // The activations that run, the innermost last: a form activated inside another form's
    // activation gets its held input when its own activation ends.
    std::vector<Activation*> m_running;
};
