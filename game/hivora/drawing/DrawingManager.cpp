/*
 * Turns a finger stroke into a physical wall. Update reads the input and starts, grows and ends
 * the stroke, while FixedUpdate pulls the mousePointer body towards the finger; the line follows
 * that body, not the finger itself. StartStroke places the pointer and creates the wall,
 * DrawVisibleLine adds points and spends ink, and EndDrawing gives the wall its mass and tells the
 * listeners. A release with fewer than two collider points goes to DiscardTap instead. Points are
 * kept in the wall's local space, so the line and colliders move with it.
 */
#include "game/hivora/drawing/DrawingManager.h"

#include "game/hivora/drawing/FreezeMoving.h"

#include "game/core/drawing/StrokeCollider.h"
#include "game/hivora/flow/GameManager.h"
#include "game/hivora/screens/SoundController.h"

#include "game/core/CONFIG.h"
#include "game/core/EventDispatcher.h"
#include "game/core/Tag.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/TargetJoint2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace Hivora {

namespace {

constexpr const char* LAYER_ON_DRAW = "OnDraw";
constexpr const char* LAYER_DRAWING = "Drawing";

// ScreenToWorldPoint with a depth of 0 returns the camera's own z, and the pointer inherits it.
// Subtracting this value brings reported points back to about z 0.
float CameraZ()
{
    const Camera* camera = Camera::main();
    return camera ? camera->transform().position().z : 0.0f;
}

// Drawing is allowed unless a game manager says otherwise (a bare scene draws freely).
bool GameAllowsDrawing()
{
    const GameManager* game = GameManager::Instance.Get();
    return !game || game->CanDraw;
}

} // namespace

// Appends in spite of its name: every registered callback is kept and run in order, and an empty
// one is ignored. The one-point and complete callbacks work the same way.
void DrawingManager::SetCallbackDrawStart(std::function<void()> callback)
{
    if (callback)
        OnDrawStart.push_back(std::move(callback));
}

void DrawingManager::SetCallbackDrawOnePoint(std::function<void()> callback)
{
    if (callback)
        OnDrawOnePoint.push_back(std::move(callback));
}

void DrawingManager::SetCallbackDrawcomplete(std::function<void(Transform*)> callback)
{
    if (callback)
        OnDrawComplete.push_back(std::move(callback));
}

// Holds a single callback, so a second registration replaces the first, unlike the three lists
// above.
void DrawingManager::SetCallbackAddPosition(std::function<void(Vector3)> callback)
{
    if (callback)
        OnAddPosition = std::move(callback);
}

// Stores where the stroke has to stop; DrawVisibleLine stops drawing once the pointer is within
// 0.001 of this place.
void DrawingManager::SetCollisionPoint(Vector3 pos)
{
    collisionPoint = pos;
    isHitPlayer = true;
}

// Copies the authored settings into the helpers once, so changing widths, play area or pen step on
// this component later does not reach them from here. It also restarts the static cloneNumber,
// which would otherwise carry on from an earlier level.
void DrawingManager::Start()
{
    if (const int onDraw = LayerMask::NameToLayer(LAYER_ON_DRAW); onDraw >= 0)
        Physics2D::IgnoreLayerCollision(onDraw, onDraw, true);
    else
        Debug::LogWarningf("Hivora DrawingManager: no layer named '{}'; walls may collide while drawn", LAYER_ON_DRAW);
    cloneNumber = 0;
    mStartDraw = false;
    mTagsCantdraw = TagList(tagCantDraw);
    mOutline.widthStart = widthStart;
    mOutline.widthEnd = widthEnd;
    mPen.playArea = playArea;
    mPen.maxStep = penStep;
    // Here true means that drawing may go ahead: Update refuses a press and stops growing the
    // stroke while this is false.
    CONFIG::isOverUI = true;
    mCollider.edge = colliderType == ColliderTypeChoices::Edge_Collider;
    if (LineRenderer* line = path ? path->GetComponent<LineRenderer>() : nullptr) {
        // Line points are written in the wall's local space, so the drawn line turns and falls
        // with its body.
        line->useWorldSpace = false;
        StyleStrokeLine(*line, lineColor, widthStart, widthEnd);
    } else {
        Debug::LogErrorf("Hivora DrawingManager '{}': the path template has no LineRenderer", gameObject().name);
    }
    if (!mousePointer)
        Debug::LogErrorf("Hivora DrawingManager '{}': no mousePointer; no stroke can start", gameObject().name);
    posCount = 0;
    isHitPlayer = false;
}

