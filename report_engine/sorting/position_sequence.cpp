#include "report_engine/sorting/position_sequence.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {
constexpr std::size_t kLeafBytes = 4096;
constexpr int kMinLeafCapacity = 16;
constexpr int kInnerCapacity = 64;
} // namespace

struct PositionSequence::Node {
    int count = 0;
};

// Leaves are allocated with room for their entries right behind the header, plus one spare
// entry, so that a full leaf can take the new entry first and split afterwards.
struct PositionSequence::Leaf : Node {
    unsigned char* entries() { return reinterpret_cast<unsigned char*>(this + 1); }
    const unsigned char* entries() const
    {
        return reinterpret_cast<const unsigned char*>(this + 1);
    }
};

// Inner nodes keep running totals: ends[i] is the number of entries below children 0 .. i, so
// that finding the child of a position is one count over them. Inserting adds one to the totals
// after the child, a price paid once per key against the many reads of a search.
struct PositionSequence::Inner : Node {
    qint32 ends[kInnerCapacity + 1];
    Node* children[kInnerCapacity + 1];

    // The child holding position `pos` (below the node's total): the number of children that
    // end at or before it, counted without branches (a binary search here mispredicts at
    // almost every step).
    int childAt(qint32 pos) const
    {
        int i = 0;
        for (int k = 0; k < count; ++k)
            i += ends[k] <= pos;
        return i;
    }
    qint32 startOf(int i) const { return i == 0 ? 0 : ends[i - 1]; }
};

// The right half split off a full node, and how many entries it holds.
struct PositionSequence::Split {
    Node* right = nullptr;
    qint32 rightSize = 0;
};

PositionSequence::PositionSequence(qint32 payloadUnits)
    : payloadUnits_(payloadUnits)
    // The value first, then the payload; sizes stay multiples of 4 to keep the values aligned.
    , entrySize_(
          (sizeof(qint32) + sizeof(char16_t) * std::size_t(payloadUnits) + 3) & ~std::size_t(3))
    , leafCapacity_(std::max(kMinLeafCapacity, int(kLeafBytes / entrySize_)))
    , root_(newLeaf())
{
}

PositionSequence::~PositionSequence()
{
    destroy(root_, height_);
}

PositionSequence::Leaf* PositionSequence::newLeaf() const
{
    void* memory = ::operator new(sizeof(Leaf) + entrySize_ * std::size_t(leafCapacity_ + 1));
    return new (memory) Leaf;
}

void PositionSequence::destroy(Node* node, int level) const
{
    if (level == 0) {
        static_cast<Leaf*>(node)->~Leaf();
        ::operator delete(node);
        return;
    }
    auto* inner = static_cast<Inner*>(node);
    for (int i = 0; i < inner->count; ++i)
        destroy(inner->children[i], level - 1);
    delete inner;
}

void PositionSequence::clear()
{
    destroy(root_, height_);
    root_ = newLeaf();
    height_ = 0;
    size_ = 0;
    pathValid_ = false;
}

const unsigned char* PositionSequence::entryAt(qint32 pos) const
{
    int level = 0;
    if (pathValid_) {
        while (level <= height_ && (pos < path_[level].start || pos >= path_[level].end))
            ++level;
    } else {
        level = height_ + 1;
    }
    if (level > height_) {
        level = height_;
        path_[level] = { root_, 0, size_ };
    }
    const Node* node = path_[level].node;
    qint32 start = path_[level].start;
    while (level > 0) {
        const auto* inner = static_cast<const Inner*>(node);
        const int i = inner->childAt(pos - start);
        const qint32 childEnd = start + inner->ends[i];
        start += inner->startOf(i);
        node = inner->children[i];
        path_[--level] = { node, start, childEnd };
    }
    pathValid_ = true;
    return static_cast<const Leaf*>(node)->entries() + std::size_t(pos - start) * entrySize_;
}

