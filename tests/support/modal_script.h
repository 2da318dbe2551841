#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <deque>
#include <functional>

class QAbstractButton;
class QTimer;

// Answers the modal windows that the code under test opens, in order: each step runs once on the
// next modal window, as soon as that window is shown and active (its first-activation set-up has
// run). A step clicks controls and closes the window. A modal window shown with no step left, or
// left open by its step, is rejected and counted as unexpected, so a test never waits for a
// person.
class ModalScript : public QObject {
    Q_OBJECT
public:
    using Step = std::function<void(QWidget& window)>;

    ModalScript();
    ~ModalScript() override;

    ModalScript& then(Step step);
    int pending() const { return static_cast<int>(steps_.size()); }
    int unexpected() const { return unexpected_; }
    // The titles of the windows answered, in order.
    const QStringList& seen() const { return seen_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void poll();
    static void close(QWidget* window);

    QTimer* timer_;
    std::deque<Step> steps_;
    QPointer<QWidget> current_;
    int unexpected_ = 0;
    QStringList seen_;
};

// Clicks a button: its click signals and events run as for a click of the user's.
void clickButton(QAbstractButton* button);
