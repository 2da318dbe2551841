#include "support/modal_script.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

ModalScript::ModalScript()
    : timer_(new QTimer(this))
{
    connect(timer_, &QTimer::timeout, this, &ModalScript::poll);
    timer_->start(5);
}

ModalScript::~ModalScript() = default;

ModalScript& ModalScript::then(Step step)
{
    steps_.push_back(std::move(step));
    return *this;
}

void ModalScript::close(QWidget* window)
{
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
}

bool ModalScript::eventFilter(QObject* watched, QEvent* event)
{
    // A window that hides ends its showing; shown again, it takes the next step.
    if (watched == current_ && event->type() == QEvent::Hide) {
        current_->removeEventFilter(this);
        current_ = nullptr;
    }
    return false;
}

void ModalScript::poll()
{
    if (current_)
        return; // the step left the window open for now; it is handled
    QWidget* window = QApplication::activeModalWidget();
    if (!window || !window->isVisible() || QApplication::activeWindow() != window)
        return;
    current_ = window;
    window->installEventFilter(this);
    seen_ << window->windowTitle();
    if (steps_.empty()) {
        ++unexpected_;
        close(window);
        return;
    }
    const Step step = std::move(steps_.front());
    steps_.pop_front();
    step(*window);
    // A step that ended early (a failed assertion) would leave the test waiting for a person.
    if (current_ && current_->isVisible()) {
        ++unexpected_;
        close(current_);
    }
}

void clickButton(QAbstractButton* button)
{
    button->click();
}
