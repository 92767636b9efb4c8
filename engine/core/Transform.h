#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Transform;

// Told of every change to a transform it watches: moved, turned, scaled, or given another
// parent (`reparented`). Only that transform's own changes: a watcher that cares about an
// ancestor watches the ancestor too. Physics colliders watch the transforms between them and
// their body, so a step handles the colliders that moved instead of looking at every one.
class TransformWatcher
{
public:
    virtual void OnTransformChanged(Transform& transform, bool reparented) = 0;

protected:
    ~TransformWatcher() = default;
};

// Position, rotation and scale relative to the parent; world values are derived on demand.
// Every change bumps a stamp so systems (physics) can tell a moved transform from one they
// wrote themselves, and tells the transform's watchers.
class Transform final : public Component
{
public:
    Vector3 localPosition() const { return mLocalPosition; }
    Quaternion localRotation() const { return mLocalRotation; }
    Vector3 localScale() const { return mLocalScale; }
    Vector3 localEulerAngles() const { return mLocalRotation.eulerAngles(); }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    void Translate(const Vector3& delta) { SetPosition(position() + delta); }
    void Rotate(const Vector3& eulerDelta) { SetLocalRotation(mLocalRotation * Quaternion::Euler(eulerDelta)); }

    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return Quaternion::Inverse(rotation()) * world; }

    Transform* parent() const { return mParent; }
    Transform& root();
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(mChildren.size()); }
    Transform& GetChild(int index) const { return *mChildren.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return mChildren; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    void DetachChildren();

    // Grows whenever this transform or one of its ancestors changes.
    uint64_t ChangeStamp() const;

    // A watcher may stop watching from inside its own notice; each watcher watches once.
    void Watch(TransformWatcher& watcher) { mWatchers.push_back(&watcher); }
    void Unwatch(TransformWatcher& watcher);

private:
    friend class GameObject;
    friend class Runtime;
    void Touch(bool reparented = false)
    {
        ++mStamp;
        if (!mWatchers.empty())
            Notify(reparented);
    }
    void Notify(bool reparented);
    void RemoveChild(Transform* child);

    Vector3 mLocalPosition;
    Quaternion mLocalRotation;
    Vector3 mLocalScale = Vector3::one();
    Transform* mParent = nullptr;
    std::vector<Transform*> mChildren;
    std::vector<TransformWatcher*> mWatchers; // in no particular order
    uint64_t mStamp = 0;
};

} // namespace engine