void DrawingManager::FixedUpdate()
{
    if (!mMouseCanMove || !mousePointer)
        return;
    // The joint drags the pointer during the physics step, so the pen can lag behind a fast finger
    // and the stroke takes the pen's path.
    if (TargetJoint2D* joint = mousePointer->GetComponent<TargetJoint2D>()) {
        const Vector3 finger = FingerPosition();
        const Vector3 pen = PointerPosition();
        Vector2 target = mPen.StepTarget({pen.x, pen.y}, {finger.x + offsetX, finger.y + offsetY});
        const CircleCollider2D* circle = PointerCircle();
        // The circle is solid only in Follow_The_Edge mode, where StartStroke clears the trigger
        // flag. The sweep needs a world radius, so the larger scale axis is used: a radius of 0.5
        // at scale 0.2 gives 0.1.
        if (circle && !circle->isTrigger()) {
            const Vector3 scale = mousePointer->transform().lossyScale();
            const float radius = circle->radius() * std::max(std::fabs(scale.x), std::fabs(scale.y));
            target = PenMotion::Sweep({pen.x, pen.y}, target, radius, layerMask, mousePointer.Get(), clone.Get());
        }
        joint->SetTarget(target);
    }
}

void DrawingManager::Update()
{
    const Vector3 finger = FingerPosition();
    if (overlapHandling == overlapHandlingChoices::Cut_After_Collision && mousePointer) {
        const Vector3 p = PointerPosition();
        // A ray with zero direction tests the single point under the pen. This probe watches the
        // pen for the cut, while mouseRay below watches the finger for forbidden tags.
        hit = Physics2D::Raycast({p.x, p.y}, Vector2::zero(), Mathf::Infinity, layerMask);
    }
    mouseRay = Physics2D::Raycast({finger.x, finger.y}, Vector2::zero(), Mathf::Infinity, layerMask);
    const bool allowed = GameAllowsDrawing();

    if (Input::GetMouseButtonDown(0) && allowed) {
        FreezeMoving::freeze = true;
        canDraw = true;
        // Undoes the freeze set just above, and the return also skips the hold and release
        // handling for this frame.
        if (!CONFIG::isOverUI) {
            canDraw = false;
            FreezeMoving::freeze = false;
            return;
        }
        if (SoundController* sound = SoundController::Instance.Get())
            SoundController::PlaySoundEffect(sound->DrawSound);
        mMouseCanMove = true;
        if (IsForbidden(mouseRay)) {
            canDraw = false;
            FreezeMoving::freeze = false;
            mMouseCanMove = false;
        } else if (canDraw) {
            StartStroke();
        }
    }

    // Running out of ink only stops the growth; the stroke stays open and becomes a wall on
    // release.
    if (Input::GetMouseButton(0) && HasInk() && allowed && CONFIG::isOverUI) {
        const bool blocked = useCombinedClick && !Input::GetKey(combinedKey);
        // Tested again every frame, so the pen halts while the finger is over a forbidden object
        // and moves on once it has left.
        mMouseCanMove = !IsForbidden(mouseRay);
        if (!blocked && mStartDraw && canDraw) {
            // Stays set until EndDrawing, so the collider does not grow again when the pen leaves
            // the obstacle.
            if (hit)
                mouseHit = true;
            DrawVisibleLine();
        }
        // Covers a press that began on a forbidden object: the first stroke starts as soon as the
        // held finger slides off it.
        if (!mStartDraw) {
            canDraw = !IsForbidden(mouseRay);
            if (canDraw)
                StartStroke();
        }
    }

    if (Input::GetMouseButtonUp(0) && allowed) {
        // Counts the collider points: the start point alone is a tap, one more makes a stroke.
        if (newVerticies.size() >= 2) {
            // DrawVisibleLine may have cleared this at a collision point, and EndDrawing builds
            // the wall only while it is set.
            canDraw = true;
            EndDrawing();
        } else {
            DiscardTap();
        }
    }
}

// The position is clamped to the play area, so a finger outside it draws along the border. The z
// value is passed through unchanged.
Vector3 DrawingManager::FingerPosition()
{
    Vector3 world = Input::mousePosition();
    if (const Camera* camera = Camera::main()) {
        world = camera->ScreenToWorldPoint(world);
    } else if (!mWarnedNoCamera) {
        mWarnedNoCamera = true;
        Debug::LogWarning("Hivora DrawingManager: no main camera; the finger's screen position is used as world");
    }
    const Vector2 clamped = mPen.Clamp({world.x, world.y});
    return {clamped.x, clamped.y, world.z};
}

