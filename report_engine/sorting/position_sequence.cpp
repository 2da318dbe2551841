#include "report_engine/sorting/position_sequence.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <vector>

namespace {
constexpr std::size_t kLeafBytes = 4096;
constexpr int kMinLeafCapacity = 16;
constexpr int kInnerCapacity = 64;
} // namespace

// The nodes of a sequence, carved from large blocks that go back to the system all together.
// A search touches nodes all over the tree: with small pages nearly every leaf would also cost a
// walk of the page tables, so the full-size blocks ask for huge pages. Blocks grow from small, so
// that a short sort stays small.
class PositionSequence::NodeArena {
public:
    NodeArena() = default;
    ~NodeArena() { release(); }
    NodeArena(const NodeArena&) = delete;
    NodeArena& operator=(const NodeArena&) = delete;

    void* allocate(std::size_t bytes)
    {
        bytes = (bytes + kLineBytes - 1) & ~(kLineBytes - 1);
        if (bytes > std::size_t(end_ - next_))
            addBlock(bytes);
        void* memory = next_;
        next_ += bytes;
        return memory;
    }

    void release()
    {
        for (void* block : blocks_)
            std::free(block);
        blocks_.clear();
        next_ = end_ = nullptr;
        nextBlockBytes_ = kFirstBlockBytes;
    }

private:
    static constexpr std::size_t kLineBytes = 64;
    static constexpr std::size_t kFirstBlockBytes = 64 * 1024;
    static constexpr std::size_t kHugePageBytes = 2 * 1024 * 1024;

    // A block of `size` bytes (a multiple of the alignment), or null.
    static void* obtain(std::size_t alignment, std::size_t size)
    {
        void* block = std::aligned_alloc(alignment, size);
#ifdef MADV_HUGEPAGE
        if (block && alignment == kHugePageBytes)
            madvise(block, size, MADV_HUGEPAGE); // a hint; small pages serve as well
#endif
        return block;
    }

    void addBlock(std::size_t atLeast)
    {
        std::size_t size = nextBlockBytes_;
        while (size < atLeast)
            size *= 2;
        nextBlockBytes_ = std::min(size * 2, kHugePageBytes);
        const std::size_t alignment = size >= kHugePageBytes ? kHugePageBytes : kLineBytes;
        size = (size + alignment - 1) & ~(alignment - 1);
        void* block = obtain(alignment, size);
        if (!block)
            throw std::bad_alloc();
        blocks_.push_back(block);
        next_ = static_cast<char*>(block);
        end_ = next_ + size;
    }

    std::vector<void*> blocks_;
    char* next_ = nullptr;
    char* end_ = nullptr;
    std::size_t nextBlockBytes_ = kFirstBlockBytes;
};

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
// after the child, a price paid once per key against the many reads of a search. Behind the node
// lie copies of the first payload of each child, for searches by payload. A child's first entry
// changes only when it is the first child (see childTaking), and the copy for the first child is
// never read by a search, so the copies are made when a child is split off and never updated.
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
    // The child that takes an insert before position `pos` (up to the node's total). A position
    // at the end of a child goes into that child, so the last child takes the end, and only the
    // first child ever takes a new first entry.
    int childTaking(qint32 pos) const
    {
        int i = 0;
        for (int k = 0; k < count - 1; ++k)
            i += ends[k] < pos;
        return i;
    }
    qint32 startOf(int i) const { return i == 0 ? 0 : ends[i - 1]; }
    char16_t* firstPayloads() { return reinterpret_cast<char16_t*>(this + 1); }
    const char16_t* firstPayloads() const { return reinterpret_cast<const char16_t*>(this + 1); }
};

// The right half split off a full node, and how many entries it holds.
struct PositionSequence::Split {
    Node* right = nullptr;
    qint32 rightSize = 0;
};

