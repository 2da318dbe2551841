/*
 * Keeps the measured widths of texts for one font. `insert` appends a text's UTF-16 units to one
 * block and puts a slot with its hash, length, offset and width in an open-addressed table. `find`
 * hashes the text and probes linearly from `hash & mask` until it meets the text or an empty slot.
 * The table doubles before it would pass half full, so every probe ends. When the text count or
 * the block reaches its limit, `insert` empties everything and starts over.
 */
#include "platform/report/text_width_cache.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr std::size_t kFirstSlots = 1024;
// The block of texts is addressed by 32-bit offsets.
constexpr std::size_t kMostUnits = std::numeric_limits<std::uint32_t>::max() / 2;

// Folds one 64-bit chunk into the running hash: xor, multiply to spread the low bits upward, then
// xor the high bits back down so the next chunk mixes with them.
std::uint64_t mix(std::uint64_t h, std::uint64_t chunk)
{
    h ^= chunk;
    h *= 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

} // namespace

TextWidthCache::TextWidthCache(std::uint32_t mostTexts)
    : mostTexts_(std::max<std::uint32_t>(mostTexts, 1))
{
}

std::uint32_t TextWidthCache::hashOf(QStringView text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.utf16());
    std::size_t left = std::size_t(text.size()) * sizeof(char16_t);
    // The byte length seeds the hash, so texts that differ only by trailing zero units still hash
    // apart.
    std::uint64_t h = mix(0x243F6A8885A308D3ull, left);
    for (; left >= 8; left -= 8, bytes += 8) {
        std::uint64_t chunk;
        std::memcpy(&chunk, bytes, 8);
        h = mix(h, chunk);
    }
    // The last 1 to 7 bytes are zero-padded into one chunk: a 3-unit text is 6 bytes, so no full
    // chunk and one padded chunk.
    if (left > 0) {
        std::uint64_t chunk = 0;
        std::memcpy(&chunk, bytes, left);
        h = mix(h, chunk);
    }
    h = mix(h, h >> 32);
    const auto hash = static_cast<std::uint32_t>(h >> 32);
    // A hash of 0 becomes 1, so a stored slot is never read as an empty one.
    return hash == 0 ? 1 : hash; // 0 marks an empty slot
}

const TextWidthCache::Slot* TextWidthCache::findSlot(QStringView text, std::uint32_t hash) const
{
    if (slots_.empty())
        return nullptr;
    const std::size_t mask = slots_.size() - 1;
    const auto length = static_cast<std::uint32_t>(text.size());
    // Ends because the table is never more than half full, so an empty slot is always reached.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.hash == 0)
            return nullptr;
        if (slot.hash == hash && slot.length == length && sameUnits(slot, text))
            return &slot;
    }
}

bool TextWidthCache::sameUnits(const Slot& slot, QStringView text) const
{
    // An empty text may have no units at all (a null pointer), and the block may be empty too:
    // memcmp must not be handed either, even for no bytes.
    return text.isEmpty()
        || std::memcmp(units_.data() + slot.offset, text.utf16(), text.size() * sizeof(char16_t))
        == 0;
}

std::optional<int> TextWidthCache::find(QStringView text) const
{
    if (const Slot* slot = findSlot(text, hashOf(text)))
        return slot->width;
    return std::nullopt;
}

void TextWidthCache::insert(QStringView text, int width)
{
    const std::size_t length = std::size_t(text.size());
    if (length > kMostUnits)
        return; // not worth keeping
    // A full cache is emptied whole rather than evicted text by text; keeping the block at most
    // kMostUnits keeps every offset within 32 bits.
    if (count_ >= mostTexts_ || units_.size() + length > kMostUnits)
        clear();
    // Keeps the table at most half full after this insert: with 512 texts in 1024 slots, the 513th
    // needs 1026 > 1024 slots, so the table doubles first.
    if (2 * (std::size_t(count_) + 1) > slots_.size())
        grow();
    Slot slot;
    slot.hash = hashOf(text);
    slot.length = static_cast<std::uint32_t>(length);
    slot.offset = static_cast<std::uint32_t>(units_.size());
    slot.width = width;
    units_.insert(units_.end(), text.utf16(), text.utf16() + length);
    place(slot);
    ++count_;
}

void TextWidthCache::clear()
{
    std::fill(slots_.begin(), slots_.end(), Slot{});
    units_.clear();
    count_ = 0;
}

void TextWidthCache::grow()
{
    // The first growth makes 1024 slots and later ones double; each slot is placed again because
    // its position depends on the mask.
    std::vector<Slot> old(std::max(kFirstSlots, slots_.size() * 2));
    old.swap(slots_);
    for (const Slot& slot : old) {
        if (slot.hash != 0)
            place(slot);
    }
}

void TextWidthCache::place(const Slot& slot)
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = slot.hash & mask;
    while (slots_[i].hash != 0)
        i = (i + 1) & mask;
    slots_[i] = slot;
}
