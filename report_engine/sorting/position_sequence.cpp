#include "report_engine/sorting/position_sequence.h"

#include <algorithm>

namespace {
constexpr int kLeafCapacity = 128;
constexpr int kInnerCapacity = 64;
} // namespace

struct PositionSequence::Node {
    int count = 0;
};

// One spare slot each, so that a node can take the new entry first and split afterwards.
struct PositionSequence::Leaf : Node {
    qint32 items[kLeafCapacity + 1];
};

struct PositionSequence::Inner : Node {
    qint32 sizes[kInnerCapacity + 1]; // values below each child
    Node* children[kInnerCapacity + 1];
};

// The right half split off a full node, and how many values it holds.
struct PositionSequence::Split {
    Node* right = nullptr;
    qint32 rightSize = 0;
};

PositionSequence::PositionSequence()
    : root_(new Leaf)
{
}

PositionSequence::~PositionSequence()
{
    destroy(root_, height_);
}

void PositionSequence::destroy(Node* node, int level)
{
    if (level == 0) {
        delete static_cast<Leaf*>(node);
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
    root_ = new Leaf;
    height_ = 0;
    size_ = 0;
    fingerLeaf_ = nullptr;
}

qint32 PositionSequence::at(qint32 pos) const
{
    if (fingerLeaf_ && pos >= fingerStart_ && pos < fingerStart_ + fingerLeaf_->count)
        return fingerLeaf_->items[pos - fingerStart_];
    const Node* node = root_;
    qint32 rest = pos;
    for (int level = height_; level > 0; --level) {
        const auto* inner = static_cast<const Inner*>(node);
        int i = 0;
        while (rest >= inner->sizes[i]) {
            rest -= inner->sizes[i];
            ++i;
        }
        node = inner->children[i];
    }
    fingerLeaf_ = static_cast<const Leaf*>(node);
    fingerStart_ = pos - rest;
    return fingerLeaf_->items[rest];
}

PositionSequence::Split PositionSequence::insertInto(
    Node* node, int level, qint32 pos, qint32 value)
{
    if (level == 0) {
        auto* leaf = static_cast<Leaf*>(node);
        std::copy_backward(
            leaf->items + pos, leaf->items + leaf->count, leaf->items + leaf->count + 1);
        leaf->items[pos] = value;
        if (++leaf->count <= kLeafCapacity)
            return {};
        auto* right = new Leaf;
        const int keep = leaf->count / 2;
        right->count = leaf->count - keep;
        std::copy(leaf->items + keep, leaf->items + leaf->count, right->items);
        leaf->count = keep;
        return { right, right->count };
    }

    auto* inner = static_cast<Inner*>(node);
    int i = 0;
    while (i < inner->count - 1 && pos > inner->sizes[i]) {
        pos -= inner->sizes[i];
        ++i;
    }
    const Split below = insertInto(inner->children[i], level - 1, pos, value);
    ++inner->sizes[i];
    if (!below.right)
        return {};
    inner->sizes[i] -= below.rightSize;
    std::copy_backward(
        inner->sizes + i + 1, inner->sizes + inner->count, inner->sizes + inner->count + 1);
    std::copy_backward(inner->children + i + 1, inner->children + inner->count,
        inner->children + inner->count + 1);
    inner->sizes[i + 1] = below.rightSize;
    inner->children[i + 1] = below.right;
    if (++inner->count <= kInnerCapacity)
        return {};
    auto* right = new Inner;
    const int keep = inner->count / 2;
    right->count = inner->count - keep;
    std::copy(inner->sizes + keep, inner->sizes + inner->count, right->sizes);
    std::copy(inner->children + keep, inner->children + inner->count, right->children);
    inner->count = keep;
    qint32 rightSize = 0;
    for (int k = 0; k < right->count; ++k)
        rightSize += right->sizes[k];
    return { right, rightSize };
}

void PositionSequence::insert(qint32 pos, qint32 value)
{
    fingerLeaf_ = nullptr;
    const Split split = insertInto(root_, height_, pos, value);
    ++size_;
    if (!split.right)
        return;
    auto* root = new Inner;
    root->count = 2;
    root->children[0] = root_;
    root->sizes[0] = size_ - split.rightSize;
    root->children[1] = split.right;
    root->sizes[1] = split.rightSize;
    root_ = root;
    ++height_;
}