// The searches by payload: binary searches over the first payloads of an inner node's children
// and over a leaf's entries, which are in ascending order.
class PositionSequence::Search {
public:
    Search(const PositionSequence& sequence, OrderRef order)
        : sequence_(sequence)
        , order_(order)
    {
    }

    Bounds inTree() const
    {
        if (sequence_.size_ == 0)
            return {};
        const Node* node = sequence_.root_;
        qint32 start = 0;
        for (int level = sequence_.height_; level > 0; --level) {
            const auto* inner = static_cast<const Inner*>(node);
            // Child 0 takes whatever sorts before the first payload of child 1.
            const Range children = equalRange(innerItems(inner));
            if (children.first != children.last) {
                // Equal payloads reach into several children: the first of them ends where the
                // lower bound lies, the last where the upper one does.
                const Node* lower = enter(inner, children.first, level);
                const Node* upper = enter(inner, children.last, level);
                return { start + inner->startOf(children.first) + boundIn(lower, level - 1, false),
                    start + inner->startOf(children.last) + boundIn(upper, level - 1, true) };
            }
            start += inner->startOf(children.first);
            node = enter(inner, children.first, level);
        }
        const Range entries = equalRange(leafItems(static_cast<const Leaf*>(node)));
        return { start + entries.first, start + entries.last };
    }

private:
    // Child `i` of a node at `level`. The search of a leaf reads its entries at positions far
    // apart, one after the other; asking for them all on the way down lets their reads overlap.
    const Node* enter(const Inner* inner, int i, int level) const
    {
        const Node* child = inner->children[i];
        if (level == 1) {
            const auto* from = reinterpret_cast<const char*>(child);
            const char* to = from + sizeof(Leaf)
                + std::size_t(inner->ends[i] - inner->startOf(i)) * sequence_.entrySize_;
            for (const char* line = from; line < to; line += 64)
                __builtin_prefetch(line);
        }
        return child;
    }

    // Payloads `0 .. count - 1`, `stride` bytes apart.
    struct Items {
        const unsigned char* first;
        std::size_t stride;
        int count;
        const char16_t* at(int i) const
        {
            return reinterpret_cast<const char16_t*>(first + std::size_t(i) * stride);
        }
    };
    // Items first .. last - 1 are equal to the new payload; those before sort before it.
    struct Range {
        int first;
        int last;
    };

    Items innerItems(const Inner* inner) const
    {
        return { reinterpret_cast<const unsigned char*>(inner->firstPayloads())
                + sequence_.payloadBytes_,
            sequence_.payloadBytes_, inner->count - 1 };
    }
    Items leafItems(const Leaf* leaf) const
    {
        return { leaf->entries() + sizeof(qint32), sequence_.entrySize_, leaf->count };
    }

    // The first of items lo .. hi - 1 not sorting before the new payload (after it, when
    // `orEqual`), or hi.
    int bound(const Items& items, int lo, int hi, bool orEqual) const
    {
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            const int c = order_(items.at(mid));
            if (c > 0 || (orEqual && c == 0))
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }

    Range equalRange(const Items& items) const
    {
        int lo = 0;
        int hi = items.count;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            const int c = order_(items.at(mid));
            if (c > 0)
                lo = mid + 1;
            else if (c < 0)
                hi = mid;
            else
                return { bound(items, lo, mid, false), bound(items, mid + 1, hi, true) };
        }
        return { lo, lo };
    }

    // How many entries below `node` sort before the new payload (or not after it).
    qint32 boundIn(const Node* node, int level, bool orEqual) const
    {
        qint32 start = 0;
        for (; level > 0; --level) {
            const auto* inner = static_cast<const Inner*>(node);
            const Items items = innerItems(inner);
            const int child = bound(items, 0, items.count, orEqual);
            start += inner->startOf(child);
            node = enter(inner, child, level);
        }
        const Items items = leafItems(static_cast<const Leaf*>(node));
        return start + bound(items, 0, items.count, orEqual);
    }

    const PositionSequence& sequence_;
    OrderRef order_;
};

