#pragma once

#include "foundation/routines/string_routines.h"
#include "platform/core/checked_int.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

// An ordered list of owned records under names, as the layout engine keeps rows, groups and
// cells: duplicates are allowed and a lookup finds the first entry whose name matches the
// trimmed, upper-cased name given, compared without regard to case. Counts and indexes are
// 16-bit: the 32,768th entry raises the range error.
template <typename T> class NamedList {
public:
    SmallInt count() const { return toSmallInt(static_cast<long long>(items_.size())); }
    bool isEmpty() const { return items_.empty(); }

    T& append(const QString& name, std::unique_ptr<T> item)
    {
        toSmallInt(static_cast<long long>(items_.size()) + 1);
        items_.emplace_back(name, std::move(item));
        return *items_.back().second;
    }

    // 0-based index of the first entry of that name, or -1.
    int indexOf(const QString& name) const
    {
        const QString wanted = TrimUpper(name);
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (items_[i].first.compare(wanted, Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        }
        return -1;
    }
    T* find(const QString& name) const
    {
        const int i = indexOf(name);
        return i < 0 ? nullptr : items_[static_cast<std::size_t>(i)].second.get();
    }

    T& at(int index) const { return *items_.at(static_cast<std::size_t>(index)).second; }
    const QString& nameAt(int index) const
    {
        return items_.at(static_cast<std::size_t>(index)).first;
    }

private:
    std::vector<std::pair<QString, std::unique_ptr<T>>> items_;
};
