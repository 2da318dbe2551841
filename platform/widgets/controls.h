#pragma once
// Standard controls with the event timing of the class library, which the forms' handlers rely
// on. Each control has the Qt widget's whole interface; the events below are the ones forms bind.
//
// | Control     | Event    | Runs when                                                        |
// |-------------|----------|------------------------------------------------------------------|
// | Button      | OnClick  | the user clicks it, Enter/Esc pick it, or click() is called       |
// | CheckBox    | OnClick  | its checked state changes, by the user or by code (setChecked)    |
// | RadioButton | OnClick  | it becomes checked, by the user or by code                        |
// | ComboBox    | OnChange | the user chooses an item or types; never on setCurrentIndex      |
// | ComboBox    | OnClick  | the user chooses an item; never on setCurrentIndex                |
// | ListBox     | OnClick  | the user clicks an item, releases the left button after moving   |
// |             |          | the highlight off the items, or moves with the keys; never from  |
// |             |          | code                                                             |
// | Edit        | OnChange | its text changes in any way, typing or setText                    |
#include "platform/forms/event.h"
#include "platform/forms/form_base.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

class Button : public QPushButton {
    Q_OBJECT
public:
    explicit Button(QWidget* parent = nullptr);

    Event<> OnClick;
    // When not mrNone, a click closes the button's form with this result after OnClick ran.
    int modalResult() const { return m_modalResult; }
    void setModalResult(int result) { m_modalResult = result; }

private:
    int m_modalResult = mrNone;
};

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent = nullptr);
    Event<> OnClick;
};

class RadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit RadioButton(QWidget* parent = nullptr);
    Event<> OnClick;
};

class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);
    Event<> OnChange;
    Event<> OnClick;

protected:
    // The change handling: fires OnChange. A combo that acts on the user's choice overrides it and
    // calls it when OnChange is due.
    virtual void change();
};

// As a Windows list box: only the left button on an item chooses it (a right or middle click,
// or a press on the blank area below the items, moves no highlight), a press dragged over the
// items moves the highlight and its release anywhere fires OnClick, and a single-choice list
// never clears its highlight (Ctrl with a click or the space bar), so that the highlighted item
// is always the current one.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);
    Event<> OnClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event = nullptr) const override;

private:
    int rowAtPress_ = -1;
};

class Edit : public QLineEdit {
    Q_OBJECT
public:
    explicit Edit(QWidget* parent = nullptr);
    Event<> OnChange;
};