PositionSequence::PositionSequence(qint32 payloadUnits)
    : payloadUnits_(payloadUnits)
    , payloadBytes_(sizeof(char16_t) * std::size_t(payloadUnits))
    // The value first, then the payload; sizes stay multiples of 4 to keep the values aligned.
    , entrySize_((sizeof(qint32) + payloadBytes_ + 3) & ~std::size_t(3))
    , leafCapacity_(std::max(kMinLeafCapacity, int(kLeafBytes / entrySize_)))
    , arena_(std::make_unique<NodeArena>())
    , root_(newLeaf())
{
}

PositionSequence::~PositionSequence() = default;

PositionSequence::Leaf* PositionSequence::newLeaf() const
{
    void* memory = arena_->allocate(sizeof(Leaf) + entrySize_ * std::size_t(leafCapacity_ + 1));
    return new (memory) Leaf;
}

PositionSequence::Inner* PositionSequence::newInner() const
{
    void* memory = arena_->allocate(sizeof(Inner) + payloadBytes_ * (kInnerCapacity + 1));
    return new (memory) Inner;
}

void PositionSequence::clear()
{
    // Both kinds of node are trivially destructible; their memory goes all at once.
    arena_->release();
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

PositionSequence::Bounds PositionSequence::boundsBy(OrderRef order) const
{
    return Search(*this, order).inTree();
}

const char16_t* PositionSequence::firstPayload(const Node* node, int level) const
{
    if (level > 0)
        return static_cast<const Inner*>(node)->firstPayloads();
    return reinterpret_cast<const char16_t*>(
        static_cast<const Leaf*>(node)->entries() + sizeof(qint32));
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
    char16_t* payloads = inner->firstPayloads();
    auto payloadOf = [&](int i) { return payloads + std::size_t(i) * std::size_t(payloadUnits_); };
    const int i = inner->childTaking(pos);
    const Split below = insertInto(inner->children[i], level - 1, pos - inner->startOf(i), entry);
    for (int k = i; k < inner->count; ++k)
        ++inner->ends[k];
    if (!below.right)
        return {};
    std::copy_backward(inner->ends + i, inner->ends + inner->count, inner->ends + inner->count + 1);
    std::copy_backward(inner->children + i + 1, inner->children + inner->count,
        inner->children + inner->count + 1);
    std::memmove(
        payloadOf(i + 2), payloadOf(i + 1), payloadBytes_ * std::size_t(inner->count - i - 1));
    inner->ends[i] -= below.rightSize;
    inner->children[i + 1] = below.right;
    std::memcpy(payloadOf(i + 1), firstPayload(below.right, level - 1), payloadBytes_);
    if (++inner->count <= kInnerCapacity)
        return {};
    Inner* right = newInner();
    const int keep = inner->count / 2;
    right->count = inner->count - keep;
    const qint32 leftTotal = inner->ends[keep - 1];
    for (int k = 0; k < right->count; ++k) {
        right->ends[k] = inner->ends[keep + k] - leftTotal;
        right->children[k] = inner->children[keep + k];
    }
    std::memcpy(right->firstPayloads(), payloadOf(keep), payloadBytes_ * std::size_t(right->count));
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
        std::memcpy(entry + sizeof value, payload, payloadBytes_);

    const Split split = insertInto(root_, height_, pos, entry);
    ++size_;
    if (!split.right)
        return;
    Inner* root = newInner();
    root->count = 2;
    root->children[0] = root_;
    root->ends[0] = size_ - split.rightSize;
    root->children[1] = split.right;
    root->ends[1] = size_;
    std::memcpy(root->firstPayloads(), firstPayload(root_, height_), payloadBytes_);
    std::memcpy(
        root->firstPayloads() + payloadUnits_, firstPayload(split.right, height_), payloadBytes_);
    root_ = root;
    ++height_;
    if (height_ >= kMaxLevels)
        qFatal("PositionSequence: tree too deep");
}
