#include "report_engine/sorting/sort_table.h"

SortTableField::~SortTableField() = default;
SortTable::~SortTable() = default;
