#pragma once

#include <QtGlobal>

#include <cstddef>
#include <memory>

// A sequence of entries addressed by position, answering "entry at position i" and "insert
// before position i" in logarithmic time: a B+ tree whose inner nodes count the entries below
// each child. An entry is a 32-bit value (the file sorter's record number) with an optional
// payload of a fixed number of UTF-16 units beside it (the record's key).
//
// When the payloads are kept in an order, the sequence also answers where a new payload falls in
// it (`bounds`): inner nodes keep a copy of the first payload of each child, so a search reads
// one leaf and nodes that stay in the caches instead of a leaf per step.
class PositionSequence {
public:
    explicit PositionSequence(qint32 payloadUnits = 0);
    ~PositionSequence();
    PositionSequence(const PositionSequence&) = delete;
    PositionSequence& operator=(const PositionSequence&) = delete;

    qint32 size() const { return size_; }
    qint32 payloadUnits() const { return payloadUnits_; }
    // `pos` must lie in 0 .. size() - 1.
    qint32 at(qint32 pos) const;
    // The payload of the entry at `pos`: payloadUnits() units, valid until the next insert.
    const char16_t* payloadAt(qint32 pos) const;
    // Inserts before position `pos` (0 .. size()); `payload` holds payloadUnits() units (may be
    // null when there are none).
    void insert(qint32 pos, qint32 value, const char16_t* payload = nullptr);
    void append(qint32 value, const char16_t* payload = nullptr) { insert(size_, value, payload); }
    void clear();

    // Where a new payload falls among payloads kept in ascending order by `order`, which tells
    // how the new payload compares with a stored one (negative: before it, 0: equal, positive:
    // after it). `less` entries come before it and the next `lessOrEqual - less` are equal.
    struct Bounds {
        qint32 less = 0;
        qint32 lessOrEqual = 0;
    };
    template <typename Order> Bounds bounds(Order& order) const
    {
        return boundsBy(OrderRef{ &order,
            [](void* o, const char16_t* stored) { return (*static_cast<Order*>(o))(stored); } });
    }

private:
    struct Node;
    struct Leaf;
    struct Inner;
    struct Split;
    // The order of a search, callable without knowing its type.
    struct OrderRef {
        void* order;
        int (*call)(void*, const char16_t*);
        int operator()(const char16_t* stored) const { return call(order, stored); }
    };
    class Search;
    class NodeArena;

    Bounds boundsBy(OrderRef order) const;
    const unsigned char* entryAt(qint32 pos) const;
    Leaf* newLeaf() const;
    Inner* newInner() const;
    const char16_t* firstPayload(const Node* node, int level) const;
    Split insertInto(Node* node, int level, qint32 pos, const unsigned char* entry);

    qint32 payloadUnits_;
    std::size_t payloadBytes_;
    std::size_t entrySize_;
    int leafCapacity_;
    std::unique_ptr<NodeArena> arena_;
    Node* root_;
    int height_ = 0; // levels of inner nodes above the leaves
    qint32 size_ = 0;
    // The nodes of the last read, leaf first, with the positions each covers: the next read
    // climbs only as far as needed to reach its position.
    struct PathStep {
        const Node* node;
        qint32 start;
        qint32 end;
    };
    static constexpr int kMaxLevels = 16;
    mutable PathStep path_[kMaxLevels];
    mutable bool pathValid_ = false;
};
