/*
 * Flips the enabled switch and tells the current runtime, only on a real change.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Runtime.h"

namespace engine {

void Behaviour::SetEnabled(bool value)
{
    if (mEnabled == value)
        return;
    mEnabled = value;
    Runtime::Current().OnEnabledChanged(*this);
}

} // namespace engine