Vector3 DrawingManager::PointerPosition() const
{
    return mousePointer ? mousePointer->transform().position() : Vector3::zero();
}

// Before a wall exists the world position is returned as it is.
Vector2 DrawingManager::ToWall(Vector3 world) const
{
    const Vector3 local = clone ? clone->transform().InverseTransformPoint(world) : world;
    return {local.x, local.y};
}

Vector3 DrawingManager::ToWorld(Vector2 wall) const
{
    const Vector3 local{wall.x, wall.y, 0.0f};
    return clone ? clone->transform().TransformPoint(local) : local;
}

bool DrawingManager::IsForbidden(const RaycastHit2D& probe) const
{
    return probe.collider && mTagsCantdraw.Contains(probe.collider->gameObject().tag);
}

CircleCollider2D* DrawingManager::PointerCircle() const
{
    return mousePointer ? mousePointer->GetComponent<CircleCollider2D>() : nullptr;
}

void DrawingManager::StartStroke()
{
    if (!mousePointer)
        return;
    const Vector3 finger = FingerPosition();
    const Vector2 start = mPen.Clamp({finger.x + offsetX, finger.y + offsetY});
    // Transform, body and joint target all move to the start. A body left with its old velocity,
    // or a joint with its old target, would pull the pen away from the first point.
    mousePointer->transform().SetPosition({start.x, start.y, finger.z});
    if (auto* body = mousePointer->GetComponent<Rigidbody2D>()) {
        body->SetPosition(start);
        body->SetVelocity(Vector2::zero());
    }
    if (TargetJoint2D* joint = mousePointer->GetComponent<TargetJoint2D>())
        joint->SetTarget(start);
    if (overlapHandling == overlapHandlingChoices::Follow_The_Edge)
        if (CircleCollider2D* circle = PointerCircle())
            circle->SetIsTrigger(false);
    // The pointer takes the width of the line's end, which also scales its circle and thus the
    // radius used in FixedUpdate.
    mousePointer->transform().SetLocalScale({widthEnd, widthEnd, widthEnd});
    // Has to follow the placement above, because the wall's first point is read from the pointer's
    // position.
    StartDrawingObject();
    mCenterOfMass.Reset();
    EventDispatcher::Instance()->PostEvent(EventID::StartDraw);
    mStartDraw = true;
    mWarnedMaxPoints = false;
    Trace::Emit("stroke_start", {{"x", start.x}, {"y", start.y}});
}

void DrawingManager::StartDrawingObject()
{
    const Vector3 pointer = PointerPosition();
    GameObject* made = path ? Instantiate(path.Get(), pointer, Quaternion::identity()) : nullptr;
    if (!made) {
        Debug::LogError("Hivora DrawingManager: the path template is missing; the stroke draws nothing");
        return;
    }
    if (GameManager* game = GameManager::Instance.Get())
        game->AddDrawObject(made);
    clone = made;
    mCloneFinished = false;
    // DestroyPath finds the newest wall by this name, so the prefix and the later increment must
    // stay in step with it.
    made->name = "Drawing" + std::to_string(cloneNumber);
    ++cloneNumber;
    pathLineRenderer = made->GetComponent<LineRenderer>();
    pathRigidbody = made->GetComponent<Rigidbody2D>();
    pathEdgeCollider = made->GetComponent<EdgeCollider2D>();
    pathPolygonCollider = made->GetComponent<PolygonCollider2D>();
    // Kinematic keeps gravity from moving the wall while it is being drawn; EndDrawing makes it
    // dynamic.
    if (pathRigidbody) {
        pathRigidbody->SetBodyType(RigidbodyType2D::Kinematic);
        pathRigidbody->SetGravityScale(gravityScale);
    }
    // Puts the wall at the origin without rotation before the first point is converted. For an
    // unscaled wall, local and world coordinates then agree: a pointer at (2, 1) is stored as (2,
    // 1).
    made->transform().SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
    if (pathRigidbody) {
        pathRigidbody->SetPosition(Vector2::zero());
        pathRigidbody->SetRotation(0.0f);
        pathRigidbody->SetCenterOfMass(Vector2::zero());
    }
    const Vector2 rel = ToWall(pointer);
    if (pathLineRenderer) {
        StyleStrokeLine(*pathLineRenderer, lineColor, widthStart, widthEnd);
        pathLineRenderer->SetPositionCount(1);
        pathLineRenderer->SetPosition(0, {rel.x, rel.y, 0.0f});
    }
    // Three lists describe the stroke: newVerticies holds the points for the collider,
    // newVerticies_ those of the visible line, and newVerticies2 the outline of the polygon
    // collider.
    newVerticies.clear();
    newVerticies_.clear();
    newVerticies2.clear();
    if (OnAddPosition)
        OnAddPosition({pointer.x, pointer.y, pointer.z - CameraZ()});
    for (size_t i = 0, n = OnDrawStart.size(); i < n; ++i)
        OnDrawStart[i]();
    newVerticies.push_back(rel);
    newVerticies_.push_back(rel);
    mCollider.Choose(pathEdgeCollider, pathPolygonCollider, newVerticies);
}

