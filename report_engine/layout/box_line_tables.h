#pragma once

#include "report_engine/layout/rept_frm_model.h"

#include <optional>

// The box-line rules of the layout engine, kept as tables of data.

// Where a heading row stands in its group.
enum class StackPos { First, Middle, Last };

// The box-line value a cell of a stacked heading (two or more rows) gets when the group is set
// to `boxLn`: left and right lines on every row, the top line on the top row only, the bottom
// line on the bottom row only.
Byte stackedHdgBoxLn(Byte boxLn, StackPos pos);

// What SetExtraBoxLnWidth does to each of the four widths.
enum class WidthAction : std::uint8_t { Keep, Clear, Set };
struct ExtraWidthActions {
    WidthAction top, bottom, left, right;
};
const ExtraWidthActions& extraWidthActions(ExBoxLineType type);

// For a stacked heading: whether the cell is cleared first, and the value applied to a cell of
// the row at `pos` (none: the cell stays as cleared).
bool stackedHdgClearsFirst(ExBoxLineType type);
std::optional<ExBoxLineType> stackedHdgExBoxLn(ExBoxLineType type, StackPos pos);
