#pragma once

#include "game/core/ColliderTypeChoices.h"
#include "game/core/drawing/PenMotion.h"
#include "game/core/drawing/StrokeCollider.h"
#include "game/core/drawing/StrokeMassCenter.h"
#include "game/core/drawing/StrokeOutline.h"
#include "game/core/drawing/TagList.h"
#include "game/core/overlapHandlingChoices.h"

#include "engine/core/LayerMask.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics2d/PhysicsMaterial2D.h"
#include "engine/physics2d/RaycastHit2D.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class CircleCollider2D;
class EdgeCollider2D;
class GameObject;
class LineRenderer;
class PolygonCollider2D;
class Rigidbody2D;
class Transform;
} // namespace engine

namespace Hivora {

// The Hivora drawing manager: the finger's stroke, limited by ink (lenghLimit, world units;
// 0 is unlimited), becomes a 2D wall. A pen object follows the finger through its target
// joint, the joint's target advancing at most penStep per physics step so the solid pen slides
// along colliders without passing through them; finger positions are clamped into playArea and
// a stroke takes at most maxPoints samples. Every accepted sample is reported to the game
// manager (SetProcessDrawing: the ink bar), and the release always builds the wall: a dynamic
// body on the layer "Drawing", tagged "drawingobject", reported to each draw-complete callback
// with its transform.
//
// The wall lives under the scaled level (the game manager parents it there), so its points,
// its polyline and its collider are kept in the wall's own space, and the ink is measured in
// world units between world positions of the pen: the line stays under the finger and the ink
// counts what the player sees.
//
// The object carrying it must be named "DrawingManager" (DestroyPath and FreezeMoving find it).
class DrawingManager final : public engine::MonoBehaviour
{
public:
    // ---- authored ------------------------------------------------------------------------
    engine::Ref<engine::GameObject> path;
    engine::Ref<engine::GameObject> massCenter;
    engine::Ref<engine::GameObject> mousePointer;
    engine::LayerMask layerMask = -1;
    engine::Color lineColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::PhysicsMaterial2D material;
    float widthStart = 0.0f;
    float widthEnd = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float verticesDistance = 0.0f;
    bool fixedPosition = false;
    bool isPermanent = false;
    float lifeTime = 0.0f;
    ColliderTypeChoices colliderType = ColliderTypeChoices::Polygon_Collider;
    bool showMassCenter = false;
    int massCenterPrecision = 0;
    bool dynamicMass = false;
    float massScale = 0.0f;
    float gravityScale = 0.0f;
    overlapHandlingChoices overlapHandling = overlapHandlingChoices::Follow_The_Edge;
    bool freezeWhileDrawing = false; // no effect in this mode
    std::string tagCantDraw;
    bool useCombinedClick = false;
    engine::KeyCode combinedKey = engine::KeyCode::None;
    bool hasEventEnd = true; // not consulted: the release always builds the wall
    float lenghLimit = 0.0f; // ink, world units; 0: unlimited
    engine::Rect playArea;   // world units; finger positions are clamped into it (empty: none)
    float penStep = 0.25f;   // the pen's joint target moves at most this far per physics step
    int maxPoints = 400;     // samples one stroke may take

    // ---- run-time state -----------------------------------------------------------------------
    engine::Ref<engine::GameObject> clone;
    engine::Ref<engine::LineRenderer> pathLineRenderer;
    engine::Ref<engine::EdgeCollider2D> pathEdgeCollider;
    engine::Ref<engine::PolygonCollider2D> pathPolygonCollider;
    engine::Ref<engine::Rigidbody2D> pathRigidbody;
    engine::Ref<engine::GameObject> massCenterClone;
    static inline int cloneNumber = 0;
    int posCount = 0;
    std::vector<engine::Vector2> newVerticies_; // accepted samples, in the wall's space
    std::vector<engine::Vector2> newVerticies;  // the collider's centre line
    std::vector<engine::Vector2> newVerticies2; // the collider outline (polygon mode)
    engine::RaycastHit2D hit;
    engine::RaycastHit2D mouseRay;
    bool mouseHit = false;
    bool canDraw = true;
    float lineLength = 0.0f; // world units, for the life of the manager
    engine::Vector3 collisionPoint;
    bool isHitPlayer = false;
    std::vector<std::function<void()>> OnDrawStart;
    std::vector<std::function<void()>> OnDrawOnePoint;
    std::vector<std::function<void(engine::Transform*)>> OnDrawComplete;
    std::function<void(engine::Vector3)> OnAddPosition;

    // ---- interface ---------------------------------------------------------------------------
    void SetCallbackDrawStart(std::function<void()> callback);
    void SetCallbackDrawOnePoint(std::function<void()> callback);
    void SetCallbackDrawcomplete(std::function<void(engine::Transform*)> callback);
    void SetCallbackAddPosition(std::function<void(engine::Vector3)> callback);
    void StopDraw() { canDraw = false; }
    void EndDraw() { EndDrawing(); }
    void SetCollisionPoint(engine::Vector3 pos);
    float LineLengh() const { return lineLength; }
    // Ink used so far over the limit (0 with unlimited ink).
    float Fill() const { return lenghLimit > 0.0f ? lineLength / lenghLimit : 0.0f; }

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    engine::Vector3 FingerPosition();
    engine::Vector3 PointerPosition() const;
    engine::Vector2 ToWall(engine::Vector3 world) const;
    engine::Vector3 ToWorld(engine::Vector2 wall) const;
    bool IsForbidden(const engine::RaycastHit2D& probe) const;
    bool HasInk() const { return lenghLimit <= 0.0f || lineLength < lenghLimit; }
    void StartStroke();
    void StartDrawingObject();
    void DrawVisibleLine();
    void EndDrawing();
    void DiscardTap();
    void CalculatesPrevCenterOfMassAndMass(int width);
    engine::CircleCollider2D* PointerCircle() const;

    TagList mTagsCantdraw;
    StrokeOutline mOutline;
    StrokeCollider mCollider;
    StrokeMassCenter mCenterOfMass;
    PenMotion mPen;
    bool mMouseCanMove = false;
    bool mStartDraw = false;
    bool mCloneFinished = false;
    bool mWarnedNoCamera = false;
    bool mWarnedMaxPoints = false;
};

} // namespace Hivora
