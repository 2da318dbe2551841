/*
 * Limits the cursor to a range of keys in the current index order, set either from value lists
 * (setRange) or by filling two key buffers field by field in SetKey state and then calling
 * applyRange. Both paths store the bounds, rebuild the restrictions, return to the first record
 * and notify listeners. cancelRange drops the bounds but stays on the current record.
 */
#include "platform/table/database_error.h"
#include "platform/table/table.h"

#include <algorithm>

namespace {

// The leading values of a key buffer, stopping at the first key field not set or set to an open
// bound; `open` tells which bound stopped it (0: none).
std::vector<SqlValue> leadingAssigned(const std::vector<SqlValue>& values,
    const std::vector<bool>& assigned, const std::vector<signed char>& openBounds, int& open)
{
    std::vector<SqlValue> leading;
    open = 0;
    // Stops at the first unassigned field or open bound. Example: assigned [true, true, false]
    // with open [0, 1, 0] keeps only values[0] and sets open to 1.
    for (size_t i = 0; i < values.size() && i < assigned.size() && assigned[i]; ++i) {
        if (i < openBounds.size() && openBounds[i] != 0) {
            open = openBounds[i];
            break;
        }
        leading.push_back(values[i]);
    }
    return leading;
}

} // namespace

void Table::setRange(const QVariantList& start, const QVariantList& end)
{
    checkActive();
    checkBrowseMode();
    std::vector<SqlValue> low = keyValues(start);
    std::vector<SqlValue> high = keyValues(end);
    clearRangeBounds();
    rangeStart_ = std::move(low);
    rangeEnd_ = std::move(high);
    rangeActive_ = true;
    rebuildRestrictions();
    positionFirst();
    notify(DataEvent::DataSetChanged);
}

void Table::setRangeStart()
{
    editKeyBuffer(0);
}

void Table::setRangeEnd()
{
    editKeyBuffer(1);
}

void Table::editKeyBuffer(int target)
{
    checkActive();
    // A call made while already in SetKey state is allowed, so setRangeEnd may directly follow
    // setRangeStart.
    if (state() != DataSetState::SetKey)
        checkBrowseMode();
    keyTarget_ = target;
    // Each call starts this bound empty, which forgets fields set for it earlier.
    keyBuffer_[target].assign(order_.size(), SqlValue::null());
    keyAssigned_[target].assign(order_.size(), false);
    keyOpen_[target].assign(order_.size(), 0);
    setState(DataSetState::SetKey);
}

void Table::setKeyBound(const Field& field, KeyBound bound)
{
    checkActive();
    if (state() != DataSetState::SetKey)
        throw EDatabaseError(
            QStringLiteral("%1: Dataset not in range editing mode").arg(objectName()));
    const auto at = std::find(order_.begin(), order_.end(), field.column);
    if (field.dataSet() != this || field.column < 0 || at == order_.end())
        return;
    const size_t position = size_t(at - order_.begin());
    keyBuffer_[keyTarget_][position] = SqlValue::null();
    keyAssigned_[keyTarget_][position] = true;
    // The field counts as assigned but ends the key here: -1 for Lowest, 1 for Highest.
    keyOpen_[keyTarget_][position] = bound == KeyBound::Lowest ? -1 : 1;
}

void Table::clearRangeBounds()
{
    rangeStart_.clear();
    rangeEnd_.clear();
    rangeStartStrict_ = rangeEndStrict_ = rangeNothing_ = false;
}

void Table::applyRange()
{
    checkActive();
    if (state() == DataSetState::SetKey)
        setState(DataSetState::Browse);
    int startOpen = 0, endOpen = 0;
    clearRangeBounds();
    rangeStart_ = leadingAssigned(keyBuffer_[0], keyAssigned_[0], keyOpen_[0], startOpen);
    rangeEnd_ = leadingAssigned(keyBuffer_[1], keyAssigned_[1], keyOpen_[1], endOpen);
    // (x, Highest) starts after every key beginning with x; (x, Lowest) ends before them all.
    rangeStartStrict_ = startOpen > 0;
    rangeEndStrict_ = endOpen < 0;
    // A Highest on the first start field, or a Lowest on the first end field, leaves no key in
    // range.
    rangeNothing_
        = (rangeStartStrict_ && rangeStart_.empty()) || (rangeEndStrict_ && rangeEnd_.empty());
    rangeActive_ = true;
    rebuildRestrictions();
    positionFirst();
    notify(DataEvent::DataSetChanged);
}

void Table::cancelRange()
{
    checkActive();
    checkBrowseMode();
    if (!rangeActive_)
        return;
    rangeActive_ = false;
    clearRangeBounds();
    // The bookmark is taken before the restrictions change, so the cursor returns to the same
    // record.
    const TableBookmark here = bookmark();
    rebuildRestrictions();
    returnTo(here);
}
