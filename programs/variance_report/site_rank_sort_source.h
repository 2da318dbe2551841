#pragma once

#include "report_engine/sorting/table_sort_source.h"

#include <memory>

class SiteDirectory;
class Table;

// A billing or payroll table as the variance report's sorts read it: the table's own fields and
// two more, the places of the record's client name and site name among all names
// (ClnNameRank and SitNameRank, found in the directory by the record's ClnId and SitId).
class SiteRankSortSource final : public SortTable {
public:
    SiteRankSortSource(Table& table, const SiteDirectory& directory);
    ~SiteRankSortSource() override;

    bool active() const override { return table_.active(); }
    SortTableField* findField(const QString& name) override;
    void disableControls() override { table_.disableControls(); }
    void enableControls() override { table_.enableControls(); }
    void first() override { table_.first(); }
    void next() override { table_.next(); }
    bool eof() const override { return table_.eof(); }
    bool walk(const std::vector<SortTableField*>& fields, const std::function<bool()>& visit,
        bool anyOrder) override;
    void cancelRange() override { table_.cancelRange(); }
    void setIndexName(const QString& name) override { table_.setIndexName(name); }
    void refresh() override { table_.refresh(); }
    bool findKey(const QVariantList& values) override { return table_.findKey(values); }

private:
    class RankField;
    TableSortSource table_;
    std::unique_ptr<RankField> clientRank_;
    std::unique_ptr<RankField> siteRank_;
};
