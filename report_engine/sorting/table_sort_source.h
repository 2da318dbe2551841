#pragma once

#include "report_engine/sorting/sort_table.h"

#include <QHash>

#include <memory>
#include <vector>

class Field;
class ReadSnapshotScope;
class Table;

// A table component as the temporary index sees it.
class TableSortSource final : public SortTable {
public:
    explicit TableSortSource(Table& table);
    ~TableSortSource() override;

    Table& table() const { return table_; }

    bool active() const override;
    SortTableField* findField(const QString& name) override;
    void disableControls() override;
    void enableControls() override;
    void first() override;
    void next() override;
    bool eof() const override;
    bool walk(const std::vector<SortTableField*>& fields, const std::function<bool()>& visit,
        bool anyOrder) override;
    void cancelRange() override;
    void setIndexName(const QString& name) override;
    void refresh() override;
    bool findKey(const QVariantList& values) override;

private:
    class FieldSource;
    Table& table_;
    QHash<Field*, std::shared_ptr<FieldSource>> fields_;
    // While the index reads the table (controls disabled), its reads share one snapshot.
    std::vector<std::unique_ptr<ReadSnapshotScope>> snapshots_;
};
