/*
 * Keeps the layout engine's box-line rules as constant tables behind four lookups. stackedHdgBoxLn
 * finds a group's numeric value by range and adjusts it per row. extraWidthActions returns the
 * four width actions of an ExBoxLineType. stackedHdgExBoxLn maps a type to the type applied per
 * row, and stackedHdgClearsFirst tells whether the cell is cleared before that.
 */
#include "report_engine/layout/box_line_tables.h"

#include <array>

namespace {

// A heading cell's box lines by row position: the value minus `subtract`, or 0 when kZero.
constexpr int kZero = -1;
// Ranges are inclusive and searched in order; together they cover 0 to 255. Example: 13 falls in
// 12..15 with { 8, 12, 4 }, giving 5 on the first row, 1 on middle rows and 9 on the last.
struct StackRule {
    int low, high;
    std::array<int, 3> subtract; // first, middle, last row
};
// Value 4 keeps 4 on the first row only, 8 keeps 8 on the last row only, and 16 and above give 0
// everywhere.
constexpr std::array<StackRule, 7> kStackRules{ {
    { 0, 3, { 0, 0, 0 } },
    { 4, 4, { 0, kZero, kZero } },
    { 5, 7, { 0, 4, 4 } },
    { 8, 8, { kZero, kZero, 0 } },
    { 9, 11, { 8, 8, 0 } },
    { 12, 15, { 8, 12, 4 } },
    { 16, 255, { kZero, kZero, kZero } },
} };

using A = WidthAction;
// Top, bottom, left, right for each ExBoxLineType in declaration order.
constexpr std::array<ExtraWidthActions, kExBoxLineTypeCount> kWidthActions{ {
    { A::Set, A::Set, A::Set, A::Set }, // ExBoxLineAll
    { A::Clear, A::Clear, A::Clear, A::Clear }, // ExBoxLineNone
    { A::Keep, A::Keep, A::Set, A::Keep }, // ExBoxLineSetLeftOnly
    { A::Keep, A::Keep, A::Keep, A::Set }, // ExBoxLineSetRightOnly
    { A::Set, A::Keep, A::Keep, A::Keep }, // ExBoxLineSetTopOnly
    { A::Keep, A::Set, A::Keep, A::Keep }, // ExBoxLineSetBottomOnly
    { A::Clear, A::Clear, A::Set, A::Clear }, // ExBoxLineLeft
    { A::Clear, A::Clear, A::Clear, A::Set }, // ExBoxLineRight
    { A::Set, A::Clear, A::Clear, A::Clear }, // ExBoxLineTop
    { A::Clear, A::Set, A::Clear, A::Clear }, // ExBoxLineBottom
    { A::Clear, A::Set, A::Set, A::Set }, // ExBoxLineNOTop
    { A::Set, A::Clear, A::Set, A::Set }, // ExBoxLineNoBottom
    { A::Set, A::Set, A::Clear, A::Set }, // ExBoxLineNoLeft
    { A::Set, A::Set, A::Set, A::Clear }, // ExBoxLineNoRight
    { A::Set, A::Clear, A::Clear, A::Set }, // ExBoxLineRightTop
    { A::Clear, A::Set, A::Clear, A::Set }, // ExBoxLineRightBottom
    { A::Set, A::Clear, A::Set, A::Clear }, // ExBoxLineLeftTop
    { A::Clear, A::Set, A::Set, A::Clear }, // ExBoxLineLeftBottom
    { A::Clear, A::Clear, A::Set, A::Set }, // ExBoxLineLeftRight
    { A::Set, A::Set, A::Clear, A::Clear }, // ExBoxLineTopBottom
} };

// Stacked headings: the value applied on the first, middle and last rows; nullopt = nothing.
// Types not listed apply themselves on every row.
struct StackExRule {
    // perRow is indexed by StackPos cast to a number: First 0, Middle 1, Last 2.
    ExBoxLineType type;
    std::array<std::optional<ExBoxLineType>, 3> perRow;
};
constexpr auto kNothing = std::nullopt;
// Example: ExBoxLineNoLeft gives RightTop, Right and RightBottom on the first, middle and last
// rows; a kNothing row keeps the cell as cleared.
const std::array<StackExRule, 12> kStackExRules{ {
    { ExBoxLineAll, { ExBoxLineNoBottom, ExBoxLineLeftRight, ExBoxLineNOTop } },
    { ExBoxLineTop, { ExBoxLineTop, kNothing, kNothing } },
    { ExBoxLineBottom, { kNothing, kNothing, ExBoxLineBottom } },
    { ExBoxLineNOTop, { ExBoxLineLeftRight, ExBoxLineLeftRight, ExBoxLineNOTop } },
    { ExBoxLineNoBottom, { ExBoxLineNoBottom, ExBoxLineLeftRight, ExBoxLineLeftRight } },
    { ExBoxLineNoLeft, { ExBoxLineRightTop, ExBoxLineRight, ExBoxLineRightBottom } },
    { ExBoxLineNoRight, { ExBoxLineLeftTop, ExBoxLineLeft, ExBoxLineLeftBottom } },
    { ExBoxLineRightTop, { ExBoxLineRightTop, ExBoxLineRight, ExBoxLineRight } },
    { ExBoxLineRightBottom, { ExBoxLineRight, ExBoxLineRight, ExBoxLineRightBottom } },
    { ExBoxLineLeftTop, { ExBoxLineLeftTop, ExBoxLineLeft, ExBoxLineLeft } },
    { ExBoxLineLeftBottom, { ExBoxLineLeft, ExBoxLineLeft, ExBoxLineLeftBottom } },
    { ExBoxLineTopBottom, { ExBoxLineTop, kNothing, ExBoxLineBottom } },
} };

} // namespace

Byte stackedHdgBoxLn(Byte boxLn, StackPos pos)
{
    for (const StackRule& rule : kStackRules) {
        if (boxLn >= rule.low && boxLn <= rule.high) {
            const int subtract = rule.subtract[static_cast<std::size_t>(pos)];
            // kZero (-1) marks a forced 0, which is not the same as subtracting 0.
            return subtract == kZero ? Byte{ 0 } : static_cast<Byte>(boxLn - subtract);
        }
    }
    return 0;
}

const ExtraWidthActions& extraWidthActions(ExBoxLineType type)
{
    // at() throws std::out_of_range for a value outside the table instead of reading past it.
    return kWidthActions.at(type);
}

bool stackedHdgClearsFirst(ExBoxLineType type)
{
    // The four Set...Only types, whose kWidthActions rows keep three of the widths, are the only
    // ones not cleared first.
    return type != ExBoxLineSetLeftOnly && type != ExBoxLineSetRightOnly
        && type != ExBoxLineSetTopOnly && type != ExBoxLineSetBottomOnly;
}

std::optional<ExBoxLineType> stackedHdgExBoxLn(ExBoxLineType type, StackPos pos)
{
    for (const StackExRule& rule : kStackExRules) {
        if (rule.type == type)
            return rule.perRow[static_cast<std::size_t>(pos)];
    }
    // A type without a rule is applied unchanged on every row.
    return type;
}