// Adds at most one point per call, once the pen is far enough from the newest one. posCount is the
// index of that newest visible point, so it has to rise together with newVerticies_.
void DrawingManager::DrawVisibleLine()
{
    // After a cut the collider list stops short of the visible one: the whole stroke stops.
    if (posCount < 0 || static_cast<size_t>(posCount) >= newVerticies.size() || newVerticies_.empty())
        return;
    if (static_cast<int>(newVerticies_.size()) >= maxPoints) {
        if (!mWarnedMaxPoints) {
            mWarnedMaxPoints = true;
            Debug::LogWarningf("Hivora DrawingManager: the stroke reached {} points; it grows no further", maxPoints);
        }
        return;
    }
    const Vector3 pointer = PointerPosition();
    const Vector3 newest = ToWorld(newVerticies_[static_cast<size_t>(posCount)]);
    const float d = Vector2::Distance({pointer.x, pointer.y}, {newest.x, newest.y});
    // The negated comparison also turns away a NaN distance, and the second test an infinite one;
    // either would spoil lineLength for good.
    if (!(d > verticesDistance) || !std::isfinite(d))
        return;
    // Neither StartStroke nor EndDrawing resets this sum, so later strokes continue from the ink
    // already used.
    lineLength += d;
    if (GameManager* game = GameManager::Instance.Get())
        game->SetProcessDrawing(lineLength);
    ++posCount;
    const Vector2 rel = ToWall(pointer);
    if (pathLineRenderer) {
        pathLineRenderer->SetPositionCount(posCount + 1);
        pathLineRenderer->SetPosition(posCount, {rel.x, rel.y, 0.0f});
    }
    if (clone && OnAddPosition)
        OnAddPosition({pointer.x, pointer.y, pointer.z - CameraZ()});
    newVerticies_.push_back(rel);
    // After a cut only the visible list grows. With 5 points in each list, the cut adds a sixth
    // visible point and posCount becomes 5; the next call finds 5 >= 5 at the top and stops.
    if (!mouseHit) {
        newVerticies.push_back(rel);
        mCollider.Grow(pathEdgeCollider.Get(), pathPolygonCollider.Get(), newVerticies, newVerticies2, mOutline,
                       material);
    }
    if (isHitPlayer && Vector3::Distance(PointerPosition(), collisionPoint) < 0.001f)
        canDraw = false;
}

