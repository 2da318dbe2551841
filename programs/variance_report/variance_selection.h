#pragma once

#include "programs/variance_report/variance_criteria.h"

#include <QString>

class SortTable;
class TMabrenn_Dm;
class Table;
class TzTempDbIndex;

// Which billing and payroll records the variance report reads: the record filter of the source
// tables, their key ranges, and the two sorts by client and site.
class VarianceSelection {
public:
    VarianceCriteria Criteria;

    // The record filter: the chosen branch, client and site, tested in this order.
    bool Accepts(const Table& record) const;
    // The fields Accepts reads, names separated by ";".
    static QString AcceptsFields();

    // Sets the key ranges of BllDetl (index 7: bill date, client, site) and PrlMast (index 13:
    // pay date only; the filter chooses the client and site). False after "No records to print"
    // when neither table has a record.
    bool SelectRecords(TMabrenn_Dm& dm) const;

    // Sort each table's selected records by client name, client id, site name, site id and record
    // id into a temporary index, the names by their places among all names (a SiteRankSortSource
    // over the table). The keys carry the hours and the amount after the record id, where they
    // change no order, so that the merge reads everything from the keys. False when the sort was
    // cancelled.
    bool BuildBilledSort(TzTempDbIndex& index, SortTable& bllDetl, const QString& tempPath) const;
    bool BuildPaidSort(TzTempDbIndex& index, SortTable& prlMast, const QString& tempPath) const;
};
