/*
 * Turns a press, drag and release into a physical drawing. Update probes for obstacles and then
 * starts, extends or ends the stroke, while FixedUpdate drags the pointer object after the finger
 * through a joint. StartStroke clones the path template, DrawVisibleLine samples the pointer into
 * it, and EndDrawing settles shape, mass and body type, unless the stroke was a tap, which
 * DiscardTap removes. Two point lists run side by side in the clone's local space: newVerticies
 * feeds the collider and stops growing once an obstacle cuts the stroke, whereas newVerticies_
 * follows the whole visible line.
 */
#include "game/tumbla/drawing/DrawingManager.h"

#include "game/core/drawing/StrokeOutline.h"
#include "game/core/drawing/TagList.h"

#include "game/core/CONFIG.h"
#include "game/core/EventDispatcher.h"
#include "game/core/PlayGate.h"
#include "game/tumbla/drawing/FreezeMoving.h"
#include "game/tumbla/flow/GameManager.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Collider2D.h"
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

namespace Tumbla {

namespace {

constexpr float kHalfPi = 1.5707964f;

float CameraZ()
{
    const Camera* camera = Camera::main();
    return camera ? camera->transform().position().z : 0.0f;
}

} // namespace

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

void DrawingManager::SetCallbackDrawcomplete(std::function<void()> callback)
{
    if (callback)
        OnDrawComplete.push_back(std::move(callback));
}

// Holds a single listener, so a new callback replaces the former one, unlike the three setters
// above, which add to a list. An empty callback is ignored and therefore cannot be used to
// unregister.
void DrawingManager::SetCallbackAddPosition(std::function<void(Vector3)> callback)
{
    if (callback)
        OnAddPosition = std::move(callback);
}

// DrawVisibleLine stops the stroke when the pointer comes within 0.001 of this point.
void DrawingManager::SetCollisionPoint(Vector3 pos)
{
    collisionPoint = pos;
    isHitPlayer = true;
}

void DrawingManager::Start()
{
    // The counter is static and outlives this object, so it is reset here for names to begin again
    // at "Drawing0".
    cloneNumber = 0;
    mStartDraw = false;
    // The tag list is parsed only here; a later change to tagCantDraw does not reach IsForbidden.
    tagsCantdraw = TagList(tagCantDraw).tags();
    CONFIG::isOverUI = true;
    if (LineRenderer* line = path ? path->GetComponent<LineRenderer>() : nullptr) {
        // Local space lets the finished line move with its body once physics takes over.
        line->useWorldSpace = false;
        line->startColor = line->endColor = lineColor;
        line->startWidth = widthStart;
        line->endWidth = widthEnd;
    } else {
        Debug::LogError(fmt::format("DrawingManager '{}': the path template {} has no LineRenderer", gameObject().name,
                                    path ? "'" + path->name + "'" : std::string("is not set and")));
    }
    if (!mousePointer)
        Debug::LogError(fmt::format("DrawingManager '{}': no mousePointer; no stroke can start", gameObject().name));
    posCount = 0;
    isHitPlayer = false;
}

void DrawingManager::FixedUpdate()
{
    if (!mMouseCanMove || !mousePointer)
        return;
    // The pointer is pulled by a joint rather than placed, so it can lag behind the finger or be
    // held back by colliders; samples are therefore taken from the pointer, not the finger.
    if (TargetJoint2D* joint = mousePointer->GetComponent<TargetJoint2D>()) {
        const Vector3 finger = FingerPosition();
        joint->SetTarget({finger.x + offsetX, finger.y + offsetY});
    }
}

void DrawingManager::Update()
{
    if (!GameManager::CanPlay())
        return;
    const Vector3 finger = FingerPosition();
    // Only this mode refreshes hit here, and hit is what sets mouseHit in the drag step below.
    if (overlapHandling == overlapHandlingChoices::Cut_After_Collision && mousePointer) {
        const Vector3 p = PointerPosition();
        const Vector2 now{p.x, p.y};
        hit = FirstObstacle(Physics2D::RaycastAll(now, Vector2::zero(), Mathf::Infinity, layerMask));
        // Whatever the pointer crossed since the last frame cuts too, however fast it went.
        if (!hit && mLastPointer)
            hit = FirstObstacle(Physics2D::LinecastAll(*mLastPointer, now, layerMask));
        mLastPointer = now;
    }
    mouseRay = FingerObstacle(Physics2D::RaycastAll({finger.x, finger.y}, Vector2::zero(), Mathf::Infinity, layerMask));

    if (Input::GetMouseButtonDown(0)) {
        FreezeMoving::freeze = true;
        canDraw = true;
        // Go by the use, not the name: true is the state in which drawing is allowed. Start sets
        // it, and a press made while it is false starts no stroke.
        if (!CONFIG::isOverUI) {
            canDraw = false;
            FreezeMoving::freeze = false;
            return;
        }
        mMouseCanMove = true;
        if (IsForbidden(mouseRay)) {
            canDraw = false;
            FreezeMoving::freeze = false;
            mMouseCanMove = false;
        } else if (canDraw) {
            StartStroke();
        }
    }

    if (Input::GetMouseButton(0) && CONFIG::isOverUI) {
        const bool blocked = useCombinedClick && !Input::GetKey(combinedKey);
        // While the finger rests on a forbidden collider, FixedUpdate stops moving the joint's
        // target, so the pointer stays behind.
        mMouseCanMove = !IsForbidden(mouseRay);
        if (!blocked && mStartDraw && canDraw) {
            if (hit)
                mouseHit = true;
            DrawVisibleLine();
        }
        // As long as no stroke has set mStartDraw, a press that landed on a forbidden collider can
        // still become a stroke here, once the held finger slides to an allowed spot.
        if (!mStartDraw) {
            canDraw = !IsForbidden(mouseRay);
            if (canDraw)
                StartStroke();
        }
    }

    if (Input::GetMouseButtonUp(0)) {
        // The start point alone counts as a tap. A second collider point exists only if the
        // pointer moved farther than verticesDistance before the stroke was cut.
        if (newVerticies.size() >= 2) {
            // The stroke may have been stopped by the collision point, which clears canDraw;
            // without this, EndDrawing would skip building it.
            canDraw = true;
            EndDrawing();
        } else {
            DiscardTap();
        }
    }
}

// World rectangle seen by the main camera. The two corners are sorted, since a turned camera can
// swap them: (3, 5) and (-3, -5) give x -3, y -5, width 6, height 10. Without a camera, or with a
// corner that is not finite, a large square around the origin is used instead.
Rect DrawingManager::PlayableArea()
{
    if (const Camera* camera = Camera::main()) {
        const Vector3 low = camera->ViewportToWorldPoint({0.0f, 0.0f, 0.0f});
        const Vector3 high = camera->ViewportToWorldPoint({1.0f, 1.0f, 0.0f});
        if (std::isfinite(low.x) && std::isfinite(low.y) && std::isfinite(high.x) && std::isfinite(high.y))
            return {std::min(low.x, high.x), std::min(low.y, high.y), std::fabs(high.x - low.x),
                    std::fabs(high.y - low.y)};
    }
    return {-NO_CAMERA_EXTENT, -NO_CAMERA_EXTENT, 2.0f * NO_CAMERA_EXTENT, 2.0f * NO_CAMERA_EXTENT};
}

Vector3 DrawingManager::ClampToPlayableArea(Vector3 point)
{
    const Rect area = PlayableArea();
    // Comparisons with NaN are false, so clamping could let it through; one bad coordinate moves
    // both x and y to the centre of the area.
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
        const Vector2 centre = area.center();
        return {centre.x, centre.y, std::isfinite(point.z) ? point.z : 0.0f};
    }
    return {Mathf::Clamp(point.x, area.x, area.xMax()), Mathf::Clamp(point.y, area.y, area.yMax()), point.z};
}

