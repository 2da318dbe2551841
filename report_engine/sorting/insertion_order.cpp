#include "report_engine/sorting/insertion_order.h"

namespace {

// Counts over positions 0 .. size - 1: add one at a position, the sum before a position, and the
// position at which the running sum passes a given count.
class CountTree {
public:
    void reset(std::size_t size, qint32 initial)
    {
        size_ = size;
        counts_.assign(size + 1, 0);
        for (std::size_t i = 1; i <= size; ++i) {
            counts_[i] += initial;
            const std::size_t parent = i + (i & (~i + 1));
            if (parent <= size)
                counts_[parent] += counts_[i];
        }
        top_ = 1;
        while (top_ * 2 <= size)
            top_ *= 2;
    }
    void add(std::size_t pos, qint32 delta)
    {
        for (std::size_t i = pos + 1; i <= size_; i += i & (~i + 1))
            counts_[i] += delta;
    }
    qint32 sumBefore(std::size_t pos) const
    {
        qint32 sum = 0;
        for (std::size_t i = pos; i > 0; i -= i & (~i + 1))
            sum += counts_[i];
        return sum;
    }
    // The position where `skip` counted positions lie before it and its own count is not zero.
    std::size_t positionAfter(qint32 skip) const
    {
        std::size_t pos = 0;
        for (std::size_t step = top_; step > 0; step /= 2) {
            if (pos + step <= size_ && counts_[pos + step] <= skip) {
                pos += step;
                skip -= counts_[pos];
            }
        }
        return pos;
    }

private:
    std::vector<qint32> counts_;
    std::size_t size_ = 0;
    std::size_t top_ = 1;
};

// Lays out one group of equal keys: member k (in arrival order) was inserted before the
// `offsets[k]`-th of the k members already there. Small groups are built as binary insertion
// builds them; large ones from the back, where the last member's offset is its final place
// among the free places and each earlier member takes its offset among those still free.
void layOutGroup(const qint32* members, const qint32* offsets, std::size_t size, qint32* out,
    CountTree& freePlaces)
{
    constexpr std::size_t kSmall = 48;
    if (size <= kSmall) {
        for (std::size_t k = 0; k < size; ++k) {
            const std::size_t at = std::size_t(offsets[k]);
            std::copy_backward(out + at, out + k, out + k + 1);
            out[at] = members[k];
        }
        return;
    }
    freePlaces.reset(size, 1);
    for (std::size_t k = size; k-- > 0;) {
        const std::size_t place = freePlaces.positionAfter(offsets[k]);
        out[place] = members[k];
        freePlaces.add(place, -1);
    }
}

} // namespace

namespace InsertionOrder {

qint32 ProbePosition(qint32 n, qint32 less, qint32 lessOrEqual)
{
    if (n <= 0)
        return 0;
    qint32 lo = 0;
    qint32 hi = n - 1;
    for (;;) {
        const qint32 mid = (lo + hi) / 2;
        // The stored key at mid equals the new key, or sorts after it, or before it.
        const bool after = mid >= lessOrEqual;
        if (quint32(mid - less) < quint32(lessOrEqual - less))
            return mid;
        if (mid == hi) {
            if (after)
                return lo;
            return mid == n - 1 ? mid + 1 : mid;
        }
        // Which way a probe goes is as good as random: chosen by masks, not by a branch.
        const qint32 afterMask = -qint32(after);
        const qint32 nextLo = mid == lo ? hi : mid;
        lo = (lo & afterMask) | (nextLo & ~afterMask);
        hi = (mid & afterMask) | (hi & ~afterMask);
    }
}

std::vector<qint32> FromGroups(
    const std::vector<qint32>& sortedArrivals, const std::vector<qint32>& groupStarts)
{
    const std::size_t n = sortedArrivals.size();
    const std::size_t groups = groupStarts.size();
    std::vector<qint32> members(n);
    std::iota(members.begin(), members.end(), 0);
    if (groups == n)
        return members; // no two keys equal: nothing to lay out
    auto groupEnd
        = [&](std::size_t g) { return g + 1 < groups ? std::size_t(groupStarts[g + 1]) : n; };

    // Each group's members in arrival order (a comparison that contradicts itself may have left
    // them otherwise), and each arrival's group.
    std::vector<qint32> groupOf(n);
    for (std::size_t g = 0; g < groups; ++g) {
        const auto first = members.begin() + groupStarts[g];
        const auto last = members.begin() + qsizetype(groupEnd(g));
        auto byArrival = [&](qint32 a, qint32 b) {
            return sortedArrivals[std::size_t(a)] < sortedArrivals[std::size_t(b)];
        };
        if (!std::is_sorted(first, last, byArrival))
            std::sort(first, last, byArrival);
        for (auto it = first; it != last; ++it)
            groupOf[std::size_t(sortedArrivals[std::size_t(*it)])] = qint32(g);
    }

    // Each arrival's offset among the equal keys before it, from the two counts at its arrival.
    std::vector<qint32> offsets(n);
    std::vector<qint32> seen(groups, 0);
    CountTree arrived;
    arrived.reset(groups, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t g = std::size_t(groupOf[i]);
        const qint32 equal = seen[g]++;
        if (equal > 0) {
            const qint32 less = arrived.sumBefore(g);
            const qint32 position = ProbePosition(qint32(i), less, less + equal);
            offsets[i] = std::clamp(position - less, 0, equal);
        }
        arrived.add(g, 1);
    }

    std::vector<qint32> result(n);
    std::vector<qint32> memberOffsets;
    CountTree freePlaces;
    for (std::size_t g = 0; g < groups; ++g) {
        const std::size_t start = std::size_t(groupStarts[g]);
        const std::size_t size = groupEnd(g) - start;
        memberOffsets.resize(size);
        for (std::size_t k = 0; k < size; ++k)
            memberOffsets[k]
                = offsets[std::size_t(sortedArrivals[std::size_t(members[start + k])])];
        layOutGroup(
            members.data() + start, memberOffsets.data(), size, result.data() + start, freePlaces);
    }
    return result;
}

} // namespace InsertionOrder