// Finishes the wall in a fixed order: close the point list, build the outline, set mass and
// centre, switch the body to dynamic, then tell the listeners. While canDraw is false, all of that
// is skipped and only the closing state below is set.
void DrawingManager::EndDrawing()
{
    FreezeMoving::freeze = false;
    if (canDraw) {
        if (CircleCollider2D* circle = PointerCircle())
            circle->SetIsTrigger(true);
        mouseHit = false;
        // The pen's last position closes the collider path, so n counts one point more than were
        // drawn.
        newVerticies.push_back(ToWall(PointerPosition()));
        const int n = static_cast<int>(newVerticies.size());
        if (colliderType == ColliderTypeChoices::Polygon_Collider) {
            newVerticies2.clear();
            mOutline.Build(newVerticies, true, newVerticies2);
            if (pathPolygonCollider) {
                pathPolygonCollider->SetPoints(newVerticies2);
                pathPolygonCollider->SetSharedMaterial(material);
            }
        }
        CalculatesPrevCenterOfMassAndMass(n - 1);
        if (clone) {
            // An unknown layer name gives -1, which is no layer index, so the wall then keeps its
            // present layer.
            if (const int layer = LayerMask::NameToLayer(LAYER_DRAWING); layer >= 0)
                clone->layer = layer;
            clone->tag = Tag::DRAWING_OBJECT;
        }
        // Redraws the line from the collider points without the closing one: 5 drawn points make n
        // 6 and leave 5 on the line. A visible point added after a cut disappears here.
        if (pathLineRenderer) {
            pathLineRenderer->SetPositionCount(n - 1);
            for (int i = 0; i < n - 1; ++i)
                pathLineRenderer->SetPosition(i, {newVerticies[i].x, newVerticies[i].y, 0.0f});
        }
        // The call above has already added n - 1 to the mass when dynamicMass is set. A body of
        // mass 1 with n 6 goes to 6, and a massScale of 0.5 makes it 3; without dynamicMass the
        // scale itself is the mass.
        if (pathRigidbody)
            pathRigidbody->SetMass(dynamicMass ? pathRigidbody->mass() * massScale : massScale);
        const Vector2 centerOfMass = mCenterOfMass.Mean();
        const bool hasWidth = widthStart != 0.0f || widthEnd != 0.0f;
        if (n >= 3 && hasWidth && pathRigidbody)
            pathRigidbody->SetCenterOfMass(centerOfMass);
        if (showMassCenter && massCenter && clone) {
            massCenterClone = Instantiate(massCenter.Get(), &clone->transform());
            if (massCenterClone)
                massCenterClone->transform().SetLocalPosition({centerOfMass.x, centerOfMass.y, 0.0f});
        }
        // Comes after mass and centre, so the first simulated step already works with the final
        // values.
        if (pathRigidbody) {
            Debug::Logf("Hivora DrawingManager: wall '{}' mass {} centre ({}, {})", clone ? clone->name : "",
                        pathRigidbody->mass(), centerOfMass.x, centerOfMass.y);
            pathRigidbody->SetBodyType(RigidbodyType2D::Dynamic);
        }
        // The next stroke depends on this reset, because neither StartStroke nor
        // StartDrawingObject sets posCount.
        posCount = 0;
        // A release that comes through Update brings at least two points plus the closing one, so
        // there only zero width at both ends makes this fail. The number is then given back for
        // the next wall to use.
        const bool built = n >= 3 && hasWidth;
        if (!built) {
            --cloneNumber;
            Destroy(clone.Get());
        }
        Trace::Emit("stroke_end",
                    {{"points", newVerticies_.size()}, {"built", built}, {"length", lineLength}, {"fill", Fill()}});
        // Listeners may disable this manager or deactivate its object, as LevelController and
        // DrawLine do, so what follows must finish within this call and not wait for another
        // Update.
        Transform* wall = clone ? &clone->transform() : nullptr;
        for (size_t i = 0, count = OnDrawComplete.size(); i < count; ++i)
            OnDrawComplete[i](wall);
    }
    canDraw = true;
    FreezeMoving::freeze = false;
    // Marks the wall as complete, so that DiscardTap on a later tap does not destroy it.
    mCloneFinished = true;
    // A fixed wall goes back from dynamic to static here. Otherwise FreezeMoving is added, but
    // only to a wall that is not already waiting to be destroyed.
    if (fixedPosition || !clone || clone->IsDestroyPending()) {
        if (pathRigidbody)
            pathRigidbody->SetBodyType(RigidbodyType2D::Static);
    } else {
        clone->AddComponent<FreezeMoving>();
    }
}

// Drops a stroke that never got a second point. The one-point listeners run only when an
// unfinished wall was really removed, so a tap that created nothing stays silent.
void DrawingManager::DiscardTap()
{
    const bool hadDrawing = clone && !mCloneFinished;
    if (hadDrawing)
        Destroy(clone.Get());
    posCount = 0;
    cloneNumber = 0;
    newVerticies.clear();
    newVerticies_.clear();
    newVerticies2.clear();
    if (hadDrawing) {
        mCloneFinished = true;
        for (size_t i = 0, n = OnDrawOnePoint.size(); i < n; ++i)
            OnDrawOnePoint[i]();
    }
}

// Samples the centre over the first width points and, with dynamicMass, adds one unit of mass for
// each of them. It adds to the present mass, so calling it twice for one wall would count the
// points twice.
void DrawingManager::CalculatesPrevCenterOfMassAndMass(int width)
{
    mCenterOfMass.Sample(newVerticies, width, massCenterPrecision);
    if (dynamicMass && newVerticies.size() >= 3 && pathRigidbody)
        pathRigidbody->SetMass(pathRigidbody->mass() + static_cast<float>(width));
}

} // namespace Hivora
