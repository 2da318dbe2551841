#pragma once
// Pairs of up and down arrows. Both repeat while held down (first repeat after 400 ms, then every
// 100 ms), and both report only the user's clicks: nothing fires when code changes them.
//
// Spinner: no value of its own; OnClick(direction) on every click and every repeat.
// UpDown: a position between a minimum and a maximum, moved by the increment and shown in an
// associated edit. On a user's click that would move the position, OnChanging(allowChange,
// newPosition) runs first, while the position and the edit still show the old value; newPosition
// is the position the click is about to give, and allowChange false keeps the old one. Setting
// the position from code fires nothing.
#include "platform/forms/event.h"

#include <QWidget>

class QLineEdit;
class QToolButton;

enum class SpinDirection { Up, Down };

// The repeat of a button held down: the first repeat after this delay, then one every interval.
inline constexpr int kRepeatDelayMs = 400;
inline constexpr int kRepeatIntervalMs = 100;

class ArrowButtons : public QWidget {
    Q_OBJECT
public:
    explicit ArrowButtons(QWidget* parent = nullptr);

    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

protected:
    virtual void arrowClicked(SpinDirection direction) = 0;

private:
    QToolButton* m_up;
    QToolButton* m_down;
};

class Spinner : public ArrowButtons {
    Q_OBJECT
public:
    explicit Spinner(QWidget* parent = nullptr);
    Event<SpinDirection> OnClick;

protected:
    void arrowClicked(SpinDirection direction) override;
};

class UpDown : public ArrowButtons {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    Event<bool&, int> OnChanging;

    int position() const { return m_position; }
    void setPosition(int position);
    void setRange(int minimum, int maximum);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    void setIncrement(int increment) { m_increment = increment; }
    // The edit that shows the position as a number.
    void setAssociate(QLineEdit* edit);

protected:
    void arrowClicked(SpinDirection direction) override;

private:
    void showPosition();

    int m_position = 0;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_increment = 1;
    QLineEdit* m_associate = nullptr;
};
