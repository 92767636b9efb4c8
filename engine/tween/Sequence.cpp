/*
 * Edits a sequence's timeline through chainable calls. Each call first asks Editable for a core
 * that may still change, and those that take a tween then have Adopt move it out of the system's
 * update list before it is inserted. A refused call changes nothing and still returns the
 * sequence, so the chain goes on.
 */
#include "engine/tween/Sequence.h"

#include "engine/services/Log.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {

detail::SequenceCore* Editable(const std::shared_ptr<detail::TweenCore>& core)
{
    // An empty or dead handle is ignored silently; only a locked sequence logs a warning.
    if (!core || !core->active || !core->IsSequence())
        return nullptr;
    auto* sequence = static_cast<detail::SequenceCore*>(core.get());
    if (sequence->creationLocked) {
        Debug::LogWarningf("Sequence {}: items can only be added before its first update", sequence->Describe());
        return nullptr;
    }
    return sequence;
}

// The child leaves the system's update list: the sequence drives it from now on.
bool Adopt(detail::SequenceCore& sequence, const Tween& tween)
{
    const auto& child = tween.CoreHandle();
    // Checked before Detach, so a refused tween stays in the update list.
    if (!child || !sequence.CanAdd(*child))
        return false;
    TweenSystem::Current().Detach(*child);
    return true;
}

} // namespace

Sequence& Sequence::Append(const Tween& tween)
{
    if (auto* s = Editable(mCore); s && Adopt(*s, tween))
        s->Insert(tween.CoreHandle(), s->duration);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween)
{
    // Starts the tween at the time of the last insertion, beside it rather than after it.
    if (auto* s = Editable(mCore); s && Adopt(*s, tween))
        s->Insert(tween.CoreHandle(), s->lastInsertTime);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween)
{
    if (auto* s = Editable(mCore); s && Adopt(*s, tween))
        s->Insert(tween.CoreHandle(), atSeconds);
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween)
{
    if (auto* s = Editable(mCore); s && Adopt(*s, tween)) {
        const auto& child = *tween.CoreHandle();
        // An endless child counts as one loop, since -1 would make its time negative. Delay 0.5,
        // duration 2 and 3 loops take 6.5 seconds.
        const int loops = child.loops == -1 ? 1 : child.loops;
        const float fullTime = child.delay + child.duration * static_cast<float>(loops);
        s->duration += fullTime;
        // Existing items must move before the insertion, or the new child would be shifted as
        // well.
        s->ShiftAll(fullTime);
        s->Insert(tween.CoreHandle(), 0.0f);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds)
{
    // Only the end moves: with duration 2 and an interval of 1, the next Append starts at 3.
    if (auto* s = Editable(mCore))
        s->duration += seconds;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds)
{
    if (auto* s = Editable(mCore)) {
        s->duration += seconds;
        s->ShiftAll(seconds);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback)
{
    if (auto* s = Editable(mCore))
        s->InsertCallback(std::move(callback), s->duration);
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback)
{
    if (auto* s = Editable(mCore))
        s->InsertCallback(std::move(callback), atSeconds);
    return *this;
}

} // namespace engine
