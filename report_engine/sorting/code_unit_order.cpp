#include "report_engine/sorting/code_unit_order.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {

// One key while it is sorted: four of its units as a number, and where it came from.
struct Entry {
    quint64 chunk;
    qint32 position; // of its record
    qint32 arrival;
};

constexpr qint32 kChunkUnits = 4;
// Ranges up to this size are sorted by inserting each key, comparing the keys themselves.
constexpr std::size_t kSmallRange = 32;
// Ranges from this size on are sorted by radix, smaller ones by comparing numbers.
constexpr std::size_t kRadixRange = 512;

// The units of `key` from `offset` on, four of them, the first in the highest bits, so that the
// numbers order as the units do; units past the key's end count as U+0000.
quint64 chunkAt(const char16_t* key, qint32 offset, qint32 units)
{
    if (offset + kChunkUnits <= units)
        return (quint64(key[offset]) << 48) | (quint64(key[offset + 1]) << 32)
            | (quint64(key[offset + 2]) << 16) | quint64(key[offset + 3]);
    quint64 chunk = 0;
    for (qint32 k = offset; k < offset + kChunkUnits; ++k)
        chunk = (chunk << 16) | (k < units ? quint64(key[k]) : 0);
    return chunk;
}

int compareFrom(const char16_t* a, const char16_t* b, qint32 from, qint32 units)
{
    qint32 i = from;
    // Four units at a time while they are equal, which equal keys are throughout.
    for (; i + kChunkUnits <= units; i += kChunkUnits) {
        if (std::memcmp(a + i, b + i, kChunkUnits * sizeof(char16_t)) != 0)
            break;
    }
    for (; i < units; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

class RangeSorter {
public:
    RangeSorter(const KeyRecords& records, std::vector<qint32>& groupStarts)
        : records_(records)
        , units_(records.units())
        , groupStarts_(groupStarts)
    {
    }

    // Sorts all records; `entries` come back in key order.
    void run(std::vector<Entry>& entries)
    {
        const qint32 n = records_.count();
        entries.resize(std::size_t(n));
        for (qint32 i = 0; i < n; ++i)
            entries[std::size_t(i)] = { 0, i, records_.arrivalAt(i) };
        entries_ = entries.data();
        spare_.resize(entries.size());
        if (n > 0)
            sortRange(0, std::size_t(n), 0);
    }

private:
    const char16_t* key(const Entry& entry) const { return records_.keyAt(entry.position); }

    // Sorts entries [begin, end), whose keys agree before unit `offset` and are in record order,
    // and notes where their groups of equal keys start.
    void sortRange(std::size_t begin, std::size_t end, qint32 offset)
    {
        for (;;) {
            if (end - begin == 1 || offset >= units_) {
                groupStarts_.push_back(qint32(begin));
                return;
            }
            if (end - begin <= kSmallRange) {
                sortSmall(begin, end, offset);
                return;
            }
            bool allEqual = true;
            const quint64 first = chunkAt(key(entries_[begin]), offset, units_);
            for (std::size_t i = begin; i < end; ++i) {
                Entry& entry = entries_[i];
                entry.chunk = chunkAt(key(entry), offset, units_);
                allEqual &= entry.chunk == first;
            }
            if (!allEqual)
                break;
            offset += kChunkUnits;
        }
        sortByChunk(begin, end);
        for (std::size_t from = begin; from < end;) {
            std::size_t to = from + 1;
            while (to < end && entries_[to].chunk == entries_[from].chunk)
                ++to;
            sortRange(from, to, offset + kChunkUnits);
            from = to;
        }
    }

    // Insertion that stops at the first key not after the new one keeps equal keys in record
    // order; what each insertion's last comparison found tells whether a key equals the one
    // before it.
    void sortSmall(std::size_t begin, std::size_t end, qint32 offset)
    {
        std::array<bool, kSmallRange> equalsPrevious{};
        Entry* range = entries_ + begin;
        const std::size_t n = end - begin;
        for (std::size_t i = 1; i < n; ++i) {
            const Entry entry = range[i];
            const char16_t* entryKey = key(entry);
            std::size_t j = i;
            int c = -1;
            while (j > 0 && (c = compareFrom(entryKey, key(range[j - 1]), offset, units_)) < 0) {
                range[j] = range[j - 1];
                equalsPrevious[j] = equalsPrevious[j - 1];
                --j;
            }
            range[j] = entry;
            // The key now after the new one sorts after it, and so it did after its old
            // neighbour: its flag stays false.
            equalsPrevious[j] = j > 0 && c == 0;
        }
        for (std::size_t i = 0; i < n; ++i)
            if (i == 0 || !equalsPrevious[i])
                groupStarts_.push_back(qint32(begin + i));
    }

    // Stable by chunk: entries of equal chunks stay in record order.
    void sortByChunk(std::size_t begin, std::size_t end)
    {
        Entry* from = entries_ + begin;
        const std::size_t n = end - begin;
        if (n < kRadixRange) {
            std::sort(from, from + n, [](const Entry& a, const Entry& b) {
                return a.chunk < b.chunk || (a.chunk == b.chunk && a.position < b.position);
            });
            return;
        }
        // A byte of the chunk at a time, lowest first; bytes every entry shares are skipped
        // (the high byte of each unit, for most text).
        std::array<std::array<std::size_t, 256>, 8> counts{};
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t b = 0; b < 8; ++b)
                ++counts[b][(from[i].chunk >> (8 * b)) & 0xFF];
        Entry* to = spare_.data() + begin;
        for (std::size_t b = 0; b < 8; ++b) {
            std::array<std::size_t, 256>& slots = counts[b];
            if (slots[(from[0].chunk >> (8 * b)) & 0xFF] == n)
                continue;
            std::size_t next = 0;
            for (std::size_t& slot : slots)
                next += std::exchange(slot, next);
            for (std::size_t i = 0; i < n; ++i)
                to[slots[(from[i].chunk >> (8 * b)) & 0xFF]++] = from[i];
            std::swap(from, to);
        }
        if (from != entries_ + begin)
            std::copy(from, from + n, entries_ + begin);
    }

    const KeyRecords& records_;
    qint32 units_;
    std::vector<qint32>& groupStarts_;
    Entry* entries_ = nullptr;
    std::vector<Entry> spare_;
};

} // namespace

namespace CodeUnitOrder {

void Sort(const KeyRecords& records, std::vector<qint32>& sortedPositions,
    std::vector<qint32>& sortedArrivals, std::vector<qint32>& groupStarts)
{
    groupStarts.clear();
    std::vector<Entry> entries;
    RangeSorter(records, groupStarts).run(entries);
    sortedPositions.resize(entries.size());
    sortedArrivals.resize(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        sortedPositions[i] = entries[i].position;
        sortedArrivals[i] = entries[i].arrival;
    }
}

} // namespace CodeUnitOrder
