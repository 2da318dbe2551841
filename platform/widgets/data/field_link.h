#pragma once
// The link of a data-aware control to one field of the dataset behind a data source: it finds
// the field by name and tells the control whenever the value it shows may have changed (the
// dataset opened or closed, moved, changed as a whole, or the field was set).
#include "platform/table/data_set.h"

#include <QString>

#include <functional>
#include <memory>

class FieldLink : public DataLink {
public:
    explicit FieldLink(std::function<void()> valueChanged)
        : m_valueChanged(std::move(valueChanged))
    {
    }

    const QString& fieldName() const { return m_fieldName; }
    void setFieldName(const QString& name)
    {
        m_fieldName = name;
        m_valueChanged();
    }
    // The field, when the data source, its dataset and a field of that name are there.
    Field* field() const
    {
        DataSet* set = dataSet();
        return set && !m_fieldName.isEmpty() ? set->findField(m_fieldName) : nullptr;
    }
    void bindTo(DataSource* source)
    {
        setDataSource(source);
        m_valueChanged();
    }
    // Puts the dataset into edit mode unless it is already editing or inserting.
    void beginEdit() const
    {
        if (DataSet* set = dataSet(); set && !editing())
            set->edit();
    }

protected:
    void activeChanged() override { m_valueChanged(); }
    void dataSetChanged() override { m_valueChanged(); }
    void dataSetScrolled() override { m_valueChanged(); }
    void recordChanged(Field* field) override
    {
        if (!field || field->fieldName().compare(m_fieldName, Qt::CaseInsensitive) == 0)
            m_valueChanged();
    }
    void editingChanged() override { m_valueChanged(); }

private:
    std::function<void()> m_valueChanged;
    QString m_fieldName;
};

// The data source and field settings that every single-field data-aware control offers.
class FieldBinding {
public:
    explicit FieldBinding(std::function<void()> valueChanged)
        : m_link(std::make_unique<FieldLink>(std::move(valueChanged)))
    {
    }
    virtual ~FieldBinding() = default;

    void setDataSource(DataSource* source) { m_link->bindTo(source); }
    DataSource* dataSource() const { return m_link->dataSource(); }
    void setDataField(const QString& name) { m_link->setFieldName(name); }
    const QString& dataField() const { return m_link->fieldName(); }
    Field* field() const { return m_link->field(); }

protected:
    FieldLink& link() const { return *m_link; }

private:
    std::unique_ptr<FieldLink> m_link;
};
