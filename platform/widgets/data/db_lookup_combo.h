#pragma once
// A drop-down list of the values of one field of a lookup table (the states of a tax-rate table,
// say), in the table's index order. The list is read again each time it drops down, and when the
// table opens; the table's own position is left where it was. OnChange runs on the user's choice
// only (as ComboBox).
#include "platform/widgets/controls.h"

#include <memory>

class DataSet;
class DataSource;

class DbLookupCombo : public ComboBox {
    Q_OBJECT
public:
    explicit DbLookupCombo(QWidget* parent = nullptr);
    ~DbLookupCombo() override;

    void setLookupTable(DataSet* table);
    DataSet* lookupTable() const;
    void setLookupField(const QString& name);
    const QString& lookupField() const { return m_lookupField; }

    // Reads the list from the table, keeping the text chosen.
    void refreshList();

    void showPopup() override;

private:
    class Link;

    std::unique_ptr<Link> m_link;
    std::unique_ptr<DataSource> m_source;
    QString m_lookupField;
};
