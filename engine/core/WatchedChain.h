#pragma once

#include "engine/core/Transform.h"

#include <vector>

namespace engine {

// A transform and its ancestors up to (not including) `stop`, or to the root, all watched by
// one watcher: a collider watches what lies between it and its body.
class WatchedChain
{
public:
    void Watch(TransformWatcher& watcher, Transform& from, const Transform* stop)
    {
        for (Transform* t = &from; t && t != stop; t = t->parent()) {
            t->Watch(watcher);
            mTransforms.push_back(t);
        }
        mWatching = true;
    }
    void Unwatch(TransformWatcher& watcher)
    {
        for (Transform* t : mTransforms)
            t->Unwatch(watcher);
        mTransforms.clear();
        mWatching = false;
    }
    bool watching() const { return mWatching; }

private:
    std::vector<Transform*> mTransforms;
    bool mWatching = false;
};

} // namespace engine
