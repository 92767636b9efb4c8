#pragma once

#include "engine/tween/Tween.h"

#include <functional>

namespace engine {

// A timeline of tweens and callbacks, created by DOTween::Sequence():
//   DOTween::Sequence().Append(a).Join(b).AppendInterval(0.5f).AppendCallback(cb);
// Append places at the current end, Join at the start of the previous item, Insert at an
// absolute time, Prepend before everything. A child's delay becomes an offset, its infinite
// loops a very large count; it is then driven by the sequence only (DOTween::Kill(target)
// no longer finds it). Items can only be added before the sequence's first update.
// Sequences ease Linear by default; the sequence's update type and time base rule its children.
class Sequence : public TweenSettings<Sequence>
{
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : TweenSettings(std::move(core)) {}

    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& Prepend(const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

    // Sequences nest in other sequences like any tween.
    operator Tween() const { return Tween(mCore); }
};

} // namespace engine
