#pragma once

#include "engine/core/Component.h"

namespace engine {

// A component with an `enabled` switch. Turning it off runs OnDisable and stops its
// per-frame hooks; it does not stop its timed routines, and physics still reaches it.
class Behaviour : public Component
{
public:
    bool enabled() const { return mEnabled; }
    void SetEnabled(bool value);
    bool IsEnabledSelf() const override { return mEnabled; }

private:
    bool mEnabled = true;
};

} // namespace engine
