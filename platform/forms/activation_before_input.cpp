/*
 * Filters every event of the application. On input to a form's window that still awaits its first
 * activation, a press runs that activation before the press is delivered. While an activation
 * runs, input reaching the same form is cloned into that activation's held list and swallowed;
 * when it returns, deliver posts the clones back in order. Activations nest through m_running, and
 * buttons are connected as they are polished, so a press made by code takes the same path through
 * buttonPressed.
 */
#include "platform/forms/activation_before_input.h"

#include "platform/app/application_filter.h"
#include "platform/forms/form_base.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QScopeGuard>

#include <vector>

namespace {

bool isPress(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
        || type == QEvent::KeyPress;
}

bool isInput(QEvent::Type type)
{
    return isPress(type) || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
        || type == QEvent::KeyRelease || type == QEvent::Wheel;
}

FormBase* formOf(QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    // Input to any child widget is attributed to its top-level window, and only a window that is a
    // FormBase counts; otherwise the result is null.
    return qobject_cast<FormBase*>(static_cast<QWidget*>(object)->window());
}

} // namespace

ActivationBeforeInput::ActivationBeforeInput(QObject* parent)
    : QObject(parent)
{
}

void ActivationBeforeInput::install()
{
    static QPointer<QCoreApplication> watched;
    installOncePerApplication<ActivationBeforeInput>(watched);
}

bool ActivationBeforeInput::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Polish) {
        // Every button, once it is about to be shown: a press made by code comes as its signal.
        if (auto* button = qobject_cast<QAbstractButton*>(watched))
            connect(button, &QAbstractButton::pressed, this, &ActivationBeforeInput::buttonPressed,
                Qt::UniqueConnection);
        return false;
    }
    if (!isInput(type))
        return false;
    FormBase* form = formOf(watched);
    if (!form)
        return false;
    // Every input to a form whose activation is running is held, not only presses, and returning
    // true keeps it from its receiver for now.
    if (Activation* activation = activationOf(form)) {
        activation->held.push_back({ watched, std::unique_ptr<QEvent>(event->clone()) });
        return true;
    }
    // Only a press starts an activation, so a release or move arriving first passes through
    // untouched.
    if (!isPress(type) || !form->awaitsActivation())
        return false;
    const QPointer<FormBase> formGuard(form);
    const QPointer<QObject> pressed(watched);
    activateBeforePress(*form);
    // A form that its activation closed, or a widget it deleted, takes no press.
    return !pressed || !formGuard || !formGuard->isVisible();
}

void ActivationBeforeInput::activateBeforePress(FormBase& form)
{
    Activation activation{ &form, {} };
    {
        m_running.push_back(&activation);
        // The guard takes this activation out of m_running even if activateBeforeInput throws, so
        // no later input is held for it.
        const auto leave = qScopeGuard([&] { std::erase(m_running, &activation); });
        form.activateBeforeInput();
    }
    deliver(activation.held);
}

ActivationBeforeInput::Activation* ActivationBeforeInput::activationOf(const FormBase* form) const
{
    // The search starts from the innermost, so the newest activation of the form receives the
    // input.
    for (auto running = m_running.rbegin(); running != m_running.rend(); ++running)
        if ((*running)->form == form)
            return *running;
    return nullptr;
}

void ActivationBeforeInput::deliver(std::vector<HeldInput>& held)
{
    // Posted, they follow the press that is delivered now, in the order they came.
    for (HeldInput& input : held) {
        const FormBase* form = formOf(input.receiver);
        // Input whose receiver was deleted (formOf then gets null) or whose form was hidden is
        // dropped, and its clone is freed by held.clear().
        if (form && form->isVisible())
            QCoreApplication::postEvent(input.receiver, input.event.release());
    }
    held.clear();
}

void ActivationBeforeInput::buttonPressed()
{
    FormBase* form = formOf(sender());
    if (form && form->awaitsActivation())
        activateBeforePress(*form);
}
