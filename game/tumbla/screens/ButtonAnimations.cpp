/*
 * Runs three decorative animations as coroutines: two endless button loops begun in Start and a
 * one-time text drop begun in OnEnable. Tweens run beside the coroutine, which paces itself with
 * its own waits, so a tween's length and the wait that follows it have to be changed together.
 * Components are looked up again after waits, since the object may have changed meanwhile.
 */
#include "game/tumbla/screens/ButtonAnimations.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace {

engine::RectTransform* FirstChildRect(const engine::Transform& transform)
{
    if (transform.childCount() == 0)
        return nullptr;
    return transform.GetChild(0).gameObject().GetComponent<engine::RectTransform>();
}

engine::Image* FirstChildImage(const engine::Transform& transform)
{
    if (transform.childCount() == 0)
        return nullptr;
    return transform.GetChild(0).gameObject().GetComponent<engine::Image>();
}

// Accepts null, so callers can pass a lookup result straight in; a missing child or component
// means no shake.
void Shake(engine::RectTransform* rect, float seconds, float strength, int vibrato)
{
    if (rect)
        engine::DOShakeAnchorPos(*rect, seconds, strength, vibrato, 90.0f, false, true);
}

} // namespace

void NoadsBtnAnimation::Start()
{
    StartCoroutine(Loop());
}

// The shake overlaps the first half of the fill: 0.4 s against ten steps of 0.08 s. With the 5 s
// rest one round takes about 5.8 s.
engine::Routine NoadsBtnAnimation::Loop()
{
    while (true) {
        Shake(GetComponent<engine::RectTransform>(), SHAKE_SECONDS, 10.0f, 50);
        for (int step = 1; step <= 10; ++step) {
            if (engine::Image* fill = FirstChildImage(transform()))
                fill->SetFillAmount(static_cast<float>(step) * 0.1f);
            co_await engine::WaitForSeconds{FILL_STEP_SECONDS};
        }
        co_await engine::WaitForSeconds{REST_SECONDS};
    }
}

void PlayButtonAnimation::Start()
{
    StartCoroutine(Loop());
}

// One round lasts about 1.9 s: 0.2 s of swell, 0.5 s of hold, 0.2 s of darkening, and 1 s that
// covers the 0.4 s shrink and a rest.
engine::Routine PlayButtonAnimation::Loop()
{
    constexpr float STEP = 0.02f;
    while (true) {
        // The callback runs from the tween, outside this coroutine, so it holds a Ref and tests it
        // instead of relying on this.
        engine::DOScale(transform(), engine::Vector3{1.05f, 1.05f, 0.0f}, 0.2f)
            .OnComplete([self = engine::Ref<PlayButtonAnimation>(this)] {
                if (self)
                    Shake(FirstChildRect(self->transform()), 0.3f, 15.0f, 50);
            });
        engine::Image* image = GetComponent<engine::Image>();
        if (image)
            image->color = engine::Color::white();
        // Ten waits of 0.02 s match the 0.2 s swell.
        for (int i = 0; i < 10; ++i)
            co_await engine::WaitForSeconds{STEP};
        co_await engine::WaitForSeconds{0.5f};
        for (int i = 1; i <= 10; ++i) {
            // The grey falls in steps of 0.02: i = 1 gives 0.98, i = 5 gives 0.9 and i = 10 gives
            // 0.8.
            const float grey = 1.0f - 0.2f * static_cast<float>(i) / 10.0f;
            if ((image = GetComponent<engine::Image>()))
                image->color = engine::Color{grey, grey, grey, 1.0f};
            co_await engine::WaitForSeconds{STEP};
        }
        engine::DOScale(transform(), engine::Vector3{0.85f, 0.85f, 0.0f}, 0.4f)
            .OnComplete([self = engine::Ref<PlayButtonAnimation>(this)] {
                if (!self)
                    return;
                // Sets the same 0.8 grey that the last darkening step has reached, so the shrink
                // ends on that colour.
                if (auto* done = self->GetComponent<engine::Image>())
                    done->color = engine::Color{0.8f, 0.8f, 0.8f, 1.0f};
                Shake(FirstChildRect(self->transform()), 0.2f, 10.0f, 40);
            });
        co_await engine::WaitForSeconds{1.0f};
    }
}

void OuchTextAnimation::OnEnable()
{
    StartCoroutine(Play());
}

engine::Routine OuchTextAnimation::Play()
{
    // The text is another object: it is looked up again after every wait.
    auto rect = [this]() -> engine::RectTransform* {
        return ouchObj ? ouchObj->GetComponent<engine::RectTransform>() : nullptr;
    };
    // Captures rect by reference; both lambdas live in the coroutine's frame, so they remain valid
    // across the waits.
    auto moveTo = [&](float y, float seconds) {
        if (auto* r = rect())
            engine::DOAnchorPos(*r, {-100.0f, y}, seconds);
    };
    if (!ouchObj)
        co_return;
    // The text is placed at its start height while hidden and stays out of sight for the first
    // second.
    ouchObj->SetActive(false);
    if (auto* r = rect())
        r->anchoredPosition = {-100.0f, 500.0f};
    co_await engine::WaitForSeconds{1.0f};
    if (!ouchObj)
        co_return;
    ouchObj->SetActive(true);
    moveTo(250.0f, 0.5f);
    co_await engine::WaitForSeconds{0.5f};
    // The bounce: 30 units up from the resting height of 250, then back down. Each wait is longer
    // than its move, so the moves do not overlap.
    moveTo(280.0f, 0.05f);
    co_await engine::WaitForSeconds{0.1f};
    moveTo(250.0f, 0.03f);
    co_await engine::WaitForSeconds{0.15f};
    // Eight toggles, an even number, leave the image enabled or disabled as it was before the
    // blinking.
    for (int toggle = 0; toggle < 8; ++toggle) {
        co_await engine::WaitForSeconds{0.1f};
        auto* image = ouchObj ? ouchObj->GetComponent<engine::Image>() : nullptr;
        if (!image)
            co_return;
        image->SetEnabled(!image->enabled());
    }
}
