/*
 * Plays a coin reward in two parallel strands: the label counts up and its parent pulses, while
 * each coin bursts out and flies to the target. mFlying counts the coins still in the air; the
 * last landing calls Finish, which after a short delay runs the caller's action. The stored money
 * is read but not changed here, so crediting it is left to that action.
 */
#include "game/tumbla/screens/EffectGetMoney.h"

#include "game/core/MyUtils.h"
#include "game/core/TumblaData.h"

#include "engine/core/GameObject.h"
#include "engine/services/Random.h"
#include "engine/tween/DOVirtual.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Text.h"

using namespace engine;

void EffectGetMoney::Play(Text* lbMoney, int bonus, std::function<void()> action)
{
    // One action is held at a time; another Play before the end replaces it.
    mAction = std::move(action);
    const int from = Tumbla::Data::GetMoney();
    // The tween outlives this call, so it keeps a Ref and tests it on each update instead of using
    // the raw pointer.
    const Ref<Text> label = lbMoney;
    DOVirtual::Float(static_cast<float>(from), static_cast<float>(from + bonus), COUNT_TIME,
                     [label](float value) {
                         if (label)
                             label->text = MyUtils::formatMoney(static_cast<int>(value), ".");
                     })
        .SetUpdate(true)
        .SetTarget(*this);
    if (lbMoney)
        if (Transform* parent = lbMoney->transform().parent()) {
            const Ref<Transform> pulse = parent;
            DOScale(*parent, 1.5f, 0.5f).SetEase(Ease::Linear).SetUpdate(true).OnComplete([pulse] {
                if (pulse)
                    DOScale(*pulse, 1.0f, 0.3f).SetEase(Ease::Linear).SetUpdate(true);
            });
        }
    const Ref<EffectGetMoney> self = this;
    mFlying = 0;
    for (const Ref<GameObject>& coin : money) {
        if (!coin)
            continue;
        // Counts just the coins that exist, because empty entries have no flight that could bring
        // the number back down.
        ++mFlying;
        Transform& t = coin->transform();
        t.SetLocalPosition(Vector3::zero());
        t.SetLocalScale(Vector3::zero());
        coin->SetActive(true);
        const float a = static_cast<float>(Random::Range(-350, 350));
        const float b = static_cast<float>(Random::Range(-350, 350));
        DOScale(t, 1.5f, 0.2f).SetUpdate(true);
        const Ref<GameObject> held = coin;
        // The burst takes 0.3 s and the flight 0.5 s, so the coins land after about 0.8 s, and the
        // action follows SETTLE_TIME later, at about 1.1 s.
        DOLocalMove(t, {a, b, 0.0f}, 0.3f).SetUpdate(true).OnComplete([self, held] {
            if (!self || !held)
                return;
            Transform& ct = held->transform();
            DOScale(ct, 1.0f, 0.4f).SetUpdate(true);
            // The target is read when the flight begins. Without one the coin stays in place for
            // the 0.5 s and still counts as landed.
            const Vector3 to = self->target ? self->target->position() : ct.position();
            DOMove(ct, to, 0.5f).SetUpdate(true).OnComplete([self, held] {
                if (held)
                    held->SetActive(false);
                if (self)
                    self->CoinLanded();
            });
        });
    }
    // No coins to fly: the count alone ends the effect, so the caller's buttons come back.
    if (mFlying == 0)
        DOVirtual::DelayedCall(COUNT_TIME, [self] {
            if (self)
                self->Finish();
        });
}

void EffectGetMoney::CoinLanded()
{
    if (--mFlying == 0)
        Finish();
}

void EffectGetMoney::Finish()
{
    const Ref<EffectGetMoney> self = this;
    DOVirtual::DelayedCall(SETTLE_TIME, [self] {
        if (!self || !self->mAction)
            return;
        // Moved out and cleared before the call, so the action may start a new Play without its
        // callback being wiped, and a repeated Finish finds nothing to run.
        auto action = std::move(self->mAction);
        self->mAction = nullptr;
        action();
    });
}
