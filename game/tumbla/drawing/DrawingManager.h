#pragma once

#include "game/core/ColliderTypeChoices.h"
#include "game/core/overlapHandlingChoices.h"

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
#include <optional>
#include <string>
#include <vector>

namespace engine {
class CircleCollider2D;
class Collider2D;
class EdgeCollider2D;
class GameObject;
class LineRenderer;
class PolygonCollider2D;
class Rigidbody2D;
class TargetJoint2D;
} // namespace engine

namespace Tumbla {

// Turns the finger's stroke into a sampled path: a pointer object follows the finger through a
// TargetJoint2D (moved each physics step, so a solid pointer slides along obstacles), its track
// is sampled at least verticesDistance apart into a polyline and a 2D collider (edge, or a
// polygon outline of the stroke's width), and on release the drawing can become a dynamic 2D
// body with a computed mass and centre of mass (hasEventEnd) or only report its end.
//
// Callbacks, fired in registration order and never removed: OnDrawStart (a drawing object was
// made), OnAddPosition (the first point and every accepted sample, one callback), OnDrawOnePoint
// (the stroke was a tap and its drawing was removed), OnDrawComplete (the stroke ended).
//
// The object carrying it must be named "DrawingManager": DestroyPath and FreezeMoving find it
// by that name. Nothing happens while GameManager::CanPlay() is false.
class DrawingManager final : public engine::MonoBehaviour
{
public:
    // ---- authored ------------------------------------------------------------------------
    engine::Ref<engine::GameObject> path;         // drawing template: LineRenderer, Rigidbody2D,
                                                  // EdgeCollider2D, PolygonCollider2D, maybe DestroyPath
    engine::Ref<engine::GameObject> massCenter;   // centre-of-mass marker template
    engine::Ref<engine::GameObject> mousePointer; // Rigidbody2D, CircleCollider2D, TargetJoint2D
    int layerMask = 0;                            // layers the two point probes see
    engine::Color lineColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::PhysicsMaterial2D material; // given to the drawing's collider
    float widthStart = 0.0f;            // polyline and outline width at the first point
    float widthEnd = 0.0f;              // ... at the last point; also the pointer's scale
    float offsetX = 0.0f;               // pointer offset from the finger, world units
    float offsetY = 0.0f;
    float verticesDistance = 0.0f; // minimum pointer travel between two samples
    bool fixedPosition = false;    // the finished drawing is a static body
    bool isPermanent = false;      // DestroyPath: drawings never expire
    float lifeTime = 0.0f;         // DestroyPath: seconds after release
    ColliderTypeChoices colliderType = ColliderTypeChoices::Polygon_Collider;
    bool showMassCenter = false;
    int massCenterPrecision = 0; // centre-of-mass samples per world unit
    bool dynamicMass = false;    // mass grows with the number of segments
    float massScale = 0.0f;      // factor (dynamic mass) or the mass itself
    float gravityScale = 0.0f;
    overlapHandlingChoices overlapHandling = overlapHandlingChoices::Follow_The_Edge;
    bool freezeWhileDrawing = false; // FreezeMoving: old drawings stand still
    std::string tagCantDraw;         // comma-separated tags no stroke starts on
    bool useCombinedClick = false;   // sampling also needs combinedKey held
    engine::KeyCode combinedKey = engine::KeyCode::None;
    bool hasEventEnd = false; // release builds the body (true) or only reports

