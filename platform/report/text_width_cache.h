#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

// The widths of texts already measured in one font. A report measures millions of cells, most
// of them texts it has measured before, so a look-up must cost far less than shaping: the texts
// are copied into one block of UTF-16 units and found through an open-addressed table of their
// hashes, with no allocation per text. When the cache holds its most texts it starts empty again,
// which frees nothing and leaves the texts measured most often to be measured once more.
class TextWidthCache {
public:
    static constexpr std::uint32_t kDefaultMostTexts = 1u << 18;

    explicit TextWidthCache(std::uint32_t mostTexts = kDefaultMostTexts);

    std::optional<int> find(QStringView text) const;
    // The text must not be in the cache yet.
    void insert(QStringView text, int width);

    std::uint32_t size() const { return count_; }

private:
    struct Slot {
        std::uint32_t hash = 0; // 0: empty
        std::uint32_t length = 0;
        std::uint32_t offset = 0;
        std::int32_t width = 0;
    };

    static std::uint32_t hashOf(QStringView text);
    const Slot* findSlot(QStringView text, std::uint32_t hash) const;
    // The slot's text has the same units as `text` (of the slot's length).
    bool sameUnits(const Slot& slot, QStringView text) const;
    void clear();
    void grow();
    void place(const Slot& slot);

    std::uint32_t mostTexts_;
    std::uint32_t count_ = 0;
    std::vector<Slot> slots_; // a power of two, at most half full
    std::vector<char16_t> units_; // the texts, one after another
};