Vector3 DrawingManager::FingerPosition()
{
    const Vector3 screen = Input::mousePosition();
    if (const Camera* camera = Camera::main())
        return ClampToPlayableArea(camera->ScreenToWorldPoint(screen));
    // This runs every frame, so the warning is given only once.
    if (!mWarnedNoCamera) {
        mWarnedNoCamera = true;
        Debug::LogWarning("DrawingManager: no main camera; the finger's screen position is used as its world position");
    }
    return ClampToPlayableArea(screen);
}

Vector3 DrawingManager::PointerPosition() const
{
    return mousePointer ? mousePointer->transform().position() : Vector3::zero();
}

Vector2 DrawingManager::PointerRelativeToClone() const
{
    const Vector3 world = PointerPosition();
    const Vector3 local = clone ? clone->transform().InverseTransformPoint(world) : world;
    return {local.x, local.y};
}

bool DrawingManager::IsOwn(const Collider2D& collider) const
{
    // Climbing the parents makes colliders on children of the pointer or the drawing count as its
    // own, so a stroke is not cut by itself.
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        const GameObject* object = &t->gameObject();
        if (object == mousePointer.Get() || object == clone.Get())
            return true;
    }
    return false;
}

RaycastHit2D DrawingManager::FirstObstacle(const std::vector<RaycastHit2D>& hits) const
{
    for (const RaycastHit2D& h : hits)
        if (h.collider && !IsOwn(*h.collider))
            return h;
    return {};
}

