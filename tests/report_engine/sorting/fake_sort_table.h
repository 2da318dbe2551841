#pragma once

#include "report_engine/sorting/sort_table.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

// An in-memory table for the temporary index: rows of named values in insertion order (its only
// index), a range and a record filter as predicates, and the class library's end-of-table rule
// (Next on the last record sets eof and stays). FindKey looks for rows whose primary key fields
// equal the values, within the range and filter.
class FakeSortTable final : public SortTable {
public:
    using Row = QHash<QString, QVariant>;
    using Predicate = std::function<bool(const Row&)>;

    FakeSortTable();
    ~FakeSortTable() override;

    void addField(const QString& name, SortFieldType type, qint32 dataSize = 0,
        SortFieldKind kind = SortFieldKind::Data);
    void setPrimaryKey(const QStringList& fields) { primaryKey_ = fields; }
    void addRow(Row row) { rows_.push_back(std::move(row)); }
    // Removes every row whose field has that value.
    void deleteWhere(const QString& field, const QVariant& value);
    void setRange(Predicate range) { range_ = std::move(range); }
    void setFilter(Predicate filter) { filter_ = std::move(filter); }
    void setActive(bool active) { active_ = active; }
    // The current record's value.
    QVariant value(const QString& field) const;

    QStringList calls; // "CancelRange", "SetIndexName:5", "Refresh", "FindKey:..."
    // Runs after each move to a next record, with the number of records walked so far.
    std::function<void(int)> onNext;
    int controlsDisabled = 0;

    bool active() const override { return active_; }
    SortTableField* findField(const QString& name) override;
    void disableControls() override { ++controlsDisabled; }
    void enableControls() override { --controlsDisabled; }
    void first() override;
    void next() override;
    bool eof() const override { return eof_; }
    void cancelRange() override;
    void setIndexName(const QString& name) override
    {
        calls << QStringLiteral("SetIndexName:") + name;
    }
    void refresh() override { calls << QStringLiteral("Refresh"); }
    bool findKey(const QVariantList& values) override;

private:
    class Field;
    bool visible(const Row& row) const;
    std::vector<const Row*> visibleRows() const;

    std::vector<std::unique_ptr<Field>> fields_;
    std::vector<Row> rows_;
    QStringList primaryKey_;
    Predicate range_;
    Predicate filter_;
    bool active_ = true;
    std::vector<const Row*> cursorRows_;
    int current_ = -1;
    bool eof_ = true;
};
