#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

// Keys of a fixed number of UTF-16 units, each kept with its arrival number in one record of
// memory, so that a sort moves whole records and reads them in long runs rather than following
// numbers to keys spread over memory.
class KeyRecords {
public:
    explicit KeyRecords(qint32 units);

    qint32 units() const { return units_; }
    qint32 count() const { return count_; }
    // Appends a key with the next arrival number; `used` units of `key` are taken (at most
    // units()), the rest is U+0000.
    void append(const char16_t* key, qsizetype used);
    qint32 arrivalAt(qint32 i) const { return arrivalOf(record(i)); }
    const char16_t* keyAt(qint32 i) const { return keyOf(record(i)); }
    // Empties the records, keeping their memory unless asked; the next arrival is `nextArrival`.
    void clear(qint32 nextArrival, bool releaseMemory);

    // The records as they lie in memory, recordBytes() each, and what one of them holds.
    const unsigned char* records() const { return data_.get(); }
    std::size_t recordBytes() const { return recordBytes_; }
    static qint32 arrivalOf(const unsigned char* record)
    {
        qint32 arrival;
        std::memcpy(&arrival, record, sizeof arrival);
        return arrival;
    }
    static const char16_t* keyOf(const unsigned char* record)
    {
        return reinterpret_cast<const char16_t*>(record + sizeof(qint32));
    }

    // Sorts the records by `less(keyA, arrivalA, keyB, arrivalB)`, a strict order, without ever
    // reading outside them also when `less` contradicts itself; records it does not order keep
    // their order.
    template <typename Less> void sort(Less less);

private:
    // Sorts `items` by `less` without ever reading outside them, also when `less` contradicts
    // itself (a cancelled sort's comparisons may); equal items keep their order.
    template <typename Less> static void sortNumbers(std::vector<qint32>& items, Less less)
    {
        const std::size_t n = items.size();
        constexpr std::size_t kRun = 12;
        for (std::size_t start = 0; start < n; start += kRun) {
            const std::size_t end = std::min(n, start + kRun);
            for (std::size_t i = start + 1; i < end; ++i) {
                const qint32 item = items[i];
                std::size_t j = i;
                for (; j > start && less(item, items[j - 1]); --j)
                    items[j] = items[j - 1];
                items[j] = item;
            }
        }
        std::vector<qint32> other(n);
        std::vector<qint32>* from = &items;
        std::vector<qint32>* to = &other;
        for (std::size_t width = kRun; width < n; width *= 2) {
            for (std::size_t start = 0; start < n; start += 2 * width) {
                const std::size_t middle = std::min(n, start + width);
                const std::size_t end = std::min(n, start + 2 * width);
                const qint32* left = from->data() + start;
                const qint32* leftEnd = from->data() + middle;
                const qint32* right = leftEnd;
                const qint32* rightEnd = from->data() + end;
                qint32* out = to->data() + start;
                while (left != leftEnd && right != rightEnd) {
                    // Equal items come from the left run first.
                    if (less(*right, *left))
                        *out++ = *right++;
                    else
                        *out++ = *left++;
                }
                out = std::copy(left, leftEnd, out);
                std::copy(right, rightEnd, out);
            }
            std::swap(from, to);
        }
        if (from != &items)
            items.swap(*from);
    }

    const unsigned char* record(qint32 i) const
    {
        return data_.get() + std::size_t(i) * recordBytes_;
    }
    qint32 units_;
    std::size_t recordBytes_;
    qint32 count_ = 0;
    qint32 firstArrival_ = 0;
    // Memory from malloc, so that growing a large block remaps its pages instead of copying them,
    // and nothing is cleared that is written at once.
    struct Free {
        void operator()(unsigned char* block) const { std::free(block); }
    };
    using Block = std::unique_ptr<unsigned char, Free>;
    static Block allocate(std::size_t bytes);
    Block data_;
    std::size_t capacity_ = 0; // records
};

template <typename Less> void KeyRecords::sort(Less less)
{
    const std::size_t n = std::size_t(count_);
    const std::size_t size = recordBytes_;
    auto before = [&less](const unsigned char* a, const unsigned char* b) {
        return less(keyOf(a), arrivalOf(a), keyOf(b), arrivalOf(b));
    };
    Block other = allocate(std::max<std::size_t>(capacity_, 1) * size);

    // Runs of records that fit the processor's nearer caches are sorted by number and then
    // copied out in order, so that the comparisons of a run read memory that is already near.
    constexpr std::size_t kRun = 2048;
    std::vector<qint32> order;
    for (std::size_t start = 0; start < n; start += kRun) {
        const std::size_t length = std::min(kRun, n - start);
        const unsigned char* base = data_.get() + start * size;
        order.resize(length);
        std::iota(order.begin(), order.end(), 0);
        sortNumbers(order, [&](qint32 a, qint32 b) {
            return before(base + std::size_t(a) * size, base + std::size_t(b) * size);
        });
        unsigned char* out = other.get() + start * size;
        for (std::size_t i = 0; i < length; ++i)
            std::memcpy(out + i * size, base + std::size_t(order[i]) * size, size);
    }
    data_.swap(other);

    // Then runs are merged pairwise, reading both and writing the merged run front to back.
    for (std::size_t width = kRun; width < n; width *= 2) {
        for (std::size_t start = 0; start < n; start += 2 * width) {
            const unsigned char* left = data_.get() + start * size;
            const unsigned char* leftEnd = data_.get() + std::min(n, start + width) * size;
            const unsigned char* right = leftEnd;
            const unsigned char* rightEnd = data_.get() + std::min(n, start + 2 * width) * size;
            unsigned char* out = other.get() + start * size;
            while (left != leftEnd && right != rightEnd) {
                // Equal records come from the left run first.
                if (before(right, left)) {
                    std::memcpy(out, right, size);
                    right += size;
                } else {
                    std::memcpy(out, left, size);
                    left += size;
                }
                out += size;
            }
            std::memcpy(out, left, std::size_t(leftEnd - left));
            out += leftEnd - left;
            std::memcpy(out, right, std::size_t(rightEnd - right));
        }
        data_.swap(other);
    }
}