// Where colliders overlap at the finger, a forbidden one is the answer: the query reports them
// in no fixed order, and a stroke must not start inside a grump a level covers with a wall's box.
RaycastHit2D DrawingManager::FingerObstacle(const std::vector<RaycastHit2D>& hits) const
{
    for (const RaycastHit2D& h : hits)
        if (h.collider && !IsOwn(*h.collider) && IsForbidden(h))
            return h;
    return FirstObstacle(hits);
}

bool DrawingManager::IsForbidden(const RaycastHit2D& probe) const
{
    // Empty space has no collider and is allowed.
    if (!probe.collider)
        return false;
    const std::string& tag = probe.collider->gameObject().tag;
    return std::find(tagsCantdraw.begin(), tagsCantdraw.end(), tag) != tagsCantdraw.end();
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
    mousePointer->transform().SetPosition({finger.x + offsetX, finger.y + offsetY, finger.z});
    // Restarts the sweep at the new position; otherwise the next linecast would run from where the
    // pointer was before and could cut the stroke on something it never crossed.
    mLastPointer = Vector2{finger.x + offsetX, finger.y + offsetY};
    // A solid circle is stopped by the colliders it meets, so the line follows their edge;
    // EndDrawing turns it back into a trigger.
    if (overlapHandling == overlapHandlingChoices::Follow_The_Edge)
        if (CircleCollider2D* circle = PointerCircle())
            circle->SetIsTrigger(false);
    mousePointer->transform().SetLocalScale({widthEnd, widthEnd, widthEnd});
    StartDrawingObject();
    // CalculatesPrevCenterOfMassAndMass adds to these totals, so they must start from zero for
    // each stroke.
    centerOfMassCount = 0;
    centerOfMass = Vector2::zero();
    EventDispatcher::Instance()->PostEvent(EventID::StartDraw);
    mStartDraw = true;
    const Vector3 p = PointerPosition();
    Trace::Emit("stroke_start", {{"x", p.x}, {"y", p.y}});
}

void DrawingManager::StartDrawingObject()
{
    const Vector3 pointer = PointerPosition();
    GameObject* made = path ? Instantiate(path.Get(), pointer, Quaternion::identity()) : nullptr;
    if (!made) {
        Debug::LogError("DrawingManager: the path template is missing; the stroke draws nothing");
        return;
    }
    clone = made;
    mCloneFinished = false;
    // DestroyPath recognises the newest drawing by this name and cloneNumber - 1, so the prefix
    // and the order of naming and counting must stay in step with it.
    made->name = "Drawing" + std::to_string(cloneNumber);
    ++cloneNumber;
    pathLineRenderer = made->GetComponent<LineRenderer>();
    pathRigidbody = made->GetComponent<Rigidbody2D>();
    pathEdgeCollider = made->GetComponent<EdgeCollider2D>();
    pathPolygonCollider = made->GetComponent<PolygonCollider2D>();
    if (pathRigidbody) {
        // Kinematic keeps gravity from pulling the drawing away while it is still being drawn;
        // EndDrawing makes it dynamic.
        pathRigidbody->SetBodyType(RigidbodyType2D::Kinematic);
        pathRigidbody->SetGravityScale(gravityScale);
    }
    // With the clone at the origin and unrotated, the pointer's world coordinates can serve
    // directly as the line's local positions.
    made->transform().SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
    if (pathRigidbody) {
        // Teleported: a kinematic body moved through its transform glides there during the next
        // step, and samples taken meanwhile would be relative to a moving drawing.
        pathRigidbody->SetPosition(Vector2::zero());
        pathRigidbody->SetRotation(0.0f);
        pathRigidbody->SetCenterOfMass(Vector2::zero());
    }
    // Subtracting the camera's depth brings the line to the drawing plane: a pointer at z -10
    // under a camera at z -10 gives 0.
    const Vector3 first{pointer.x, pointer.y, pointer.z - CameraZ()};
    if (pathLineRenderer) {
        pathLineRenderer->startColor = pathLineRenderer->endColor = lineColor;
        pathLineRenderer->startWidth = widthStart;
        pathLineRenderer->endWidth = widthEnd;
        pathLineRenderer->SetPositionCount(1);
        pathLineRenderer->SetPosition(0, first);
    }
    newVerticies.clear();
    newVerticies_.clear();
    newVerticies2.clear();
    if (OnAddPosition)
        OnAddPosition(first);
    // Listeners run when the line has its first position but both point lists are still empty.
    FireAll(OnDrawStart);
    const Vector2 rel = PointerRelativeToClone();
    newVerticies.push_back(rel);
    newVerticies_.push_back(rel);
    // The template may carry both colliders; the one not chosen is destroyed and its reference
    // cleared, so later null tests skip it.
    if (colliderType == ColliderTypeChoices::Edge_Collider) {
        Destroy(pathPolygonCollider.Get());
        pathPolygonCollider = nullptr;
        if (pathEdgeCollider)
            pathEdgeCollider->SetPoints(newVerticies);
    } else {
        Destroy(pathEdgeCollider.Get());
        pathEdgeCollider = nullptr;
        if (pathPolygonCollider)
            pathPolygonCollider->SetPoints(newVerticies);
    }
}

