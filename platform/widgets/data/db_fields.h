#pragma once
// Data-aware entry fields: each shows one field of the current record of the dataset behind its
// data source and follows the cursor. Text the user types is stored in the field (the dataset is
// put into edit mode) when the user leaves the control or presses Enter; what is typed over a
// dataset that cannot be modified, or into a read-only field, is not stored and goes at the next
// move.
//
// DbEdit: a simple field showing the field's text.
// DbDatePictureField: the date picture field ("dd nnn yyyy") over a date field; a null date or the
//   zero date (30 Dec 1899) shows blank.
// DbComboDlgEdit: a field with a button that opens the form's own dialog (OnCustomDlg), such as
//   the date dialog for a date field.
#include "platform/widgets/data/field_link.h"
#include "platform/widgets/picture_fields.h"

class QToolButton;

class DbEdit : public Edit, public FieldBinding {
    Q_OBJECT
public:
    explicit DbEdit(QWidget* parent = nullptr);
    ~DbEdit() override;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showValue();
    void storeText();

    bool m_showing = false;
};

class DbDatePictureField : public DatePictureField, public FieldBinding {
    Q_OBJECT
public:
    explicit DbDatePictureField(QWidget* parent = nullptr);
    ~DbDatePictureField() override;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showValue();
    void storeDate();
};

class DbComboDlgEdit : public QWidget, public FieldBinding {
    Q_OBJECT
public:
    explicit DbComboDlgEdit(QWidget* parent = nullptr);
    ~DbComboDlgEdit() override;

    Event<> OnCustomDlg;

    QString text() const;
    QToolButton* button() const { return m_button; }

private:
    void showValue();

    QLineEdit* m_edit;
    QToolButton* m_button;
};
