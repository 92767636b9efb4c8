#include "game/hivora/props/AxisMover.h"

#include "game/hivora/props/DrawCompleteHook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/services/Log.h"
#include "engine/tween/TransformTweens.h"

using namespace engine;

void AxisMover::Awake()
{
    startPoint = Coordinate();
    if (!CallOnDrawComplete(lvController, *this, &AxisMover::Slide))
        Debug::LogErrorf("'{}': no level; the platform never moves", gameObject().name);
}

float AxisMover::Coordinate() const
{
    const Vector3 p = transform().position();
    return mAxis == Axis::X ? p.x : p.y;
}

void AxisMover::Slide()
{
    // One tween there and back (and on, with loop), so that no frame is lost at the turns; it
    // always turns back at the point the platform was built at.
    Vector3 p = transform().position();
    (mAxis == Axis::X ? p.x : p.y) = startPoint;
    transform().SetPosition(p);
    Tween slide = mAxis == Axis::X ? DOMoveX(transform(), endValue, time) : DOMoveY(transform(), endValue, time);
    slide.SetEase(Ease::Linear).SetLoops(loop ? -1 : 2, LoopType::Yoyo);
}
