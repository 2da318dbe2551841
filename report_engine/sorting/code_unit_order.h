#pragma once

#include "report_engine/sorting/key_records.h"

#include <QtGlobal>

#include <vector>

// Key records in UTF-16 code unit order (a plain case-sensitive text comparison, U+0000 first),
// found without a comparison call per pair: the keys are sorted by their units taken four at a
// time as one 64-bit number (a radix sort of those numbers), and only keys whose first units are
// equal are told apart by their further units. Equal keys keep the order of their records.
namespace CodeUnitOrder {

// The record positions and arrival numbers of `records` in key order, and the sorted positions
// where a group of equal keys starts (ascending, starting with 0 unless there are no records).
void Sort(const KeyRecords& records, std::vector<qint32>& sortedPositions,
    std::vector<qint32>& sortedArrivals, std::vector<qint32>& groupStarts);

} // namespace CodeUnitOrder
