#pragma once

#include "report_engine/sorting/key_records.h"

#include <QtGlobal>

#include <algorithm>
#include <numeric>
#include <vector>

// The order binary insertion gives keys added one at a time, found once all of them are known.
//
// Binary insertion places each new key by probes into the keys before it. Where the probes meet
// a key equal to the new one they stop, so the order of equal keys depends on how many keys sort
// before the new one at its arrival (`less`) and how many equal it (`equal`). Both counts can be
// had without building the list key by key: a merge sort of all keys gives the groups of equal
// keys in order, a count over the groups in arrival order gives each key's two counts, and from
// those the probe rule gives each key's offset among the equal keys already there. Each group is
// then laid out from its keys' offsets. The result is the list binary insertion builds, with
// about as many comparisons as the merge sort makes and memory read in long runs.
namespace InsertionOrder {

// The binary insertion's probe rule over a list of `n` keys in order, of which `less` sort before
// the new key and the next `lessOrEqual - less` equal it: the position the new key is inserted at.
qint32 ProbePosition(qint32 n, qint32 less, qint32 lessOrEqual);

// The order binary insertion gives keys sorted by key (equal keys in arrival order), as positions
// into that sorted list, from each sorted key's arrival number and the first sorted position of
// each group of equal keys (ascending, starting with 0).
std::vector<qint32> FromGroups(
    const std::vector<qint32>& sortedArrivals, const std::vector<qint32>& groupStarts);

// The sign of key a against key b, from `compare(laterKey, earlierKey)`, which compares the keys
// of two arrivals with the later one first as binary insertion does (negative: the later key
// sorts before the earlier one, 0: equal, positive: after).
template <typename Compare> auto KeyOrder(Compare compare)
{
    return
        [compare](const char16_t* a, qint32 arrivalA, const char16_t* b, qint32 arrivalB) -> int {
            if (arrivalA > arrivalB)
                return compare(a, b);
            const int c = compare(b, a);
            return c < 0 ? 1 : (c > 0 ? -1 : 0);
        };
}

// Sorts `records` by `order` (a KeyOrder); equal keys keep the order they were added in.
template <typename Order> void SortRecords(KeyRecords& records, const Order& order)
{
    records.sort([&order](const char16_t* a, qint32 arrivalA, const char16_t* b, qint32 arrivalB) {
        return order(a, arrivalA, b, arrivalB) < 0;
    });
}

// For `records` sorted by `order`: each record's arrival number, and the positions where a group
// of equal keys starts (what FromGroups takes).
template <typename Order>
void FindGroups(const KeyRecords& records, const Order& order, std::vector<qint32>& sortedArrivals,
    std::vector<qint32>& groupStarts)
{
    const qint32 n = records.count();
    sortedArrivals.assign(std::size_t(std::max<qint32>(n, 0)), 0);
    groupStarts.clear();
    for (qint32 i = 0; i < n; ++i) {
        sortedArrivals[std::size_t(i)] = records.arrivalAt(i);
        if (i == 0
            || order(records.keyAt(i), records.arrivalAt(i), records.keyAt(i - 1),
                   records.arrivalAt(i - 1))
                != 0)
            groupStarts.push_back(i);
    }
}

} // namespace InsertionOrder
