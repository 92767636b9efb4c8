#pragma once

#include <btBulletCollisionCommon.h>

namespace engine {

// A body's compound of colliders (internal to physics3d) whose child tree is built in one go
// once its children are in place, not leaf by leaf: dots arrive in stroke order, which would
// grow Bullet's incremental tree into a list. With the tree, a contact pair touches only the
// children near the other shape instead of every child, every step.
class TreeCompound final : public btCompoundShape
{
public:
    // Small compounds are cheaper walked whole than queried.
    static constexpr int kTreeChildren = 8;
    static constexpr int kBottomUpLeaves = 8;

    TreeCompound() : btCompoundShape(false) {}

    // Before changing the children: the tree would otherwise be updated leaf by leaf.
    void DropTree();
    // After: a balanced tree over the children, when there are enough of them.
    void BuildTree();
};

} // namespace engine
