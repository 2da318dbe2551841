/*
 * Keeps fixed-length keys in one malloc'd block, each record being its arrival number followed by
 * the key padded with U+0000. Append numbers records from the first arrival set by clear, and the
 * block at least doubles when full.
 */
#include "report_engine/sorting/key_records.h"

#include <new>

// A negative unit count counts as 0; 5 units give (4 + 10 + 3) / 4 * 4 = 16 bytes.
KeyRecords::KeyRecords(qint32 units)
    : units_(std::max<qint32>(units, 0))
    // The arrival number, then the key, rounded up so that every record starts aligned.
    , recordBytes_((sizeof(qint32) + std::size_t(units_) * sizeof(char16_t) + 3) / 4 * 4)
{
}

KeyRecords::Block KeyRecords::allocate(std::size_t bytes)
{
    Block block(static_cast<unsigned char*>(std::malloc(bytes)));
    if (!block)
        throw std::bad_alloc();
    return block;
}

void KeyRecords::append(const char16_t* key, qsizetype used)
{
    if (std::size_t(count_) == capacity_) {
        const std::size_t capacity = std::max<std::size_t>(1024, capacity_ * 2);
        void* grown = std::realloc(data_.get(), capacity * recordBytes_);
        if (!grown)
            throw std::bad_alloc();
        // realloc has already freed or kept the old block, so the old pointer is let go without
        // freeing it.
        data_.release();
        data_.reset(static_cast<unsigned char*>(grown));
        capacity_ = capacity;
    }
    unsigned char* record = data_.get() + std::size_t(count_) * recordBytes_;
    // Units beyond units() are dropped; a negative `used` stores an empty key.
    const std::size_t keyBytes = std::size_t(std::clamp<qsizetype>(used, 0, units_)) * 2;
    const qint32 arrival = firstArrival_ + count_;
    std::memcpy(record, &arrival, sizeof arrival);
    std::memcpy(record + sizeof(qint32), key, keyBytes);
    std::memset(record + sizeof(qint32) + keyBytes, 0, recordBytes_ - sizeof(qint32) - keyBytes);
    ++count_;
}

void KeyRecords::clear(qint32 nextArrival, bool releaseMemory)
{
    count_ = 0;
    firstArrival_ = nextArrival;
    if (releaseMemory) {
        data_.reset();
        capacity_ = 0;
    }
}
