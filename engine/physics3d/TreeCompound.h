#pragma once

#include <btBulletCollisionCommon.h>

namespace engine {

// A body's compound of colliders (internal to physics3d) with a child tree that is built in
// one go before the step, after its children changed: with the tree, a contact pair touches
// only the children near the other shape instead of every child, every step. Between steps
// the compound has no tree, so adding or removing children costs O(1) each.
class TreeCompound final : public btCompoundShape
{
public:
    // Small compounds are cheaper walked whole than queried.
    static constexpr int kTreeChildren = 8;

    TreeCompound() : btCompoundShape(false) {}

    // Before changing the children: the tree would otherwise be updated leaf by leaf.
    void DropTree();
    // Before each step: builds the tree if the children changed and there are enough of them.
    // The tree is there from the first step on, so no child algorithm is ever left behind by
    // a walk over every child that the tree would not visit again.
    void Settle();

private:
    void BuildTree();
};

} // namespace engine
