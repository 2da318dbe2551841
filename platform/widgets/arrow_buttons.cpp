/*
 * Builds the pair of auto-repeating arrow buttons and sends each button's clicked signal to the
 * subclass's arrowClicked with its direction. Spinner passes every click and repeat to OnClick.
 * UpDown moves its position by the increment within the range, lets OnChanging refuse the new
 * value, and writes the accepted one into the associated edit. Setting the position or the range
 * from code only clamps and shows the position.
 */
#include "platform/widgets/arrow_buttons.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
QToolButton* makeArrow(QWidget* parent, Qt::ArrowType arrow)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(kRepeatDelayMs);
    button->setAutoRepeatInterval(kRepeatIntervalMs);
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    return button;
}
} // namespace

ArrowButtons::ArrowButtons(QWidget* parent)
    : QWidget(parent)
    , m_up(makeArrow(this, Qt::UpArrow))
    , m_down(makeArrow(this, Qt::DownArrow))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, [this] { arrowClicked(SpinDirection::Up); });
    connect(m_down, &QToolButton::clicked, this, [this] { arrowClicked(SpinDirection::Down); });
}

Spinner::Spinner(QWidget* parent)
    : ArrowButtons(parent)
{
}

void Spinner::arrowClicked(SpinDirection direction)
{
    OnClick.fire(direction);
}

UpDown::UpDown(QWidget* parent)
    : ArrowButtons(parent)
{
}

void UpDown::setPosition(int position)
{
    m_position = std::clamp(position, m_minimum, m_maximum);
    showPosition();
}

void UpDown::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    // Raising the maximum to the minimum keeps std::clamp's rule that low is not above high:
    // setRange(10, 5) gives the range 10 to 10.
    m_maximum = std::max(minimum, maximum);
    setPosition(m_position);
}

void UpDown::setAssociate(QLineEdit* edit)
{
    m_associate = edit;
    showPosition();
}

void UpDown::arrowClicked(SpinDirection direction)
{
    // The sum is taken in long long, so a position near the int limit plus the increment cannot
    // overflow before clamping. For example, position 98 with increment 5 in the range 0 to 100
    // gives 100.
    const long long step = direction == SpinDirection::Up ? m_increment : -m_increment;
    const int target = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(m_position) + step, m_minimum, m_maximum));
    // A click at a limit leaves the position unchanged, so OnChanging does not fire.
    if (target == m_position)
        return;
    bool allowChange = true;
    OnChanging.fire(allowChange, target);
    if (!allowChange)
        return;
    m_position = target;
    showPosition();
}

void UpDown::showPosition()
{
    if (m_associate)
        m_associate->setText(QString::number(m_position));
}
