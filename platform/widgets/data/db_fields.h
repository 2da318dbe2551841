#pragma once
// Data-aware entry fields: each shows one field of the current record of the dataset behind its
// data source and follows the cursor. Text the user types is stored in the field (the dataset is
// put into edit mode) when the user leaves the control or presses Enter; what is typed over a
// dataset that cannot be modified, or into a read-only field, is not stored and goes at the next
// move.
//
// DbEdit: a simple field showing the field's text.
// DbDatePictureField: the date picture field ("dd nnn yyyy") over a date field; a null date or a
//   date on or before 30 Dec 1899 shows blank.
// DbComboDlgEdit: a field with a button that opens the form's own dialog (OnCustomDlg), such as
//   the date dialog for a date field.
#include "platform/widgets/data/field_link.h"
#include "platform/widgets/picture_fields.h"

#include <memory>

class QToolButton;

class DbEdit : public Edit {
    Q_OBJECT
public:
    explicit DbEdit(QWidget* parent = nullptr);
    ~DbEdit() override;

    void setDataSource(DataSource* source) { m_link->bindTo(source); }
    DataSource* dataSource() const { return m_link->dataSource(); }
    void setDataField(const QString& name) { m_link->setFieldName(name); }
    const QString& dataField() const { return m_link->fieldName(); }
    Field* field() const { return m_link->field(); }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showValue();
    void storeText();

    std::unique_ptr<FieldLink> m_link;
    bool m_showing = false;
};

class DbDatePictureField : public DatePictureField {
    Q_OBJECT
public:
    explicit DbDatePictureField(QWidget* parent = nullptr);
    ~DbDatePictureField() override;

    void setDataSource(DataSource* source) { m_link->bindTo(source); }
    DataSource* dataSource() const { return m_link->dataSource(); }
    void setDataField(const QString& name) { m_link->setFieldName(name); }
    const QString& dataField() const { return m_link->fieldName(); }
    Field* field() const { return m_link->field(); }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showValue();
    void storeDate();

    std::unique_ptr<FieldLink> m_link;
};

class DbComboDlgEdit : public QWidget {
    Q_OBJECT
public:
    explicit DbComboDlgEdit(QWidget* parent = nullptr);
    ~DbComboDlgEdit() override;

    Event<> OnCustomDlg;

    void setDataSource(DataSource* source) { m_link->bindTo(source); }
    DataSource* dataSource() const { return m_link->dataSource(); }
    void setDataField(const QString& name) { m_link->setFieldName(name); }
    const QString& dataField() const { return m_link->fieldName(); }
    Field* field() const { return m_link->field(); }

    QString text() const;
    QToolButton* button() const { return m_button; }

private:
    void showValue();

    std::unique_ptr<FieldLink> m_link;
    QLineEdit* m_edit;
    QToolButton* m_button;
};
