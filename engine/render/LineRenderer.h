#pragma once

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

#include <span>
#include <vector>

namespace engine {

// A polyline of `positionCount` points, drawn as one strip of quads with rounded joins and
// flat ends. Width and colour run linearly from the start values to the end values along the
// line's length. Points are world positions, or local to the transform without useWorldSpace.
class LineRenderer final : public Renderer
{
public:
    // Authored.
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true;
    bool loop = false;

    int positionCount() const { return static_cast<int>(mPositions.size()); }
    // Growing keeps existing points and adds points at the origin.
    void SetPositionCount(int count);
    // Out-of-range indices are logged and ignored.
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::span<const Vector3> positions);
    const std::vector<Vector3>& positions() const { return mPositions; }
    void SetWidth(float width) { startWidth = endWidth = width; }

    // Tintable: the start colour stands for the line; setting it sets both ends.
    Color GetTint() const override { return startColor; }
    void SetTint(const Color& color) override { startColor = endColor = color; }

    void Render(const RenderView& view) override;

private:
    std::vector<Vector3> mPositions;
};

} // namespace engine