void DrawingManager::DrawVisibleLine()
{
    if (newVerticies_.empty())
        return;
    const Vector3 pointer = PointerPosition();
    // posCount is the index of the newest visible point; the minimum keeps it inside the list if
    // the two ever disagree.
    const Vector2 newest = newVerticies_[std::min<size_t>(static_cast<size_t>(posCount), newVerticies_.size() - 1)];
    const float d = Vector2::Distance({pointer.x, pointer.y}, newest);
    // Written as a negation so that a NaN distance is rejected too. With verticesDistance 0.1, a
    // move of 0.05 adds nothing and one of 0.12 adds a point.
    if (!(d > verticesDistance))
        return;
    lineLength += d;
    ++posCount;
    const Vector3 point{pointer.x, pointer.y, pointer.z - CameraZ()};
    if (pathLineRenderer) {
        pathLineRenderer->SetPositionCount(posCount + 1);
        pathLineRenderer->SetPosition(posCount, point);
    }
    if (clone && OnAddPosition)
        OnAddPosition(point);
    const Vector2 rel = PointerRelativeToClone();
    newVerticies_.push_back(rel);
    // After a cut the visible line goes on growing but the collider does not; EndDrawing then
    // trims the line back to the collider's points.
    if (!mouseHit) {
        newVerticies.push_back(rel);
        if (colliderType == ColliderTypeChoices::Edge_Collider) {
            if (newVerticies.size() > 2 && pathEdgeCollider)
                pathEdgeCollider->SetPoints(newVerticies);
            if (pathEdgeCollider)
                pathEdgeCollider->SetSharedMaterial(material);
        } else {
            newVerticies2.clear();
            // The newest point paired with its own duplicate gives the outline a square end.
            newVerticies.push_back(rel);
            BuildOutline(newVerticies, false);
            newVerticies.pop_back();
            if (pathPolygonCollider) {
                pathPolygonCollider->SetPoints(newVerticies2);
                pathPolygonCollider->SetSharedMaterial(material);
            }
        }
    }
    if (isHitPlayer && Vector3::Distance(PointerPosition(), collisionPoint) < 0.001f)
        canDraw = false;
}

// Rebuilds newVerticies2 from the given points. The last angle is passed in and stored again
// afterwards, which is what lets EndDrawing's call with reuseLastAngle continue from the angle of
// the previous build.
void DrawingManager::BuildOutline(const std::vector<Vector2>& p, bool reuseLastAngle)
{
    StrokeOutline outline{widthStart, widthEnd, colliderAngle};
    outline.Build(p, reuseLastAngle, newVerticies2);
    colliderAngle = outline.angle;
}

