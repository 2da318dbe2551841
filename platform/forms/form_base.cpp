#include "platform/forms/form_base.h"

#include "platform/app/event_guard.h"
#include "platform/app/title_bar.h"
#include "platform/forms/activation_before_input.h"
#include "platform/widgets/value_labels.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

FormBase::FormBase(QWidget* parent)
    : QDialog(parent)
{
    // A form with no parent is a top-level window of its own (not a transient child).
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setBorderStyle(BorderStyle::Sizeable);
    ActivationBeforeInput::install();
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
        if (focused != windowHandle())
            m_activationRanAhead = false;
    });
}

void FormBase::created()
{
    OnCreate.fire();
}

void FormBase::setBorderStyle(BorderStyle style)
{
    m_borderStyle = style;
    const bool sizeable = style == BorderStyle::Sizeable;
    setMinMaxButtons(sizeable, sizeable);
    if (!sizeable)
        setSizeGripEnabled(false);
}

void FormBase::setMinMaxButtons(bool minimize, bool maximize)
{
    setWindowFlag(Qt::WindowMinimizeButtonHint, minimize);
    setWindowFlag(Qt::WindowMaximizeButtonHint, maximize);
}

void FormBase::hideTitleBarButtons()
{
    setWindowFlags((windowFlags() & ~Qt::WindowSystemMenuHint & ~Qt::WindowCloseButtonHint
                       & ~Qt::WindowMinMaxButtonsHint)
        | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void FormBase::embedIn(QWidget* panel)
{
    setParent(panel, Qt::Widget);
    QLayout* layout = panel->layout();
    if (!layout) {
        layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    layout->addWidget(this);
    show();
}

void FormBase::setDefaultButton(QAbstractButton* button)
{
    m_defaultButton = button;
    // Only the default button is drawn and acts as default; other push buttons take Enter only
    // while they have the focus.
    for (QPushButton* push : findChildren<QPushButton*>()) {
        push->setAutoDefault(false);
        push->setDefault(push == button);
    }
}

void FormBase::setCancelButton(QAbstractButton* button)
{
    m_cancelButton = button;
}

bool FormBase::firstActivation()
{
    if (m_activatedThisShowing)
        return false;
    m_activatedThisShowing = true;
    return true;
}

bool FormBase::awaitsActivation() const
{
    return isWindow() && isVisible() && !m_activatedSinceShown;
}

void FormBase::activateBeforeInput()
{
    if (!awaitsActivation())
        return;
    activateWindow();
    // A window system that activates at once has run the activation already.
    if (m_activatedSinceShown)
        return;
    m_activationRanAhead = true;
    // Also when code outside any handler asked: an exception is shown, never passed to Qt.
    runEventHandler([this] { runActivation(); });
}

void FormBase::runActivation()
{
    m_activatedSinceShown = true;
    OnActivate.fire();
}

void FormBase::done(int result)
{
    bool canClose = true;
    OnCloseQuery.fire(canClose);
    if (!canClose)
        return;
    OnClose.fire();
    m_activatedThisShowing = false;
    QDialog::done(result);
}

bool FormBase::event(QEvent* event)
{
    // Qt passes its window's activation on to an embedded form, which has none of its own.
    if (event->type() == QEvent::WindowActivate && isWindow()) {
        if (m_activationRanAhead)
            m_activationRanAhead = false;
        else
            runActivation();
    }
    return QDialog::event(event);
}

void FormBase::showEvent(QShowEvent* event)
{
    // A new showing (not a window restored by the window system) awaits its activation.
    if (!event->spontaneous()) {
        m_activatedSinceShown = false;
        m_activationRanAhead = false;
    }
    if (!m_placed) {
        // Wide enough to show its own title, which a fixed dialog could not be made by the user.
        if (isWindow() && width() < titleBarWidth(*this))
            resize(titleBarWidth(*this), height());
        keepValueLabelsAtTheirWidth(this);
    }
    if (m_borderStyle == BorderStyle::Dialog)
        setFixedSize(size());
    if (!m_placed)
        placeOnScreen();
    QDialog::showEvent(event);
}

void FormBase::placeOnScreen()
{
    m_placed = true;
    if (m_position != Position::ScreenCenter)
        return;
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void FormBase::keyPressEvent(QKeyEvent* event)
{
    const bool noModifier = !(event->modifiers() & ~Qt::KeypadModifier);
    if (noModifier && event->key() == Qt::Key_Escape) {
        // Esc belongs to the cancel button; without one it does nothing.
        if (m_cancelButton && m_cancelButton->isEnabled() && m_cancelButton->isVisible())
            m_cancelButton->click();
        event->accept();
        return;
    }
    if (noModifier && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        QWidget* focused = focusWidget();
        if (auto* button = qobject_cast<QAbstractButton*>(focused)) {
            if (button->isEnabled())
                button->click();
        } else if (m_defaultButton && m_defaultButton->isEnabled()
            && m_defaultButton->isVisible()) {
            m_defaultButton->click();
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
