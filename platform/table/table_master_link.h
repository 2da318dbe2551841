#pragma once

#include "platform/table/table.h"

// Follows the master dataset of a detail table: every move, change or opening of the master
// re-reads the detail's records.
class MasterLink : public DataLink {
public:
    explicit MasterLink(Table* detail)
        : detail_(detail)
    {
    }

protected:
    void activeChanged() override { detail_->masterChanged(); }
    void dataSetChanged() override { detail_->masterChanged(); }
    void dataSetScrolled() override { detail_->masterChanged(); }

private:
    Table* detail_;
};