    // ---- run-time state -----------------------------------------------------------------------
    engine::Ref<engine::GameObject> clone; // the current drawing object
    engine::Ref<engine::LineRenderer> pathLineRenderer;
    engine::Ref<engine::EdgeCollider2D> pathEdgeCollider;
    engine::Ref<engine::PolygonCollider2D> pathPolygonCollider;
    engine::Ref<engine::Rigidbody2D> pathRigidbody;
    engine::Ref<engine::GameObject> massCenterClone;
    static inline int cloneNumber = 0;          // goes into the next drawing's name, "Drawing" + n
    int posCount = 0;                           // index of the newest polyline point
    std::vector<engine::Vector2> newVerticies_; // every accepted sample (the visible track)
    std::vector<engine::Vector2> newVerticies;  // the collider's centre line
    std::vector<engine::Vector2> newVerticies2; // the collider outline (polygon mode)
    float colliderAngle = 0.0f;                 // radians, the last outline angle
    engine::Vector2 centerOfMass;
    int centerOfMassCount = 0;
    // This frame's probes; their pointers are only meaningful during the frame that made them.
    engine::RaycastHit2D hit;      // at the pointer (Cut_After_Collision only)
    engine::RaycastHit2D mouseRay; // at the finger
    bool mouseHit = false;         // the stroke was cut: samples no longer reach the collider
    bool canDraw = true;
    std::vector<std::string> tagsCantdraw;
    float lineLength = 0.0f; // total accepted sample travel since the manager started
    engine::Vector3 collisionPoint;
    bool isHitPlayer = false; // collisionPoint is armed
    std::vector<std::function<void()>> OnDrawStart;
    std::vector<std::function<void()>> OnDrawOnePoint;
    std::vector<std::function<void()>> OnDrawComplete;
    std::function<void(engine::Vector3)> OnAddPosition;

    // ---- interface ---------------------------------------------------------------------------
    // Null callbacks are ignored; the same callback registered twice fires twice.
    void SetCallbackDrawStart(std::function<void()> callback);
    void SetCallbackDrawOnePoint(std::function<void()> callback);
    void SetCallbackDrawcomplete(std::function<void()> callback);
    // Replaces the one add-position callback.
    void SetCallbackAddPosition(std::function<void(engine::Vector3)> callback);
    // No further samples in this stroke; it still ends on release.
    void StopDraw() { canDraw = false; }
    // Finishes the stroke now, as a release would.
    void EndDraw() { EndDrawing(); }
    // Sampling stops once the pointer reaches pos.
    void SetCollisionPoint(engine::Vector3 pos);
    float LineLengh() const { return lineLength; }
    // Where a stroke can go: the main camera's view in world units, or a square of
    // NO_CAMERA_EXTENT around the origin without a main camera. The finger is held inside it,
    // and so is every point the game manager is given.
    static engine::Rect PlayableArea();
    // `point` held inside the playable area; a point that is not finite goes to its centre.
    static engine::Vector3 ClampToPlayableArea(engine::Vector3 point);
    static constexpr float NO_CAMERA_EXTENT = 100.0f;
    bool MouseCanMove() const { return mMouseCanMove; }
    bool StartedDrawing() const { return mStartDraw; }

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    engine::Vector3 FingerPosition();
    engine::Vector3 PointerPosition() const;
    engine::Vector2 PointerRelativeToClone() const;
    // The pointer's own collider and the drawing being made are never obstacles.
    bool IsOwn(const engine::Collider2D& collider) const;
    engine::RaycastHit2D FirstObstacle(const std::vector<engine::RaycastHit2D>& hits) const;
    engine::RaycastHit2D FingerObstacle(const std::vector<engine::RaycastHit2D>& hits) const;
    bool IsForbidden(const engine::RaycastHit2D& probe) const;
    void StartStroke();
    void StartDrawingObject();
    void DrawVisibleLine();
    void EndDrawing();
    void DiscardTap();
    // Appends the outline of `points` over indices 0..n-2 to newVerticies2; with
    // reuseLastAngle the last index keeps the previous colliderAngle.
    void BuildOutline(const std::vector<engine::Vector2>& points, bool reuseLastAngle);
    void CalculatesPrevCenterOfMassAndMass(int width);
    void FireAll(const std::vector<std::function<void()>>& callbacks);
    engine::CircleCollider2D* PointerCircle() const;

    bool mMouseCanMove = false;  // the pointer's joint follows the finger
    bool mStartDraw = false;     // a stroke has started since the manager started
    bool mCloneFinished = false; // clone belongs to a stroke already ended
    bool mWarnedNoCamera = false;
    std::optional<engine::Vector2> mLastPointer; // the pointer at the last cut probe of this stroke
};

} // namespace Tumbla