bool PositionSequence::prefetch(qint32 first, qint32 last) const
{
    const PathStep& leaf = path_[0];
    if (!pathValid_ || first < leaf.start || last >= leaf.end)
        return false;
    const unsigned char* entries = static_cast<const Leaf*>(leaf.node)->entries();
    const unsigned char* from = entries + std::size_t(first - leaf.start) * entrySize_;
    const unsigned char* to = entries + std::size_t(last - leaf.start + 1) * entrySize_;
    for (const unsigned char* line = from; line < to; line += 64)
        __builtin_prefetch(line);
    __builtin_prefetch(to - 1);
    return true;
}

qint32 PositionSequence::at(qint32 pos) const
{
    qint32 value;
    std::memcpy(&value, entryAt(pos), sizeof value);
    return value;
}

const char16_t* PositionSequence::payloadAt(qint32 pos) const
{
    return reinterpret_cast<const char16_t*>(entryAt(pos) + sizeof(qint32));
}

PositionSequence::Split PositionSequence::insertInto(
    Node* node, int level, qint32 pos, const unsigned char* entry)
{
    if (level == 0) {
        auto* leaf = static_cast<Leaf*>(node);
        unsigned char* at = leaf->entries() + std::size_t(pos) * entrySize_;
        std::memmove(at + entrySize_, at, std::size_t(leaf->count - pos) * entrySize_);
        std::memcpy(at, entry, entrySize_);
        if (++leaf->count <= leafCapacity_)
            return {};
        Leaf* right = newLeaf();
        const int keep = leaf->count / 2;
        right->count = leaf->count - keep;
        std::memcpy(right->entries(), leaf->entries() + std::size_t(keep) * entrySize_,
            std::size_t(right->count) * entrySize_);
        leaf->count = keep;
        return { right, right->count };
    }

    auto* inner = static_cast<Inner*>(node);
    // A position at the end of a child goes into that child, so the last child takes the end.
    const int i = std::min(
        int(std::lower_bound(inner->ends, inner->ends + inner->count, pos) - inner->ends),
        inner->count - 1);
    const Split below = insertInto(inner->children[i], level - 1, pos - inner->startOf(i), entry);
    for (int k = i; k < inner->count; ++k)
        ++inner->ends[k];
    if (!below.right)
        return {};
    std::copy_backward(inner->ends + i, inner->ends + inner->count, inner->ends + inner->count + 1);
    std::copy_backward(inner->children + i + 1, inner->children + inner->count,
        inner->children + inner->count + 1);
    inner->ends[i] -= below.rightSize;
    inner->children[i + 1] = below.right;
    if (++inner->count <= kInnerCapacity)
        return {};
    auto* right = new Inner;
    const int keep = inner->count / 2;
    right->count = inner->count - keep;
    const qint32 leftTotal = inner->ends[keep - 1];
    for (int k = 0; k < right->count; ++k) {
        right->ends[k] = inner->ends[keep + k] - leftTotal;
        right->children[k] = inner->children[keep + k];
    }
    inner->count = keep;
    return { right, right->ends[right->count - 1] };
}

void PositionSequence::insert(qint32 pos, qint32 value, const char16_t* payload)
{
    pathValid_ = false;
    // The entry is assembled first: the payload may point into this very sequence.
    unsigned char stackEntry[256];
    std::vector<unsigned char> heapEntry;
    unsigned char* entry = stackEntry;
    if (entrySize_ > sizeof stackEntry) {
        heapEntry.resize(entrySize_);
        entry = heapEntry.data();
    }
    std::memset(entry, 0, entrySize_);
    std::memcpy(entry, &value, sizeof value);
    if (payload)
        std::memcpy(entry + sizeof value, payload, sizeof(char16_t) * std::size_t(payloadUnits_));

    const Split split = insertInto(root_, height_, pos, entry);
    ++size_;
    if (!split.right)
        return;
    auto* root = new Inner;
    root->count = 2;
    root->children[0] = root_;
    root->ends[0] = size_ - split.rightSize;
    root->children[1] = split.right;
    root->ends[1] = size_;
    root_ = root;
    ++height_;
    if (height_ >= kMaxLevels)
        qFatal("PositionSequence: tree too deep");
}
