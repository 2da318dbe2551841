#include "platform/widgets/controls.h"

#include <QKeyEvent>
#include <QMouseEvent>

Button::Button(QWidget* parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, [this] {
        OnClick.fire();
        if (m_modalResult == mrNone)
            return;
        if (auto* form = qobject_cast<QDialog*>(window()))
            form->done(m_modalResult);
    });
}

CheckBox::CheckBox(QWidget* parent)
    : QCheckBox(parent)
{
    connect(this, &QCheckBox::toggled, this, [this] { OnClick.fire(); });
}

RadioButton::RadioButton(QWidget* parent)
    : QRadioButton(parent)
{
    connect(this, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            OnClick.fire();
    });
}

ComboBox::ComboBox(QWidget* parent)
    : QComboBox(parent)
{
    // activated is emitted for the user's choice only, even when it is the item already chosen.
    connect(this, &QComboBox::activated, this, [this] {
        change();
        OnClick.fire();
    });
    connect(this, &QComboBox::editTextChanged, this, [this] {
        if (lineEdit() && lineEdit()->isModified())
            change();
    });
}

void ComboBox::change()
{
    OnChange.fire();
}

ListBox::ListBox(QWidget* parent)
    : QListWidget(parent)
{
}

void ListBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    rowAtPress_ = currentRow();
    QListWidget::mousePressEvent(event);
}

void ListBox::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // A press dragged off the items has moved the highlight all the same.
    if (itemAt(event->position().toPoint()) || currentRow() != rowAtPress_)
        OnClick.fire();
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(
    const QModelIndex& index, const QEvent* event) const
{
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    // A single-choice list keeps its highlight: nothing deselects the item, and a place without
    // an item (the blank area below the items) clears nothing.
    if (selectionMode() == SingleSelection
        && (command.testFlag(QItemSelectionModel::Deselect) || !index.isValid()))
        return QItemSelectionModel::NoUpdate;
    return command;
}

void ListBox::keyPressEvent(QKeyEvent* event)
{
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() != before)
        OnClick.fire();
}

Edit::Edit(QWidget* parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] { OnChange.fire(); });
}
