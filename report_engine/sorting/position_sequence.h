#pragma once

#include <QtGlobal>

// A sequence of 32-bit values addressed by position, answering "value at position i" and
// "insert before position i" in logarithmic time: a B+ tree whose inner nodes count the values
// below each child. The file sorter keeps its order of record numbers in one, so that inserting
// the millionth key costs no more than a few node visits instead of moving half a million
// entries.
//
// Reading successive positions close to each other (as a binary search does once it narrows)
// is answered from the last leaf visited without descending from the root.
class PositionSequence {
public:
    PositionSequence();
    ~PositionSequence();
    PositionSequence(const PositionSequence&) = delete;
    PositionSequence& operator=(const PositionSequence&) = delete;

    qint32 size() const { return size_; }
    // `pos` must lie in 0 .. size() - 1.
    qint32 at(qint32 pos) const;
    // Inserts `value` before position `pos` (0 .. size()).
    void insert(qint32 pos, qint32 value);
    void append(qint32 value) { insert(size_, value); }
    void clear();

private:
    struct Node;
    struct Leaf;
    struct Inner;
    struct Split;

    static void destroy(Node* node, int level);
    static Split insertInto(Node* node, int level, qint32 pos, qint32 value);

    Node* root_;
    int height_ = 0; // levels of inner nodes above the leaves
    qint32 size_ = 0;
    mutable const Leaf* fingerLeaf_ = nullptr;
    mutable qint32 fingerStart_ = 0;
};