void DrawingManager::EndDrawing()
{
    // With hasEventEnd off, the listeners are told but the body stays kinematic and the points are
    // kept until the next stroke clears them.
    if (!hasEventEnd) {
        Trace::Emit("stroke_end", {{"points", newVerticies_.size()}, {"built", false}});
        FireAll(OnDrawComplete);
        return;
    }
    FreezeMoving::freeze = false;
    if (canDraw) {
        if (CircleCollider2D* circle = PointerCircle())
            circle->SetIsTrigger(true);
        mouseHit = false;
        // The release point extends only the collider list, so n is one more than the number of
        // sampled points.
        newVerticies.push_back(PointerRelativeToClone());
        const int n = static_cast<int>(newVerticies.size());
        if (colliderType == ColliderTypeChoices::Polygon_Collider) {
            newVerticies2.clear();
            BuildOutline(newVerticies, true);
            if (pathPolygonCollider) {
                pathPolygonCollider->SetPoints(newVerticies2);
                pathPolygonCollider->SetSharedMaterial(material);
            }
        }
        // Must run before the mass is scaled below, because with dynamicMass it first adds n - 1
        // to the mass.
        CalculatesPrevCenterOfMassAndMass(n - 1);
        if (pathLineRenderer) {
            // Drops what was drawn past a cut: with 8 visible points and a cut after 5, n is 6 and
            // the line keeps 5.
            pathLineRenderer->SetPositionCount(n - 1);
            for (int i = 0; i < n - 1; ++i)
                pathLineRenderer->SetPosition(i, {newVerticies[i].x, newVerticies[i].y, 0.0f});
        }
        // With dynamicMass, a body of mass 1 and n = 6 has already grown to 6, so a massScale of
        // 0.5 gives 3; otherwise massScale is the mass itself.
        if (pathRigidbody)
            pathRigidbody->SetMass(dynamicMass ? pathRigidbody->mass() * massScale : massScale);
        // Turns the weighted sum into an average; a zero count would divide by zero.
        if (centerOfMassCount > 0)
            centerOfMass = centerOfMass / static_cast<float>(centerOfMassCount);
        const bool hasWidth = widthStart != 0.0f || widthEnd != 0.0f;
        if (n >= 3 && hasWidth && pathRigidbody)
            pathRigidbody->SetCenterOfMass(centerOfMass);
        if (showMassCenter && massCenter && clone) {
            massCenterClone = Instantiate(massCenter.Get(), &clone->transform());
            if (massCenterClone)
                massCenterClone->transform().SetPosition({centerOfMass.x, centerOfMass.y, 0.0f});
        }
        if (pathRigidbody)
            pathRigidbody->SetBodyType(RigidbodyType2D::Dynamic);
        posCount = 0;
        const bool built = n >= 3 && hasWidth;
        if (!built) {
            // Gives the number back, so the next drawing reuses the name of the one destroyed
            // here.
            --cloneNumber;
            Destroy(clone.Get());
        }
        Trace::Emit("stroke_end", {{"points", newVerticies_.size()}, {"built", built}});
        FireAll(OnDrawComplete);
    }
    canDraw = true;
    FreezeMoving::freeze = false;
    mCloneFinished = true;
    // A fixed drawing, or one about to be destroyed, is made static again and gets no
    // FreezeMoving.
    if (fixedPosition || !clone || clone->IsDestroyPending()) {
        if (pathRigidbody)
            pathRigidbody->SetBodyType(RigidbodyType2D::Static);
    } else {
        clone->AddComponent<FreezeMoving>();
    }
    newVerticies.clear();
    newVerticies_.clear();
    newVerticies2.clear();
}

void DrawingManager::DiscardTap()
{
    // Only the drawing of the stroke being released is a tap's to remove: a finished drawing
    // stays even when a later press never started a stroke of its own.
    const bool hadDrawing = clone && !mCloneFinished;
    if (hadDrawing)
        Destroy(clone.Get());
    // DrawVisibleLine uses posCount as an index, so the next stroke must find it at zero.
    posCount = 0;
    cloneNumber = 0;
    newVerticies.clear();
    newVerticies_.clear();
    newVerticies2.clear();
    if (hadDrawing) {
        mCloneFinished = true;
        FireAll(OnDrawOnePoint);
    }
}

// Adds each segment's midpoint, weighted by a sample count that grows with its length, to
// centerOfMass; EndDrawing divides by the total. At precision 10, a segment from (0, 0) to (2, 0)
// gives s = 20 and 21 samples, adding (21, 0) and 21 to the count. With width n - 1 the loop stops
// before the segment that leads to the release point.
void DrawingManager::CalculatesPrevCenterOfMassAndMass(int width)
{
    for (int i = 0; i + 1 <= width - 1 && i + 1 < static_cast<int>(newVerticies.size()); ++i) {
        const Vector2 a = newVerticies[i];
        const Vector2 b = newVerticies[i + 1];
        const float s = Vector2::Distance(a, b) * static_cast<float>(massCenterPrecision);
        // Skips a segment whose length is NaN or infinite, which would otherwise spoil the whole
        // sum.
        if (!(s >= 0.0f) || !std::isfinite(s))
            continue;
        const float samples = std::floor(s) + 1.0f;
        centerOfMass = centerOfMass + (a + b) * 0.5f * samples;
        centerOfMassCount += static_cast<int>(samples);
    }
    if (dynamicMass && newVerticies.size() >= 3 && pathRigidbody)
        pathRigidbody->SetMass(pathRigidbody->mass() + static_cast<float>(width));
}

void DrawingManager::FireAll(const std::vector<std::function<void()>>& callbacks)
{
    // A callback may register another; it fires from the next stroke on.
    const size_t count = callbacks.size();
    for (size_t i = 0; i < count; ++i)
        callbacks[i]();
}

} // namespace Tumbla
