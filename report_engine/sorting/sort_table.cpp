/*
 * The default walk steps through first() and next() until eof(), ignoring the field list and
 * anyOrder.
 */
#include "report_engine/sorting/sort_table.h"

SortTableField::~SortTableField() = default;
SortTable::~SortTable() = default;

bool SortTable::walk(
    const std::vector<SortTableField*>&, const std::function<bool()>& visit, bool /*anyOrder*/)
{
    first();
    while (!eof()) {
        if (!visit())
            return false;
        next();
    }
    return true;
}
