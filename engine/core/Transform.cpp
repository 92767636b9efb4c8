/*
 * Stores position, rotation and scale relative to the parent and works out world values on request
 * by walking up the parent chain. World setters go the other way, turning their argument into the
 * parent's space before storing it. Changes to the stored values end in Touch, while a new parent
 * or sibling place is reported to the current Runtime, which must exist by then.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {
// An axis scaled to nearly zero gives 0 instead of infinity or NaN: 6 over a scale of 2 is 3, 6
// over 0 is 0.
Vector3 SafeDivide(const Vector3& v, const Vector3& s)
{
    auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}
} // namespace

void Transform::SetLocalPosition(const Vector3& p)
{
    mLocalPosition = p;
    Touch();
}

void Transform::SetLocalRotation(const Quaternion& q)
{
    mLocalRotation = q.normalized();
    Touch();
}

void Transform::SetLocalScale(const Vector3& s)
{
    mLocalScale = s;
    Touch();
}

Vector3 Transform::position() const
{
    return mParent ? mParent->TransformPoint(mLocalPosition) : mLocalPosition;
}

Quaternion Transform::rotation() const
{
    return mParent ? mParent->rotation() * mLocalRotation : mLocalRotation;
}

// Multiplies axis by axis and ignores rotation, so it is only approximate where a rotated child
// sits under an unevenly scaled parent.
Vector3 Transform::lossyScale() const
{
    return mParent ? Vector3::Scale(mParent->lossyScale(), mLocalScale) : mLocalScale;
}

void Transform::SetPosition(const Vector3& p)
{
    SetLocalPosition(mParent ? mParent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q)
{
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(mParent ? Quaternion::Inverse(mParent->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q)
{
    // One change, not two: physics writes every awake body back this way each step.
    mLocalPosition = mParent ? mParent->InverseTransformPoint(p) : p;
    mLocalRotation = (mParent ? Quaternion::Inverse(mParent->rotation()) * q : q).normalized();
    Touch();
}

Vector3 Transform::TransformPoint(const Vector3& local) const
{
    // Scale, then rotate, then move: (1,0,0) with scale 2, a quarter turn about z and position
    // (5,0,0) lands on (5,2,0).
    Vector3 inParent = mLocalPosition + mLocalRotation * Vector3::Scale(mLocalScale, local);
    return mParent ? mParent->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const
{
    // Undoes TransformPoint in reverse, outermost ancestor first.
    Vector3 inParent = mParent ? mParent->InverseTransformPoint(world) : world;
    return SafeDivide(Quaternion::Inverse(mLocalRotation) * (inParent - mLocalPosition), mLocalScale);
}

Transform& Transform::root()
{
    Transform* t = this;
    while (t->mParent)
        t = t->mParent;
    return *t;
}

void Transform::RemoveChild(Transform* child)
{
    mChildren.erase(std::remove(mChildren.begin(), mChildren.end(), child), mChildren.end());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent == mParent)
        return;
    // Starts at the new parent itself, so parenting to oneself is refused too, before anything has
    // changed.
    for (Transform* t = parent; t; t = t->mParent) {
        if (t == this) {
            Debug::LogErrorf("Cannot parent '{}' under its own descendant '{}'", name(), parent->name());
            return;
        }
    }
    // Read before the links change, since all three are computed through mParent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    if (mParent)
        mParent->RemoveChild(this);
    mParent = parent;
    if (parent)
        parent->mChildren.push_back(this);
    // Otherwise the local values stay as they are and the object takes its place relative to the
    // new parent.
    if (worldPositionStays) {
        mLocalPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        mLocalRotation = parent ? (Quaternion::Inverse(parent->rotation()) * worldRot).normalized() : worldRot;
        mLocalScale = parent ? SafeDivide(worldScale, parent->lossyScale()) : worldScale;
    }
    Touch(true);
    Runtime::Current().OnParentChanged(gameObject());
}

int Transform::GetSiblingIndex() const
{
    if (!mParent)
        return Runtime::Current().RootSiblingIndex(gameObject());
    auto it = std::find(mParent->mChildren.begin(), mParent->mChildren.end(), this);
    return static_cast<int>(it - mParent->mChildren.begin());
}

void Transform::SetSiblingIndex(int index)
{
    if (!mParent)
        return;
    auto& siblings = mParent->mChildren;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Clamped after the removal, so the index counts the other siblings: moving A to 2 in A, B, C
    // gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    Runtime::Current().OnSiblingOrderChanged();
}

void Transform::SetAsLastSibling()
{
    if (mParent)
        SetSiblingIndex(static_cast<int>(mParent->mChildren.size()));
}

// Descends one name per slash, taking the first child that matches at each level. An empty path
// gives this transform, a missing name null.
Transform* Transform::Find(std::string_view path) const
{
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->mChildren) {
            if (c->gameObject().name == part) {
                next = c;
                break;
            }
        }
        if (!next)
            return nullptr;
        current = next;
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const
{
    for (const Transform* t = this; t; t = t->mParent)
        if (t == &ancestor)
            return true;
    return false;
}

void Transform::DetachChildren()
{
    // Each SetParent takes the child out of mChildren, which is what ends the loop.
    while (!mChildren.empty())
        mChildren.back()->SetParent(nullptr, true);
}

void Transform::Unwatch(TransformWatcher& watcher)
{
    // Searched from the end: watchers mostly leave in the reverse of their coming.
    for (size_t i = mWatchers.size(); i-- > 0;)
        if (mWatchers[i] == &watcher) {
            mWatchers[i] = mWatchers.back();
            mWatchers.pop_back();
            return;
        }
}

void Transform::Notify(bool reparented)
{
    // Backwards, so a watcher that unwatches from inside its notice (swapping the last one into
    // its place) skips nobody.
    for (size_t i = mWatchers.size(); i-- > 0;)
        if (i < mWatchers.size())
            mWatchers[i]->OnTransformChanged(*this, reparented);
}

// Sums the stamps up to the root, so an ancestor's new stamp shows here without its descendants
// being written to.
uint64_t Transform::ChangeStamp() const
{
    uint64_t stamp = 0;
    for (const Transform* t = this; t; t = t->mParent)
        stamp += t->mStamp;
    return stamp;
}

} // namespace engine
