#include "platform/forms/activation_before_input.h"

#include "platform/app/application_filter.h"
#include "platform/forms/form_base.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QScopedValueRollback>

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
    if (form == m_activating) {
        hold(watched, *event);
        return true;
    }
    if (!isPress(type) || !form->awaitsActivation())
        return false;
    QPointer<FormBase> guard(form);
    activateBeforePress(*form);
    // A form that its activation closed takes no press.
    return !guard || !guard->isVisible();
}

void ActivationBeforeInput::activateBeforePress(FormBase& form)
{
    {
        QScopedValueRollback<QPointer<FormBase>> activating(m_activating, &form);
        form.activateBeforeInput();
    }
    if (!m_activating)
        deliverHeld();
}

void ActivationBeforeInput::hold(QObject* receiver, const QEvent& event)
{
    m_held.push_back({ receiver, std::unique_ptr<QEvent>(event.clone()) });
}

void ActivationBeforeInput::deliverHeld()
{
    // Posted, they follow the press that is delivered now, in the order they came.
    std::vector<HeldInput> held = std::move(m_held);
    m_held.clear();
    for (HeldInput& input : held) {
        const FormBase* form = formOf(input.receiver);
        if (form && form->isVisible())
            QCoreApplication::postEvent(input.receiver, input.event.release());
    }
}

void ActivationBeforeInput::buttonPressed()
{
    FormBase* form = formOf(sender());
    if (form && form->awaitsActivation())
        activateBeforePress(*form);
}
