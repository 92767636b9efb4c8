#include "engine/physics3d/TreeCompound.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

namespace engine {

void TreeCompound::DropTree()
{
    if (!m_dynamicAabbTree)
        return;
    m_dynamicAabbTree->~btDbvt();
    btAlignedFree(m_dynamicAabbTree);
    m_dynamicAabbTree = nullptr;
    for (int i = 0; i < m_children.size(); ++i)
        m_children[i].m_node = nullptr;
}

void TreeCompound::BuildTree()
{
    if (m_dynamicAabbTree || m_children.size() < kTreeChildren)
        return;
    createAabbTreeFromChildren();
    // Bullet's bottom-up pass is cubic in the leaves it is given: split top-down nearly all
    // the way.
    m_dynamicAabbTree->optimizeTopDown(kBottomUpLeaves);
}

} // namespace engine
