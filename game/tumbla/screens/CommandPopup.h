#pragma once

#include "game/tumbla/screens/BasePopup.h"

#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine
class EffectGetMoney;

// Offers REWARD_COINS coins for a rewarded advertisement; opens when the player cannot afford a
// skin, also over the shop (which then stays paused under it).
class CommandPopup final : public BasePopup
{
public:
    static constexpr int REWARD_COINS = 500;

    engine::Ref<EffectGetMoney> effect;
    engine::Ref<engine::Text> lbMoney;
    engine::Ref<engine::Button> btnAds;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::GameObject> bg;
    engine::Ref<engine::GameObject> mark;

    void Show() override;
    void UpdateMoney();
    void ClickButtonGetMoneyAds();
    void ClickButtonClose();
    void GetMoneyProcess();

protected:
    void Awake() override;
    void OnDisable() override;
    std::string PopupName() const override { return "COMMAND"; }

private:
    void SetCounter(bool visible);

    bool mBusy = false;
};
