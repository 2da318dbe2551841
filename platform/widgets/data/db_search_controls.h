#pragma once
// The controls that order and search the table behind a data source. Both can be bound to
// another data source at run time; they follow the table they are bound to.
//
// DbIndexChooser: a drop-down list of the table's indexes. The primary index is shown under the
//   primary-key name ("PrimaryKey"), the others under their key fields ("LastName;FirstName").
//   Unless all indexes are shown, an index is offered only when its leading field is a visible
//   field of the dataset (the primary index always). Choosing an entry switches the table to
//   that index, then OnChange runs; the list selects the table's index whenever it changes.
// DbIncrementalSearch: an edit that, on every change the user types, moves the table to the
//   first record, in the current index's order, whose leading index field begins with the text
//   (letter case ignored); without such a record the table stays where it was. A text that the
//   field cannot take (letters for a number), and the empty text, find nothing.
//   OnAfterSearch(found) runs after every search.
#include "platform/forms/event.h"
#include "platform/table/table.h"
#include "platform/widgets/controls.h"

#include <QComboBox>

#include <memory>
#include <vector>

class DbIndexChooser : public QComboBox {
    Q_OBJECT
public:
    explicit DbIndexChooser(QWidget* parent = nullptr);
    ~DbIndexChooser() override;

    Event<> OnChange;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    void setShowAllIndexes(bool value);
    void setPrimaryKeyName(const QString& name);

    // The index name text of each entry, in list order.
    QStringList indexNames() const;

private:
    class Link;

    Table* table() const;
    void rebuild();
    void selectTableIndex();
    void chooseEntry(int entry);

    std::unique_ptr<Link> m_link;
    bool m_showAllIndexes = false;
    QString m_primaryKeyName = QStringLiteral("PrimaryKey");
    std::vector<TableIndexDef> m_entries;
};

class DbIncrementalSearch : public Edit {
    Q_OBJECT
public:
    explicit DbIncrementalSearch(QWidget* parent = nullptr);
    ~DbIncrementalSearch() override;

    Event<bool> OnAfterSearch;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;

private:
    void search();

    std::unique_ptr<DataLink> m_link;
};
