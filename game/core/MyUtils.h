#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <string>
#include <string_view>

// Formatting and scene helpers shared by both modes.
class MyUtils
{
public:
    // The digits of |money| with `charSeparation` between groups of three counted from the
    // right, "-" in front of a negative amount: formatMoney(-1234567, ".") is "-1.234.567".
    // Every int works, INT_MIN included.
    static std::string formatMoney(int money, std::string_view charSeparation);

    // A routine that waits `time` seconds of game time (stalled while timeScale is 0), then
    // calls `callback` once. The caller starts it on one of its components, which owns it.
    static engine::Routine DelayCallBackByTime(std::function<void()> callback, float time);

    // Below 1000 the plain decimal (negative amounts included); otherwise the digits grouped
    // by three with ".": 1234 gives "1.234".
    static std::string ConvertIntergerToCoinString(int value);

    // "MM:SS" of t = (value truncated) + 1 seconds: minutes t / 60, with a leading "0" when
    // t < 600, and seconds t mod 60 with a leading "0" below 10. "00:00" when t <= 0, for
    // +infinity and for NaN; a value beyond the int range counts as the largest int.
    static std::string ConvertFloatToTimeString(float value);

    // `number` rounded to 2 decimals, ties to even, in its shortest text ("2.5", "3", "-0.12").
    static std::string formatNumberRound(float number);

    // A new instance of `prefab` under `parent` (world root when null). A vector whose squared
    // length is below 1e-10 means the default: scale one, position and angles zero. Null (with
    // a warning) when `prefab` is null.
    static engine::GameObject* createGO(engine::GameObject* prefab, engine::Transform* parent,
                                        engine::Vector3 localScale = engine::Vector3::zero(),
                                        engine::Vector3 localPos = engine::Vector3::zero(),
                                        engine::Vector3 localEuler = engine::Vector3::zero());

    // A new empty object named `name` under `parent`, placed with the same defaults as createGO.
    static engine::GameObject& createEmptyGO(std::string name, engine::Transform* parent,
                                             engine::Vector3 localScale = engine::Vector3::zero(),
                                             engine::Vector3 localPos = engine::Vector3::zero(),
                                             engine::Vector3 localEuler = engine::Vector3::zero());

    // Destroys every child of `parent` (at the end of the frame, as every Destroy).
    static void cleanAllChilds(engine::Transform* parent);

    // The T of `parent`'s direct child named `childName`; null when there is no such child or
    // it has no T.
    template <typename T> static T* FindChildByName(const engine::Transform* parent, std::string_view childName)
    {
        if (!parent)
            return nullptr;
        for (engine::Transform* child : parent->children())
            if (child->gameObject().name == childName)
                return child->gameObject().GetComponent<T>();
        return nullptr;
    }

private:
    static void Place(engine::Transform& transform, engine::Vector3 localScale, engine::Vector3 localPos,
                      engine::Vector3 localEuler);
};
