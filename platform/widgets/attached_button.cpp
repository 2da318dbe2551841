/*
 * Fires OnClick on each click and keeps the attached field in a QPointer, which becomes null when
 * that field is destroyed.
 */
#include "platform/widgets/attached_button.h"

AttachedButton::AttachedButton(QWidget* parent)
    : QToolButton(parent)
{
    setText(QStringLiteral("..."));
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QToolButton::clicked, this, [this] { OnClick.fire(); });
}

void AttachedButton::setAttachedControl(QWidget* control)
{
    m_attached = control;
}
