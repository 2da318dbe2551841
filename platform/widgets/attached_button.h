#pragma once
// A small button attached to an entry field, which it knows: the handler of its OnClick can reach
// the field through attachedControl() (a date dialog fills in the field the button belongs to).
// The form places the button beside its field and calls setAttachedControl.
#include "platform/forms/event.h"

#include <QPointer>
#include <QToolButton>

class AttachedButton : public QToolButton {
    Q_OBJECT
public:
    explicit AttachedButton(QWidget* parent = nullptr);

    Event<> OnClick;

    QWidget* attachedControl() const { return m_attached; }
    void setAttachedControl(QWidget* control);

private:
    QPointer<QWidget> m_attached;
};
