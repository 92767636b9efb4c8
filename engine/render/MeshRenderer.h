#pragma once

#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Painter.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

namespace engine {

// Draws the MeshFilter's shape as seen down the z axis: each part's silhouette (a box as its
// projected outline, a sphere as a circle, a capsule as a stadium) filled in the material's
// colour, lit softly from the upper left. Without a MeshFilter or a material nothing is drawn.
// The world shapes are kept until the transform (or an ancestor) or the mesh's parts change;
// a sphere of even scale is drawn as a shaded disc.
class MeshRenderer final : public Renderer
{
public:
    // Authored: shared with other renderers.
    std::shared_ptr<Material> sharedMaterial;

    // This renderer's own material: copied from the shared one on first use, so changing it
    // recolours only this renderer.
    Material& material();
    void SetMaterial(std::shared_ptr<Material> m);

    Color GetTint() const override;
    void SetTint(const Color& color) override;

    void Render(const RenderView& view) override;

    // The outline of each part in world x-y, counter-clockwise (for tests and tools).
    std::vector<std::vector<Vector2>> WorldOutlines() const;

private:
    // One part as it lies in the world: a disc, or a convex outline (counter-clockwise).
    struct WorldPart
    {
        bool disc = false;
        Vector3 center;
        float radius = 0.0f;
        std::vector<Vector2> outline;
    };
    const std::vector<WorldPart>& WorldParts();

    bool mOwnsMaterial = false;
    std::vector<WorldPart> mWorldParts;
    std::vector<MeshPart> mPartsSeen;
    uint64_t mStampSeen = 0;
    bool mCached = false;
    std::vector<PaintVertex> mVertices;
    std::vector<int> mIndices;
};

} // namespace engine
