#include "platform/widgets/column_widths.h"

#include <algorithm>
#include <numeric>

namespace {

// Every column keeps its need; the spare pixels go by share.
std::vector<int> spreadSpare(const std::vector<int>& needs, const std::vector<int>& shares, int spare)
{
    std::vector<int> widths = needs;
    const long long totalShares = std::accumulate(shares.begin(), shares.end(), 0LL);
    if (widths.empty() || spare <= 0)
        return widths;
    int given = 0;
    if (totalShares > 0) {
        for (std::size_t i = 0; i < widths.size(); ++i) {
            const int part = int(spare * (long long)std::max(0, shares[i]) / totalShares);
            widths[i] += part;
            given += part;
        }
    }
    widths.back() += spare - given;
    return widths;
}

// The widest columns are cut to one cap, the largest at which all widths still fit `available`;
// the pixels the cap's rounding leaves go one each to the cut columns.
std::vector<int> capWidest(const std::vector<int>& needs, int available, int minimum)
{
    std::vector<int> sorted = needs;
    std::sort(sorted.begin(), sorted.end());
    long long cap = sorted.empty() ? 0 : sorted.back();
    long long below = 0; // the needs of the columns narrower than the one looked at
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const long long capHere = (available - below) / (long long)(sorted.size() - i);
        if (capHere < sorted[i]) {
            cap = std::max<long long>(minimum, capHere);
            break;
        }
        below += sorted[i];
    }
    std::vector<int> widths;
    widths.reserve(needs.size());
    long long used = 0;
    for (const int need : needs) {
        widths.push_back(int(std::min<long long>(need, cap)));
        used += widths.back();
    }
    for (std::size_t i = 0; i < widths.size() && used < available; ++i) {
        if (widths[i] < needs[i]) {
            ++widths[i];
            ++used;
        }
    }
    return widths;
}

} // namespace

std::vector<int> shareColumnWidths(
    const std::vector<int>& needs, const std::vector<int>& shares, int available, int minimum)
{
    const long long total = std::accumulate(needs.begin(), needs.end(), 0LL);
    if (total <= available)
        return spreadSpare(needs, shares, int(available - total));
    return capWidest(needs, available, minimum);
}
