#include "engine/physics3d/TreeCompound.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <vector>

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

void TreeCompound::Settle()
{
    if (!m_dynamicAabbTree && m_children.size() >= kTreeChildren)
        BuildTree();
}

void TreeCompound::BuildTree()
{
    // Children arrive in stroke order, so neighbours in the list are neighbours in space, and
    // inserting them in that order grows Bullet's tree into a list (a quadratic build). The
    // middle of each run goes in first instead, then the middles of its halves, breadth first,
    // which keeps the tree balanced.
    m_dynamicAabbTree = new (btAlignedAlloc(sizeof(btDbvt), 16)) btDbvt();
    std::vector<std::pair<int, int>> runs{{0, m_children.size()}};
    for (size_t next = 0; next < runs.size(); ++next) {
        const auto [begin, end] = runs[next];
        const int middle = begin + (end - begin) / 2;
        btCompoundShapeChild& child = m_children[middle];
        btVector3 low, high;
        child.m_childShape->getAabb(child.m_transform, low, high);
        child.m_node = m_dynamicAabbTree->insert(btDbvtVolume::FromMM(low, high),
                                                 reinterpret_cast<void*>(static_cast<size_t>(middle)));
        if (begin < middle)
            runs.emplace_back(begin, middle);
        if (middle + 1 < end)
            runs.emplace_back(middle + 1, end);
    }
}

} // namespace engine
