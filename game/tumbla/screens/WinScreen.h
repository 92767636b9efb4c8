#pragma once

#include "game/tumbla/screens/BaseScreen.h"

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine
class EffectGetMoney;

// The screen of a won level. It advances the stored level once, as it opens, together with a
// pending record of the level's coins; the player collects them plain (btnNo) or doubled for a
// rewarded advertisement (btnYes), and the next level loads when the coins have landed. Every
// tenth level it first offers a skin on the reward screen.
class WinScreen final : public BaseScreen
{
public:
    engine::Ref<engine::Text> lbLevel;
    engine::Ref<engine::Text> lbMoney;
    engine::Ref<EffectGetMoney> effect;
    engine::Ref<engine::Button> btnNo;
    engine::Ref<engine::Button> btnYes;
    engine::Ref<engine::GameObject> mark;
    engine::Ref<engine::GameObject> mrecObj;
    engine::Ref<engine::GameObject> noMrecObj;

    void Show() override;
    void UpdateMoney();
    void ClickButtonNoThank();
    void ClickButtonDoubleAds();
    void AddMoneyProcess(int moneyAdd);

    // The level this screen was opened for (0 before it opened).
    int WonLevel() const { return mWonLevel; }

protected:
    void Awake() override;

private:
    engine::Routine ShowRewardLater();
    void SetButtons(bool interactable);

    int mWonLevel = 0;
    bool mCollecting = false;
};
