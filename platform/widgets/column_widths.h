#pragma once
// How the columns of a grid share its width. Each column needs a width to show its content (its
// title and the texts it shows) and has a share of the space to spare (its designed width).
#include <vector>

// The widths, in the columns' order, for columns that share `available` pixels:
// - when every column's need fits, each gets its need and the space left is shared out by the
//   shares (the last column takes what rounding leaves), so the widths fill `available`;
// - otherwise the columns that need least keep their whole need, and the rest share what is left
//   equally, none below `minimum` (then the widths may exceed `available`).
// `needs` and `shares` have one entry per column; a share of 0 takes no spare space.
std::vector<int> shareColumnWidths(
    const std::vector<int>& needs, const std::vector<int>& shares, int available, int minimum);
