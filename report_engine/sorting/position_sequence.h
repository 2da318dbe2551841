#pragma once

#include <QtGlobal>

#include <cstddef>

// A sequence of entries addressed by position, answering "entry at position i" and "insert
// before position i" in logarithmic time: a B+ tree whose inner nodes count the entries below
// each child. An entry is a 32-bit value (the file sorter's record number) with an optional
// payload of a fixed number of UTF-16 units beside it (the record's key).
//
// Entries next to each other in the sequence lie next to each other in memory, so a binary
// search over it touches few cache lines: successive probes at nearby positions, and probes at
// positions whose entries merely shifted since the last search, land in memory already read.
// A read climbs from the nodes of the last read only as far as its position requires.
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
    // Asks the processor to fetch the entries `first` .. `last` if they lie in the leaf of the
    // last read; returns whether they do.
    bool prefetch(qint32 first, qint32 last) const;
    void clear();

private:
    struct Node;
    struct Leaf;
    struct Inner;
    struct Split;

    const unsigned char* entryAt(qint32 pos) const;
    Leaf* newLeaf() const;
    void destroy(Node* node, int level) const;
    Split insertInto(Node* node, int level, qint32 pos, const unsigned char* entry);

    qint32 payloadUnits_;
    std::size_t entrySize_;
    int leafCapacity_;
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
